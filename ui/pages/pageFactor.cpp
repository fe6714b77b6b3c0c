/*
 * Runs the factor-analysis page. Its list takes series dropped from the series tree or picked
 * there, and a double-click removes entries. "Расчет" turns the listed series into a factor-table
 * request whose Run executes as a job; the resulting table fills StringGrid13. ClearPage and
 * LinksSet keep the list and its drop target in step with the project and the tree.
 */
#include "ui/pages/pageFactor.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <QPainter>

#include <memory>
#include <string>
#include <utility>

#include "analysis/root/classKorvel.h"
#include "core/base/Messages.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/pages/uSeriesLists.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/SeriesDrag.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WorkSpaceTree.h"
#include "ui/widgets/uComponents.h"

namespace {

constexpr int kListWidth = 260;
constexpr int kGridStartSize = 2;
constexpr int kCentred = 2;  // DrawCellAligned's mode

}  // namespace

TFactorPage::TFactorPage(QWidget* parent)
    : TMainPage(parent, "FactAnalyze", QStringLiteral("FactAnalyze")) {
  Label34 = MakeLabel(this, "Label34", QStringLiteral("Параметры"));
  ListBox8 = MakeListBox(this, "ListBox8",
                         QStringLiteral("Перетащите выбранные ряды. Для удаления дважды кликните "
                                        "по выбранному праметру."));
  ListBox8->setFixedWidth(kListWidth);
  Button27 = MakeButton(this, "Button27", QStringLiteral("Расчет"));
  // The 2 by 2 start size is also the least size after ClearPage and after each run.
  StringGrid13 = MakeGrid(this, "StringGrid13", kGridStartSize, kGridStartSize, 1, 1);
  StringGrid13->SetColSizing(true);
  StringGrid13->SetDefaultColWidth(150);
  // Its four columns side by side; the rows, one per factor, may be more than the page holds.
  StringGrid13->SetShownWhole(Qt::Horizontal);
  auto* left = VBox({Label34, ListBox8, Button27});
  auto* right =
      VBox({StringGrid13, MakeLabel(this, nullptr, QStringLiteral("СВ - собственный вектор")),
            MakeLabel(this, nullptr,
                      QStringLiteral("dP - оценка изменения погрешности модели при "
                                     "исключении фактора"))});
  right->setStretch(0, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(right, 1);
  // Fixed cells are painted in the button colour and the others in the base colour, all with
  // centred text.
  StringGrid13->OnDrawCell = [this](QPainter& painter, const QRect& rect, int col, int row) {
    const QPalette& colours = StringGrid13->palette();
    DrawCellAligned(
        *StringGrid13, painter, rect, col, row, kCentred,
        StringGrid13->IsFixedCell(col, row) ? colours.button().color() : colours.base().color(),
        colours.text().color());
  };
}

void TFactorPage::Bind() {
  connect(Button27, &QPushButton::clicked, this, Guarded([this] { Button27Click(); }));
  connect(ListBox8, &QListWidget::itemDoubleClicked, this, Guarded([this] { ListBox8DblClick(); }));
}

void TFactorPage::ClearPage() {
  ListBox8->clear();
  ClearGridAll(*StringGrid13);
  StringGrid13->SetColCount(kGridStartSize);
  StringGrid13->SetRowCount(kGridStartSize);
}

void TFactorPage::LinksSet() {
  // Without a tree the drop target is removed. With one, a drop appends the dropped selection
  // through AddSeries.
  if (Links().SeriesTree == nullptr) {
    RemoveSeriesDropTarget(*ListBox8);
    return;
  }
  InstallSeriesDropTarget(*ListBox8, *Links().SeriesTree,
                          Guarded([this](const TSeriesDrop& drop) { AddSeries(drop.Selected); }));
}

void TFactorPage::SeriesDeleted(int index) { ListSeriesDeleted(*ListBox8, index); }

void TFactorPage::AddParamFacrAnalyze() {
  if (Links().SeriesTree != nullptr) AddSeries(Links().SeriesTree->SelectionOrder());
}

void TFactorPage::AddSeries(const std::vector<int>& selected) {
  if (Links().Korvel != nullptr) AppendListSeries(*ListBox8, Links().Korvel->Project(), selected);
}

void TFactorPage::ListBox8DblClick() { RemoveSelectedListItems(*ListBox8); }

void TFactorPage::Button27Click() {
  TFactorTableRequest request;
  if (Links().Korvel != nullptr) {
    const TProject& project = Links().Korvel->Project();
    // A listed entry whose series is gone gives an index below 0 and goes in as nullptr, so
    // Validate can refuse the run. Without a root, every entry is nullptr.
    for (int index : ListedSeriesIndexes(*ListBox8, project))
      request.Series.push_back(index < 0 ? nullptr
                                         : project.Series[static_cast<std::size_t>(index)].get());
  } else {
    request.Series.resize(static_cast<std::size_t>(ListBox8->count()), nullptr);
  }
  std::string error;
  if (!request.Validate(&error)) {
    // An empty error refuses the run without a message.
    if (!error.empty()) ShowMessage(error);
    return;
  }
  auto result = std::make_shared<TStringGridData>(0, 0);
  TDialogJob job;
  job.ShowProgress = false;
  // The request moves into the worker; the result is shared with Finish.
  job.Work = [request = std::move(request), result](TProgressToken*) { *result = request.Run(); };
  job.Finish = [this, result] {
    ClearGridAll(*StringGrid13);
    // The grid keeps at least its 2 by 2 start size, even for an empty result.
    StringGrid13->SetColCount(std::max(result->ColCount(), kGridStartSize));
    StringGrid13->SetRowCount(std::max(result->RowCount(), kGridStartSize));
    for (int col = 0; col < result->ColCount(); ++col)
      for (int row = 0; row < result->RowCount(); ++row)
        StringGrid13->SetCells(col, row, QString::fromStdString(result->Cell(col, row)));
    // Each column as wide as the texts of this table, whatever the one before held.
    for (int col = 0; col < StringGrid13->ColCount(); ++col) StringGrid13->SetColWidth(col, 0);
    StringGrid13->FitToTexts();
  };
  RunJob(std::move(job));
}
