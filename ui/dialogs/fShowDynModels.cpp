/*
 * Builds the stored-model viewer and fills it from its own copy of a model. Build lays out, in one
 * column, the name, the difference equation, the transfer-function panel, the input and output
 * names and a nine-row caption-and-value grid. The constructor that takes a model copies it into
 * model_, and FillForModel writes each part and then fits the grid and the equation to their
 * texts. The copy lives until done releases it on closing, and every resize makes the value column
 * fill the grid.
 */
#include "ui/dialogs/fShowDynModels.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <cstddef>
#include <string>

#include "core/models/classDynamicModel.h"
#include "core/series/uCompHelper.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/TransferFunctionPanel.h"
#include "ui/widgets/WholeTexts.h"
#include "ui/widgets/uComponents.h"

namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 560;
constexpr int kColWidth = 170;
constexpr int kGridRows = 9;
constexpr int kColumnMargin = 12;
constexpr int kNameFontPixels = 20;

QString Text(const std::string& text) { return QString::fromStdString(text); }
QString ValueText(long double value) { return Text(FormatValue(value)); }

// The coefficients from power `order` of s down to 0, each followed by one blank.
QString CoefficientList(const arrayOfExtended& values, int order) {
  QString text;
  for (int k = order; k >= 0; --k) {
    const std::size_t i = static_cast<std::size_t>(k);
    // Indices past the array read as 0. For order 2 with values {a, b}, the entries come out as 0,
    // b, a, each followed by a blank.
    text += ValueText(i < values.size() ? values[i] : 0.0L) + QLatin1Char(' ');
  }
  return text;
}

}  // namespace

// This constructor leaves model_ empty and the fields blank, so FillForModel must not run for it,
// because it dereferences model_.
TFormShowDynModels::TFormShowDynModels(QWidget* owner) : QDialog(owner) { Build(); }

TFormShowDynModels::TFormShowDynModels(QWidget* owner, const TDynamicModel& model)
    : QDialog(owner) {
  Build();
  // The viewer shows its own copy and so does not depend on how long the caller's model lives.
  model_ = std::make_unique<TDynamicModel>();
  CopyDynamicModel(*model_, model);
  FillForModel();
}

TFormShowDynModels::~TFormShowDynModels() = default;

std::unique_ptr<QDialog> TFormShowDynModels::CreateForModel(QWidget* owner,
                                                            const TDynamicModel& model) {
  return std::make_unique<TFormShowDynModels>(owner, model);
}

void TFormShowDynModels::Build() {
  setObjectName(QStringLiteral("FormShowDynModels"));
  setWindowTitle(QStringLiteral("Просмотр модели"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setModal(true);
  resize(kWidth, kHeight);

  Label1 = MakeLabel(this, "Label1", {});
  Label1->setAlignment(Qt::AlignCenter);
  QFont large = Label1->font();
  large.setPixelSize(kNameFontPixels);
  Label1->setFont(large);
  Edit1 = MakeEdit(this, "Edit1", {}, true);
  // The panel's widgets are also reached through the form's own member names, set just below.
  panel_ = std::make_unique<TTransferFunctionPanel>(MakeTransferFunctionPanel(this));
  Label19 = panel_->Label19;
  Edit20 = panel_->Edit20;
  Edit21 = panel_->Edit21;
  Panel12 = panel_->Panel12;
  Panel14 = panel_->Panel14;
  Label29 = panel_->Label29;
  ListBox1 = MakeListBox(this, "ListBox1");
  ListBox2 = MakeListBox(this, "ListBox2");
  // Each list holds a single name, so it is kept to a short height.
  for (QListWidget* list : {ListBox1, ListBox2}) list->setMaximumHeight(40);
  StringGrid1 = MakeGrid(this, "StringGrid1", 2, kGridRows, 0, 0);
  StringGrid1->SetDefaultColWidth(kColWidth);
  StringGrid1->SetShownWhole(Qt::Vertical);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(new QLabel(QStringLiteral("Разностное уравнение"), this));
  layout->addWidget(Edit1);
  layout->addWidget(new QLabel(QStringLiteral("Модель"), this));
  layout->addWidget(panel_->Panel);
  layout->addWidget(new QLabel(QStringLiteral("Входной параметр"), this));
  layout->addWidget(ListBox1);
  layout->addWidget(new QLabel(QStringLiteral("Выходной параметр"), this));
  layout->addWidget(ListBox2);
  // Stretch 1 gives the grid all the spare height.
  layout->addWidget(StringGrid1, 1);
}

void TFormShowDynModels::FillForModel() {
  const TDynamicModel& model = *model_;
  // One set of metrics is used for the dead time and the fraction fitting, so both are measured in
  // the same font.
  const QFontMetrics metrics = fontMetrics();
  Label1->setText(Text(model.Name));
  ShowTransferFunction(*panel_, model);
  ShowDeadTime(*panel_, model.DeadTime, metrics);
  FitFraction(*panel_, metrics);
  ListBox1->clear();
  ListBox1->addItem(Text(model.InputName));
  ListBox2->clear();
  ListBox2->addItem(Text(model.OutputName));
  Edit1->setText(Text(model.GetDifferenceEquation()));
  // Shows the start of a long equation rather than its end.
  Edit1->setCursorPosition(0);

  // The row order fixes which caption stands in which grid row, and the count must equal
  // kGridRows.
  const QString rows[kGridRows][2] = {
      {QStringLiteral("Порядок числителя"), QString::number(model.OrderX)},
      {QStringLiteral("Порядок знаменателя"), QString::number(model.OrderY)},
      {QStringLiteral("Шаг дискретизации(мин)"), ValueText(model.SampleTime)},
      {QStringLiteral("Коэффициент усиления"), ValueText(model.Gain)},
      {QStringLiteral("Коэффициенты числителя ПФ"), CoefficientList(model.Numerator, model.OrderX)},
      {QStringLiteral("Коэффициенты знаменателя ПФ"),
       CoefficientList(model.Denominator, model.OrderY)},
      {QStringLiteral("Запаздывание(мин)"), ValueText(model.DeadTime)},
      {QStringLiteral("R2"), ValueText(model.R2)},
      {QStringLiteral("R2(нормированный)"), ValueText(model.R2Adjusted)},
  };
  for (int row = 0; row < kGridRows; ++row) {
    StringGrid1->SetCells(0, row, rows[row][0]);
    StringGrid1->SetCells(1, row, rows[row][1]);
  }
  // The designed caption column is narrower than its captions in this system's fonts: the table
  // and the equation get the room of their texts, the viewer growing wider only where they need
  // it, and every row shown.
  StringGrid1->FitToTexts();
  FitCaptionsAndValues(*StringGrid1, kColumnMargin);
  KeepTextWhole(*Edit1);
  // Run after the fitting so that the value column fills the width the grid has now.
  FormResize();
}

// After this, model_ is empty, and FillForModel would dereference null.
void TFormShowDynModels::FormClose() { model_.reset(); }

void TFormShowDynModels::FormResize() {
  // The form's width as the grid has it inside the form's margins.
  FillValueColumn(*StringGrid1, StringGrid1->width(), kColumnMargin);
}

void TFormShowDynModels::done(int result) {
  // accept, reject and Escape all end in done, so the copy is freed on every close that goes
  // through it.
  FormClose();
  QDialog::done(result);
}

void TFormShowDynModels::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void TFormShowDynModels::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnOwner(*this);  // the main window
}
