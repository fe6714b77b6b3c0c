/*
 * Builds the coefficient dialog and moves a dynamic model's gain and coefficients into its grid
 * and back. Prepare writes one value row per coefficient and keeps the exact value of each row in
 * shown_. ApplyTo relies on Prepare having run for a model of the same orders: it checks that the
 * count of remembered values is OrderX + OrderY + 3 and maps rows to values in that same order.
 * ValidateFloatCell is installed as the grid's write check in FormCreate and removed in
 * FormDestroy before the grid is destroyed.
 */
#include "ui/dialogs/fEditDynModel.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <cstddef>
#include <string>

#include "core/models/classDynamicModel.h"
#include "core/series/uCompHelper.h"
#include "core/text/FormatSettings.h"
#include "core/text/NumberText.h"
#include "ui/widgets/WindowTitle.h"
#include "ui/widgets/classEditingStringGrid.h"
#include "ui/widgets/uComponents.h"

TFormEditDynModel* FormEditDynModel = nullptr;

namespace {

// Column 0 holds the labels and column 1 the values. Row 0 is the header, row 1 the gain, and
// coefficients start at row 2, so entry i of shown_ sits at row 1 + i.
constexpr int kValueCol = 1;
constexpr int kGainRow = 1;
constexpr int kFirstCoefficientRow = 2;
constexpr int kWidth = 320;
constexpr int kHeight = 300;

// ApplyTo compares each cell with this text to find untouched cells, so Prepare and ApplyTo must
// format through this one function.
QString ValueText(long double value) { return QString::fromStdString(FormatValue(value)); }

// The coefficient at power k of s, 0 beyond the array (a model never reads outside its arrays).
long double CoefficientAt(const arrayOfExtended& values, int k) {
  // For example, with OrderX 3 and a numerator of size 2, k = 3 and k = 2 give 0, and k = 1 and k
  // = 0 give the stored values.
  return k >= 0 && static_cast<std::size_t>(k) < values.size() ? values[static_cast<std::size_t>(k)]
                                                               : 0.0L;
}

}  // namespace

// The parsed number is discarded; only whether parsing succeeded decides canWrite. The sender and
// the cell position are ignored.
void ValidateFloatCell(editingStringGrid*, int, int, const QString& value, bool& canWrite) {
  long double number = 0;
  canWrite = TryParseReal(value.toStdString(), FormatSettings().DecimalSeparator, number);
}

TFormEditDynModel::TFormEditDynModel(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormEditDynModel"));
  FormCreate();
}

TFormEditDynModel::~TFormEditDynModel() {
  FormDestroy();
  // The global is cleared only when it names this dialog, so it never points at a destroyed one.
  if (FormEditDynModel == this) FormEditDynModel = nullptr;
}

void TFormEditDynModel::FormCreate() {
  setWindowTitle(QStringLiteral("Редактирование модели"));
  setModal(true);
  resize(kWidth, kHeight);
  coefGrid_ = std::make_unique<editingStringGrid>(this);
  coefGrid_->setObjectName(QStringLiteral("CoefGrid"));
  // Header plus one row; Prepare sets the real row count.
  coefGrid_->SetColCount(2);
  coefGrid_->SetRowCount(2);
  coefGrid_->SetCells(0, 0, QStringLiteral("Коэффициент"));
  coefGrid_->SetCells(1, 0, QStringLiteral("Значение"));
  coefGrid_->SetEditingEnabled(true);
  coefGrid_->AddEditableCol(kValueCol);
  coefGrid_->OnWriteValue = ValidateFloatCell;
  coefGrid_->SetDefaultColWidth(140);
  // Every coefficient in view (at most 10 rows), each value whole.
  coefGrid_->SetShownWhole(Qt::Horizontal | Qt::Vertical);

  Button1 = MakeButton(this, "Button1", QStringLiteral("Применить"));
  Button2 = MakeButton(this, "Button2", QStringLiteral("Отмена"));
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(coefGrid_.get(), 1);
  layout->addLayout(HBox({nullptr, Button1, Button2}));
  ReserveTitleWidth(*this);
}

void TFormEditDynModel::FormDestroy() {
  // Once the grid is gone a second call does nothing, so calling FormDestroy before the destructor
  // is harmless.
  if (!coefGrid_) return;
  // The write check is detached before the grid is destroyed.
  coefGrid_->OnWriteValue = nullptr;
  coefGrid_.reset();
}

void TFormEditDynModel::Prepare(const TDynamicModel& model) {
  editingStringGrid& grid = *coefGrid_;
  shown_.clear();
  // Header, gain, OrderX + 1 numerator rows and OrderY + 1 denominator rows. For example, OrderX 1
  // and OrderY 2 give 7 rows: header, K, A1, A0, B2, B1, B0.
  grid.SetRowCount(model.OrderX + model.OrderY + 4);
  grid.SetCells(0, kGainRow, QStringLiteral("K"));
  grid.SetCells(kValueCol, kGainRow, ValueText(model.Gain));
  shown_.push_back(model.Gain);
  int row = kFirstCoefficientRow;
  // row is shared by reference, so the second call continues below the rows of the first.
  const auto list = [&](const QString& label, const arrayOfExtended& values, int order) {
    for (int k = order; k >= 0; --k, ++row) {
      const long double value = CoefficientAt(values, k);
      grid.SetCells(0, row, label + QString::number(k));
      grid.SetCells(kValueCol, row, ValueText(value));
      shown_.push_back(value);
    }
  };
  list(QStringLiteral("A"), model.Numerator, model.OrderX);
  list(QStringLiteral("B"), model.Denominator, model.OrderY);
  grid.FitToTexts();
}

bool TFormEditDynModel::ApplyTo(TDynamicModel& model) const {
  const editingStringGrid& grid = *coefGrid_;
  // A negative order, or a count that differs from Prepare's, returns false before anything is
  // read or written.
  if (model.OrderX < 0 || model.OrderY < 0 ||
      shown_.size() != static_cast<std::size_t>(model.OrderX + model.OrderY + 3))
    return false;
  // Values are collected here first, so a failing cell returns with the model untouched.
  std::vector<long double> values(shown_.size());
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const int row = kGainRow + static_cast<int>(i);
    const QString text = grid.Cells(kValueCol, row);
    if (text == ValueText(shown_[i])) {
      values[i] = shown_[i];
    } else if (!TryParseReal(text.toStdString(), FormatSettings().DecimalSeparator, values[i])) {
      return false;
    }
  }
  std::size_t next = 0;
  model.Gain = values[next++];
  // resize pads new entries with 0 or cuts each array to order + 1. The values are then read back
  // in Prepare's order: gain, numerator from the highest power down, then denominator.
  model.Numerator.resize(static_cast<std::size_t>(model.OrderX + 1), 0.0L);
  model.Denominator.resize(static_cast<std::size_t>(model.OrderY + 1), 0.0L);
  for (int k = model.OrderX; k >= 0; --k)
    model.Numerator[static_cast<std::size_t>(k)] = values[next++];
  for (int k = model.OrderY; k >= 0; --k)
    model.Denominator[static_cast<std::size_t>(k)] = values[next++];
  return true;
}

void TFormEditDynModel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centring comes after the base class has handled the show.
  CentreOnOwner(*this);  // the main window
}
