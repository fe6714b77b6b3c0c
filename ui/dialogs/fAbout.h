#pragma once
// The About box (global FormAbout): three centred lines at the top (the program's name, "Movrant
// Korvel for Linux", the version) in the main window's font, the logo, and the button "Ok" centred
// below it, which closes the box. The box has a fixed size: 640 px wide and as high as what it
// holds.

#include <QDialog>

#include "ui/widgets/WindowTitle.h"

class QLabel;
class QPushButton;

class TFormAbout : public QDialog {
  Q_OBJECT

 public:
  inline static const QString kProgramName =
      QStringLiteral("Программа моделирования технологических объектов");
  inline static const QString kProductName = kProgramTitle;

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
