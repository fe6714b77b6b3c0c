#pragma once
// Page 7 "Первая страница": the start page with the program's description.

#include "ui/pages/MainPage.h"

class QPlainTextEdit;

class TStartPage : public TMainPage {
  Q_OBJECT

 public:
  explicit TStartPage(QWidget* parent = nullptr);

  inline static const QString kStartText = QStringLiteral(
      "Программа моделирования технологических объектов для систем усовершенствованного "
      "управления Movrant Korvel for Linux.");

  QPlainTextEdit* Memo1;  // read-only, 20 px

  // The program's description in the memo.
  void ShowStartState() override;
};
