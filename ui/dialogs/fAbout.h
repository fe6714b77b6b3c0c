#pragma once
// The About box (global FormAbout): three centred lines at the top (the program's name, "Movrant
// Korvel for Linux", the version), the logo, and the button "Ok" centred at the bottom whatever
// the box's width, which closes the box.

#include <QDialog>

class QLabel;
class QPushButton;

class TFormAbout : public QDialog {
  Q_OBJECT

 public:
  inline static const QString kProgramName =
      QStringLiteral("Программа моделирования технологических объектов");
  inline static const QString kProductName = QStringLiteral("Movrant Korvel for Linux");

  explicit TFormAbout(QWidget* owner = nullptr);
  ~TFormAbout() override;

  QLabel* Label1;        // the program's name
  QLabel* Label2;        // "Movrant Korvel for Linux", bold
  QLabel* Label3;        // the version
  QLabel* Image2;        // the logo (also the HTML reports' logo)
  QPushButton* Button1;  // "Ok"

  void FormCreate();
  void Button1Click();

  // "Версия " and the program's version.
  static QString VersionText();
};

extern TFormAbout* FormAbout;
