#pragma once
// The progress window (global FormProgressbar): a borderless 363 x 31 px window without a task-bar
// entry, filled by one green gauge. The program creates it at start-up and never shows it.

#include <QWidget>

class TProgressGauge;

class TFormProgressbar : public QWidget {
  Q_OBJECT

 public:
  explicit TFormProgressbar(QWidget* owner = nullptr);
  ~TFormProgressbar() override;

  TProgressGauge* Gauge;
};

extern TFormProgressbar* FormProgressbar;
