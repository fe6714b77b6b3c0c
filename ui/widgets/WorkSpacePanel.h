#pragma once
// The workspace on the right of the main window: a header (Image1, Label15 "Рабочая область")
// and PageControl6 with the series tree, the static-model tree and the dynamic-model tree, and
// the search box ComboBox10 over the series tree.
//
// Collapsed, only the header's picture shows and the panel is as wide as Image1 plus 15 px; a
// click on the header (GroupBox21, Image1 or Label15) expands it to the page control's width
// plus 10 px, and a second click collapses it again. Image1 shows picture 0 of ImageList1 while
// collapsed and picture 1 while expanded.
//
// The search box: entering it lists every series node; each edit of its text (typed, pasted or
// erased) lists the nodes whose text contains the box's text without regard to case (an empty
// text lists all), at most 8 visible at once, and opens the list; the arrow keys do nothing in
// the box. Choosing an item selects its node in the series tree and gives the tree the focus;
// an item whose node went with a rebuild of the tree selects nothing.

#include <QFrame>
#include <QIcon>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/widgets/WorkSpaceTree.h"

class QComboBox;
class QCompleter;
class QGroupBox;
class QLabel;
class QStandardItemModel;
class QTabWidget;

class TWorkSpacePanel : public QFrame {
  Q_OBJECT

 public:
  // The page control's designed width when the workspace is first expanded; it is as wide as
  // its three tabs need where that is more (TabsWidth).
  static constexpr int kPageControlWidth = 203;
  // Expanded, the panel is this much wider than the page control.
  static constexpr int kExpandedMargin = 10;
  // Collapsed, the panel is this much wider than Image1.
  static constexpr int kCollapsedMargin = 15;
  // The search box shows at most this many items at once.
  static constexpr int kSearchCount = 8;

  TWorkSpacePanel(const std::vector<QIcon>& pictures, QWidget* parent);

  QGroupBox* GroupBox21;  // the header
  QLabel* Image1;
  QLabel* Label15;  // "Рабочая область"
  QTabWidget* PageControl6;
  QWidget* TabSheet18;        // "Параметры"
  QComboBox* ComboBox10;      // the search box over the series tree
  TWorkSpaceTree* TreeView1;  // the series
  QWidget* TabSheet19;        // "Модели статики"
  TWorkSpaceTree* TreeView3;  // the static models
  QWidget* TabSheet20;        // "Модели динамики"
  TWorkSpaceTree* TreeView4;  // the dynamic models

  bool Collapsed() const { return collapsed_; }
  void SetCollapsed(bool collapsed);
  // The click on the header: collapses or expands.
  void Image1Click() { SetCollapsed(!collapsed_); }
  // The width the page control takes when the workspace is expanded (the splitter sets it).
  void SetExpandedWidth(int pageControlWidth);
  int ExpandedWidth() const { return expandedWidth_; }
  // The page control's width with every tab shown whole, in the panel's font.
  int TabsWidth() const;

  // The panel's width while expanded and while collapsed.
  int ExpandedPanelWidth() const { return expandedWidth_ + kExpandedMargin; }
  int CollapsedPanelWidth() const;
  // The panel's width in its present state.
  int PanelWidth() const { return collapsed_ ? CollapsedPanelWidth() : ExpandedPanelWidth(); }
  // Told after every collapse or expansion (the window enables or disables its splitter and
  // gives the panel PanelWidth).
  std::function<void(bool collapsed)> OnCollapsedChanged;

  // Rebuilds the series tree (the search box's items refer to the nodes of one build only).
  void RebuildSeriesTree(const std::vector<std::pair<std::string, int>>& nodes);

  // The search box's events.
  void ComboBox10Enter();
  void ComboBox10TextEdited(const QString& text);
  void ComboBox10Select(int item);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillSearchList(const QString& text);
  void SelectSearchItem(int build, int node);

  std::vector<QIcon> pictures_;
  bool collapsed_ = false;
  int expandedWidth_ = kPageControlWidth;
  int seriesBuild_ = 0;  // counts the rebuilds of the series tree
  QCompleter* searchCompleter_;
  QStandardItemModel* searchMatches_;
};
