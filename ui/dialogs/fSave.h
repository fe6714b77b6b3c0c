#pragma once
// The series export dialog (global FormSave, caption "Сохранение рядов"): the engineer moves the
// series to export from "Ряды" to "Ряды для сохранения", picks one of the four CSV layouts with
// the two check boxes, then a target, and the CSV writers of core write the files. Modal, centred
// on the main window; refilled from the project every time it is opened (Prepare).
//
// The export runs through the dialog job seam (on the main window's worker in the program); a
// failure is reported in one error box. The one-file layout writes beside the chosen file under a
// scratch name and replaces the chosen file only when everything is written, so that a failed
// export never leaves a file half overwritten. The dialog closes after "Сохранить", also when
// the target's dialog was cancelled.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "core/series/classTimeSeries.h"
#include "ui/dialogs/StandardDialogs.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QToolButton;
class TProject;

// Put before the failure's text when an export fails.
inline const QString kExportFailedText = QStringLiteral("Ряды не экспортированы");

// The merged layout into `fileName`, written under a scratch name in its folder and renamed over
// it at the end; on a failure (EInOutError) the scratch file is removed and `fileName` is as it
// was.
void SaveSeriesToCsvReplacing(const std::string& fileName, const ArrayOfStatSeries& series);

class TFormSave : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSave(QWidget* owner = nullptr);
  ~TFormSave() override;

  QListWidget* ListBox1;  // "Ряды": the series not chosen
  QCheckBox* CheckBox1;   // "Учитывать интервалы"
  QListWidget* ListBox2;  // "Ряды для сохранения": the chosen series, in the order moved
  QCheckBox* CheckBox2;            // "Сохранить в один файл"
  QToolButton* BitBtn4;            // all to the right
  QToolButton* BitBtn1;            // the selected to the right
  QToolButton* BitBtn2;            // the selected to the left
  QToolButton* BitBtn3;            // all to the left
  QPushButton* Button2;            // "Сохранить"
  QPushButton* Button3;            // "Отмена"
  TFileDialogOptions SaveDialog1;  // one file
  TFileDialogOptions SaveDialog2;  // several files

  // The project whose series the dialog lists and the step that commits the fragment chart's
  // fragments to work intervals (the program: the main window's); until then Prepare lists
  // nothing.
  void Attach(TProject& project, std::function<void()> commitFragments);
  // Both lists emptied, every project series in project order into "Ряды".
  void Prepare();

  void BitBtn4Click();  // every item to the end of the right list
  void BitBtn3Click();  // every item to the end of the left list
  void BitBtn1Click();  // the selected items, in list order, to the right
  void BitBtn2Click();  // the selected items, in list order, to the left
  // The current item of the double-clicked list, if any, to the end of the other.
  void ListBox1DblClick();
  void ListBox2DblClick();
  // "Сохранить": the fragments committed, the target asked, the files written, the dialog closed.
  void Button2Click();
  void Button3Click() { reject(); }

  // The project series of the right list, in its order.
  ArrayOfStatSeries ChosenSeries() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void AddItem(QListWidget& list, const TStatisticSeries& series);

  TProject* project_ = nullptr;
  std::function<void()> commitFragments_;
};

extern TFormSave* FormSave;
