#pragma once
// The viewer of one stored dynamic model (TFormShowDynModels, "Просмотр модели"): made per use
// for a model, on its own copy of it, shown modally over the main window (it stays on top) and
// freed. From the top: the model's name, the difference equation, the transfer function with its
// dead-time factor, the input and the output, and the table of the model's orders, sampling step,
// gain, coefficients, dead time and fit.

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class TDynamicModel;
class TStringGrid;
struct TTransferFunctionPanel;

class TFormShowDynModels : public QDialog {
  Q_OBJECT

 public:
  // The empty viewer.
  explicit TFormShowDynModels(QWidget* owner);
  // The viewer of `model` (CreateForModel): the form, its own copy of the model, the controls
  // filled from it.
  TFormShowDynModels(QWidget* owner, const TDynamicModel& model);
  ~TFormShowDynModels() override;

  static std::unique_ptr<QDialog> CreateForModel(QWidget* owner, const TDynamicModel& model);

  QLabel* Label1;     // the model's name
  QLineEdit* Edit1;   // the difference equation
  QLabel* Label19;    // "W(S)="
  QLineEdit* Edit20;  // the numerator of W(s)
  QLineEdit* Edit21;  // its denominator
  QWidget* Panel12;
  QWidget* Panel14;
  QLabel* Label29;           // the dead-time exponent
  QListWidget* ListBox1;     // the input
  QListWidget* ListBox2;     // the output
  TStringGrid* StringGrid1;  // 2 columns x 9 rows

  // The copy shown; none after the viewer was closed.
  const TDynamicModel* Model() const { return model_.get(); }

  void FormClose();
  // The grid's value column fills the grid beside its caption column, less 12 pixels.
  void FormResize();

 protected:
  // The controls from the model copy, in the order the viewer fills them.
  void FillForModel();
  void done(int result) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Build();

  std::unique_ptr<TDynamicModel> model_;
  std::unique_ptr<TTransferFunctionPanel> panel_;
};
