#pragma once
// Tool tips that show their text as it stands. A tool tip takes a text that looks like markup
// (Qt::mightBeRichText) as rich text; the tips that show a name or a cell's text, the user's or a
// file's, in which markup is text, are shown through here.

#include <QRect>
#include <QString>

class QPoint;
class QWidget;

// `text` as a tool tip shows it literally: a text that a tip would take as markup becomes rich
// text that reads as `text` (blanks and line breaks kept, no wrapping, the same look); any other
// text stays as it is.
QString PlainToolTipText(const QString& text);

// QToolTip::showText with PlainToolTipText(text).
void ShowPlainToolTip(const QPoint& globalPos, const QString& text, QWidget* widget,
                      const QRect& rect = {}, int msecDisplayTime = -1);
