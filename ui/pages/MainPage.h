#pragma once
// The base of the pages of the main window's page control.
//
// A page holds its designed components (named as the system names them) and the operations that
// work on them; the main window's handlers are thin calls into its pages. The window's general
// reset (TFormMain::ClearAll) calls ClearPage of every page; showing and leaving a page run
// PageShown and PageHidden.

#include <QString>
#include <QWidget>

#include <utility>

#include "ui/pages/PageLinks.h"

class TFormMain;

class TMainPage : public QWidget {
  Q_OBJECT

 public:
  TMainPage(TFormMain& form, const char* name, const QString& caption);

  // The caption of the page's tab (the tabs themselves are hidden).
  const QString& Caption() const { return caption_; }
  TFormMain& Form() const { return form_; }
  // What the page reaches of the main window, given by FormCreate (PageLinks.h).
  const TPageLinks& Links() const { return links_; }
  void SetLinks(TPageLinks links) {
    links_ = std::move(links);
    LinksSet();
  }

  // The page's part of the general reset: its charts, grids, edits and lists return to their
  // start state; the captions set at creation stay.
  virtual void ClearPage() {}
  virtual void PageShown() {}
  virtual void PageHidden() {}
  // The project series at `index` was deleted: every index of the page that named it becomes -1
  // and every index above it moves down by one (SeriesIndexAfterDeletion).
  virtual void SeriesDeleted(int index);

 protected:
  // The links were given (or taken back): the page binds what needs them (drop targets).
  virtual void LinksSet() {}

 private:
  TFormMain& form_;
  QString caption_;
  TPageLinks links_;
};

// An index of a project series after the series at `deleted` was removed: -1 when it named that
// series, one less when it lay above it, unchanged otherwise (also -1 stays -1).
int SeriesIndexAfterDeletion(int index, int deleted);
