/*
 * Turns the stored-model viewer into a per-channel viewer. After the base constructor has built
 * and filled its column of controls, BuildChannelParts lifts them into Panel2 and sets Panel2
 * beside the chart panel Panel4 in a splitter, with the chart hidden. FillChart then adds the
 * measured output and the model's run only when both copies exist on one time grid. SpeedButton1
 * toggles chartShown_, which drives the form's width, the splitter sizes and whether the handle
 * can be dragged. Resizes of Panel2 keep the grid's value column filling Panel2.
 */
#include "ui/dialogs/fShowDynIdent.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QSplitter>
#include <QSplitterHandle>
#include <QToolButton>

#include <algorithm>
#include <utility>
#include <vector>

#include "analysis/identification/classDynamicIdent.h"
#include "core/base/Colors.h"
#include "core/series/uCompHelper.h"
#include "ui/charts/QCustomPlotHeader.h"
#include "ui/charts/classChart.h"
#include "ui/charts/classChartSeries.h"
#include "ui/charts/uChartHelper.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/ToolPictures.h"
#include "ui/widgets/WholeTexts.h"
#include "ui/widgets/uComponents.h"

namespace {

constexpr int kColumnMargin = 12;
constexpr int kLegendColumns = 2;

}  // namespace

TFormShowDynIdent::TFormShowDynIdent(QWidget* owner, const TDynamicIdent& ident)
    : TFormShowDynModels(owner, ident.Model), channelIdent_(ident) {
  // Must come before FillChart, which uses SpeedButton1 and Chart8 made here.
  BuildChannelParts();
  FillChart();
}

TFormShowDynIdent::~TFormShowDynIdent() = default;

std::unique_ptr<TFormShowDynIdent> TFormShowDynIdent::CreateForChannel(QWidget* owner,
                                                                       const TDynamicIdent& ident) {
  return std::make_unique<TFormShowDynIdent>(owner, ident);
}

void TFormShowDynIdent::BuildChannelParts() {
  setObjectName(QStringLiteral("FormShowDynIdent"));
  setWindowTitle(QStringLiteral("Модель"));

  // The base viewer's controls move, in their order, from the form into Panel2.
  auto* base = static_cast<QBoxLayout*>(layout());
  std::vector<std::pair<QWidget*, int>> controls;
  for (int i = 0; i < base->count(); ++i)
    if (QWidget* control = base->itemAt(i)->widget())
      controls.emplace_back(control, base->stretch(i));
  // A widget can hold only one layout, so the base layout must go before the frame layout is set
  // on the form. Deleting a layout leaves its widgets alive.
  delete base;

  Splitter1 = Named(new QSplitter(Qt::Horizontal, this), "Splitter1");
  Splitter1->setChildrenCollapsible(false);
  Panel2 = Named(new QWidget(Splitter1), "Panel2");
  Panel2->installEventFilter(this);
  SpeedButton1 =
      MakeSpeedButton(Panel2, "SpeedButton1", QStringLiteral("График"), TToolPicture::ShowChart);
  auto* left = new QVBoxLayout(Panel2);
  left->setContentsMargins(0, 0, 0, 0);
  // Reparenting hides a widget, so each control is shown again.
  for (auto [control, stretch] : controls) {
    control->setParent(Panel2);
    control->show();
    // Label1 shares its row with the chart button, the title line.
    if (control == Label1)
      left->addLayout(HBox({Label1, SpeedButton1}));
    else
      left->addWidget(control, stretch);
  }
  // Expanding lets the label take the row and keeps the button at the right edge.
  Label1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Every row shown, also in a font whose rows are taller than the designed height allows.
  StringGrid1->setFixedHeight(std::max(kGridHeight, StringGrid1->ContentsSize().height()));

  Panel4 = Named(new QWidget(Splitter1), "Panel4");
  CheckBox4 = MakeCheckBox(Panel4, "CheckBox4", QStringLiteral("Маркеры"));
  Chart8 = MakeChart(Panel4, "Chart8");
  Chart8->setBackground(Qt::white);
  Chart8->SetLegendVisible(true);
  PlaceLegendBelowPlot(*Chart8, kLegendColumns);
  Chart8->plotLayout()->setMargins(QMargins(15, 40, 15, 15));
  Chart8->LeftAxis().SetMarkTextHandler(Chart8AxisList0GetMarkText);
  VBoxOn(Panel4, {CheckBox4, Chart8});
  Splitter1->addWidget(Panel2);
  Splitter1->addWidget(Panel4);

  auto* frame = new QHBoxLayout(this);
  frame->setContentsMargins(3, 3, 3, 3);
  frame->addWidget(Splitter1);
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(CheckBox4, &QCheckBox::toggled, this, [this] { CheckBox4Click(); });

  // The chart starts hidden, with the button disabled until FillChart finds data and the splitter
  // handle locked.
  Panel4->hide();
  SpeedButton1->setEnabled(false);
  SetSplitterEnabled(false);
  resize(kCreatedWidth + ExtraWidth(), kCreatedHeight);
}

// For example, if the texts need 480 pixels, this returns 480. ExtraWidth is then 31, and the
// hidden-chart width becomes 462 + 31 = 493.
int TFormShowDynIdent::Panel2Width() const {
  return std::max(kPanel2Width, Panel2->minimumSizeHint().width());
}

int TFormShowDynIdent::ExtraWidth() const { return Panel2Width() - kPanel2Width; }

void TFormShowDynIdent::FillChart() {
  const TDynamicIdent& ident = channelIdent_;
  // Returning here leaves the chart empty and the button disabled.
  if (!ident.InputCopy || !ident.OutputCopy ||
      !SameTimeGrid(*ident.InputCopy, *ident.OutputCopy, 0))
    return;
  SpeedButton1->setEnabled(true);
  std::unique_ptr<TStatisticSeries> modelled =
      ident.Model.SimulateFromOutput({ident.InputCopy.get()}, *ident.OutputCopy);
  auto measured = std::make_unique<TStatisticSeries>();
  CopySeries(*measured, *ident.OutputCopy);
  Chart8->AddSeries(std::move(measured));
  if (modelled) Chart8->AddSeries(std::move(modelled));
  const auto style = [](TChartSeries& series, const char* title, TColor colour) {
    series.Data().Title = title;
    series.Data().Appearance.SeriesColor = colour;
    series.AppearanceChanged();
  };
  // The measured series is always series 0, and the model's run, when present, is the last series.
  style(Chart8->SeriesAt(0), "Исходные значения", clBlue);
  style(Chart8->SeriesAt(Chart8->SeriesCount() - 1), "Рассчитанные значения", clRed);
  Chart8->SetAxesVisible(true);  // the time below, the values at the left
  // Applies the current marker setting to the series just added.
  CheckBox4Click();
  // Kept hidden until SpeedButton1Click shows it.
  Chart8->hide();
  SetSplitterEnabled(false);
}

void TFormShowDynIdent::SpeedButton1Click() {
  chartShown_ = !chartShown_;
  if (chartShown_) {
    resize(kShownChartWidth + ExtraWidth(), height());
    Panel4->show();
    Chart8->show();
    // Panel2 keeps its width and the chart gets the rest of the splitter. At width 941 with no
    // extra width, the chart gets the splitter's width minus 449.
    Splitter1->setSizes({Panel2Width(), Splitter1->width() - Panel2Width()});
    SetSplitterEnabled(true);
  } else {
    Chart8->hide();
    Panel4->hide();
    // The form's minimum width still counts the chart until its layout is redone, which would
    // hold the form wider than asked.
    Splitter1->updateGeometry();
    // Activating the layout now makes the resize below take the narrower width.
    layout()->activate();
    resize(kHiddenChartWidth + ExtraWidth(), height());
    SetSplitterEnabled(false);
  }
}

void TFormShowDynIdent::CheckBox4Click() {
  for (int i = 0; i < Chart8->SeriesCount(); ++i) {
    TChartSeries& series = Chart8->SeriesAt(i);
    series.Data().Appearance.ShowPoints = CheckBox4->isChecked();
    series.AppearanceChanged();
  }
  Chart8->Repaint();
}

void TFormShowDynIdent::Chart8AxisList0GetMarkText(double, QString& text) {
  // For example, "a b" becomes "a", a line break, then "b".
  text.replace(QLatin1Char(' '), QLatin1Char('\n'));
}

void TFormShowDynIdent::FormResize() {
  // Panel2 is given the whole width; the splitter clamps the sizes to its own width.
  if (!chartShown_) Splitter1->setSizes({width(), 0});
}

void TFormShowDynIdent::Panel2Resize() {
  // Uses Panel2's width rather than the form's, because the chart may share the form.
  FillValueColumn(*StringGrid1, Panel2->width(), kColumnMargin);
}

void TFormShowDynIdent::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);  // the grid follows Panel2, not the form
  FormResize();
}

bool TFormShowDynIdent::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel2 && event->type() == QEvent::Resize) Panel2Resize();
  // The event is always passed on, so the base class still sees it.
  return TFormShowDynModels::eventFilter(watched, event);
}

void TFormShowDynIdent::SetSplitterEnabled(bool enabled) {
  // Handle 1 lies between the two panes. A disabled handle cannot be dragged.
  if (QSplitterHandle* handle = Splitter1->handle(1)) handle->setEnabled(enabled);
}
