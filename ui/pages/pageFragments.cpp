/*
 * Shows project series on a fragment chart, lets the user mark good and bad fragments on it, and
 * lists those fragments and each series' Y scale in two grids. Series come from the series tree
 * through AddSeriesToFragmentChart, which copies them onto the chart and gives each its own scale.
 * FillSeriesRangeGrid then lists those scales, and edits to the list go back to the chart through
 * ApplySeriesRange. Fragments are made by dragging in a marking mode, by the full-interval button
 * or by the automatic split; FragmentsChanged echoes them into StringGrid6, and its popup menu
 * acts on the selected row. The chart and the range grid come from Links(), so handlers return
 * early until LinksSet has run with links that provide them, and PageHidden commits the fragments
 * when the page is left.
 */
#include "ui/pages/pageFragments.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "analysis/root/classKorvel.h"
#include "core/base/Messages.h"
#include "core/project/classProject.h"
#include "core/series/uCompHelper.h"
#include "core/text/DateTimeText.h"
#include "core/text/FormatSettings.h"
#include "core/text/NumberText.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/dialogs/ModalDialogs.h"
#include "ui/dialogs/fAutoFragment.h"
#include "ui/dialogs/fEditFragments.h"
#include "ui/pages/GridCaptions.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/ToolPictures.h"
#include "ui/widgets/WorkSpaceTree.h"
#include "ui/widgets/classEditingStringGrid.h"
#include "ui/widgets/uComponents.h"

namespace {

constexpr const char* kValueErrorText = "Ошибка значения!";
constexpr const char* kRangeErrorText = "Значения YMin и YMax должны различаться!";
// The visible range is narrowed or widened by this share of it at each end.
constexpr double kZoomShare = 0.1;
// A pan moves the view by this share of its width.
constexpr double kPanShare = 0.5;

struct TValueRange {
  double Min;
  double Max;
};

// The smallest and largest finite value of `value`(point) over the series' points; none when no
// point has one.
template <class Value>
std::optional<TValueRange> FiniteRange(const TStatisticSeries& series, Value value) {
  // Non-finite values are skipped, so for Y values {3, NaN, -1, 5} the result is {-1, 5}. A series
  // that is empty or holds only non-finite values gives no range.
  std::optional<TValueRange> range;
  for (const TSeriesPoint& p : series.Points()) {
    const double v = value(p);
    if (!std::isfinite(v)) continue;
    if (!range) {
      range = TValueRange{v, v};
    } else {
      range->Min = std::min(range->Min, v);
      range->Max = std::max(range->Max, v);
    }
  }
  return range;
}

std::optional<TValueRange> XRange(const TStatisticSeries& series) {
  return FiniteRange(series, [](const TSeriesPoint& p) { return p.X; });
}

std::optional<TValueRange> YRange(const TStatisticSeries& series) {
  return FiniteRange(series, [](const TSeriesPoint& p) { return p.Y; });
}

// Kinds other than the good and bad constants are shown as their number.
QString KindText(std::uint8_t kind) {
  if (kind == TFragment::kBad) return QStringLiteral("Плохой");
  if (kind == TFragment::kGood) return QStringLiteral("Хороший");
  return QString::number(kind);
}

// The long double time stamp is narrowed to double before DateTimeText formats it.
QString TimeStampText(long double value) {
  return QString::fromStdString(DateTimeText(static_cast<double>(value)));
}

}  // namespace

TFragmentsPage::TFragmentsPage(QWidget* parent)
    : TMainPage(parent, "TabSheet4", QStringLiteral("Выбор фрагментов")) {
  BitBtn5 =
      MakeSpeedButton(this, "BitBtn5", QStringLiteral("Растянуть по X"), TToolPicture::StretchX);
  BitBtn9 = MakeSpeedButton(this, "BitBtn9", QStringLiteral("Сжать по X"), TToolPicture::ShrinkX);
  BitBtn10 =
      MakeSpeedButton(this, "BitBtn10", QStringLiteral("Растянуть по Y"), TToolPicture::StretchY);
  BitBtn11 = MakeSpeedButton(this, "BitBtn11", QStringLiteral("Сжать по Y"), TToolPicture::ShrinkY);
  BitBtn12 = MakeSpeedButton(this, "BitBtn12", QStringLiteral("Автоматический масштаб по X"),
                             TToolPicture::AutoScaleX);
  BitBtn13 = MakeSpeedButton(this, "BitBtn13", QStringLiteral("Автоматический масштаб по Y"),
                             TToolPicture::AutoScaleY);
  SpeedButton1 = MakeSpeedButton(this, "SpeedButton1", QStringLiteral("Выбрать полный интервал"),
                                 TToolPicture::FullInterval);
  SpeedButton6 = MakeSpeedButton(this, "SpeedButton6", QStringLiteral("Режим масштабирования"),
                                 TToolPicture::ZoomMode);
  SpeedButton8 =
      MakeSpeedButton(this, "SpeedButton8", QStringLiteral("Режим выделения хороших интевалов"),
                      TToolPicture::MarkGood);
  SpeedButton7 =
      MakeSpeedButton(this, "SpeedButton7", QStringLiteral("Режим выделения плохих интервалов"),
                      TToolPicture::MarkBad);
  // Zoom, good marking and bad marking form one exclusive group. Zoom starts checked, which
  // matches the default branch of ApplyMode, where selection is off.
  ModeButtons = new QButtonGroup(this);
  ModeButtons->setExclusive(true);
  for (QToolButton* mode : {SpeedButton6, SpeedButton8, SpeedButton7}) {
    mode->setCheckable(true);
    ModeButtons->addButton(mode);
  }
  SpeedButton6->setChecked(true);
  SpeedButton9 =
      MakeSpeedButton(this, "SpeedButton9", QStringLiteral("Автоматическое разбиение на фрагменты"),
                      TToolPicture::AutoSplit);
  SpeedButton11 = MakeSpeedButton(this, "SpeedButton11", QStringLiteral("Очистка области графика"),
                                  TToolPicture::ClearChart);
  CheckBox9 = MakeCheckBox(this, "CheckBox9", QStringLiteral("Маркеры"));

  Panel52 = Named(new QWidget(this), "Panel52");
  // Panel52 gets an empty layout with no margins, and its hint tells the user to drag series from
  // the workspace onto it.
  Panel52->setToolTip(
      QStringLiteral("Для добавления графиков перетащите параметр из рабочей области"));
  VBoxOn(Panel52, {})->setContentsMargins(0, 0, 0, 0);

  // The navigation bar has no captions: the pictures and their hints tell where each button
  // moves the view.
  SpeedButton3 = MakeSpeedButton(this, "SpeedButton3", QStringLiteral("К началу данных"),
                                 TToolPicture::JumpToStart);
  SpeedButton2 = MakeSpeedButton(this, "SpeedButton2", QStringLiteral("Сдвинуть влево"),
                                 TToolPicture::PanLeft);
  SpeedButton4 = MakeSpeedButton(this, "SpeedButton4", QStringLiteral("Сдвинуть вправо"),
                                 TToolPicture::PanRight);
  SpeedButton5 = MakeSpeedButton(this, "SpeedButton5", QStringLiteral("К концу данных"),
                                 TToolPicture::JumpToEnd);

  PageControl2 = Named(new QTabWidget(this), "PageControl2");
  TabSheet8 = Named(new QWidget(PageControl2), "TabSheet8");
  StringGrid6 = MakeGrid(TabSheet8, "StringGrid6", 4, 2, 0, 1);
  StringGrid6->SetDefaultColWidth(150);
  VBoxOn(TabSheet8, {StringGrid6});
  TabSheet9 = Named(new QWidget(PageControl2), "TabSheet9");
  // The "Временные ряды" tab gets an empty layout and no widgets here.
  VBoxOn(TabSheet9, {});
  PageControl2->addTab(TabSheet8, QStringLiteral("Интервалы"));
  PageControl2->addTab(TabSheet9, QStringLiteral("Временные ряды"));
  PageControl2->setMaximumHeight(220);

  auto* tools =
      HBox({BitBtn5, BitBtn9, BitBtn10, BitBtn11, BitBtn12, BitBtn13, SpeedButton1, SpeedButton6,
            SpeedButton8, SpeedButton7, SpeedButton9, SpeedButton11, nullptr, CheckBox9});
  auto* navigation =
      HBox({nullptr, SpeedButton3, SpeedButton2, SpeedButton4, SpeedButton5, nullptr});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addWidget(Panel52, 1);
  layout->addLayout(navigation);
  layout->addWidget(PageControl2);
}

void TFragmentsPage::ShowStartState() { PageControl2->setCurrentIndex(0); }

void TFragmentsPage::SetGridTexts() {
  SetCaptionRow(*StringGrid6, 0,
                {QStringLiteral("Имя интервала"), QStringLiteral("Начальное время"),
                 QStringLiteral("Конечное время"), QStringLiteral("Тип")});
  // The range grid is shared through the links, so its captions are set only when one is given. It
  // has two rows and three columns, and only YMin and YMax (columns 1 and 2) are editable; the
  // name column is not.
  if (editingStringGrid* ranges = Links().SeriesRangeGrid) {
    ranges->SetRowCount(2);
    ranges->SetColCount(3);
    SetCaptionRow(*ranges, 0,
                  {QStringLiteral("Имя"), QStringLiteral("YMin"), QStringLiteral("YMax")});
    ranges->AddEditableCols({1, 2});
  }
}

// Leaves two rows, so the caption row stays above one blank row.
void TFragmentsPage::ClearPage() { ClearGridRows(*StringGrid6, 2); }

void TFragmentsPage::Bind() {
  using THandler = void (TFragmentsPage::*)();
  // Each tool and navigation button is paired with its handler, and the loop below connects every
  // pair in the same way.
  const std::pair<QToolButton*, THandler> buttons[] = {
      {BitBtn5, &TFragmentsPage::BitBtn5Click},
      {BitBtn9, &TFragmentsPage::BitBtn9Click},
      {BitBtn10, &TFragmentsPage::BitBtn10Click},
      {BitBtn11, &TFragmentsPage::BitBtn11Click},
      {BitBtn12, &TFragmentsPage::BitBtn12Click},
      {BitBtn13, &TFragmentsPage::BitBtn13Click},
      {SpeedButton1, &TFragmentsPage::SpeedButton1Click},
      {SpeedButton6, &TFragmentsPage::SpeedButton6Click},
      {SpeedButton8, &TFragmentsPage::SpeedButton8Click},
      {SpeedButton7, &TFragmentsPage::SpeedButton7Click},
      {SpeedButton9, &TFragmentsPage::SpeedButton9Click},
      {SpeedButton11, &TFragmentsPage::SpeedButton11Click},
      {SpeedButton3, &TFragmentsPage::SpeedButton3Click},
      {SpeedButton2, &TFragmentsPage::SpeedButton2Click},
      {SpeedButton4, &TFragmentsPage::SpeedButton4Click},
      {SpeedButton5, &TFragmentsPage::SpeedButton5Click},
  };
  // Pairs taken apart by name: a structured binding cannot be captured by the compilers we build
  // with.
  for (const auto& bound : buttons) {
    const THandler handler = bound.second;
    // Each click runs through Guarded, the same wrapper used for the marker check box below.
    connect(bound.first, &QToolButton::clicked, this,
            Guarded([this, handler] { (this->*handler)(); }));
  }
  connect(CheckBox9, &QCheckBox::clicked, this, Guarded([this] { CheckBox9Click(); }));
}

void TFragmentsPage::LinksSet() {
  // The hooks of earlier links are dropped first, so calling LinksSet again does not leave
  // handlers on a grid or menu that is no longer in use. Each hook installed below registers its
  // own undo.
  bindings_.Undo();
  const TPageLinks& links = Links();
  if (editingStringGrid* grid = links.SeriesRangeGrid) {
    grid->OnWriteValue = [this](editingStringGrid* sender, int col, int row, const QString& value,
                                bool& canWrite) {
      SeriesRangeCellEdited(sender, col, row, value, canWrite);
    };
    grid->OnSelectCells = [this](editingStringGrid* sender, int col, int row) {
      SeriesRangeRowSelected(sender, col, row);
    };
    bindings_.Add([grid] {
      grid->OnWriteValue = nullptr;
      grid->OnSelectCells = nullptr;
    });
  }
  if (QMenu* menu = links.FragmentListMenu) {
    AttachPopupMenu(*StringGrid6, *menu);
    bindings_.Add([this] { DetachPopupMenu(*StringGrid6); });
    // The four popup items map to zoom to fragment (N13), edit (N12), delete (N11) and clear all
    // (N14).
    bindings_.BindMenuItems(*menu, this,
                            {{"N13", [this] { N13Click(); }},
                             {"N12", [this] { N12Click(); }},
                             {"N11", [this] { N11Click(); }},
                             {"N14", [this] { N14Click(); }}});
  }
}

// Can be null; every caller checks it before use, directly or through SelectedFragment.
TFragmentChart* TFragmentsPage::Chart() const { return Links().FragmentChart; }

editingStringGrid* TFragmentsPage::RangeGrid() const { return Links().SeriesRangeGrid; }

void TFragmentsPage::PageHidden() {
  // Leaving the page hands the fragments drawn here to whatever CommitFragments does.
  if (Links().CommitFragments) Links().CommitFragments();
}

// Zoom ----------------------------------------------------------------------------------------

void TFragmentsPage::SetFixedX(double min, double max) {
  // Only the X limits are set and marked as in use; the Y limits stay as they were.
  TChartExtent extent = Chart()->Extent();
  extent.XMin = {min, true};
  extent.XMax = {max, true};
  Chart()->SetExtent(extent);
}

void TFragmentsPage::SetFixedY(double min, double max) {
  TChartExtent extent = Chart()->Extent();
  extent.YMin = {min, true};
  extent.YMax = {max, true};
  Chart()->SetExtent(extent);
}

// Zooms in on X. A view of 0..100 gives d = 10, so the new limits are 10..90. BitBtn9 widens the
// same view to -10..110.
void TFragmentsPage::BitBtn5Click() {
  if (Chart() == nullptr || Chart()->SeriesCount() == 0) return;
  const TDoubleRect view = Chart()->CurrentExtent();
  const double d = kZoomShare * (view.XMax - view.XMin);
  SetFixedX(view.XMin + d, view.XMax - d);
}

void TFragmentsPage::BitBtn9Click() {
  if (Chart() == nullptr || Chart()->SeriesCount() == 0) return;
  const TDoubleRect view = Chart()->CurrentExtent();
  const double d = kZoomShare * (view.XMax - view.XMin);
  SetFixedX(view.XMin - d, view.XMax + d);
}

// The Y versions of the two X zooms above, working on the visible Y range.
void TFragmentsPage::BitBtn10Click() {
  if (Chart() == nullptr || Chart()->SeriesCount() == 0) return;
  const TDoubleRect view = Chart()->CurrentExtent();
  const double d = kZoomShare * (view.YMax - view.YMin);
  SetFixedY(view.YMin + d, view.YMax - d);
}

void TFragmentsPage::BitBtn11Click() {
  if (Chart() == nullptr || Chart()->SeriesCount() == 0) return;
  const TDoubleRect view = Chart()->CurrentExtent();
  const double d = kZoomShare * (view.YMax - view.YMin);
  SetFixedY(view.YMin - d, view.YMax + d);
}

void TFragmentsPage::BitBtn12Click() {
  if (Chart() == nullptr) return;
  // Both X limits are emptied, so neither is fixed and the chart's own X range applies again.
  // BitBtn13 does the same for Y.
  TChartExtent extent = Chart()->Extent();
  extent.XMin = {};
  extent.XMax = {};
  Chart()->SetExtent(extent);
}

void TFragmentsPage::BitBtn13Click() {
  if (Chart() == nullptr) return;
  TChartExtent extent = Chart()->Extent();
  extent.YMin = {};
  extent.YMax = {};
  Chart()->SetExtent(extent);
}

// Modes and marking ---------------------------------------------------------------------------

void TFragmentsPage::ApplyMode() {
  // The chart takes its mode from whichever group button is checked. Good and bad marking turn
  // selection on and set the kind of the next fragment, while zoom turns selection off.
  if (Chart() == nullptr) return;
  TFragmentChart& chart = *Chart();
  if (SpeedButton8->isChecked()) {
    chart.SetSelectionMode(true);
    chart.NewFragmentKind = TFragment::kGood;
  } else if (SpeedButton7->isChecked()) {
    chart.SetSelectionMode(true);
    chart.NewFragmentKind = TFragment::kBad;
  } else {
    chart.SetSelectionMode(false);
  }
}

void TFragmentsPage::SpeedButton6Click() {
  // The button is checked again before ApplyMode, so ApplyMode reads this button as the pressed
  // mode.
  SpeedButton6->setChecked(true);
  ApplyMode();
}

void TFragmentsPage::SpeedButton8Click() {
  SpeedButton8->setChecked(true);
  ApplyMode();
}

void TFragmentsPage::SpeedButton7Click() {
  SpeedButton7->setChecked(true);
  ApplyMode();
}

// Adds one good fragment across the finite X range of the first series on the chart. Nothing
// happens when the chart is empty or that series has no finite X.
void TFragmentsPage::SpeedButton1Click() {
  if (Chart() == nullptr) return;
  TFragmentChart& chart = *Chart();
  if (chart.SeriesCount() == 0) return;
  const std::optional<TValueRange> range = XRange(chart.SeriesAt(0).Data());
  if (!range) return;
  // The good kind applies to this fragment only; if bad marking is pressed, ApplyMode below sets
  // the kind back to bad.
  chart.NewFragmentKind = TFragment::kGood;
  chart.AddFragment(range->Min, range->Max);
  // The pressed mode button keeps its meaning: a drag afterwards marks (or zooms) as it shows.
  ApplyMode();
}

void TFragmentsPage::SpeedButton9Click() {
  if (Chart() == nullptr || Links().Korvel == nullptr) return;
  TProject& project = Links().Korvel->Project();
  // The dialog lists every project series, selects the first, and proposes a tenth of the first
  // series' point count as the length, so 1000 points propose 100. front() is safe here because
  // the count was checked above.
  if (project.SeriesCount() == 0 || FormAutoFragment == nullptr) return;
  TFormAutoFragment& dialog = *FormAutoFragment;
  QStringList titles;
  for (const auto& series : project.Series) titles << QString::fromStdString(series->Title);
  dialog.ComboBox1->clear();
  dialog.ComboBox1->addItems(titles);
  dialog.ComboBox1->setCurrentIndex(0);
  dialog.Edit1->setText(QString::number(project.Series.front()->Count() / 10));
  if (ShowModal(dialog) != QDialog::Accepted) return;

  // The typed length is raised to at least 1, so zero, negative or unparsable text still gives a
  // split. An index of -1 means nothing was chosen, and the command stops.
  const std::int64_t count = ParseInteger(dialog.Edit1->text().toStdString());
  const int chosen = dialog.ComboBox1->currentIndex();
  if (chosen < 0 || chosen >= project.SeriesCount()) return;
  const std::int64_t n = std::max<std::int64_t>(count, 1);
  const TStatisticSeries& series = *project.Series[static_cast<std::size_t>(chosen)];
  const std::int64_t points = series.Count();
  std::vector<std::pair<long double, long double>> spans;
  // Whole blocks of n points each become one span from the first to the last X of the block, and
  // any leftover points make a shorter last span. With 25 points and n = 10, the spans cover
  // indexes 0..9, 10..19 and 20..24. A series with no points gives no span.
  std::int64_t k = 0;
  for (; k * n + n - 1 <= points - 1; ++k)
    spans.emplace_back(series.XValue(static_cast<int>(k * n)),
                       series.XValue(static_cast<int>(k * n + n - 1)));
  if (k * n < points)
    spans.emplace_back(series.XValue(static_cast<int>(k * n)),
                       series.XValue(static_cast<int>(points - 1)));
  // Chart() is read again after the dialog closes instead of being held across it. All the spans
  // are added as good fragments in one call, and ApplyMode then restores the kind of the pressed
  // mode.
  if (Chart() == nullptr) return;
  TFragmentChart& chart = *Chart();
  chart.NewFragmentKind = TFragment::kGood;
  chart.AddFragments(spans);
  ApplyMode();
  chart.Repaint();
}

void TFragmentsPage::SpeedButton11Click() {
  if (Chart() == nullptr) return;
  TFragmentChart& chart = *Chart();
  // Hides axes and legend and removes the series from last to first. Refilling the range grid
  // afterwards leaves it with only its caption and a blank row.
  chart.SetAxesVisible(false);
  chart.SetLegendVisible(false);
  if (chart.SeriesCount() > 0) {
    for (int i = chart.SeriesCount() - 1; i >= 0; --i) chart.RemoveSeries(chart.SeriesAt(i));
    chart.ClearScales();
  }
  FillSeriesRangeGrid();
}

// Navigation ----------------------------------------------------------------------------------

void TFragmentsPage::SpeedButton3Click() {
  if (Chart() == nullptr) return;
  TFragmentChart& chart = *Chart();
  if (chart.SeriesCount() == 0) return;
  const std::optional<TValueRange> data = XRange(chart.SeriesAt(0).Data());
  const TDoubleRect view = chart.CurrentExtent();
  if (data && data->Min < view.XMin) SetFixedX(data->Min, data->Min + (view.XMax - view.XMin));
}

void TFragmentsPage::SpeedButton5Click() {
  if (Chart() == nullptr) return;
  TFragmentChart& chart = *Chart();
  if (chart.SeriesCount() == 0) return;
  const std::optional<TValueRange> data = XRange(chart.SeriesAt(0).Data());
  const TDoubleRect view = chart.CurrentExtent();
  if (data && data->Max > view.XMax) SetFixedX(data->Max - (view.XMax - view.XMin), data->Max);
}

// Pans left by half the visible width, and only while data lies left of the view. The shift starts
// from the fixed limits when they are in use, otherwise from the visible ones, so a view of
// 400..500 becomes 350..450. SpeedButton4 pans right in the same way.
void TFragmentsPage::SpeedButton2Click() {
  if (Chart() == nullptr) return;
  TFragmentChart& chart = *Chart();
  if (chart.SeriesCount() == 0) return;
  const std::optional<TValueRange> data = XRange(chart.SeriesAt(0).Data());
  const TDoubleRect view = chart.CurrentExtent();
  if (!data || !(data->Min < view.XMin)) return;
  const TChartExtent& fixed = chart.Extent();
  const double step = (view.XMax - view.XMin) * kPanShare;
  SetFixedX((fixed.XMin.Use ? fixed.XMin.Value : view.XMin) - step,
            (fixed.XMax.Use ? fixed.XMax.Value : view.XMax) - step);
}

void TFragmentsPage::SpeedButton4Click() {
  if (Chart() == nullptr) return;
  TFragmentChart& chart = *Chart();
  if (chart.SeriesCount() == 0) return;
  const std::optional<TValueRange> data = XRange(chart.SeriesAt(0).Data());
  const TDoubleRect view = chart.CurrentExtent();
  if (!data || !(data->Max > view.XMax)) return;
  const TChartExtent& fixed = chart.Extent();
  const double step = (view.XMax - view.XMin) * kPanShare;
  SetFixedX((fixed.XMin.Use ? fixed.XMin.Value : view.XMin) + step,
            (fixed.XMax.Use ? fixed.XMax.Value : view.XMax) + step);
}

void TFragmentsPage::CheckBox9Click() {
  if (Chart() == nullptr) return;
  TFragmentChart& chart = *Chart();
  // The marker setting applies to every series already on the chart; AddSeriesToFragmentChart
  // gives the same setting to series added later.
  const bool markers = CheckBox9->isChecked();
  for (int i = 0; i < chart.SeriesCount(); ++i) {
    TChartSeries& series = chart.SeriesAt(i);
    series.Data().Appearance.ShowPoints = markers;
    series.AppearanceChanged();
  }
  chart.Repaint();
}

// The fragment list ---------------------------------------------------------------------------

int TFragmentsPage::SelectedFragment() const {
  // Row 0 holds the captions, so grid row r stands for fragment r-1. The result is -1 when there
  // is no chart or the row has no fragment, as with the blank row of an empty list.
  const int row = StringGrid6->Row();
  return Chart() != nullptr && row >= 1 && row - 1 < Chart()->FragmentCount() ? row - 1 : -1;
}

void TFragmentsPage::N13Click() {
  const int index = SelectedFragment();
  if (index < 0) return;
  // Zooms to the selected fragment with a tenth of its length added on each side, and frees Y so
  // it fits the data again. A fragment from 100 to 200 gives X limits of 90..210; abs keeps d
  // positive if the end time is before the start time.
  const TFragment& fragment = Chart()->Fragments()[static_cast<std::size_t>(index)];
  const double start = static_cast<double>(fragment.StartTime);
  const double end = static_cast<double>(fragment.EndTime);
  const double d = kZoomShare * std::abs(start - end);
  TChartExtent extent = Chart()->Extent();
  extent.XMin = {start - d, true};
  extent.XMax = {end + d, true};
  extent.YMin = {};
  extent.YMax = {};
  Chart()->SetExtent(extent);
}

void TFragmentsPage::N12Click() {
  const int index = SelectedFragment();
  if (index < 0 || FormEditFragments == nullptr) return;
  // Editing goes to the shared dialog, which works on the chart and the fragment index directly.
  FormEditFragments->EditFragment(*Chart(), index);
}

void TFragmentsPage::N11Click() {
  const int index = SelectedFragment();
  if (index >= 0) Chart()->DeleteFragment(index);
}

void TFragmentsPage::N14Click() {
  // Clears every fragment on the chart, not just the selected one.
  if (Chart() != nullptr) Chart()->ClearFragments();
}

void TFragmentsPage::FragmentsChanged() {
  if (Chart() == nullptr) return;
  const ArrayOfFragment& fragments = Chart()->Fragments();
  // One row per fragment follows the caption row. The grid keeps at least two rows, so an empty
  // list still shows a blank row under the captions.
  const int rows = static_cast<int>(fragments.size()) + 1;
  ClearGridRows(*StringGrid6, std::max(rows, 2));
  for (std::size_t i = 0; i < fragments.size(); ++i) {
    const TFragment& fragment = fragments[i];
    const int row = static_cast<int>(i) + 1;
    StringGrid6->SetCells(0, row, QString::fromStdString(fragment.Name));
    StringGrid6->SetCells(1, row, TimeStampText(fragment.StartTime));
    StringGrid6->SetCells(2, row, TimeStampText(fragment.EndTime));
    StringGrid6->SetCells(3, row, KindText(fragment.Kind()));
  }
  // Sized to its texts once the command's changes are done (a split fires one change per
  // fragment it adds).
  if (listFitPending_) return;
  // The pending flag turns many change calls into a single FitToTexts, run on the next pass of the
  // event loop.
  listFitPending_ = true;
  QTimer::singleShot(0, this, [this] {
    listFitPending_ = false;
    StringGrid6->FitToTexts();
  });
}

// The series on the chart and their ranges ---------------------------------------------------

void TFragmentsPage::AddSelectedSeriesToFragmentChart() {
  // Series are added in the order they were selected in the tree.
  if (Links().SeriesTree != nullptr) AddSeriesToFragmentChart(Links().SeriesTree->SelectionOrder());
}

void TFragmentsPage::AddSeriesToFragmentChart(const std::vector<int>& indexes) {
  if (Chart() == nullptr || Links().Korvel == nullptr) return;
  TFragmentChart& chart = *Chart();
  const TProject& project = Links().Korvel->Project();
  for (int index : indexes) {
    // Adding stops at kMaxChartSeries. Indexes outside the project are skipped, as are series
    // whose title is already on the chart, so a second drop of the same series adds nothing.
    if (chart.SeriesCount() >= kMaxChartSeries) break;
    if (index < 0 || index >= project.SeriesCount()) continue;
    const TStatisticSeries& source = *project.Series[static_cast<std::size_t>(index)];
    bool onChart = false;
    for (int i = 0; i < chart.SeriesCount() && !onChart; ++i)
      onChart = chart.SeriesAt(i).Data().Title == source.Title;
    if (onChart) continue;
    // The chart owns a copy of the project series, drawn with the current marker setting.
    auto copy = std::make_unique<TStatisticSeries>();
    CopySeries(*copy, source);
    copy->Appearance.ShowPoints = CheckBox9->isChecked();
    // Each series gets its own scale, taken from its finite Y range; when it has no finite Y the
    // scale is 0..0.
    const TValueRange range = YRange(source).value_or(TValueRange{0, 0});
    chart.AddSeries(std::move(copy));
    chart.AddSeriesScale(range.Min, range.Max);
    chart.SetAxesVisible(true);
  }
  FillSeriesRangeGrid();
}

void TFragmentsPage::FillSeriesRangeGrid() {
  if (RangeGrid() == nullptr || Chart() == nullptr) return;
  editingStringGrid& grid = *RangeGrid();
  const TFragmentChart& chart = *Chart();
  // Only series that have a scale are listed. The caption row is fixed only once at least one
  // series is listed.
  const int count = std::min(chart.SeriesCount(), chart.ScaleCount());
  ClearGridRows(grid, std::max(count + 1, 2));
  for (int i = 0; i < count; ++i) {
    const TFragmentChart::TRange& range = chart.Ranges(i);
    grid.SetCells(0, i + 1, QString::fromStdString(chart.SeriesAt(i).Data().Title));
    grid.SetCells(1, i + 1, QString::fromStdString(FormatValue(range.Min)));
    grid.SetCells(2, i + 1, QString::fromStdString(FormatValue(range.Max)));
  }
  if (count > 0) grid.SetFixedRows(1);
  grid.FitToTexts();
}

void TFragmentsPage::SeriesRangeCellEdited(editingStringGrid* sender, int col, int row,
                                           const QString& value, bool& canWrite) {
  // The grid never writes the value itself: this handler writes the accepted text and answers no.
  // Text that does not parse as a number is refused with a message.
  canWrite = false;
  if (sender == nullptr) return;
  long double typed = 0;
  if (!TryParseReal(value.toStdString(), FormatSettings().DecimalSeparator, typed)) {
    ShowMessage(kValueErrorText);
    return;
  }
  const QString before = sender->Cells(col, row);
  // The new text is put in the cell first, because ApplySeriesRange reads both limits from the
  // grid. If the chart refuses the pair, the old text goes back.
  sender->SetCells(col, row, value);
  if (!ApplySeriesRange()) {
    sender->SetCells(col, row, before);
    ShowMessage(kRangeErrorText);
  }
}

// Works on the grid's current row, not on the row passed to the edit handler. The result is true
// when there is nothing to apply, for example the caption row, an unparsable cell or a row with no
// scale. It is false only when SetSeriesScale refuses the pair.
bool TFragmentsPage::ApplySeriesRange() {
  if (RangeGrid() == nullptr || Chart() == nullptr) return true;
  editingStringGrid& grid = *RangeGrid();
  const int row = grid.Row();
  double min = 0;
  double max = 0;
  const char separator = FormatSettings().DecimalSeparator;
  if (row < 1 || !TryParseDouble(grid.Cells(1, row).toStdString(), separator, min) ||
      !TryParseDouble(grid.Cells(2, row).toStdString(), separator, max))
    return true;  // nothing to apply
  if (row - 1 >= Chart()->ScaleCount()) return true;
  if (!Chart()->SetSeriesScale(row - 1, min, max)) return false;
  Chart()->Repaint();
  return true;
}

void TFragmentsPage::SeriesRangeRowSelected(editingStringGrid*, int, int row) {
  // Selecting row r in the range grid selects series r-1 on the chart.
  if (row >= 1 && Chart() != nullptr) Chart()->SelectSeriesIndex(row - 1);
}
