#include "ui/widgets/TransferFunctionPanel.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "core/models/classDynamicModel.h"
#include "core/series/uCompHelper.h"
#include "ui/widgets/uComponents.h"

namespace {

// What a borderless line edit keeps around its text (its own margins and cursor room).
constexpr int kLineEditMargin = 16;
// The dead-time factor is as wide as its exponent plus this.
constexpr int kDeadTimeMargin = 30;

QLineEdit* FractionLine(QWidget* parent, const char* name, const QString& text) {
  QLineEdit* edit = MakeEdit(parent, name, text, true);
  edit->setFrame(false);
  edit->setAlignment(Qt::AlignCenter);
  return edit;
}

}  // namespace

TTransferFunctionPanel MakeTransferFunctionPanel(QWidget* parent) {
  TTransferFunctionPanel p;
  p.Panel = Named(new QFrame(parent), nullptr);
  p.Panel->setAutoFillBackground(true);
  QPalette white = p.Panel->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::Base, Qt::white);
  p.Panel->setPalette(white);
  p.Label19 = MakeLabel(p.Panel, "Label19", QStringLiteral("W(S)="));
  p.Panel12 = Named(new QFrame(p.Panel), "Panel12");
  p.Edit20 = FractionLine(p.Panel12, "Edit20", QStringLiteral("num(s)"));
  p.Edit21 = FractionLine(p.Panel12, "Edit21", QStringLiteral("denum(s)"));
  auto* line = new QFrame(p.Panel12);
  line->setFrameShape(QFrame::HLine);
  QVBoxLayout* fraction = VBoxOn(p.Panel12, {p.Edit20, line, p.Edit21});
  fraction->setSpacing(0);
  fraction->setContentsMargins(0, 0, 0, 0);  // the lines take the fraction's whole width
  p.Panel14 = Named(new QFrame(p.Panel), "Panel14");
  p.Label28 = MakeLabel(p.Panel14, "Label28", QStringLiteral("e"));
  p.Label29 = MakeLabel(p.Panel14, "Label29", QStringLiteral("-t*s"));
  p.Label29->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  p.Label28->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
  HBoxOn(p.Panel14, {p.Label28, p.Label29})->setSpacing(0);
  HBoxOn(p.Panel, {p.Label19, p.Panel12, p.Panel14, nullptr});
  return p;
}

QString DeadTimeExponentText(long double deadTime) {
  return QStringLiteral("-(") + QString::fromStdString(FormatValue(deadTime)) +
         QStringLiteral(")*s");
}

int FractionLineWidth(const QFontMetrics& metrics, const QString& text) {
  return metrics.horizontalAdvance(text) + kLineEditMargin;
}

void FitFraction(TTransferFunctionPanel& panel, const QFontMetrics& metrics) {
  // Each line measured in the caller's font and in its own (the one it is drawn in), so that
  // neither is cut whatever font the edits end up with.
  int width = 0;
  for (const QLineEdit* line : {panel.Edit20, panel.Edit21})
    width = std::max({width, FractionLineWidth(metrics, line->text()),
                      FractionLineWidth(line->fontMetrics(), line->text())});
  panel.Panel12->setFixedWidth(width);
}

void ShowDeadTime(TTransferFunctionPanel& panel, long double deadTime,
                  const QFontMetrics& metrics) {
  panel.Label29->setText(DeadTimeExponentText(deadTime));
  panel.Panel14->setFixedWidth(metrics.horizontalAdvance(panel.Label29->text()) + kDeadTimeMargin);
}

bool ShowTransferFunction(TTransferFunctionPanel& panel, const TDynamicModel& model) {
  std::string numerator;
  std::string denominator;
  const bool nonNegative = model.GetTransferFunction(numerator, denominator);
  panel.Edit20->setText(QString::fromStdString(numerator));
  panel.Edit21->setText(QString::fromStdString(denominator));
  // Shown from their start, should a line still be wider than its edit.
  panel.Edit20->setCursorPosition(0);
  panel.Edit21->setCursorPosition(0);
  return nonNegative;
}
