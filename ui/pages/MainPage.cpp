/*
 * Names the page widget, runs jobs through the links or the dialogs' fallback, and remaps series
 * indexes after a deletion.
 */
#include "ui/pages/MainPage.h"

#include <utility>

TMainPage::TMainPage(QWidget* parent, const char* name, const QString& caption)
    : QWidget(parent), caption_(caption) {
  setObjectName(QString::fromLatin1(name));
}

void TMainPage::SeriesDeleted(int) {}

void TMainPage::RunJob(TDialogJob job) const {
  if (links_.RunJob)
    links_.RunJob(std::move(job));
  else
    RunDialogJob(std::move(job));
}

int SeriesIndexAfterDeletion(int index, int deleted) {
  if (index < 0 || deleted < 0) return index;
  if (index == deleted) return -1;
  // Example: after deleting 3, index 5 becomes 4, 3 becomes -1 and 2 stays 2.
  return index > deleted ? index - 1 : index;
}
