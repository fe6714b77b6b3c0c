#pragma once
// The viewer of one channel of the multi-channel identification (TFormShowDynIdent, "Модель"):
// everything the stored-model viewer shows, on its own copy of the channel's model, inside Panel2,
// and beside it a chart of the measured output and the model's run from it, hidden until the
// button on the title line shows it. Made per use, shown modally and freed by the caller.

#include <memory>

#include "ui/dialogs/fShowDynModels.h"

class QCheckBox;
class QSplitter;
class QToolButton;
class TChart;
class TDynamicIdent;

class TFormShowDynIdent : public TFormShowDynModels {
  Q_OBJECT

 public:
  // The sizes of the viewer: its client area at creation, and the form with the chart hidden or
  // shown; Panel2 keeps its width. Where the model's texts need a wider Panel2, each width grows
  // by what they need more (ExtraWidth).
  static constexpr int kCreatedWidth = 455;
  static constexpr int kCreatedHeight = 570;
  static constexpr int kHiddenChartWidth = 462;
  static constexpr int kShownChartWidth = 941;
  static constexpr int kPanel2Width = 449;
  static constexpr int kGridHeight = 306;

  // CreateForChannel: the base viewer of the identification's model; the chart holds the measured
  // output ("Исходные значения", blue) and the model run from it ("Рассчитанные значения", red)
  // when the identification kept both copies on one time grid, else the chart button is disabled.
  // `ident` is not owned and must outlive the viewer.
  TFormShowDynIdent(QWidget* owner, const TDynamicIdent& ident);
  ~TFormShowDynIdent() override;

  static std::unique_ptr<TFormShowDynIdent> CreateForChannel(QWidget* owner,
                                                             const TDynamicIdent& ident);

  QWidget* Panel2;            // the base viewer's controls
  QToolButton* SpeedButton1;  // shows or hides the chart
  QSplitter* Splitter1;       // between Panel2 and Panel4
  QWidget* Panel4;
  QCheckBox* CheckBox4;  // "Маркеры"
  TChart* Chart8;

  bool ChartShown() const { return chartShown_; }
  const TDynamicIdent& ChannelIdent() const { return channelIdent_; }

  void SpeedButton1Click();
  // The point markers of every series shown exactly when CheckBox4 is checked.
  void CheckBox4Click();
  // Every blank of a left-axis mark becomes a line feed.
  static void Chart8AxisList0GetMarkText(double value, QString& text);
  // While the chart is hidden Panel2 takes the client width.
  void FormResize();
  // Grid column 1 fills Panel2 beside column 0, less 12 pixels.
  void Panel2Resize();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildChannelParts();
  void FillChart();
  void SetSplitterEnabled(bool enabled);
  // Panel2's width: the designed one, or the least its texts need when that is more.
  int Panel2Width() const;
  int ExtraWidth() const;

  const TDynamicIdent& channelIdent_;
  bool chartShown_ = false;
};
