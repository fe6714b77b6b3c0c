#include "core/project/ProjectFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "core/base/Messages.h"
#include "core/project/classProject.h"
#include "core/series/uCompHelper.h"
#include "core/text/NumberText.h"
#include "core/text/TextFiles.h"

EConvertError ConvertErrorAtLine(std::size_t number, const EConvertError& e) {
  return EConvertError("строка " + IntegerText(static_cast<std::int64_t>(number)) + ": " +
                       e.what());
}

namespace {

constexpr int kMaxInputs = 100;
constexpr int kMaxCoefficients = 102;
constexpr int kMaxOrder = 10;

// Writes one line at a time: values, each followed by ";", and the line end; reals with the
// files' decimal separator.
class TLineWriter {
 public:
  TLineWriter() : separator_(FileFormatSettings().DecimalSeparator) {}

  // A name alone on its line, and one of a list of names.
  TLineWriter& Name(std::string_view name) { return Text(LineNameText(name)); }
  TLineWriter& ListName(std::string_view name) { return Text(ListNameText(name)); }
  TLineWriter& Text(std::string_view text) {
    out_.append(text);
    out_ += ';';
    return *this;
  }
  TLineWriter& Integer(std::int64_t value) { return Text(IntegerText(value)); }
  TLineWriter& Real(double value) {
    AppendReal(out_, value, separator_);
    out_ += ';';
    return *this;
  }
  TLineWriter& Extended(long double value) {
    AppendExtended(out_, value, separator_);
    out_ += ';';
    return *this;
  }
  TLineWriter& Extendeds(const arrayOfExtended& values) {
    for (long double v : values) Extended(v);
    return *this;
  }
  TLineWriter& End() {
    out_ += '\n';
    return *this;
  }
  // The file's text: a name that begins with U+FEFF keeps it (KeepLeadingByteOrderMark).
  std::string Take() {
    KeepLeadingByteOrderMark(out_);
    return std::move(out_);
  }

 private:
  char separator_;
  std::string out_;
};

// Reads one line at a time; a line past the end is empty, so that its fields keep their values.
// Reals read with "," or "." (ParseFileReal).
class TLineReader {
 public:
  explicit TLineReader(std::string_view text) : lines_(text) {}

  // The next line; false when there was none.
  bool Next() {
    line_ = {};
    if (!lines_.Next(line_)) return false;
    ++number_;
    return true;
  }
  std::size_t Number() const { return number_; }  // of the line taken last, from 1
  // The next value of the line, if it has one.
  bool Token(std::string_view& token) { return NextToken(line_, token); }

  // A name alone on its line: the text before the line's last ";".
  void Name(std::string& field) {
    const std::size_t last = line_.rfind(';');
    if (last != std::string_view::npos) field.assign(line_.substr(0, last));
  }
  template <class T>
  void Integer(T& field, int max) {
    std::string_view token;
    if (!Token(token)) return;
    const std::int32_t value = ParseInteger(token);
    if (value < 0 || value > max)
      throw EConvertError("\"" + std::string(token) + "\" не является числом от 0 до " +
                          IntegerText(max));
    field = value;
  }
  void Real(double& field) {
    std::string_view token;
    if (Token(token)) field = ParseFileDouble(token);
  }
  void Extended(long double& field) {
    std::string_view token;
    if (Token(token)) field = ParseFileReal(token);
  }
  // Fills the array from its first element; values beyond its length are ignored.
  void Extendeds(arrayOfExtended& values) {
    for (long double& v : values) {
      std::string_view token;
      if (!Token(token)) return;
      v = ParseFileReal(token);
    }
  }

 private:
  TLineCursor lines_;
  std::string_view line_;
  std::size_t number_ = 0;
};

// `read` of the file's lines; a text that does not convert is thrown naming its line.
template <class TRead>
bool ReadLines(std::string_view text, const TRead& read) {
  TLineReader r(text);
  try {
    return read(r);
  } catch (const EConvertError& e) {
    throw ConvertErrorAtLine(r.Number(), e);
  }
}

bool WriteExport(const std::string& text, const std::string& fileName) {
  try {
    WriteTextFile(fileName, text);
    return true;
  } catch (const EInOutError& e) {
    ShowError(e.what());
    return false;
  }
}

}  // namespace

std::string LineNameText(std::string_view name) {
  std::string text(name);
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  return text;
}

std::string ListNameText(std::string_view name) {
  std::string text = LineNameText(name);
  std::replace(text.begin(), text.end(), ';', ',');
  return text;
}

void AppendSeriesFile(std::string& out, const TStatisticSeries& series, TTimeStampWriter& stamps) {
  const char decimalSeparator = FileFormatSettings().DecimalSeparator;
  out += series.IsLab ? "true\n" : "false\n";
  // The colour as the signed 32-bit integer of its $00BBGGRR value.
  out += IntegerText(static_cast<std::int32_t>(SeriesColor(series)));
  out += '\n';
  out.reserve(out.size() + static_cast<std::size_t>(series.Count()) * 36);
  // The lines gather in a buffer of our own, which the text takes in pieces.
  constexpr std::size_t kChunk = 1 << 16;
  constexpr std::size_t kValueRoom = kGeneralTextCapacity + 3;  // ";" value ";" line feed
  char chunk[kChunk];
  std::size_t used = 0;
  for (const TSeriesPoint& p : series.Points()) {
    const std::string_view stamp = stamps.Text(p.X);
    if (used + stamp.size() + kValueRoom > kChunk) {
      out.append(chunk, used);
      used = 0;
    }
    if (stamp.size() + kValueRoom > kChunk) {  // a stamp text of improbable length
      out.append(stamp);
    } else {
      std::memcpy(chunk + used, stamp.data(), stamp.size());
      used += stamp.size();
    }
    chunk[used++] = ';';
    used += FormatGeneralTo(chunk + used, p.Y, 15, decimalSeparator);
    chunk[used++] = ';';
    chunk[used++] = '\n';
  }
  out.append(chunk, used);
}

bool ParseSeriesFile(std::string_view text, TStatisticSeries& series, TTimeStampReader& stamps) {
  TLineCursor lines(text);
  std::string_view line;
  if (!lines.Next(line)) return false;
  const bool lab = line == "true";
  line = {};
  std::size_t number = 2;  // the line being read, for the failure's text
  TColor color;
  std::vector<TSeriesPoint> points;
  try {
    lines.Next(line);
    color = static_cast<TColor>(ParseInteger(line));
    points.reserve(CountLines(text));  // sized once: fresh memory costs more than the parse
    for (number = 3; lines.Next(line); ++number) {
      // X before the first ";", Y between it and the line's last character.
      const std::size_t semicolon = line.find(';');
      std::string_view x, y;
      if (semicolon != std::string_view::npos) {
        x = line.substr(0, semicolon);
        if (line.size() >= semicolon + 2)
          y = line.substr(semicolon + 1, line.size() - semicolon - 2);
      }
      points.push_back({stamps.Parse(x), ParseFileDouble(y)});
    }
  } catch (const EConvertError& e) {
    throw ConvertErrorAtLine(number, e);
  }
  series.IsLab = lab;
  SetSeriesColor(series, color);
  series.AssignPoints(std::move(points));
  return true;
}

std::string StaticModelFileText(const TStaticModel& model) {
  TLineWriter w;
  w.Name(model.Name).End();
  w.Integer(model.InputCount).Integer(model.OutputCount).End();
  for (const std::string& name : model.InputNames) w.ListName(name);
  w.End();
  w.Name(model.OutputName).End();
  w.Integer(model.CoefCount).End();
  w.Extendeds(model.Coefficients).End();
  w.Real(model.FreeTerm).End();
  w.Text(model.HasFreeTerm ? "true" : "false").End();
  w.Real(model.R2).End();
  w.Real(model.R2Adjusted).End();
  return w.Take();
}

std::string DynamicModelFileText(const TDynamicModel& model, bool freeTermLine) {
  TLineWriter w;
  w.Name(model.Name).End();
  w.Name(model.InputName).End();
  w.Name(model.OutputName).End();
  w.Integer(model.OrderX).Integer(model.OrderY).End();
  w.Real(model.SampleTime).End();
  w.Extended(model.Gain).End();
  w.Extended(model.DeadTime).End();
  for (const arrayOfExtended* a :
       {&model.Numerator, &model.Denominator, &model.CoefX, &model.CoefY})
    w.Extendeds(*a).End();
  if (freeTermLine) {
    if (model.HasFreeTerm)
      w.Extended(model.EquationFreeTerm).End();
    else
      w.Text("0").End();
  }
  w.Real(model.R2).End();
  w.Real(model.R2Adjusted).End();
  return w.Take();
}

namespace {

bool ReadStaticModel(TLineReader& r, TStaticModel& model) {
  if (!r.Next()) return false;
  r.Name(model.Name);
  r.Next();
  r.Integer(model.InputCount, kMaxInputs);
  r.Integer(model.OutputCount, kMaxInputs);
  model.InputNames.assign(static_cast<std::size_t>(model.InputCount), std::string());
  r.Next();
  for (std::string& name : model.InputNames) {
    std::string_view token;
    if (!r.Token(token)) break;
    name.assign(token);
  }
  r.Next();
  r.Name(model.OutputName);
  r.Next();
  r.Integer(model.CoefCount, kMaxCoefficients);
  model.Coefficients.assign(static_cast<std::size_t>(model.CoefCount), 0.0L);
  r.Next();
  r.Extendeds(model.Coefficients);
  r.Next();
  r.Real(model.FreeTerm);
  r.Next();
  std::string_view flag;
  if (r.Token(flag)) model.HasFreeTerm = flag == "true";
  r.Next();
  r.Real(model.R2);
  r.Next();
  r.Real(model.R2Adjusted);
  return true;
}

bool ReadDynamicModel(TLineReader& r, TDynamicModel& model) {
  if (!r.Next()) return false;
  r.Name(model.Name);
  r.Next();
  r.Name(model.InputName);
  r.Next();
  r.Name(model.OutputName);
  r.Next();
  r.Integer(model.OrderX, kMaxOrder);
  r.Integer(model.OrderY, kMaxOrder);
  r.Next();
  r.Real(model.SampleTime);
  r.Next();
  r.Extended(model.Gain);
  r.Next();
  r.Extended(model.DeadTime);
  const auto x = static_cast<std::size_t>(model.OrderX) + 1;
  const auto y = static_cast<std::size_t>(model.OrderY) + 1;
  model.Numerator.assign(x, 0.0L);
  model.Denominator.assign(y, 0.0L);
  model.CoefX.assign(x, 0.0L);
  model.CoefY.assign(y, 0.0L);
  for (arrayOfExtended* a : {&model.Numerator, &model.Denominator, &model.CoefX, &model.CoefY}) {
    r.Next();
    r.Extendeds(*a);
  }
  r.Next();
  r.Extended(model.EquationFreeTerm);
  model.HasFreeTerm = model.EquationFreeTerm != 0;
  r.Next();
  r.Real(model.R2);
  r.Next();
  r.Real(model.R2Adjusted);
  return true;
}

}  // namespace

bool ParseStaticModelFile(std::string_view text, TStaticModel& model) {
  return ReadLines(text, [&model](TLineReader& r) { return ReadStaticModel(r, model); });
}

bool ParseDynamicModelFile(std::string_view text, TDynamicModel& model) {
  return ReadLines(text, [&model](TLineReader& r) { return ReadDynamicModel(r, model); });
}

bool ExportStaticModel(const TStaticModel& model, const std::string& fileName) {
  return WriteExport(StaticModelFileText(model), fileName);
}

bool ExportDynamicModel(const TDynamicModel& model, const std::string& fileName) {
  return WriteExport(DynamicModelFileText(model, false), fileName);
}
