#include "ui/pages/MainPage.h"

TMainPage::TMainPage(TFormMain& form, const char* name, const QString& caption)
    : form_(form), caption_(caption) {
  setObjectName(QString::fromLatin1(name));
}

void TMainPage::SeriesDeleted(int) {}

int SeriesIndexAfterDeletion(int index, int deleted) {
  if (index < 0 || deleted < 0) return index;
  if (index == deleted) return -1;
  return index > deleted ? index - 1 : index;
}
