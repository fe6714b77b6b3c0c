#pragma once
// The base of the pages of the main window's page control.
//
// A page holds its designed components (named as the system names them), binds them to its own
// handlers, which carry the names the system gives them (Bind), and works on what its links give
// it (PageLinks.h). The main window creates the pages, calls Bind once, gives every page its
// links, shows its start state and sets its grid texts, and shows the pages from its navigation
// tree; the window's general reset (TFormMain::ClearAll) calls ClearPage of every page; showing and
// leaving a page run PageShown and PageHidden.
//
// A new page: a class derived from TMainPage in ui/pages/pageName.{h,cpp} and a row of the main
// window's page table (ui/app/MainPages.cpp); its constructor builds its widgets, Bind connects
// them to its handlers (wrapped in Guarded), LinksSet binds what needs the links (drop targets
// from the series tree); a handler reads its widgets, calls a request of core or analysis (long
// work through RunJob), and shows the result.

#include <QString>
#include <QWidget>

#include <utility>

#include "ui/pages/PageLinks.h"

class TMainPage : public QWidget {
  Q_OBJECT

 public:
  TMainPage(QWidget* parent, const char* name, const QString& caption);

  // The caption of the page's tab (the tabs themselves are hidden).
  const QString& Caption() const { return caption_; }
  // What the page reaches of the main window, given by FormCreate (PageLinks.h).
  const TPageLinks& Links() const { return links_; }
  void SetLinks(TPageLinks links) {
    links_ = std::move(links);
    LinksSet();
  }
  // Connects the page's widgets to its handlers; called once, after the page is made.
  virtual void Bind() {}

  // The window's start state once FormCreate has made its run-time parts and given the links:
  // ShowStartState, for every page, then SetGridTexts, for every page. ShowStartState shows the
  // inner tabs' first pages and the lists' first choices; SetGridTexts writes the designed
  // captions and sizes of the page's grids (in the window's font), which ClearPage keeps.
  virtual void ShowStartState() {}
  virtual void SetGridTexts() {}
  // The page's part of the general reset: its charts, grids, edits and lists return to their
  // start state; the captions set at creation stay.
  virtual void ClearPage() {}
  virtual void PageShown() {}
  virtual void PageHidden() {}
  // The series selected in the series tree is put into the page, while it is the current one (a
  // double click in the tree, Enter); nothing on a page that takes no series that way.
  virtual void TakeSelectedSeries() {}
  // The project series at `index` was deleted: every index of the page that named it becomes -1
  // and every index above it moves down by one (SeriesIndexAfterDeletion).
  virtual void SeriesDeleted(int index);

 protected:
  // The links were given (or taken back): the page binds what needs them (drop targets).
  virtual void LinksSet() {}
  // Long work through the links' job runner (the dialogs' seam while there is none).
  void RunJob(TDialogJob job) const;
  // The busy lock is held (false for a page without links).
  bool Busy() const { return links_.Busy && links_.Busy(); }

 private:
  QString caption_;
  TPageLinks links_;
};

// An index of a project series after the series at `deleted` was removed: -1 when it named that
// series, one less when it lay above it, unchanged otherwise (also -1 stays -1).
int SeriesIndexAfterDeletion(int index, int deleted);
