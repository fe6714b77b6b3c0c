#pragma once
// The quick-import dialog "Автоматическая загрузка рядов" (global FormQuickLoad): which columns
// of the import table become project series, with which time stamps, gap filling and smoothing.
// Created once at start-up, centred on the main window, reused; the caller prepares it before
// every showing (Prepare), shows it modally and reads the choices back after "Загрузка".

#include <QDialog>

#include <string>
#include <vector>

#include "core/project/QuickLoad.h"
#include "core/xlsx/ImportTimeStamps.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimeEdit;
class TRadioGroup;
struct TManualTimeStampControls;

class TFormQuickLoad : public QDialog {
  Q_OBJECT

 public:
  explicit TFormQuickLoad(QWidget* owner = nullptr);
  ~TFormQuickLoad() override;

  QLabel* Label1;              // "Выберите загружаемые ряды"
  QListWidget* CheckListBox1;  // item 0 "Выбрать все", item i: parameter i - 1
  QCheckBox* CheckBox2;        // "Ручной ввод даты"
  QGroupBox* GroupBox1;  // "Настройки даты", visible only while CheckBox2 is checked
  QDateEdit* DateTimePicker1;  // start date
  QTimeEdit* DateTimePicker2;  // start time of day
  QLineEdit* Edit1;            // step days, digits only
  QTimeEdit* DateTimePicker3;  // step time of day
  TRadioGroup* RadioGroup1;    // "Заполнять пропуски"
  QCheckBox* CheckBox1;        // "Сгладить ряды"
  QLineEdit* Edit2;  // "Количество точек для сглаживания", digits only
  QLabel* Label5;    // the number of data rows
  QPushButton* Button1;  // "Загрузка": confirms
  QPushButton* Button2;  // "Отмена"

  // The state of item 0 when last seen; false whenever the dialog is shown.
  bool SelectAllChecked = false;

  // Ready for one showing: the list rebuilt ("Выбрать все", then the names, none ticked), fill
  // by the mean, smoothing off with its count kept from the last use, the data-row count, and
  // the manual time stamps copied in.
  void Prepare(const std::vector<std::string>& names, int dataRows,
               const TManualTimeStamps& manual);

  // The choices. Parameters: the ticked items other than item 0, as parameter indexes in list
  // order. SmoothWindow: the count as a whole number while "Сгладить ряды" is checked, else 0
  // (throws EConvertError for a text that is no whole number).
  std::vector<int> CheckedParameters() const;
  TGapFillMode FillMode() const;
  int SmoothWindow() const;
  TManualTimeStamps ManualTimeStamps() const;

  void FormShow();
  void CheckListBox1ClickCheck();
  void CheckBox1Click();
  void CheckBox2Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TManualTimeStampControls ManualControls() const;
};

extern TFormQuickLoad* FormQuickLoad;
