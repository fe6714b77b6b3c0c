#pragma once
// The dialog in which a prepared series gets its name, colour and laboratory flag before it is
// stored in the project (global FormSaveSeries): a fixed modal dialog, centred on the main window,
// caption "Сохранение ряда". The caller puts the proposed name into Edit1, shows the dialog and,
// after "Сохранить", reads the name, Color() and CheckBox1 back. A name that would leave the
// series without a title in the project (empty, blanks, only ";" and "/") is refused with a
// message and the dialog stays open.

#include <QDialog>

#include "core/base/Colors.h"

// Shown when "Сохранить" is pressed with a name that leaves no title.
inline constexpr const char* kEmptySeriesNameText = "Введите имя ряда!";

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormSaveSeries : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSaveSeries(QWidget* owner = nullptr);
  ~TFormSaveSeries() override;

  QLabel* Label1;        // "Имя ряда"
  QLineEdit* Edit1;      // the series' name
  QLabel* Label2;        // "Цвет"
  QLabel* Panel1;        // the colour panel: a click opens the colour dialog
  QCheckBox* CheckBox1;  // "Лабораторный анализ"
  QPushButton* Button1;  // "Сохранить": Button1Click
  QPushButton* Button2;  // "Отмена": closes with Cancel

  // The panel's colour ($00BBGGRR).
  TColor Color() const { return color_; }
  void SetColor(TColor color);

  // "Сохранить": closes with OK unless the name leaves no title (kEmptySeriesNameText).
  void Button1Click();

  // On showing: the panel takes a random colour, red, green and blue each drawn in 0 ... 254 in
  // that order.
  void FormShow();
  // The colour dialog, opened on the panel's colour; a chosen colour becomes the panel's, a
  // cancelled dialog leaves it.
  void Panel1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TColor color_ = clWhite;
};

extern TFormSaveSeries* FormSaveSeries;
