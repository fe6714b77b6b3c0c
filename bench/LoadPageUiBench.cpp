// The load page on a sheet of 200,000 rows x 50 columns (a time column and 49 parameters).
//
// One screen of the import table: the view scrolled deep into the table paints its visible
// cells, beside a view over a model that holds exactly those cells (goal 1.5x: the view serves
// the visible cells only, whatever the table's size).
//
// The quick import of the 49 columns as the user runs it ("Выбрать ряды": the dialog answered
// with every column, the job under the busy lock, the gauge, the tree rebuilt), with
// `frame_gap_ms` and `busy`, beside the core import of the same columns alone (goal 1.5x).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

#include <memory>
#include <string>

#include "analysis/root/classKorvel.h"
#include "bench/BenchPairs.h"
#include "bench/UiBenchApplication.h"
#include "core/project/QuickLoad.h"
#include "core/project/classProject.h"
#include "core/series/classFilteringObject.h"
#include "core/text/DateTimeText.h"
#include "core/text/NumberText.h"
#include "core/xlsx/ImportTimeStamps.h"
#include "core/xlsx/classGridExcelData.h"
#include "ui/app/mainform.h"
#include "ui/dialogs/ModalDialogs.h"
#include "ui/dialogs/fQuickLoad.h"
#include "ui/pages/pageLoad.h"
#include "ui/widgets/LoadDataGrid.h"

namespace {

constexpr int kRows = 200'000;  // data rows, below the row of names
constexpr int kColumns = 50;
constexpr int kScrollRow = 150'000;

KORVEL_BENCH_ENVIRONMENT(CreateBenchApplication, DestroyBenchApplication);

// The sheet as the reader delivers it: names in row 0, time stamps ten seconds apart in column
// 0, values with three decimals in the others.
TXlsxReadResult PlantSheet() {
  TXlsxReadResult read;
  read.LastRow = kRows;
  read.LastColumn = kColumns - 1;
  TTimeStampWriter writer(ImportFormatSettings(), TStampPrecision::Seconds);
  for (int c = 0; c < kColumns; ++c) {
    TCellRun run;
    run.Add(0, c == 0 ? std::string("Время") : "FIC" + std::to_string(100 + c) + ".PV");
    for (int r = 1; r <= kRows; ++r) {
      if (c == 0)
        run.Add(static_cast<std::uint32_t>(r), writer.Text(45000 + r * 10.0 / 86400));
      else
        run.Add(static_cast<std::uint32_t>(r),
                FormatGeneral(10.0 * c + (r * 7919 % 1000) / 1000.0, 15, '.'));
    }
    read.Cells.AppendRun(c, std::move(run));
  }
  return read;
}

struct TLoadedWindow {
  TSilentMessages silent;  // the benchmark's sheet gives no message
  TFormMain w;
  TFormQuickLoad* dialog = new TFormQuickLoad(&w);

  TLoadedWindow() {
    FormQuickLoad = dialog;
    w.resize(1400, 900);
    w.show();
    w.PageControl1->setCurrentIndex(kLoadPageIndex);
    w.LoadData->ApplyRead("plant.xlsx", PlantSheet());
    QCoreApplication::processEvents();
  }
};

void BM_LoadGrid_Screen(benchmark::State& state) {
  TLoadedWindow window;
  TLoadDataGrid& grid = *window.w.LoadDataGrid;
  grid.scrollTo(grid.model()->index(kScrollRow, 20), QAbstractItemView::PositionAtTop);
  QCoreApplication::processEvents();
  for (auto _ : state) benchmark::DoNotOptimize(grid.viewport()->grab());
  state.counters["rows_shown"] = grid.rowAt(grid.viewport()->height() - 1) - grid.rowAt(0) + 1;
}
BENCHMARK(BM_LoadGrid_Screen)->Unit(benchmark::kMillisecond)->UseRealTime();

// A plain view of the same size over exactly one screen of the same texts.
void BM_Ref_ScreenOnlyTable(benchmark::State& state) {
  TLoadedWindow window;
  TLoadDataGrid& grid = *window.w.LoadDataGrid;
  grid.scrollTo(grid.model()->index(kScrollRow, 20), QAbstractItemView::PositionAtTop);
  QCoreApplication::processEvents();
  const int firstRow = grid.rowAt(0);
  const int rows = grid.rowAt(grid.viewport()->height() - 1) - firstRow + 2;
  const int firstCol = grid.columnAt(0);
  const int cols = grid.columnAt(grid.viewport()->width() - 1) - firstCol + 2;
  QStandardItemModel model(rows, cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      model.setItem(r, c,
                    new QStandardItem(QString::fromStdString(std::string(
                        window.w.LoadData->Cells(firstCol + c + 1, firstRow + r + 1)))));
  QTableView view;
  view.setModel(&model);
  view.horizontalHeader()->setDefaultSectionSize(grid.horizontalHeader()->defaultSectionSize());
  view.resize(grid.size());
  view.show();
  QCoreApplication::processEvents();
  for (auto _ : state) benchmark::DoNotOptimize(view.viewport()->grab());
}
BENCHMARK(BM_Ref_ScreenOnlyTable)->Unit(benchmark::kMillisecond)->UseRealTime();

KORVEL_BENCH_PAIR("BM_LoadGrid_Screen/real_time", "BM_Ref_ScreenOnlyTable/real_time", 1.5);

void BM_QuickLoad_Command(benchmark::State& state) {
  TLoadedWindow window;
  const TModalRunner previous = InstallModalRunner([](QDialog& d) {
    static_cast<TFormQuickLoad&>(d).CheckListBox1->item(0)->setCheckState(Qt::Checked);
    return static_cast<int>(QDialog::Accepted);
  });
  const TMainWindowJobs jobs(window.w);
  TRepaintMeter repaints(window.w);
  TProject& project = window.w.Korvel->Project();
  for (auto _ : state) {
    repaints.Start();
    window.w.TabSheet1->QuickLoadSeries();
    WaitForJob(window.w);
    repaints.Stop();
    if (project.SeriesCount() != kColumns - 1) state.SkipWithError("not imported");
    state.PauseTiming();
    project.ClearSeries();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  repaints.Report(state);
  InstallModalRunner(previous);
}
BENCHMARK(BM_QuickLoad_Command)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Ref_CoreQuickLoad(benchmark::State& state) {
  TLoadData table;
  table.ApplyRead("plant.xlsx", PlantSheet());
  TPrepareSeries pipeline;
  TQuickLoadOptions options;
  for (int p = 0; p < table.ParamCount(); ++p) options.Parameters.push_back(p);
  for (auto _ : state) {
    TProject project;
    QuickLoadSeries(table, pipeline, project, options);
    if (project.SeriesCount() != kColumns - 1) state.SkipWithError("not imported");
    state.PauseTiming();
    project.ClearSeries();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Ref_CoreQuickLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

KORVEL_BENCH_PAIR("BM_QuickLoad_Command/iterations:3/real_time",
                  "BM_Ref_CoreQuickLoad/iterations:3/real_time", 1.5);

}  // namespace
