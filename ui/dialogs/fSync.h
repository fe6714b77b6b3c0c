#pragma once
// The synchronisation window (global FormSync): resamples a set of project series (the led
// series) onto the time stamps of one leading series, in place or as new series titled with "_s",
// in one of three modes and with a time tolerance. Non-modal, above the main window, centred on
// it; the busy lock disables it with the main window, since it changes project series.
//
// The lists refer to project series; a listed series that leaves the project (deleted, project
// cleared or loaded) leaves the lists as soon as the series tree is rebuilt, and in any case
// before a synchronisation reads them. The window keeps its lists, mode, tolerance and check box
// between uses; ShowEmpty (the menu's "Синхронизация") empties the lists.
//
// The work (the resampling, the new series, the sub-series brought up to date) runs through the
// dialog job seam (DialogJobs.h): on the main window's worker with its progress window in the
// program. The result box comes afterwards on the GUI thread.

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

#include "core/series/classTimeSeries.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QTreeWidget;
class TProgressToken;
class TProject;

inline const QString kSyncDoneText = QStringLiteral("Ряды успешно синхронизированы!");
inline const QString kSyncFailedText = QStringLiteral("Не синхронизированные ряды:");

// What one synchronisation does. Led and Leading are project series.
struct TSyncRequest {
  std::vector<TStatisticSeries*> Led;
  TStatisticSeries* Leading = nullptr;
  TSyncMode Mode = TSyncMode::smCombined;
  long double Tolerance = 0;  // days
  bool AsNewSeries = true;
};

// Runs the request on `project` and returns the titles of the led series that could not be
// synchronised, in list order. As new series: each result titled + "_s" is added (AddSeries with
// its laboratory flag, notifying), and OnSeriesChanged fires once more at the end. In place: the
// project series are resampled, their statistics recomputed and the sub-series marked stale; a
// failed one stays as it was. Then the per-interval sub-series are brought up to date. With a
// token: progress per led series (no cancel: what was synchronised stays).
std::vector<std::string> SynchronizeSeries(TProject& project, const TSyncRequest& request,
                                           TProgressToken* token = nullptr);

// The error text for failed titles: kSyncFailedText, CR LF, then each title followed by ";" and
// CR LF.
std::string SyncFailureText(const std::vector<std::string>& failed);

class TFormSync : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSync(QWidget* owner = nullptr);
  ~TFormSync() override;

  QLabel* Label1;              // "Ряды для синхронизации"
  QListWidget* ListBox1;       // the led series
  QLabel* Label2;              // "Синхронизировать по ряду"
  QListWidget* ListBox2;       // the leading series (one item)
  QCheckBox* CheckBox1;        // "Сохранить как новые ряды"
  QGroupBox* GroupBox1;        // "Тип синхронизации"
  QRadioButton* RadioButton1;  // "Жесткая" (mode 0)
  QRadioButton* RadioButton2;  // "Мягкая" (mode 1)
  QRadioButton* RadioButton3;  // "Комбинированная" (mode 2)
  QLabel* Image1;              // the information icons beside the modes, with their hints
  QLabel* Image2;
  QLabel* Image3;
  QGroupBox* GroupBox2;        // "Допуск по времени"
  QLineEdit* Edit1;            // "Дни": digits
  QTimeEdit* DateTimePicker1;  // "Время"
  QPushButton* Button1;        // "Синхронизировать"

  // The project whose series the lists take, and the series tree the drops come from (the
  // program: the main window's). Until then drops are refused and Button1Click does nothing.
  void Attach(TProject& project, const QTreeWidget& seriesTree);

  // Drops of the series tree's selection: ListBox1 appends each series not yet listed, in
  // selection order; ListBox2 is emptied and takes the focused series.
  void ListBox1DragDrop(const std::vector<int>& selected);
  void ListBox2DragDrop(int focused);
  // Removes the selected items of `list`.
  void ListBox1DblClick(QListWidget& list);
  // "Синхронизировать": nothing unless both lists hold a series; the tolerance is the days text
  // as a whole number (EConvertError otherwise, nothing synchronised) plus the time of day.
  void Button1Click();
  // The menu's "Синхронизация": empty lists, the window closed and shown again, in front.
  void ShowEmpty();

  // The mode of the chosen radio button; the tolerance in days.
  TSyncMode Mode() const;
  long double Tolerance() const;
  // The project series the items of `list` refer to, in list order.
  std::vector<TStatisticSeries*> ListedSeries(const QListWidget& list) const;
  // Removes the items whose series the project no longer holds under the item's title.
  void PruneLists();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void AddItem(QListWidget& list, const TStatisticSeries& series);

  TProject* project_ = nullptr;
  const QTreeWidget* seriesTree_ = nullptr;
};

extern TFormSync* FormSync;
