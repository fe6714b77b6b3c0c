/*
 * Polls a running job's progress. ShowProgress stores the job's fraction and cancel callbacks and
 * starts a 100 ms timer, and each tick calls RefreshProgress to move the gauge. HideProgress stops
 * the timer and drops both callbacks, so later ticks and key presses do nothing. The button and
 * Escape both reach the job only through CancelJob.
 */
#include "ui/dialogs/fProgressbar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <cmath>

#include "ui/widgets/ProgressGauge.h"
#include "ui/widgets/WindowTitle.h"
#include "ui/widgets/uComponents.h"

TFormProgressbar* FormProgressbar = nullptr;

TFormProgressbar::TFormProgressbar(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("FormProgressbar"));
  setWindowTitle(kProgramTitle);
  setFixedSize(kWidth, kHeight);
  Gauge = Named(new TProgressGauge(this), "ATGauge1");
  Gauge->setRange(0, kGaugeMaximum);
  ButtonCancel = MakeButton(this, "ButtonCancel", QStringLiteral("Отмена"));
  ButtonCancel->hide();
  connect(ButtonCancel, &QPushButton::clicked, this, &TFormProgressbar::CancelJob);
  HBoxOn(this, {Gauge, ButtonCancel})->setContentsMargins(0, 0, 0, 0);
  refresh_ = new QTimer(this);
  refresh_->setInterval(kRefreshInterval);
  connect(refresh_, &QTimer::timeout, this, &TFormProgressbar::RefreshProgress);
}

TFormProgressbar::~TFormProgressbar() {
  if (FormProgressbar == this) FormProgressbar = nullptr;
}

void TFormProgressbar::ShowProgress(std::function<double()> fraction,
                                    std::function<void()> cancel) {
  fraction_ = std::move(fraction);
  cancel_ = std::move(cancel);
  // The gauge is set before the window appears, so it does not show the previous job's position.
  RefreshProgress();
  ButtonCancel->setVisible(static_cast<bool>(cancel_));
  ButtonCancel->setEnabled(true);
  CentreOnOwner(*this);
  show();
  raise();
  // The frame the window manager gave it is known once it is shown.
  CentreOnOwner(*this);
  refresh_->start();
}

void TFormProgressbar::HideProgress() {
  refresh_->stop();
  fraction_ = nullptr;
  cancel_ = nullptr;
  hide();
}

void TFormProgressbar::RefreshProgress() {
  if (!fraction_) return;
  const double fraction = fraction_();
  // Before its first report a job is only busy: the gauge runs without a position.
  Gauge->setRange(0, fraction < 0 ? 0 : kGaugeMaximum);
  // For example, a fraction of 0.4567 becomes lround(456.7) = 457 of 1000.
  if (fraction >= 0) Gauge->setValue(static_cast<int>(std::lround(fraction * kGaugeMaximum)));
}

void TFormProgressbar::CancelJob() {
  if (!cancel_) return;
  cancel_();
  // Disabled after one request so the button cannot be clicked again; ShowProgress enables it for
  // the next job.
  ButtonCancel->setEnabled(false);
}

void TFormProgressbar::keyPressEvent(QKeyEvent* event) {
  // Escape asks the job to stop instead of closing the window; other keys get the default
  // handling.
  if (event->key() == Qt::Key_Escape) {
    CancelJob();
    return;
  }
  QWidget::keyPressEvent(event);
}
