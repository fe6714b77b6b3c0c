#pragma once
// The model-name dialog (global FormSaveModel): asks for the name under which a model is stored
// in the project. Modal, centred on the main window. The caller proposes a name, shows the dialog
// and reads the name back after "Сохранить" (Ask does all three).
//
// The name field keeps out, whichever way they arrive (typed, pasted, dropped), the nine
// characters no file name may hold on every system the projects travel to, control characters,
// and ";", which separates the fields of the project's files. "Сохранить" with an empty or blank
// name is refused with a message; the dialog stays open.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// Shown when "Сохранить" is pressed while the name is empty or blank.
inline const QString kEmptyModelNameText = QStringLiteral("Введите имя модели!");

class TFormSaveModel : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSaveModel(QWidget* owner = nullptr);
  ~TFormSaveModel() override;

  QLabel* Label1;        // "Имя модели"
  QLineEdit* Edit1;      // the name
  QPushButton* Button1;  // "Сохранить": confirms
  QPushButton* Button2;  // "Отмена": cancels

  // "Сохранить": closes with OK unless the name is empty or blank (then kEmptyModelNameText).
  void Button1Click();

  // Shows the dialog modally (ShowModal) with `name` proposed (filtered as if typed); after
  // "Сохранить" `name` becomes the text of the field and the result is true. Cancel: false,
  // `name` unchanged.
  bool Ask(QString& name);

 protected:
  void showEvent(QShowEvent* event) override;
};

// True when `c` may stand in the model-name field.
bool ModelNameFieldAccepts(QChar c);

extern TFormSaveModel* FormSaveModel;
