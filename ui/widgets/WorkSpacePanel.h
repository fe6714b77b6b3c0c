#pragma once
// The workspace on the right of the main window: a header (Image1, Label15 "Рабочая область")
// and PageControl6 with the series tree, the static-model tree and the dynamic-model tree.
//
// Collapsed, only the header's picture shows and the panel is as wide as Image1 plus 15 px; a
// click on the header (GroupBox21, Image1 or Label15) expands it to the page control's width
// plus 10 px, and a second click collapses it again. Image1 shows picture 0 of ImageList1 while
// collapsed and picture 1 while expanded.

#include <QFrame>
#include <QIcon>

#include <functional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class QTreeWidget;

class TWorkSpacePanel : public QFrame {
  Q_OBJECT

 public:
  // The page control's width when the workspace is first expanded.
  static constexpr int kPageControlWidth = 203;
  // Expanded, the panel is this much wider than the page control.
  static constexpr int kExpandedMargin = 10;

  TWorkSpacePanel(const std::vector<QIcon>& pictures, QWidget* parent);

  QGroupBox* GroupBox21;  // the header
  QLabel* Image1;
  QLabel* Label15;  // "Рабочая область"
  QTabWidget* PageControl6;
  QWidget* TabSheet18;     // "Параметры"
  QComboBox* ComboBox10;   // the search box over the series tree
  QTreeWidget* TreeView1;  // the series
  QWidget* TabSheet19;     // "Модели статики"
  QTreeWidget* TreeView3;  // the static models
  QWidget* TabSheet20;     // "Модели динамики"
  QTreeWidget* TreeView4;  // the dynamic models

  bool Collapsed() const { return collapsed_; }
  void SetCollapsed(bool collapsed);
  // The click on the header: collapses or expands.
  void Image1Click() { SetCollapsed(!collapsed_); }
  // The width the page control takes when the workspace is expanded (the splitter sets it).
  void SetExpandedWidth(int pageControlWidth);
  int ExpandedWidth() const { return expandedWidth_; }

  // The panel's width while expanded.
  int ExpandedPanelWidth() const { return expandedWidth_ + kExpandedMargin; }
  // Told after every collapse or expansion (the window enables or disables its splitter and
  // gives the expanded panel ExpandedPanelWidth).
  std::function<void(bool collapsed)> OnCollapsedChanged;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<QIcon> pictures_;
  bool collapsed_ = false;
  int expandedWidth_ = kPageControlWidth;
};
