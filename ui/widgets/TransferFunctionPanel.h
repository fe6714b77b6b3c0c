#pragma once
// The transfer function of a dynamic model as the dynamics page and the model viewers show it, on
// a white panel: "W(S)=" (Label19), the fraction in Panel12 (the numerator Edit20 over the
// denominator Edit21, a line between them, read-only and borderless) and the dead-time factor in
// Panel14 ("e" in Label28 with its exponent Label29 raised beside it).
//
// Widths follow the texts in the font metrics the caller gives (the main window's for the page,
// the viewer's own for a viewer): the fraction is as wide as its wider line, the factor as wide as
// its exponent plus 30 pixels.

#include <QString>

class QFontMetrics;
class QFrame;
class QLabel;
class QLineEdit;
class QWidget;
class TDynamicModel;

struct TTransferFunctionPanel {
  QFrame* Panel = nullptr;  // the white panel holding the rest
  QLabel* Label19 = nullptr;
  QFrame* Panel12 = nullptr;
  QLineEdit* Edit20 = nullptr;  // numerator
  QLineEdit* Edit21 = nullptr;  // denominator
  QFrame* Panel14 = nullptr;
  QLabel* Label28 = nullptr;
  QLabel* Label29 = nullptr;
};

// The panel on `parent` with the start texts "num(s)", "denum(s)" and "-t*s".
TTransferFunctionPanel MakeTransferFunctionPanel(QWidget* parent);

// "-(" + FormatValue(deadTime) + ")*s": the exponent of the dead-time factor (minutes).
QString DeadTimeExponentText(long double deadTime);

// The width a line of the fraction needs for `text` in `metrics` (the text and the edit's own
// margins, so that nothing of it is cut).
int FractionLineWidth(const QFontMetrics& metrics, const QString& text);

// Panel12 := as wide as the wider of its two lines (run whenever either text changes, so that a
// shorter new denominator under an unchanged numerator narrows it too).
void FitFraction(TTransferFunctionPanel& panel, const QFontMetrics& metrics);

// Label29 := the dead-time exponent; Panel14 as wide as that text plus 30 pixels.
void ShowDeadTime(TTransferFunctionPanel& panel, long double deadTime, const QFontMetrics& metrics);

// Edit20 and Edit21 := the model's numerator and denominator texts (GetTransferFunction); returns
// its answer: true when no denominator coefficient is negative.
bool ShowTransferFunction(TTransferFunctionPanel& panel, const TDynamicModel& model);
