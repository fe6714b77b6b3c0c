#pragma once
// Axis marks of the charts: numbers in the system's general format and date-time values (days
// since 30.12.1899, no time zones) in a date-time format of pattern letters. Both pass every mark
// text through a handler that may rewrite it (the date marks that stack the date above the time,
// the lag marks that show whole lags only, the left axis that reads in a series' own units).

#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <string>

#include "ui/charts/QCustomPlotHeader.h"

// Receives the value of a mark and its text, which it may rewrite (an empty text shows nothing).
using TMarkTextHandler = std::function<void(double value, QString& text)>;

// Marks at readable numeric steps; the text is the value in general format with 15 digits and the
// system's decimal separator.
class TChartTicker : public QCPAxisTicker {
 public:
  TChartTicker();
  TMarkTextHandler OnGetMarkText;
  // The marks stand at readable steps of (value - MarkOffset): with bars at X = k + 1 labelled
  // k, an offset of 1 puts the marks on the bars of k = 0, 5, 10, ...
  double MarkOffset = 0;
  // Labels instead of numbers (a bar chart's bars): a mark at a labelled value reads its label,
  // any other mark nothing, before the handler. Empty: the marks read their values.
  std::map<double, QString> MarkLabels;

  // The text of a mark at `value`, after the handler.
  QString MarkText(double value) const;

 protected:
  // The text before the handler.
  virtual QString DefaultMarkText(double value) const;
  QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                       int precision) override;
  int getSubTickCount(double tickStep) override;
  QVector<double> createTickVector(double tickStep, const QCPRange& range) override;
};

// Date-time marks at calendar steps (seconds, minutes, hours, days, months, years), chosen so that
// marks stand at most MaxMarkSpacing pixels apart but not closer than MinMarkSpacing. Steps below
// a minute are used only when the format shows seconds. Sub-day steps are aligned to midnight,
// months and years to the calendar.
//
// The marks are labelled with what their span needs of the format, a date part and, after a
// blank, a time part ("dd.mm.yy hh:nn"): marks a year or more apart read their years alone, in
// four digits ("1960"); marks that all stand at midnight leave the time part out ("01.02.24");
// marks whose years lie in more than one century show four-digit years ("01.07.1999",
// "01.01.2000"), as two digits would not tell 1900 from 2000.
class TDateTimeTicker : public TChartTicker {
 public:
  // `axis` is the axis the ticker serves (its length in pixels chooses the step).
  explicit TDateTimeTicker(QCPAxis* axis, std::string format = "dd.mm.yy hh:nn");

  int MaxMarkSpacing = 100;  // pixels
  int MinMarkSpacing = 60;

  // The format as given; the labels use the part of it their marks need.
  const std::string& Format() const { return format_; }

  enum class TStepUnit { Day, Month, Year };
  struct TStep {
    TStepUnit Unit = TStepUnit::Day;
    double Count = 1;  // days (fractions for sub-day steps), months or years
  };
  // The step chosen for `range` on an axis `pixels` long.
  TStep ChooseStep(const QCPRange& range, double pixels) const;

 protected:
  QString DefaultMarkText(double value) const override;
  double getTickStep(const QCPRange& range) override;
  QVector<double> createTickVector(double tickStep, const QCPRange& range) override;
  // Chooses the labels' format for `ticks`, then labels them.
  QVector<QString> createLabelVector(const QVector<double>& ticks, const QLocale& locale,
                                     QChar formatChar, int precision) override;

 private:
  QPointer<QCPAxis> axis_;
  std::string format_;
  std::string markFormat_;  // what the last marks made are labelled with (format_ before any)
  TStep step_;              // chosen by getTickStep for createTickVector and createLabelVector
};
