/*
 * Shows tool tips literally: a text that Qt would take as rich text is converted into rich text
 * that displays it as written, with white space kept, before QToolTip shows it.
 */
#include "ui/widgets/PlainToolTip.h"

#include <QTextDocument>
#include <QToolTip>

QString PlainToolTipText(const QString& text) {
  return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

void ShowPlainToolTip(const QPoint& globalPos, const QString& text, QWidget* widget,
                      const QRect& rect, int msecDisplayTime) {
  QToolTip::showText(globalPos, PlainToolTipText(text), widget, rect, msecDisplayTime);
}
