#pragma once
// The static model viewer: one model stored in the project, shown modally by the static-model
// menu's "Открыть" (made per use, freed afterwards). It works on its own copy of the model, so
// that the project may change or be cleared while it is open without touching what it shows.
//
// Window "Просмотр модели", above the other windows, centred on its owner. From the top: the
// formula (read-only), the model's name (centred), "Модель", "Выходной параметр" with the output
// name, "Входные параметры" with the input names filling the rest, and a 2 x 2 grid without
// scroll bars: "R2" and "R2(нормированный)" with their values.

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class TStaticModel;
class TStringGrid;

class TFormViewStatModel : public QDialog {
  Q_OBJECT

 public:
  // CreateForModel: the form for a copy (TStaticModel::Assign) of `source`.
  TFormViewStatModel(QWidget* owner, const TStaticModel& source);
  ~TFormViewStatModel() override;

  QLineEdit* Edit1;          // the formula
  QLabel* Label3;            // the model's name
  QLabel* Label4;            // "Модель"
  QLabel* Label1;            // "Выходной параметр"
  QListWidget* ListBox1;     // the output name
  QLabel* Label2;            // "Входные параметры"
  QListWidget* ListBox2;     // the input names, one per input
  TStringGrid* StringGrid1;  // R2 and R2(нормированный)

  const TStaticModel& Model() const { return *model_; }

  // The value column takes the form's width but the label column's and 12 pixels.
  void FormResize();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::unique_ptr<TStaticModel> model_;
};
