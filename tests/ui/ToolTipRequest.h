#pragma once
// Asks a widget for its tooltip as a mouse resting on it does, and reads what is then shown.

#include <QApplication>
#include <QHelpEvent>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QToolTip>
#include <QWidget>

// The text of the tooltip shown after a tooltip request at `at` (in `widget`'s coordinates),
// empty when none is shown. A tooltip shown before is hidden first, so that it is not read again.
inline QString ToolTipAt(QWidget& widget, QPoint at) {
  QToolTip::hideText();
  if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
    return QStringLiteral("(the tooltip shown before stayed)");
  QHelpEvent help(QEvent::ToolTip, at, widget.mapToGlobal(at));
  QApplication::sendEvent(&widget, &help);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}
