/*
 * Builds the three report texts line by line in a THtmlLines from shared pieces (Head, the model
 * sections, MetricTable, PlotParagraph, Tail) and hands them, with BMP pictures, to a
 * TReportWriter. Each public writer first draws its chart pictures on one TReportChart copy,
 * taking the page chart's series into it before each picture, then composes the HTML, then writes.
 * The writer creates the numbered report folder, writes the pictures into "data" and the HTML last
 * under a scratch name renamed into place, and removes the folder when any write throws.
 */
#include "ui/reports/HtmlReport.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iterator>
#include <span>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "core/base/Messages.h"
#include "core/expression/UnitStringExpression.h"
#include "core/series/uCompHelper.h"
#include "core/text/FileOperations.h"
#include "core/text/TextUtils.h"
#include "ui/reports/ReportPictures.h"

namespace {

constexpr const char* kStaticTitle = "Отчет по идентификации статики (Регрессионная модель)";
constexpr const char* kRegularizedTitle =
    "Отчет по идентификации статики (Регуляризованная регрессия)";
constexpr const char* kDynamicTitle = "Отчет по идентификации динамики";
// The static regression report carries kProgramLinux in its head; the regularized and dynamic
// reports carry kProgram.
constexpr const char* kProgramLinux = "Movrant Korvel for Linux";
constexpr const char* kProgram = "Movrant Korvel";

// These labels fix the row order of the metric tables: row i shows entry i of each value array, so
// entry 9 of arrayOfString never appears in a report.
constexpr const char* kStaticLabels[9] = {"Коэффициент детерминации",
                                          "Коэффициент детерминации нормированный",
                                          "Среднее значение (выходной ряд)",
                                          "Среднее значение (модель)",
                                          "СКО(выходной ряд)",
                                          "СКО(модель)",
                                          "Метрика Index",
                                          "СКО модели от выходного ряда",
                                          "Средняя абсолютная ошибка"};
constexpr const char* kDynamicLabels[5] = {
    "Коэффициент детерминации", "Коэффициент детерминации нормированный", "СКО ошибки",
    "Средняя абсолютная ошибка", "Максимальная абсолютная ошибка"};

// Every metric has its value in the pages' value arrays.
static_assert(std::size(kStaticLabels) <= std::tuple_size_v<arrayOfString>);
static_assert(std::size(kDynamicLabels) <= std::tuple_size_v<arrayDynStat>);

// These names are both the picture files' names and the src of their img elements; Head writes
// "data/logo.bmp" as a literal, so kLogo and that literal must change together.
constexpr const char* kEducationPlot = "educationPlot.bmp";
constexpr const char* kTestPlot = "testPlot.bmp";
constexpr const char* kLogo = "logo.bmp";

// A text handed in by a page, safe inside an element: the markup characters as references, a line
// break as a blank (one element per line).
std::string Escaped(std::string_view text) {
  std::string out;
  // Only a lower bound: each escaped character grows the output by up to five bytes.
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      // A CR LF pair becomes two blanks: "a\r\nb" gives "a  b".
      case '\n':
      case '\r':
        out += ' ';
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The report's lines, each ended by LF.
class THtmlLines {
 public:
  // Each operand of a chain is one line, so `html << a << b` writes a, LF, b, LF.
  THtmlLines& operator<<(std::string_view line) {
    text_.append(line);
    text_ += '\n';
    return *this;
  }
  // Moves the text out; each builder is used for one report and then discarded.
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

// Program and title are inserted unescaped as they are constants of this file; only the model
// title comes from a page and is escaped.
void Head(THtmlLines& html, const char* program, const char* title, const std::string& model) {
  html
      << R"(<p style="text-align: right;"><strong><img style="float: left;" src="data/logo.bmp" alt="logo" width="58" height="58" /></strong></p>)"
      << std::string(R"(<h3 style="text-align: right;"><strong><span style="color: #000080;">)") +
             program + "</span></strong></h3>"
      << "<hr />"
      << std::string(
             R"(<h1 style="color: #5e9ca0; text-align: center;"><span style="color: #000080;">)") +
             title + "</span></h1>"
      << R"(<h2 style="text-align: center;"><span style="color: #000080;">Модель: )" +
             Escaped(model) + "</span></h2>";
}

void Tail(THtmlLines& html) { html << "<hr />"; }

// A picture's paragraph: shown at the size it is drawn at (kReportPictureSize).
void PlotParagraph(THtmlLines& html, const char* name) {
  // The alt text is the name up to its first dot: "educationPlot.bmp" gives "educationPlot"; a
  // name without a dot stays whole, since find returns npos.
  const std::string alt(std::string_view(name).substr(0, std::string_view(name).find('.')));
  html
      << std::string(
             R"(<p><span style="color: #000080;"><img style="display: block; margin-left: auto; margin-right: auto;" src="data/)") +
             name + R"(" alt=")" + alt + R"(" width=")" +
             IntegerToText(kReportPictureSize.width()) + R"(" height=")" +
             IntegerToText(kReportPictureSize.height()) + R"(" /></span></p>)";
}

void Heading(THtmlLines& html, const char* text) {
  // Unescaped: only literals of this file are passed in.
  html << std::string(R"(<h3><span style="color: #000080;">)") + text + "</span></h3>";
}

// The structure, the formula and the opening of the metric table's block, of both static reports.
void StaticModelSections(THtmlLines& html, const std::string& structure,
                         const std::string& formula) {
  Heading(html, "Структура модели");
  html << R"(<table style="border-collapse: collapse; width: 100%;" border="1">)"
       << "<tbody>"
       << "<tr>"
       << R"(<td style="width: 100%;">)" + Escaped(structure) + "</td>"
       << "</tr>"
       << "</tbody>"
       << "</table>";
  Heading(html, "Полученная модель:");
  html << R"(<table style="border-collapse: collapse; width: 100%; height: 18px;" border="1">)"
       << "<tbody>"
       << R"(<tr style="height: 18px;">)"
       << R"(<td style="width: 100%; height: 18px;">)" + Escaped(formula) + "</td>"
       << "</tr>"
       << "</tbody>"
       << "</table>";
}

// Closes the tbody, the table and the centring div that TableStart opened; every TableStart needs
// one TableEnd.
void TableEnd(THtmlLines& html) {
  html << "</tbody>"
       << "</table>"
       << "</div>";
}

// The rows of the reports' tables. Tall: 36 px, the header row and the identification
// parameters; metric: 18 px, one metric with its value in each column. The first cell is the
// label (333 px), the others 107 px wide; a metric row's second value (the test column) has its
// style's attributes in another order, as the reports have always been written.
enum class TRowKind { Tall, Metric };

void Row(THtmlLines& html, TRowKind kind, const std::vector<std::string_view>& cells) {
  static constexpr const char* kTallCells[] = {
      R"(<td style="width: 333px; text-align: left; height: 36px;">)",
      R"(<td style="width: 107px; text-align: left; height: 36px;">)"};
  static constexpr const char* kMetricCells[] = {
      R"(<td style="width: 333px; height: 18px; text-align: left;">)",
      R"(<td style="width: 107px; height: 18px; text-align: left;">)",
      R"(<td style="width: 107px; text-align: left; height: 18px;">)"};
  const bool tall = kind == TRowKind::Tall;
  html << (tall ? R"(<tr style="height: 36px;">)" : R"(<tr style="height: 18px;">)");
  // The style index is clamped: a metric row's cells 0, 1, 2 take the label, first-value and
  // test-value styles and any later cell reuses the last; a tall row's cells after the first all
  // take the 107 px style.
  for (std::size_t c = 0; c < cells.size(); ++c)
    html << std::string(tall ? kTallCells[std::min<std::size_t>(c, 1)]
                             : kMetricCells[std::min<std::size_t>(c, 2)]) +
                Escaped(cells[c]) + "</td>";
  html << "</tr>";
}

// The centred table block of `size` (its style's height and width), up to its first row.
void TableStart(THtmlLines& html, std::string_view size) {
  // The table also carries a fixed width="286" attribute beside the width in `size`.
  html << R"(<div style="text-align: center;">)"
       << R"(<table style="display: inline-block; )" + std::string(size) +
              R"(" border="1" width="286">)"
       << "<tbody>";
}

// The metric table of a report: its heading, the header row of `captions` ("Параметр", then one
// caption per column), then a row per label with the label's value in each column.
void MetricTable(THtmlLines& html, std::string_view size,
                 const std::vector<std::string_view>& captions, std::span<const char* const> labels,
                 const std::vector<std::span<const std::string>>& columns) {
  html
      << R"(<h3 style="color: #2e6c80;"><span style="color: #000080;">Сравнительные характеристики модели:</span></h3>)";
  TableStart(html, size);
  Row(html, TRowKind::Tall, captions);
  // The labels drive the rows and index every column, so each column must hold at least
  // labels.size() entries, which the static_asserts guarantee for the arrays passed here.
  for (std::size_t i = 0; i < labels.size(); ++i) {
    std::vector<std::string_view> cells{labels[i]};
    // The cells are views into the labels and the caller's value arrays, which outlive the Row
    // call.
    for (const std::span<const std::string> column : columns) cells.emplace_back(column[i]);
    Row(html, TRowKind::Metric, cells);
  }
  TableEnd(html);
}

std::string StaticReportHtml(const std::string& modelTitle, const std::string& structure,
                             const std::string& formula, const arrayOfString& trainValues,
                             const arrayOfString& testValues) {
  THtmlLines html;
  Head(html, kProgramLinux, kStaticTitle, modelTitle);
  StaticModelSections(html, structure, formula);
  // Two value columns need the 570 px table; the one-column reports use 450 px.
  MetricTable(html, "height: 263px; width: 570px;",
              {"Параметр", "Обучающая выборка", "Тестовая выборка"}, kStaticLabels,
              {trainValues, testValues});
  Heading(html, "Графики по обучающей выборке");
  PlotParagraph(html, kEducationPlot);
  Heading(html, "Графики по тестовой выборке");
  PlotParagraph(html, kTestPlot);
  Tail(html);
  return html.Take();
}

// Both the regularized and the dynamic report show their one chart under the education picture's
// name.
void OutputPlotSection(THtmlLines& html) {
  Heading(html, "Графики выходного параметра и расчетного значения по модели");
  PlotParagraph(html, kEducationPlot);
}

std::string RegularizedReportHtml(const std::string& modelTitle, const std::string& structure,
                                  const std::string& formula, const arrayOfString& values) {
  THtmlLines html;
  Head(html, kProgram, kRegularizedTitle, modelTitle);
  StaticModelSections(html, structure, formula);
  MetricTable(html, "height: 263px; width: 450px;", {"Параметр", "Значение"}, kStaticLabels,
              {values});
  OutputPlotSection(html);
  Tail(html);
  return html.Take();
}

std::string DynamicReportHtml(const std::string& modelTitle, int orderX, int orderY,
                              const std::string& differenceEquation, const std::string& numerator,
                              double sampleTime, double deadTime, const std::string& denominator,
                              const arrayDynStat& values) {
  THtmlLines html;
  Head(html, kProgram, kDynamicTitle, modelTitle);
  Heading(html, "Параметры идентификации:");
  TableStart(html, "height: 157px; width: 450px;");
  // The orders go through IntegerToText and the sampling step and dead time through FormatValue;
  // the pairs own the strings that Row reads as views.
  const std::pair<const char*, std::string> parameters[] = {
      {"Степень РУ по X", IntegerToText(orderX)},
      {"Степень РУ по Y", IntegerToText(orderY)},
      {"Шаг дискретизации", FormatValue(sampleTime)},
      {"Запаздывание", FormatValue(deadTime)}};
  for (const auto& [label, value] : parameters) Row(html, TRowKind::Tall, {label, value});
  TableEnd(html);
  Heading(html, "Разностное уравнение модели");
  html << R"(<table style="border-collapse: collapse; width: 100%;" border="1">)"
       << "<tbody>"
       << "<tr>"
       << R"(<td style="width: 100%;">)" + Escaped(differenceEquation) + "</td>"
       << "</tr>"
       << "</tbody>"
       << "</table>";
  Heading(html, "Полученная передаточная функция:");
  // A borderless one-row table lays out the transfer function as "w(s) =", the numerator over a
  // rule over the denominator, then "e" with the exponent "-(dead time)*s", the dead time again
  // formatted by FormatValue.
  html
      << R"(<table style="height: 18px; width: auto; border-collapse: collapse; margin-left: auto; margin-right: auto;" border="1">)"
      << "<tbody>"
      << R"(<tr style="height: 18px;">)"
      << R"(<td style="height: 18px; border-style: none;">)"
      << R"(<p style="text-align: left;">&nbsp;w(s) =&nbsp;</p>)"
      << "</td>"
      << R"(<td style="border-style: none;">)"
      << "<p>" + Escaped(numerator) + "</p>"
      << "<hr />"
      << "<p>" + Escaped(denominator) + "</p>"
      << "</td>"
      << R"(<td style="height: 18px; border-style: none;">)"
      << R"(<p style="text-align: left;">&nbsp;e&nbsp;</p>)"
      << "</td>"
      << R"(<td style="border-style: none;">)"
      << "<p>&nbsp;-(" + FormatValue(deadTime) + ")*s&nbsp;</p>"
      << "<p></p>"
      << "</td>"
      << "</tr>"
      << "</tbody>"
      << "</table>";
  // 163 px for the five dynamic metrics, against 263 px for the nine static ones.
  MetricTable(html, "height: 163px; width: 450px;", {"Параметр", "Значение"}, kDynamicLabels,
              {values});
  OutputPlotSection(html);
  Tail(html);
  return html.Take();
}

struct TReportFile {
  std::string Name;  // in the picture folder
  QByteArray Bytes;
};

// The report of `fileName`: its folder found and created, the pictures and then the HTML written.
// See the header for the failure rules.
class TReportWriter {
 public:
  // Worked names: "/home/u/report.htm" gives stem "report", HTML name "report.htm.html" and base
  // "/home/u/report"; "report.HTML" stays the HTML name with stem "report"; "report" without a dot
  // gives "report.html".
  explicit TReportWriter(const std::string& fileName) {
    const std::filesystem::path chosen(fileName);
    const std::string name = chosen.filename().string();
    std::string stem = name;
    // Only the last dot cuts: "a.b.c" gives the stem "a.b".
    if (const auto dot = stem.rfind('.'); dot != std::string::npos) stem.resize(dot);
    // A name typed with the report's own extension is the HTML file's name already.
    htmlName_ = EndsWithIgnoringCase(name, ".html") && !stem.empty() ? name : name + ".html";
    const std::string folder = chosen.parent_path().string();
    // A bare file name without a folder puts the report under the current folder, "./stem".
    base_ = (folder.empty() ? std::string(".") : folder) + "/" + stem;
  }

  void Write(const std::string& html, const std::vector<TReportFile>& pictures) {
    std::string folder;
    // CreateFolder has shown its own error box already; nothing is written.
    if (!CreateFolder(folder)) return;
    TFileOperations& files = FileOperations();
    try {
      const std::string data = folder + "/data";
      files.CreateFolder(data);
      for (const TReportFile& picture : pictures)
        files.WriteFile(data + "/" + picture.Name,
                        std::string_view(picture.Bytes.constData(),
                                         static_cast<std::size_t>(picture.Bytes.size())));
      // The scratch name starts with a dot, inside the report folder: "report/.report.html.new".
      const std::string scratch = folder + "/." + htmlName_ + ".new";
      files.WriteFile(scratch, html);
      // The rename is the last step, so the finished HTML name appears only after every picture
      // and the whole HTML were written.
      files.Rename(scratch, folder + "/" + htmlName_);
    } catch (const std::exception& e) {
      // Removes the whole numbered folder, pictures already written included, before the error box
      // with the exception's text.
      files.RemoveAll(folder);
      ShowError("Не удалось записать отчет: " + std::string(e.what()));
    }
  }

 private:
  static bool NameTaken(const std::string& path) {
    std::error_code error;
    // symlink_status does not follow a link, so even a dangling link counts as taken; any other
    // error returns file_type::none, which counts as taken too and moves the counter on.
    return std::filesystem::symlink_status(path, error).type() !=
           std::filesystem::file_type::not_found;
  }

  // The first free name of B, B(1), B(2), ... created; false after the error box.
  bool CreateFolder(std::string& folder) {
    // n = 0 tries the bare base; with "report" taken and "report(1)" free the folder becomes
    // "report(1)".
    for (std::int32_t n = 0;; ++n) {
      folder = n == 0 ? base_ : base_ + "(" + IntegerToText(n) + ")";
      if (NameTaken(folder)) continue;
      try {
        FileOperations().CreateFolder(folder);
        return true;
      } catch (const std::exception&) {
        // Taken meanwhile by another program: the counter moves on.
        if (NameTaken(folder)) continue;
        // Any failure other than a name taken meanwhile ends the report with this box.
        ShowError("Невозможно создать папку отчета: " + folder);
        return false;
      }
    }
  }

  // F's folder (or ".") joined to F's name without its last extension; the numbered suffixes are
  // added to it.
  std::string base_;
  std::string htmlName_;
};

}  // namespace

void WriteStaticReport(const std::string& fileName, const std::string& modelTitle,
                       const std::string& structure, const std::string& formula,
                       const arrayOfString& trainValues, const arrayOfString& testValues,
                       TChart& trainChart, TChart& testChart) {
  // The copy takes its axes, marks and extent from the training chart, and the test picture is
  // drawn on the same copy, so both pictures share the training chart's axis setup.
  TReportChart copy(trainChart);
  copy.TakeSeriesOf(trainChart);
  // Each Bmp is drawn right after its TakeSeriesOf: the copy shows only the series taken last.
  std::vector<TReportFile> pictures{{kEducationPlot, copy.Bmp()}};
  copy.TakeSeriesOf(testChart);
  pictures.push_back({kTestPlot, copy.Bmp()});
  // The pictures are written in vector order, the logo last.
  pictures.push_back({kLogo, LogoBmp()});
  // A temporary writer: the folder and HTML names are worked out anew on each call.
  TReportWriter(fileName).Write(
      StaticReportHtml(modelTitle, structure, formula, trainValues, testValues), pictures);
}

void WriteRegularizedReport(const std::string& fileName, const std::string& modelTitle,
                            const std::string& structure, const std::string& formula,
                            const arrayOfString& values, TChart& chart) {
  // Built and filled from the same chart, since these reports have one picture.
  TReportChart copy(chart);
  copy.TakeSeriesOf(chart);
  TReportWriter(fileName).Write(RegularizedReportHtml(modelTitle, structure, formula, values),
                                {{kEducationPlot, copy.Bmp()}, {kLogo, LogoBmp()}});
}

void WriteDynamicReport(const std::string& fileName, const std::string& modelTitle, int orderX,
                        int orderY, const std::string& differenceEquation,
                        const std::string& numerator, double sampleTime, double deadTime,
                        const std::string& denominator, const arrayDynStat& values, TChart& chart) {
  TReportChart copy(chart);
  copy.TakeSeriesOf(chart);
  TReportWriter(fileName).Write(
      DynamicReportHtml(modelTitle, orderX, orderY, differenceEquation, numerator, sampleTime,
                        deadTime, denominator, values),
      {{kEducationPlot, copy.Bmp()}, {kLogo, LogoBmp()}});
}
