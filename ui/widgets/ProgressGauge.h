#pragma once
// The green progress gauge of the import and of the progress window: a bar from a minimum to a
// maximum, filled up to its position, without a text.

#include <QProgressBar>

class TProgressGauge : public QProgressBar {
  Q_OBJECT

 public:
  explicit TProgressGauge(QWidget* parent = nullptr);
};
