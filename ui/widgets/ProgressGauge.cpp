/*
 * Hides the bar's text and sets its border, background and filled chunk through a style sheet.
 */
#include "ui/widgets/ProgressGauge.h"

TProgressGauge::TProgressGauge(QWidget* parent) : QProgressBar(parent) {
  setTextVisible(false);
  setStyleSheet(
      QStringLiteral("QProgressBar { border: 1px solid #808080; background: white; }"
                     "QProgressBar::chunk { background: #22b14c; }"));
}
