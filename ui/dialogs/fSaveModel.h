#pragma once
// The model-name dialog (global FormSaveModel): asks for the name under which a model is stored
// in the project. Modal, centred on the main window. The caller proposes a name, shows the dialog
// and reads the name back after "Сохранить" (Ask does all three).
//
// The name field keeps out, whichever way they arrive (typed, pasted, dropped), the nine
// characters no file name may hold on every system the projects travel to, control characters,
// and ";", which separates the fields of the project's files. "Сохранить" always confirms; a name
// left empty or blank comes back empty, and the caller stores the model as "model".

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormSaveModel : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSaveModel(QWidget* owner = nullptr);
  ~TFormSaveModel() override;

  QLabel* Label1;        // "Имя модели"
  QLineEdit* Edit1;      // the name
  QPushButton* Button1;  // "Сохранить": confirms
  QPushButton* Button2;  // "Отмена": cancels

  // "Сохранить": closes with OK.
  void Button1Click();

  // Shows the dialog modally (ShowModal) with `name` proposed (filtered as if typed); after
  // "Сохранить" `name` becomes the text of the field, empty when the field holds only blanks, and
  // the result is true. Cancel: false, `name` unchanged.
  bool Ask(QString& name);

 protected:
  void showEvent(QShowEvent* event) override;
};

// True when `c` may stand in the model-name field.
bool ModelNameFieldAccepts(QChar c);

extern TFormSaveModel* FormSaveModel;
