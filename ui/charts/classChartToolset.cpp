/*
 * Routes a chart's legend clicks and point hints to the tool set's callbacks, and turns its mouse
 * and wheel events into panning through an event filter. Attach installs lambdas on the chart that
 * hold a QPointer to the tool set, so they do nothing once it is destroyed; Detach removes them
 * along with the filter. A pan runs from a Shift + right press, which records the chart and
 * position, through moves that pan by the difference, to the right release that clears it.
 */
#include "ui/charts/classChartToolset.h"

#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include "ui/charts/classChart.h"

namespace {

// Qt's angleDelta reports 120 for one standard notch.
constexpr int kWheelNotch = 120;  // angle delta of one notch, in eighths of a degree

}  // namespace

TChartToolset::TChartToolset(QObject* parent) : QObject(parent) {}

void TChartToolset::Attach(TChart& chart) {
  QPointer<TChartToolset> self(this);
  chart.OnLegendSeriesClick = [self](TChartSeries& series, Qt::KeyboardModifiers modifiers) {
    if (self.isNull()) return;
    const auto& handler =
        modifiers.testFlag(Qt::ShiftModifier) ? self->OnShiftLegendClick : self->OnLegendClick;
    if (handler) handler(series);
  };
  chart.OnDataPointHint = [self](const TChartSeries& series, int index) {
    // With the tool set gone or no hint handler set, the text is empty.
    if (self.isNull() || !self->OnDataPointHint) return QString();
    return self->OnDataPointHint(series, index);
  };
  chart.installEventFilter(this);
}

void TChartToolset::Detach(TChart& chart) {
  chart.removeEventFilter(this);
  chart.OnLegendSeriesClick = nullptr;
  chart.OnDataPointHint = nullptr;
  if (panChart_ == &chart) panChart_.clear();
}

bool TChartToolset::eventFilter(QObject* watched, QEvent* event) {
  auto* chart = qobject_cast<TChart*>(watched);
  // Events of objects that are not charts pass through untouched.
  if (chart == nullptr) return QObject::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
      type == QEvent::MouseButtonRelease)
    return MouseEvent(*chart, event);
  if (type == QEvent::Wheel) return WheelEvent(*chart, event);
  // The pan gesture holds Shift with the right button; it opens no pop-up menu.
  if (type == QEvent::ContextMenu)
    return static_cast<QContextMenuEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier);
  return QObject::eventFilter(watched, event);
}

bool TChartToolset::MouseEvent(TChart& chart, QEvent* event) {
  auto* mouse = static_cast<QMouseEvent*>(event);
  const bool shift = mouse->modifiers().testFlag(Qt::ShiftModifier);
  if (event->type() == QEvent::MouseButtonPress) {
    // Returning false leaves every other press to the chart, including the left press of its
    // rectangle zoom.
    if (mouse->button() != Qt::RightButton || !shift) return false;
    panChart_ = &chart;
    panLast_ = mouse->position();
    return true;
  }
  if (event->type() == QEvent::MouseMove) {
    // A move on another chart, or one with the right button up, is passed on.
    if (panChart_ != &chart || !mouse->buttons().testFlag(Qt::RightButton)) return false;
    const QPointF moved = mouse->position() - panLast_;
    panLast_ = mouse->position();
    // Dragging 10 pixels right and 4 down passes (-10, 4).
    chart.PanByPixels(-moved.x(), moved.y());
    return true;
  }
  // The right release ends the pan and is swallowed.
  if (mouse->button() == Qt::RightButton && panChart_ == &chart) {
    panChart_.clear();
    return true;
  }
  // The release itself still returns false, so the chart completes its zoom first.
  if (mouse->button() == Qt::LeftButton && chart.AllowZoom() && OnZoomDragAfterMouseUp) {
    // After the chart has finished its own zoom on this release.
    QPointer<TChart> target(&chart);
    QPointer<TChartToolset> self(this);
    // A zero-delay timer runs the callback once the event has been handled; the QPointers skip it
    // if the tool set or the chart was destroyed meanwhile.
    QTimer::singleShot(0, this, [self, target] {
      if (!self.isNull() && !target.isNull() && self->OnZoomDragAfterMouseUp)
        self->OnZoomDragAfterMouseUp(*target);
    });
  }
  return false;
}

bool TChartToolset::WheelEvent(TChart& chart, QEvent* event) {
  auto* wheel = static_cast<QWheelEvent*>(event);
  const Qt::KeyboardModifiers modifiers = wheel->modifiers();
  const bool vertical = modifiers.testFlag(Qt::ShiftModifier);
  const bool horizontal = modifiers.testFlag(Qt::ControlModifier);
  // With both Ctrl and Shift, or neither, the wheel goes to the chart.
  if (vertical == horizontal) return false;
  // Some window systems report a wheel turned with Shift as a horizontal one.
  const QPoint angle = wheel->angleDelta();
  const int delta = angle.y() != 0 ? angle.y() : angle.x();
  // One notch up (delta 120) pans 50 pixels; a touchpad's half notch (60) pans 25.
  const double step = static_cast<double>(delta) / kWheelNotch * kWheelPanStep;
  if (horizontal)
    chart.PanByPixels(step, 0);
  else
    chart.PanByPixels(0, step);
  return true;
}
