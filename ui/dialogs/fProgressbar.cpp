#include "ui/dialogs/fProgressbar.h"

#include <QVBoxLayout>

#include "ui/widgets/ProgressGauge.h"
#include "ui/widgets/uComponents.h"

TFormProgressbar* FormProgressbar = nullptr;

TFormProgressbar::TFormProgressbar(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FormProgressbar"));
  setFixedSize(363, 31);
  Gauge = Named(new TProgressGauge(this), "ATGauge1");
  VBoxOn(this, {Gauge})->setContentsMargins(0, 0, 0, 0);
}

TFormProgressbar::~TFormProgressbar() {
  if (FormProgressbar == this) FormProgressbar = nullptr;
}
