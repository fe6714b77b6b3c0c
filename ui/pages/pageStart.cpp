/*
 * Shows a fixed program description in a read-only memo set in 20-pixel Calibri.
 */
#include "ui/pages/pageStart.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/widgets/uComponents.h"

namespace {

constexpr int kMemoFontPixels = 20;

}  // namespace

TStartPage::TStartPage(QWidget* parent)
    : TMainPage(parent, "FirstSheet", QStringLiteral("Первая страница")) {
  Memo1 = Named(new QPlainTextEdit(this), "Memo1");
  Memo1->setReadOnly(true);
  QFont font(QStringLiteral("Calibri"));
  font.setPixelSize(kMemoFontPixels);
  Memo1->setFont(font);
  VBoxOn(this, {Memo1});
}

void TStartPage::ShowStartState() {
  // The memo is cleared first, so repeated calls leave a single copy of the text.
  Memo1->clear();
  Memo1->appendPlainText(kStartText);
}
