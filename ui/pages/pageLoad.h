#pragma once
// Page 0 "Общая": choosing a spreadsheet, the import table with its marks, the general
// information table and the manual time stamps. The import table and the information table are
// the main window's run-time parts, placed here into GroupBox10 and GroupBox9.

#include "core/xlsx/ImportTimeStamps.h"
#include "ui/pages/MainPage.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class TProgressGauge;
class editingStringGrid;
struct TManualTimeStampControls;

class TLoadPage : public TMainPage {
  Q_OBJECT

 public:
  // The fixed width of the general information group, from which the information table's
  // column widths are computed at creation.
  static constexpr int kInfoGroupWidth = 290;

  explicit TLoadPage(TFormMain& form);

  QGroupBox* LoadGroup;          // "Загрузить ряды"
  QPushButton* Button1;          // "Обзор..."
  QLineEdit* Edit1;              // the chosen file, read-only
  QGroupBox* GroupBox10;         // "Загруженные данные": holds the import table
  QPushButton* Button4;          // "Выбрать ряды"
  TProgressGauge* Gauge1;        // the import gauge, hidden except during an import
  QGroupBox* GroupBox9;          // "Общая информация": holds the information table
  QCheckBox* CheckBox2;          // "Ручной ввод даты"
  QGroupBox* DateSettingsGroup;  // "Настройки даты", visible only while CheckBox2 is checked
  QLabel* Label1;                // "Начальное время"
  QDateEdit* DateTimePicker1;  // start date
  QTimeEdit* DateTimePicker2;  // start time of day
  QGroupBox* StepGroup;        // "Шаг дискретизации"
  QLineEdit* Edit18;           // step days, digits only
  QTimeEdit* DateTimePicker4;  // step time of day

  void ClearPage() override;

  // The manual time stamps as the page's controls hold them ("Ручной ввод даты", start date and
  // time, step days text and step time), and their setting back into the controls (the
  // visibility rule of "Настройки даты" applied).
  TManualTimeStamps ManualTimeStamps() const;
  void SetManualTimeStamps(const TManualTimeStamps& manual);
  TManualTimeStampControls ManualControls() const;

  // The handlers of the run-time tables that lie on this page, bound at creation. The page's
  // own work (reading the table's marks and formats) is not built yet: they do nothing.
  void ShowLoadInfo();
  void LoadInfoCellEdited(editingStringGrid* sender, int col, int row, const QString& value,
                          bool& canWrite);
  QString LoadInfoGridShowHint(int col, int row) const;
};
