/*
 * Lays out and drives the page that identifies one dynamic model per input–output pair of series
 * on one work interval. The page's two lists and the engine's inputs and outputs are changed
 * together. UpdateMIMOChannels then copies list counts and names into the engine and redraws the
 * settings grid. Both grids share one layout, one cell painter and one measure, so a channel text
 * is drawn and sized the same way in each. "Расчет" snapshots the channel statuses, runs the
 * request as a job, and restores the engine's statuses for colouring once the job finishes.
 */
#include "ui/pages/pageMIMO.h"

#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "analysis/identification/DynamicIdentification.h"
#include "analysis/identification/classDynamicMIMO.h"
#include "analysis/root/classKorvel.h"
#include "core/base/Messages.h"
#include "core/concurrency/ProgressToken.h"
#include "core/series/uCompHelper.h"
#include "core/text/NumberText.h"
#include "core/text/TextUtils.h"
#include "ui/charts/classChart.h"
#include "ui/charts/classChartToolset.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/dialogs/ModalDialogs.h"
#include "ui/dialogs/fChangeModelMIMO.h"
#include "ui/dialogs/fShowDynIdent.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/SeriesDrag.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WholeTexts.h"
#include "ui/widgets/WorkSpaceTree.h"
#include "ui/widgets/uComponents.h"

namespace {

// Converts an int index to the size_t the engine's vectors take, so index expressions stay short.
std::size_t At(int i) { return static_cast<std::size_t>(i); }

constexpr int kChannelColWidth = 150;
constexpr int kChannelRowHeight = 100;
constexpr int kChannelFontPixels = 15;
constexpr int kListPanelWidth = 220;

// A grid for channel texts: one cell to start with, no fixed rows or columns, and rows and columns
// the user may resize.
TStringGrid* ChannelGrid(QWidget* parent, const char* name) {
  TStringGrid* grid = MakeGrid(parent, name, 1, 1, 0, 0);
  grid->SetDefaultColWidth(kChannelColWidth);
  grid->SetDefaultRowHeight(kChannelRowHeight);
  grid->SetColSizing(true);
  grid->SetRowSizing(true);
  // The window's 15-pixel font, with which four lines of a channel fit a row (a line 1.5 times the
  // font's pixel height below the last: 22 pixels).
  QFont font = grid->font();
  font.setPixelSize(kChannelFontPixels);
  grid->setFont(font);
  return grid;
}

// Double-clicks on the cells of `grid` that are not fixed, with the cell.
template <class Handler>
void OnCellDoubleClick(TStringGrid& grid, Handler handler) {
  QObject::connect(&grid, &QAbstractItemView::doubleClicked, &grid,
                   Guarded([&grid, handler](const QModelIndex& index) {
                     if (index.isValid() && !grid.IsFixedCell(index.column(), index.row()))
                       handler(index.column(), index.row());
                   }));
}

}  // namespace

namespace {

// Item data roles on the list items: the project series index, and the series object's address
// used as its identity.
constexpr int kSeriesIndexRole = Qt::UserRole;
constexpr int kSeriesIdentityRole = Qt::UserRole + 1;
// The position of "Результаты расчета" in PageControl7, which a finished calculation switches to.
constexpr int kResultsTabIndex = 1;
// The text rectangle inside a cell, and the step from one line of a channel text to the next.
constexpr int kTextLeft = 10;
constexpr int kTextRight = 2;
constexpr int kTextTopBottom = 2;
constexpr int kChannelTextTop = 5;
constexpr double kLineSpacing = 1.5;

QString Text(const std::string& text) { return QString::fromStdString(text); }

std::string Number(long long value) { return IntegerText(value); }

// Each ";" ends one drawn line, and ChannelTextLines drops the "\r" that follows it. Example:
// orders 2 and 1, delay 0 and integrator 0 give the lines "num=2", "denum=1", "delay=0" and "i=0".
std::string SettingsText(const TDynIdentificationParam& channel) {
  return "num=" + Number(channel.NumOrder) + ";\rdenum=" + Number(channel.DenOrder) +
         ";\rdelay=" + Number(channel.Delay) + ";\ri=" + Number(channel.IntegratorOrder) + ";";
}

// A channel without an identification result gets a single line. Otherwise it gets four lines: R2,
// numerator, denominator and delay, each ended by ";" and split by "\n".
std::string ResultsText(const TDynIdentificationParam& channel) {
  if (!channel.Ident) return "Ошибка расчета!;";
  const TDynamicModel& model = channel.Ident->Model;
  std::string numerator;
  std::string denominator;
  model.GetTransferFunction(numerator, denominator);
  return "R2=" + FormatValue(model.R2) + ";\nnum=" + numerator + ";\ndenum=" + denominator +
         ";\ndelay=" + Number(channel.Delay) + ";";
}

// Step 5 of the page: sizes, names, the channel cells, then the fixed column and row.
void LayOutChannelGrid(TStringGrid& grid, const TDynMIMOIdentification& engine,
                       const std::function<std::string(const TDynIdentificationParam&)>& text) {
  // Fixed rows and columns are dropped before the counts change and set again afterwards, so the
  // grid never holds more fixed lines than it has lines. Example: 2 inputs and 3 outputs give 3
  // rows and 4 columns. Cell (2, 1) then shows Channels()[1][0], the channel from input 0 to
  // output 1.
  const int inputs = engine.InputCount();
  const int outputs = engine.OutputCount();
  grid.SetFixedCols(0);
  grid.SetFixedRows(0);
  grid.SetRowCount(inputs + 1);
  grid.SetColCount(outputs + 1);
  grid.SetCells(0, 0, {});
  for (int i = 0; i < inputs; ++i) grid.SetCells(0, i + 1, Text(engine.InputNames()[At(i)]));
  for (int j = 0; j < outputs; ++j) grid.SetCells(j + 1, 0, Text(engine.OutputNames()[At(j)]));
  // Channels() is indexed [output][input]. The guard skips the loop when either side is empty, and
  // the grid is then left with only names.
  if (inputs > 0 && outputs > 0)
    for (int j = 0; j < outputs; ++j)
      for (int i = 0; i < inputs; ++i)
        grid.SetCells(j + 1, i + 1, Text(text(*engine.Channels()[At(j)][At(i)])));
  // A grid with only its name column or only its name row gets no fixed line, and stays plain in
  // CellColor.
  grid.SetFixedCols(grid.ColCount() > 1 ? 1 : 0);
  grid.SetFixedRows(grid.RowCount() > 1 ? 1 : 0);
  grid.FitToTexts();
}

// Where a cell's text is drawn inside the rectangle the grid gives the drawing.
QRect CellTextRect(const QRect& cell) {
  return cell.adjusted(kTextLeft, kTextTopBottom, -kTextRight, -kTextTopBottom);
}

// The step from one line of a channel text down to the next.
int LineStep(const QFont& font) {
  // Example: a 15-pixel font gives 15 × 1.5 = 22.5, truncated to a 22-pixel step.
  return static_cast<int>(std::trunc(QFontInfo(font).pixelSize() * kLineSpacing));
}

// The pieces of a channel text that end at a ";", without it and without a leading CR or LF.
// The first ";" is looked for from the second character on; text after the last is dropped.
QStringList ChannelTextLines(const QString& text) {
  QStringList lines;
  qsizetype from = 0;
  // Example: "num=2;\rdenum=1;" gives "num=2" and then "denum=1" with its CR removed. A text
  // starting with ";" does not yield an empty first line, because the search begins after that
  // ";".
  qsizetype search = 1;
  for (qsizetype end; (end = text.indexOf(QLatin1Char(';'), from + search)) >= 0;
       from = end + 1, search = 0) {
    QString line = text.mid(from, end - from);
    if (line.startsWith(QLatin1Char('\r')) || line.startsWith(QLatin1Char('\n'))) line.remove(0, 1);
    lines << line;
  }
  return lines;
}

}  // namespace

TMIMOPage::TMIMOPage(QWidget* parent) : TMainPage(parent, "MIMO", QStringLiteral("MIMO")) {
  // Tab 1 holds the settings grid, with the interval chooser and buttons above it and the two
  // series lists in a splitter on the right. Tab 2 holds the results grid under its clear button.
  PageControl7 = Named(new QTabWidget(this), "PageControl7");

  TabSheet23 = Named(new QWidget(PageControl7), "TabSheet23");
  auto* lists = new QSplitter(Qt::Vertical, TabSheet23);
  lists->setMinimumWidth(kListPanelWidth);
  ListBox6 = MakeListBox(lists, "ListBox6");
  ListBox5 = MakeListBox(lists, "ListBox5");
  for (QListWidget* list : {ListBox6, ListBox5}) KeepItemsWhole(*list);
  lists->addWidget(Captioned(lists, QStringLiteral("Входные ряды"), ListBox6));
  lists->addWidget(Captioned(lists, QStringLiteral("Выходные ряды"), ListBox5));
  Combobox11 = MakeComboBox(TabSheet23, "Combobox11");
  KeepChoicesWhole(*Combobox11);
  Button26 = MakeButton(TabSheet23, "Button26", QStringLiteral("Задать общую модель"));
  Button25 = MakeButton(TabSheet23, "Button25", QStringLiteral("Очистить"));
  Button22 = MakeButton(TabSheet23, "Button22", QStringLiteral("Расчет"));
  StringGrid11 = ChannelGrid(TabSheet23, "StringGrid11");
  auto* top = HBox({MakeLabel(TabSheet23, nullptr, QStringLiteral("Интервал")), Combobox11,
                    Button26, Button25, Button22, nullptr});
  // Stretch index 1 is Combobox11, so the interval chooser takes the spare width of the top row.
  top->setStretch(1, 1);
  auto* settings = VBox({});
  settings->addLayout(top);
  settings->addWidget(StringGrid11, 1);
  auto* data = new QHBoxLayout(TabSheet23);
  data->addLayout(settings, 1);
  data->addWidget(lists);

  TabSheet24 = Named(new QWidget(PageControl7), "TabSheet24");
  Button24 = MakeButton(TabSheet24, "Button24", QStringLiteral("Очистить"));
  StringGrid12 = ChannelGrid(TabSheet24, "StringGrid12");
  // Both grids share the static measure. Each lambda passes its own grid, so sizes come from that
  // grid's font and texts.
  for (TStringGrid* grid : {StringGrid11, StringGrid12})
    grid->OnMeasureCell = [grid](int col, int row) {
      return StringGrid11MeasureCell(*grid, col, row);
    };
  VBoxOn(TabSheet24, {})->addLayout(HBox({Button24, nullptr}));
  TabSheet24->layout()->addWidget(StringGrid12);

  PageControl7->addTab(TabSheet23, QStringLiteral("Данные для расчета"));
  PageControl7->addTab(TabSheet24, QStringLiteral("Результаты расчета"));
  VBoxOn(this, {PageControl7});
}

void TMIMOPage::ShowStartState() { PageControl7->setCurrentIndex(0); }

void TMIMOPage::ClearPage() {
  // Combobox11 is emptied here as well as the channels. PageShown fills it again from the project
  // intervals.
  ClearChannels();
  Combobox11->clear();
}

void TMIMOPage::ClearChannels() {
  // Only the page's grids and lists are reset. The engine's channels are cleared by Button24Click,
  // which calls this after engine->Clear().
  for (TStringGrid* grid : {StringGrid11, StringGrid12}) {
    ClearGridAll(*grid);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
  }
  ListBox6->clear();
  ListBox5->clear();
  // No results are on show any more, so a later removal from a list does not redraw an empty
  // results grid.
  resultsShown_ = false;
}

void TMIMOPage::Bind() {
  // The default factory. A caller may replace it, and an empty factory makes StringGrid12DblClick
  // open nothing.
  CreateChannelViewer = [this](QWidget* owner, const TDynamicIdent& ident) {
    return ChannelViewer(owner, ident);
  };
  for (TStringGrid* grid : {StringGrid11, StringGrid12})
    grid->OnDrawCell = [this, grid](QPainter& painter, const QRect& rect, int col, int row) {
      StringGrid11DrawCell(*grid, painter, rect, col, row);
    };
  connect(ListBox5, &QListWidget::itemDoubleClicked, this, Guarded([this] { ListBox5DblClick(); }));
  connect(ListBox6, &QListWidget::itemDoubleClicked, this, Guarded([this] { ListBox6DblClick(); }));
  OnCellDoubleClick(*StringGrid11, [this](int col, int row) { StringGrid11DblClick(col, row); });
  OnCellDoubleClick(*StringGrid12, [this](int col, int row) { StringGrid12DblClick(col, row); });
  connect(Button26, &QPushButton::clicked, this, Guarded([this] { Button26Click(); }));
  connect(Button22, &QPushButton::clicked, this, Guarded([this] { Button22Click(); }));
  // Both "Очистить" buttons, on the data tab and on the results tab, run the same full clear.
  for (QPushButton* clear : {Button24, Button25})
    connect(clear, &QPushButton::clicked, this, Guarded([this] { Button24Click(); }));
}

void TMIMOPage::LinksSet() {
  // With no series tree, both lists stop accepting drops. Otherwise each list gets a drop handler
  // that adds to that same list.
  for (QListWidget* list : {ListBox6, ListBox5}) {
    if (Links().SeriesTree == nullptr)
      RemoveSeriesDropTarget(*list);
    else
      InstallSeriesDropTarget(
          *list, *Links().SeriesTree,
          Guarded([this, list](const TSeriesDrop& drop) { ListBox6DragDrop(*list, drop); }));
  }
}

TDynMIMOIdentification* TMIMOPage::Engine() const {
  TKorvel* root = Links().Korvel;
  // Null when the page has no analysis root; every handler that reaches the engine checks for this
  // first.
  return root != nullptr ? &root->MIMO() : nullptr;
}

void TMIMOPage::PageShown() {
  if (Links().Korvel == nullptr) return;
  // Fragments are committed before the intervals are read, so the chooser lists the project's
  // current intervals.
  if (Links().CommitFragments) Links().CommitFragments();
  const int chosen = Combobox11->currentIndex();
  Combobox11->clear();
  for (const TFragment& interval : Links().Korvel->Project().Intervals)
    Combobox11->addItem(Text(interval.Name));
  // Example: with the third interval chosen and only two intervals left, the choice becomes -1. A
  // previous choice of -1 stays -1.
  Combobox11->setCurrentIndex(chosen < Combobox11->count() ? chosen : -1);
}

void TMIMOPage::SeriesDeleted(int index) {
  for (QListWidget* list : {ListBox6, ListBox5})
    for (int i = 0; i < list->count(); ++i) {
      // Only the stored index changes. The identity stays, so SeriesIndexOf still matches the item
      // to its series after later series move down.
      QListWidgetItem& item = *list->item(i);
      item.setData(kSeriesIndexRole,
                   SeriesIndexAfterDeletion(item.data(kSeriesIndexRole).toInt(), index));
    }
}

int TMIMOPage::SeriesIndexOf(const QListWidgetItem& item) const {
  const TKorvel* root = Links().Korvel;
  if (root == nullptr) return -1;
  const int index = item.data(kSeriesIndexRole).toInt();
  const TProject& project = root->Project();
  // The index follows deletions; the identity guards against any change it did not follow.
  if (index < 0 || index >= project.SeriesCount()) return -1;
  // The address of the series object stored at drop time. An index that now points at a different
  // series object fails this comparison.
  const auto identity = reinterpret_cast<quintptr>(project.Series[At(index)].get());
  return item.data(kSeriesIdentityRole).value<quintptr>() == identity ? index : -1;
}

void TMIMOPage::ListBox6DragDrop(QListWidget& list, const TSeriesDrop& drop) {
  TKorvel* root = Links().Korvel;
  if (root == nullptr) return;
  const TProject& project = root->Project();
  bool appended = false;
  // The series are taken in drop.Selected order, and indices outside the project are skipped. A
  // series is left out when an item in the list already resolves to it. An item that resolves to
  // nothing matches no series, so the same series can be dropped in again.
  for (int index : drop.Selected) {
    if (index < 0 || index >= project.SeriesCount()) continue;
    bool listed = false;
    for (int i = 0; i < list.count() && !listed; ++i)
      listed = SeriesIndexOf(*list.item(i)) == index;
    if (listed) continue;
    const TStatisticSeries& series = *project.Series[At(index)];
    auto* item = new QListWidgetItem(Text(series.Title), &list);
    item->setData(kSeriesIndexRole, index);
    item->setData(kSeriesIdentityRole, QVariant::fromValue(reinterpret_cast<quintptr>(&series)));
    appended = true;
  }
  // The engine is resized only when at least one item was appended.
  if (appended) UpdateMIMOChannels();
}

void TMIMOPage::RemoveSelected(QListWidget& list, bool outputs) {
  TDynMIMOIdentification* engine = Engine();
  if (engine == nullptr) return;
  bool removed = false;
  // i advances only past items that stay. takeItem moves the next item into position i, and the
  // engine's DeleteInput/DeleteOutput at the same i keeps engine positions and list rows aligned.
  for (int i = 0; i < list.count();) {
    if (!list.item(i)->isSelected()) {
      ++i;
      continue;
    }
    if (outputs)
      engine->DeleteOutput(i);
    else
      engine->DeleteInput(i);
    delete list.takeItem(i);
    removed = true;
  }
  // The engine's names and counts are reset from the lists and the settings grid is redrawn, even
  // when nothing was selected.
  UpdateMIMOChannels();
  // The results still on show move with their channels, so that a cell's text, colour and viewer
  // belong to one channel.
  if (removed && resultsShown_) ShowMIMOResults();
}

void TMIMOPage::ListBox5DblClick() { RemoveSelected(*ListBox5, true); }
void TMIMOPage::ListBox6DblClick() { RemoveSelected(*ListBox6, false); }

void TMIMOPage::UpdateMIMOChannels() {
  TDynMIMOIdentification* engine = Engine();
  if (engine == nullptr) return;
  // Counts first, so SetInputName and SetOutputName address existing positions.
  engine->SetInputCount(ListBox6->count());
  engine->SetOutputCount(ListBox5->count());
  const auto name = [](const QListWidgetItem& item) {
    // Utf8Prefix cuts the list text to kMaxNameBytes bytes before the engine keeps it.
    return std::string(Utf8Prefix(item.text().toStdString(), kMaxNameBytes));
  };
  for (int i = 0; i < ListBox6->count(); ++i) engine->SetInputName(i, name(*ListBox6->item(i)));
  for (int j = 0; j < ListBox5->count(); ++j) engine->SetOutputName(j, name(*ListBox5->item(j)));
  ShowMIMOSettings();
}

void TMIMOPage::ShowMIMOSettings() {
  if (const TDynMIMOIdentification* engine = Engine())
    LayOutChannelGrid(*StringGrid11, *engine, SettingsText);
}

void TMIMOPage::ShowMIMOResults() {
  const TDynMIMOIdentification* engine = Engine();
  if (engine == nullptr) return;
  LayOutChannelGrid(*StringGrid12, *engine, ResultsText);
  resultsShown_ = true;
}

void TMIMOPage::StringGrid11DblClick(int col, int row) {
  TDynMIMOIdentification* engine = Engine();
  // Columns 1..OutputCount map to outputs and rows 1..InputCount to inputs. Row or column 0, and
  // any cell beyond the engine's counts, return without opening the dialog.
  if (engine == nullptr || FormChangeModelMIMO == nullptr || col < 1 || row < 1 ||
      col > engine->OutputCount() || row > engine->InputCount())
    return;
  const QString caption = Text(engine->InputNames()[At(row - 1)]) + QStringLiteral("-") +
                          Text(engine->OutputNames()[At(col - 1)]);
  // The dialog gets the engine's own channel object and edits it in place. It is given a null
  // channel after the modal run, so it holds no pointer to a channel that may later be deleted.
  FormChangeModelMIMO->Prepare(caption, engine->Channels()[At(col - 1)][At(row - 1)].get());
  const int result = ShowModal(*FormChangeModelMIMO);
  FormChangeModelMIMO->Prepare({}, nullptr);
  if (result == QDialog::Accepted) ShowMIMOSettings();
}

void TMIMOPage::Button26Click() {
  TDynMIMOIdentification* engine = Engine();
  if (engine == nullptr || FormChangeModelMIMO == nullptr) return;
  // The dialog edits a local copy of the defaults. The engine changes only when the entry is
  // accepted.
  TDynIdentificationParam common(engine->DefaultDelay, engine->DefaultNumOrder,
                                 engine->DefaultDenOrder, engine->DefaultIntegratorOrder);
  FormChangeModelMIMO->Prepare(QStringLiteral("Общая модель"), &common);
  const int result = ShowModal(*FormChangeModelMIMO);
  FormChangeModelMIMO->Prepare({}, nullptr);
  if (result != QDialog::Accepted) return;
  engine->SetDefaults(common.Delay, common.NumOrder, common.DenOrder, common.IntegratorOrder);
  // The accepted values first become the engine's defaults and are then copied to every channel,
  // so existing per-channel structures are overwritten.
  engine->ApplyDefaultsToAll();
  ShowMIMOSettings();
}

void TMIMOPage::Button22Click() {
  TKorvel* root = Links().Korvel;
  if (root == nullptr) return;
  // Nothing listed or chosen: refused before the work intervals are committed.
  if (ListBox5->count() == 0 || ListBox6->count() == 0 || Combobox11->currentIndex() < 0) {
    ShowMessage(kFillAllFieldsText);
    return;
  }
  // The sub-series are made afresh when the series changed since the page was shown.
  if (Links().CommitFragments) Links().CommitFragments();
  const TProject& project = root->Project();
  const int chosen = Combobox11->currentIndex();
  // A choice beyond the project's interval count becomes -1, which IntervalSeriesAt gets as the
  // interval.
  const int interval = chosen < project.IntervalCount() ? chosen : -1;
  // A listed series that has left the project, or an interval that is gone, has none.
  const auto subSeries = [&](const QListWidgetItem& item) {
    return project.IntervalSeriesAt(SeriesIndexOf(item), interval);
  };
  TMultiChannelRequest request;
  for (int i = 0; i < ListBox6->count(); ++i)
    request.Inputs.push_back(subSeries(*ListBox6->item(i)));
  for (int j = 0; j < ListBox5->count(); ++j)
    request.Outputs.push_back(subSeries(*ListBox5->item(j)));
  std::string error;
  // Validation also refuses the request when SeriesIndexOf turned a listed series into -1 and no
  // sub-series was found.
  if (!request.Validate(&error)) {
    ShowMessage(error);
    return;
  }

  TDynMIMOIdentification& engine = root->MIMO();
  std::vector<std::vector<std::uint8_t>> statuses;
  // The statuses are copied [output][input] before the job starts. ChannelStatus reads this copy
  // while the worker writes the engine's statuses, and CellColor uses it to colour the results
  // grid.
  for (const auto& row : engine.Channels()) {
    statuses.emplace_back();
    for (const auto& channel : row) statuses.back().push_back(channel->Status);
  }
  frozenStatuses_ = std::move(statuses);
  auto identified = std::make_shared<std::optional<bool>>();
  TDialogJob job;
  // The request moves into the worker lambda. The result goes to the shared optional, which Done
  // reads once the job ends and which is empty when Run gave no value.
  job.Work = [&engine, request = std::move(request), identified](TProgressToken* token) {
    *identified = request.Run(engine, token);
  };
  job.CanCancel = true;
  job.Finish = [this] {
    // The snapshot goes away and the results grid repaints with the engine's current statuses.
    frozenStatuses_.reset();
    StringGrid12->viewport()->update();
  };
  job.Done = [this, identified] {
    if (!identified->has_value()) return;  // failed (the runner showed it) or cancelled
    if (**identified) {
      ShowMIMOResults();
      ShowMessage("Расчет проведен!");
      PageControl7->setCurrentIndex(kResultsTabIndex);
    } else {
      ShowMessage("Not Ok!");
    }
  };
  RunJob(std::move(job));
}

void TMIMOPage::Button24Click() {
  // The engine is cleared only when a root exists. The page's grids and lists are cleared in both
  // cases.
  if (TDynMIMOIdentification* engine = Engine()) engine->Clear();
  ClearChannels();
}

void TMIMOPage::StringGrid12DblClick(int col, int row) {
  const TDynMIMOIdentification* engine = Engine();
  // The same mapping as the settings grid: col − 1 is the output and row − 1 the input. Name cells
  // and an engine with no channels open nothing.
  if (engine == nullptr || engine->OutputCount() < 1 || engine->InputCount() < 1 || col < 1 ||
      row < 1 || col > engine->OutputCount() || row > engine->InputCount())
    return;
  const TDynIdentificationParam& channel = *engine->Channels()[At(col - 1)][At(row - 1)];
  // Channels without an identification result, and a page with no viewer factory, open nothing.
  if (!channel.Ident || !CreateChannelViewer) return;
  std::unique_ptr<QDialog> viewer = CreateChannelViewer(window(), *channel.Ident);
  if (viewer) ShowModal(*viewer);
}

std::unique_ptr<QDialog> TMIMOPage::ChannelViewer(QWidget* owner,
                                                  const TDynamicIdent& ident) const {
  // The time axis shows date and time marks. The main window's chart tool set and copy-picture
  // menu are added only when the links provide them.
  std::unique_ptr<TFormShowDynIdent> viewer = TFormShowDynIdent::CreateForChannel(owner, ident);
  UseDateTimeMarks(viewer->Chart8->BottomAxis());
  if (Links().ChartToolset != nullptr) Links().ChartToolset->Attach(*viewer->Chart8);
  if (Links().CopyPictureMenu != nullptr)
    AttachPopupMenu(*viewer->Chart8, *Links().CopyPictureMenu);
  return viewer;
}

std::uint8_t TMIMOPage::ChannelStatus(int input, int output) const {
  // While a calculation runs, the snapshot is read. A position outside it, such as a channel added
  // after the snapshot, counts as kChannelNoResult.
  if (frozenStatuses_) {
    const auto& statuses = *frozenStatuses_;
    return At(output) < statuses.size() && At(input) < statuses[At(output)].size()
               ? statuses[At(output)][At(input)]
               : std::uint8_t{kChannelNoResult};
  }
  return Engine()->Channels()[At(output)][At(input)]->Status;
}

QColor TMIMOPage::CellColor(const TStringGrid& grid, int col, int row) const {
  // Colours depend on which grid is drawn. The results grid is coloured by channel status, and the
  // settings grid only by whether the cell is current.
  const bool results = &grid == StringGrid12;
  // A results grid with no fixed column or row holds no channel layout, and is filled with the
  // palette's base colour.
  if (results && (grid.FixedCols() == 0 || grid.FixedRows() == 0))
    return grid.palette().base().color();
  if (grid.IsFixedCell(col, row)) return kCaptionColor;
  const bool current = col == grid.Col() && row == grid.Row();
  if (!results) return current ? kCurrentColor : kPlainColor;
  const TDynMIMOIdentification* engine = Engine();
  // Cells outside the engine's current counts are drawn plain instead of being looked up by
  // status.
  if (engine == nullptr || col > engine->OutputCount() || row > engine->InputCount())
    return kPlainColor;
  switch (ChannelStatus(row - 1, col - 1)) {
    case kChannelIdentified:
      return current ? kIdentifiedCurrentColor : kIdentifiedColor;
    case kChannelNegativeDenominator:
      return current ? kNegativeCurrentColor : kNegativeColor;
    default:
      return current ? kCurrentColor : kPlainColor;
  }
}

void TMIMOPage::StringGrid11DrawCell(const TStringGrid& grid, QPainter& painter, const QRect& rect,
                                     int col, int row) {
  painter.fillRect(rect, CellColor(grid, col, row));
  QRect text = CellTextRect(rect);
  // Name cells are drawn on one line in the caption colour. Channel cells are drawn below as one
  // line per ";" piece.
  if (row == 0 || col == 0) {
    DrawCellAligned(painter, text, grid.Cells(col, row), 2, kCaptionColor, Qt::black);
    return;
  }
  // Each line is drawn from the current top of the rectangle, which then moves down by one
  // LineStep.
  text.translate(0, kChannelTextTop);
  painter.setPen(grid.palette().text().color());
  const int step = LineStep(painter.font());
  for (const QString& line : ChannelTextLines(grid.Cells(col, row))) {
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
    text.setTop(text.top() + step);
  }
}

QSize TMIMOPage::StringGrid11MeasureCell(const TStringGrid& grid, int col, int row) {
  const QString text = grid.Cells(col, row);
  // Empty cells ask for no room.
  if (text.isEmpty()) return {};
  const QFontMetrics metrics = grid.fontMetrics();
  // The text's rectangle (CellTextRect) inside the cell, which the drawing gets without its
  // grid line.
  const int line = grid.GridLineWidth();
  // Example: with a 1-pixel grid line, the text needs 13 extra pixels across and 5 extra pixels
  // down.
  const QSize around(kTextLeft + kTextRight + line, 2 * kTextTopBottom + line);
  if (row == 0 || col == 0)  // one line, centred
    return QSize(metrics.horizontalAdvance(text), metrics.height()) + around;
  const QStringList lines = ChannelTextLines(text);
  int width = 0;
  for (const QString& piece : lines) width = std::max(width, metrics.horizontalAdvance(piece));
  // The height is the top gap plus one step per line after the first, plus the last line's own
  // height. Example: four lines with a 15-pixel font give 5 + 22 × 3 + metrics.height().
  const int height = lines.isEmpty()
                         ? 0
                         : kChannelTextTop +
                               LineStep(grid.font()) * (static_cast<int>(lines.size()) - 1) +
                               metrics.height();
  return QSize(width, height) + around;
}
