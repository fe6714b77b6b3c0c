#pragma once
// Page 0 "Общая": choosing a spreadsheet, the import table with its marks, the general
// information table and the manual time stamps. The import table and the information table are
// the main window's run-time parts, placed here into GroupBox10 and GroupBox9; the page binds
// them, with the table's pop-up menu, when its links are given.

#include "core/xlsx/ImportTimeStamps.h"
#include "ui/pages/LinkBindings.h"
#include "ui/pages/MainPage.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class TLoadDataGrid;
class TProgressGauge;
class editingStringGrid;
struct TManualTimeStampControls;

class TLoadPage : public TMainPage {
  Q_OBJECT

 public:
  // The designed width of the general information group, from which the information table's
  // column widths are computed at creation: column 0 takes the group's width less column 1's
  // and kInfoGridRoom.
  static constexpr int kInfoGroupWidth = 290;
  static constexpr int kInfoGridRoom = 7;

  explicit TLoadPage(QWidget* parent = nullptr);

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

  // The information table's captions and editable cells, the group fitted to them.
  void SetGridTexts() override;
  void ClearPage() override;
  // The buttons, "Ручной ввод даты" and the days edit to their handlers; every manual control's
  // change written into the import table's manual time stamps.
  void Bind() override;

  // The manual time stamps as the page's controls hold them ("Ручной ввод даты", start date and
  // time, step days text and step time), and their setting back into the controls (the
  // visibility rule of "Настройки даты" applied). While the links give the import table, the
  // table holds what the controls show: each change of a control is written into it at once,
  // and stamps the table is given are shown.
  TManualTimeStamps ManualTimeStamps() const;
  void SetManualTimeStamps(const TManualTimeStamps& manual);
  TManualTimeStampControls ManualControls() const;

  // "Обзор...": the spreadsheet chosen and read on a worker (TFormMain::OpenDataFile), its name
  // in Edit1.
  void Button1Click();
  // The import table's pop-up menu, on the table that opened it: the current column becomes the
  // time column, the current row the name row or the first data row (the table's setters check
  // the range and fire its change event).
  void N8Click();
  void N9Click();
  void N10Click();
  // The import table's change event (the page follows the table; the table is told again after
  // each edit of the information table and when the filter page is shown): column 1 of the
  // information table (FitInfoGroup).
  void ShowLoadInfo();
  // The information table's columns widened to their texts, and the group (with "Настройки
  // даты" below it) as wide as the columns need, at least its designed width: the table has no
  // scroll bars, so that a longer file name widens the group instead of being cut.
  void FitInfoGroup();
  // The information table's write: rows 1-3 a whole number for the time column, the name row or
  // the first data row (a text that is no whole number throws EConvertError before anything
  // changes); rows 6 and 7 the date and time formats, a refused one vetoing the write. Then the
  // table's followers are told (DoChange), whose reading the formats change.
  void LoadInfoCellEdited(editingStringGrid* sender, int col, int row, const QString& value,
                          bool& canWrite);
  // The letter legend over column 0 of rows 6 and 7; empty elsewhere.
  QString LoadInfoGridShowHint(int col, int row) const;
  // "Ручной ввод даты": "Настройки даты" is visible exactly while it is checked.
  void CheckBox2Click();
  // The days edit left: an empty text becomes "0".
  void Edit18Exit();
  // The time column's check; its message shown. Nothing without a loaded table.
  bool CheckDateColumn();
  // "Выбрать ряды": the time column's check, then the quick import.
  void Button4Click();
  // The quick import through FormQuickLoad (nothing without a loaded table or dialog), the
  // dialog prepared with the table's manual time stamps: the chosen columns become project
  // series in a job (RunJob: a worker under the busy lock, the progress window with "Отмена",
  // which keeps the columns imported before it), the gauge advancing per column. It returns as
  // the job starts. At the job's end, also after a cancel or a failure, the gauge is hidden, the
  // series tree rebuilt, the dialog's manual time stamps become the table's (which the page then
  // shows), the table's followers are told of the import (DoImported: the filter chart is emptied),
  // and the workspace opens when the import added series (so that they are seen); after the unlock
  // come a failure's box or the import's messages. Cancelling the dialog changes nothing.
  void QuickLoadSeries();

 protected:
  // The import table followed, the information table's write and hint, the table's pop-up menu
  // items; the table's manual time stamps shown.
  void LinksSet() override;

 private:
  TLoadDataGrid* PopupTable() const;
  void EndQuickLoad(const TManualTimeStamps& dialogStamps, int seriesBefore);
  // A manual control changed: the table takes what the controls hold.
  void ManualTimeStampsEdited();

  TLinkBindings bindings_;
  // The page is writing the table's stamps or showing them: neither side answers the other.
  bool syncingStamps_ = false;
};
