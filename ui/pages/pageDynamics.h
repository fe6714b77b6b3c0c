#pragma once
// Page 9 "Динамика": the one-channel dynamic identification. The engineer picks an input, an
// output and a work interval, the delay in samples and the model's structure (numerator and
// denominator orders, integrators), and "Расчет" identifies the model on the interval's
// sub-series: the transfer function as a fraction with its dead-time factor, the chart of the
// measured and modelled output with a band around the model, and five quality metrics. The model
// can then be edited by hand, stored in the project and written as a report.
//
// The identified model lives in the analysis root's one-channel engine, not here. "Расчет" reads
// the fields into a one-channel request (DynamicIdentification.h), whose checks give the page's
// messages and whose run the identification takes. The identification and the evaluation after
// an edit run as the page's jobs (on the main window's worker under the busy lock); their messages
// come afterwards on the GUI thread.

#include <QString>
#include <QStringList>

#include <memory>

#include "analysis/identification/DynamicIdentification.h"
#include "core/base/Colors.h"
#include "ui/pages/MainPage.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class TChart;
class TDrawnSeriesPool;
class TProject;
class TStringGrid;
struct TDynamicsCurves;
struct TTransferFunctionPanel;

class TDynamicsPage : public TMainPage {
  Q_OBJECT

 public:
  // The band colours: light red after an identification, red after a coefficient edit; the
  // denominator's colour while a coefficient is negative.
  static constexpr TColor kIdentifiedBandColor = 0x009999FF;  // RGB(255, 153, 153)
  static constexpr TColor kEditedBandColor = 0x000000FF;      // RGB(255, 0, 0)
  inline static const QStringList kCurveTitles = {
      QStringLiteral("Выход. значение параметра"), QStringLiteral("Расчет. значение параметра"),
      QStringLiteral("Доверит. интервал (верх)"), QStringLiteral("Доверит. интервал (низ)")};

  explicit TDynamicsPage(QWidget* parent = nullptr);
  ~TDynamicsPage() override;

  QComboBox* ComboBox4;   // "Входной параметр"
  QComboBox* ComboBox7;   // "Выходной параметр"
  QComboBox* ComboBox3;   // "Интервал"
  QLineEdit* Edit19;      // "Запаздывание (в отсчетах)"
  QCheckBox* CheckBox13;  // "Модель с интегратором"
  QComboBox* ComboBox8;   // "Порядок числителя": "0", "1", "2"
  QComboBox* ComboBox9;   // "Порядок заменателя": "1" ... "4"
  QLineEdit* Edit25;  // "Степень интегратора", disabled while CheckBox13 is off
  QLabel* Image4;     // the help picture
  QPushButton* Button16;       // "Расчет"
  QPushButton* Button18;       // "Отчет"
  QToolButton* SpeedButton14;  // edit the model
  QToolButton* SpeedButton13;  // store the model
  QLabel* Label19;             // "W(S)="
  QFrame* Panel12;             // the fraction: Edit20 over Edit21
  QLineEdit* Edit20;
  QLineEdit* Edit21;
  QFrame* Panel14;  // the dead-time factor: "e" and its exponent
  QLabel* Label28;
  QLabel* Label29;
  TStringGrid* StringGrid9;  // the five quality metrics
  QCheckBox* CheckBox8;      // "Маркеры"
  TChart* Chart11;
  // The help picture's delay: 500 ms from the mouse's entering Image4, disabled at start.
  QTimer* Timer2;
  static constexpr int kTimer2Interval = 500;  // ms

  void Bind() override;
  void ClearPage() override;
  void ShowStartState() override;
  void SetGridTexts() override;
  void PageShown() override { TabSheet17Show(); }
  void SeriesDeleted(int index) override;

  // The fragments committed; the lists refilled from the project, each keeping its item index
  // while it still exists (otherwise it has no selection).
  void TabSheet17Show();
  // "Расчет": the checks of the fields, then the identification on a worker (with progress and
  // "Отмена"), then its results or its message.
  void Button16Click();
  // The edit button: the coefficient dialog for the identified model; on "Применить" the model's
  // difference equation follows the edited transfer function and the chart and metrics its
  // evaluation (on a worker). Nothing before an identification.
  void SpeedButton14Click();
  // The store button: the model-name dialog, then a copy of the model into the project.
  void SpeedButton13Click();
  // "Отчет": the file name, then the report of the identified model.
  void Button18Click();
  // "Маркеры": the markers of the measured and modelled output follow the box.
  void CheckBox8Click();
  void CheckBox13Click();
  void Edit19Exit();
  void Edit20Change();
  void Edit21Change();
  void Image4MouseEnter();
  void Image4MouseLeave();
  void Timer2Timer();

 private:
  // The one-channel request of the fields as they stand.
  TOneChannelRequest ReadRequest(const TProject& project) const;
  void ShowModelTexts();
  // The four curves a job made onto the chart, with their titles and colours.
  void ShowCurves(TDynamicsCurves& curves, TColor bandColor);
  void ShowMetrics(const TDynamicsCurves& curves);
  void ApplyMarkers();

  std::unique_ptr<TTransferFunctionPanel> panel_;
  // The chart's curves, each run's written into the memory of those it showed before.
  std::unique_ptr<TDrawnSeriesPool> curves_;
};
