#pragma once
// Asks a widget for its tooltip as a mouse resting on it does, and reads what is then shown.

#include <QApplication>
#include <QHelpEvent>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

// The text of the tooltip shown after a tooltip request at `at` (in `widget`'s coordinates), as
// its user reads it (a text that the tip takes as markup, as the text it renders), empty when none
// is shown. A tooltip shown before is hidden first, so that it is not read again.
inline QString ToolTipAt(QWidget& widget, QPoint at) {
  QToolTip::hideText();
  if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
    return QStringLiteral("(the tooltip shown before stayed)");
  QHelpEvent help(QEvent::ToolTip, at, widget.mapToGlobal(at));
  QApplication::sendEvent(&widget, &help);
  if (!QToolTip::isVisible()) return {};
  const QString text = QToolTip::text();
  if (!Qt::mightBeRichText(text)) return text;
  QTextDocument rendered;
  rendered.setHtml(text);
  return rendered.toPlainText();
}
