#pragma once
// The filter list window of the filtered grid: the conditions of one column, edited on working
// copies and handed to the grid only by "Сохранить".
//
// A borderless 184 x 200 px panel inside the grid's window, opened under the mouse pointer by a
// click on a filterable column's caption. Closing (the close button, the top strip, or the focus
// moving to a widget outside the panel while none of its own message boxes is open) hides it and
// drops the working copies, so the column's conditions stay as they were. It is created once and
// reused.

#include <QFrame>

#include <functional>

#include "core/grid/FiltredTable.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;

class TFormFilterShow : public QFrame {
  Q_OBJECT

 public:
  explicit TFormFilterShow(QWidget* parent);
  ~TFormFilterShow() override;

  // Takes working copies of `filters` and shows them.
  void SetFilters(const TFilterArray& filters);
  // Rebuilds the check list from the working copies.
  void RefreshList();

  const TFilterArray& Filters() const { return filters_; }
  int FilterCount() const { return static_cast<int>(filters_.size()); }
  // One of the window's own message boxes is open.
  bool DialogOpen() const { return dialogOpen_; }

  // Given the working copies by "Сохранить" (the grid takes them over and filters again).
  std::function<void(TFilterArray)> OnSave;

  // Hides the window and drops the working copies.
  void CloseWindow();

  // The components.
  QLabel* Image2;              // the strip along the top edge: a click closes the window
  QToolButton* SpeedButton2;   // close
  QListWidget* CheckListBox1;  // one line per condition, checked = active
  QMenu* PopupMenu1;
  QAction* N1;  // "Удалить фильтр"
  QAction* N2;  // "Удалить все фильтры"
  QGroupBox* GroupBox1;
  QComboBox* ComboBox1;       // the operators; the list position is the kind
  QLineEdit* Edit1;           // the value
  QToolButton* SpeedButton1;  // add
  QPushButton* BitBtn2;       // "Сохранить"

  // The handlers.
  void BitBtn2Click();
  void SpeedButton1Click();
  void N1Click();
  void N2Click();
  void CheckListBox1ClickCheck();
  void Image2Click() { CloseWindow(); }
  void SpeedButton2Click() { CloseWindow(); }
  void FormDeactivate();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Asks through the message seam with DialogOpen set while the question is open.
  bool Ask(const std::string& question);
  void FocusChanged(QWidget* old, QWidget* now);

  QMetaObject::Connection
      focusConnection_;  // the application's focus changes, for this window's life
  TFilterArray filters_;
  bool dialogOpen_ = false;
  bool refreshing_ = false;
};
