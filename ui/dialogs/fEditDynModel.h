#pragma once
// The coefficient dialog of the dynamics page (global FormEditDynModel, created once at start-up):
// "Редактирование модели", centred on the main window, the coefficient grid CoefGrid filling it
// and "Применить" (OK) and "Отмена" (Cancel) at the bottom.
//
// The grid lists the gain "K" and the transfer function's coefficients: the numerator's, labelled
// "A" and the power of s, from the highest power down, then the denominator's, labelled "B" and
// the power. Only the value column is edited, and a cell takes only a text that reads as a number
// with the system's decimal separator ("Nan", "+Inf" and "-Inf", as the grid shows them, too).

#include <QDialog>

#include <memory>
#include <vector>

class QPushButton;
class QString;
class TDynamicModel;
class editingStringGrid;

class TFormEditDynModel : public QDialog {
  Q_OBJECT

 public:
  explicit TFormEditDynModel(QWidget* owner = nullptr);
  ~TFormEditDynModel() override;

  QPushButton* Button1;  // "Применить": closes with OK
  QPushButton* Button2;  // "Отмена": closes with Cancel

  void FormCreate();
  void FormDestroy();

  editingStringGrid& CoefGrid() const { return *coefGrid_; }

  // Fills the grid with the model's gain and coefficients (FormatValue texts), remembering the
  // exact values shown.
  void Prepare(const TDynamicModel& model);
  // The grid's values into the model's gain, numerator and denominator, in the grid's row order.
  // Every cell is read before anything is written: a cell that does not read as a number leaves
  // the model as it was and gives false. A cell still holding the text Prepare wrote keeps the
  // exact value it showed (no rounding to the 8 digits of the text).
  bool ApplyTo(TDynamicModel& model) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<editingStringGrid> coefGrid_;
  std::vector<long double> shown_;  // the exact value of each value row from row 1 down
};

// The coefficient grid's write check: canWrite exactly when `value` reads as a number with the
// system's decimal separator; otherwise the cell keeps its previous text.
void ValidateFloatCell(editingStringGrid* sender, int Acol, int Arow, const QString& value,
                       bool& canWrite);

extern TFormEditDynModel* FormEditDynModel;
