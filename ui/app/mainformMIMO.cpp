// The multi-channel page's binding to the main window: its controls' events to the page's
// handlers, and what the page needs of the window.

#include <QListWidget>
#include <QPushButton>

#include "ui/app/KorvelApplication.h"
#include "ui/app/mainform.h"
#include "ui/pages/pageMIMO.h"
#include "ui/widgets/SeriesDrag.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WorkSpaceTree.h"

namespace {

// Double-clicks on the cells of `grid` that are not fixed, with the cell.
template <class Handler>
void OnCellDoubleClick(TStringGrid& grid, Handler handler) {
  // The grid is the connection's context, so the connection ends when the grid is destroyed.
  QObject::connect(&grid, &QAbstractItemView::doubleClicked, &grid,
                   Guarded([&grid, handler](const QModelIndex& index) {
                     // A double-click outside any cell (an invalid index) or on a fixed cell is
                     // ignored.
                     if (index.isValid() && !grid.IsFixedCell(index.column(), index.row()))
                       handler(index.column(), index.row());
                   }));
}

}  // namespace

// Hands the multi-channel page what it needs of the window, then connects its lists, grids and
// buttons to the page's handlers, each one guarded.
void TFormMain::BindMIMOPage() {
  TMIMOPage& page = *MIMO;
  TMIMOPageBinding binding;
  // A function rather than a pointer: the page reads the window's current root each time it calls
  // it.
  binding.AnalysisRoot = [this] { return Korvel.get(); };
  binding.CommitFragments = [this] { CommitFragments(); };
  binding.ChartToolset = ChartToolset;
  binding.CopyPictureMenu = copyPicture;
  page.Bind(std::move(binding));

  // Both lists share one drop handler. The list the drop landed on is passed so that
  // ListBox6DragDrop can tell them apart.
  for (QListWidget* list : {page.ListBox6, page.ListBox5})
    InstallSeriesDropTarget(*list, SeriesTree(), Guarded([&page, list](const TSeriesDrop& drop) {
      page.ListBox6DragDrop(*list, drop);
    }));
  connect(page.ListBox5, &QListWidget::itemDoubleClicked, &page,
          Guarded([&page] { page.ListBox5DblClick(); }));
  connect(page.ListBox6, &QListWidget::itemDoubleClicked, &page,
          Guarded([&page] { page.ListBox6DblClick(); }));
  OnCellDoubleClick(*page.StringGrid11,
                    [&page](int col, int row) { page.StringGrid11DblClick(col, row); });
  OnCellDoubleClick(*page.StringGrid12,
                    [&page](int col, int row) { page.StringGrid12DblClick(col, row); });
  connect(page.Button26, &QPushButton::clicked, &page, Guarded([&page] { page.Button26Click(); }));
  connect(page.Button22, &QPushButton::clicked, &page, Guarded([&page] { page.Button22Click(); }));
  // Button24 and Button25 both run Button24Click.
  for (QPushButton* clear : {page.Button24, page.Button25})
    connect(clear, &QPushButton::clicked, &page, Guarded([&page] { page.Button24Click(); }));
}
