#pragma once
// The fragment editing window (global FormEditFragments): a non-modal tool window "Редактировать
// фрагмент", centred on its owner, that shows one fragment of the fragment chart (name, start and
// end each as a time picker, 24 hours with seconds, and a date picker with its calendar, kind,
// colour) and writes it back with "Сохранить". It stays open after saving; the busy lock disables
// it with the main window.
//
// The window remembers the fragment itself, not only its row: a fragment is found again by its
// times and kind (at its last row first, then anywhere in the list, so that rows deleted above it
// or a renumbering of the default names do not lose it). When it is gone, "Сохранить" changes
// nothing. The start must lie before the end; a refused entry is reported and keeps the fragment
// as it was. The pickers show and hold whole seconds (a fragment may hold a fraction of one): a
// time picker the user changed or typed into, even with the time it showed, gives the time it
// shows; one left as loaded keeps the bound's exact time of day, also under a new date; a bound
// whose pickers are both left as loaded keeps its exact value. A ";" in the name is stored as ",":
// the project lists fragment names with ";" between the fields.

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <optional>

#include "core/series/classFragment.h"
#include "ui/charts/classSmartChart.h"

#include <QDate>

class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimeEdit;

class TFormEditFragments : public QDialog {
  Q_OBJECT

 public:
  explicit TFormEditFragments(QWidget* owner = nullptr);
  ~TFormEditFragments() override;

  QGroupBox* GroupBox1;        // "Имя фрагмента"
  QLineEdit* Edit1;            // the name
  QGroupBox* GroupBox2;        // "Начальная точка"
  QTimeEdit* DateTimePicker1;  // start time, 24 hours with seconds
  QDateEdit* DateTimePicker2;  // start date, the system's short date
  QGroupBox* GroupBox3;        // "Тип"
  QComboBox* ComboBox1;        // "Плохой", "Хороший": item index = kind
  QGroupBox* GroupBox4;        // "Конечная точка"
  QTimeEdit* DateTimePicker3;  // end time
  QDateEdit* DateTimePicker4;  // end date
  QGroupBox* GroupBox5;        // "Цвет"
  QFrame* Panel1;              // the kind's colour
  QPushButton* Button1;        // "Сохранить"

  // Fragment `index` of `chart` becomes the one edited, and the window is shown loaded with it
  // (also while it is already open). An index that names no fragment closes the window.
  void EditFragment(TSmartChart& chart, int index);
  // The row of the fragment edited, as last found; -1 before the first EditFragment.
  int FragmentIndex() const { return fragmentIndex_; }
  // The row where the fragment edited is now, -1 when it is gone.
  int FindFragment() const;

  // Loads the fragment into the fields; closes the window when it is gone.
  void FormShow();
  // The colour panel shows the colour of the chosen kind.
  void ComboBox1Change();
  // "Сохранить": the fields into the fragment on the chart (SetFragment), after the checks above.
  void Button1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // What a bound's pickers were loaded with, and whether the user has changed its time since.
  struct TLoadedBound {
    long double Value = 0;  // the bound's exact time stamp
    QDate Date;             // the day its date picker was loaded with
    bool TimeChanged = false;
  };

  void ShowColor(std::uint8_t kind);
  void WatchTime(QTimeEdit& picker, TLoadedBound& bound);
  static void LoadBound(QDateEdit& date, QTimeEdit& time, long double value, TLoadedBound& bound);
  static long double ReadBound(const QDateEdit& date, const QTimeEdit& time,
                               const TLoadedBound& bound);

  QPointer<TSmartChart> chart_;
  int fragmentIndex_ = -1;
  // The fragment as the window last loaded or saved it; none when it was given no fragment.
  std::optional<TFragment> edited_;
  TLoadedBound start_, end_;
};

extern TFormEditFragments* FormEditFragments;
