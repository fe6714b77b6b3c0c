#pragma once
// The pages of the main window, registered in one table. Row i makes page i of PageControl1 (the
// indexes TMainPageIndex names) and places its node in the navigation tree TreeView2, under the
// navigation group it names by caption. The window builds its pages and its tree from the two
// tables (TFormMain::BuildPages, TFormMain::BuildNavigationTree): a page is added by a row in
// MainPages.cpp (and the include of its header there), beside its own files.
//
// The tree: the roots are the groups without a parent, in table order; under each group come the
// nodes of its pages, in page order, then its own groups, in table order.

#include <span>

class TFormMain;
class TMainPage;

struct TMainPageRow {
  // Makes the page (its object name and tab caption are the page's own) and sets the window's
  // typed member for a page that has one (FormMain->TabSheet17).
  TMainPage* (*Make)(TFormMain& form);
  const char* Node;   // the navigation node's caption; nullptr: no node leads to the page
  const char* Group;  // the caption of the navigation group the node sits under
  int Picture;        // the node's picture in ImageList2
};

// A node of the navigation tree that opens no page.
struct TNavigationGroup {
  const char* Caption;  // unique among the groups
  const char* Parent;   // the caption of the group it sits under; nullptr: a root
  int Picture;          // in ImageList2
};

std::span<const TMainPageRow> MainPageRows();
std::span<const TNavigationGroup> NavigationGroups();
