/*
 * Shows a correlation matrix as a coloured grid in its own top-level window and copies it as text
 * or as an image. ShowMatrix fills the grid with the series titles and values, then FitToMap sizes
 * the window to the grid within the screen. StringGrid1DrawCell paints each value cell in
 * HeatMapColor's band for the number it reads back. Copying goes through HeatMapText
 * (tab-separated text) and WholeGridImage (a picture of every cell, including those scrolled out
 * of view). The context menu records the grid it opened on in popupComponent_, which N26Click
 * copies.
 */
#include "ui/dialogs/fKorrMap.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "analysis/root/classKorvel.h"
#include "core/text/NumberText.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WindowTitle.h"
#include "ui/widgets/uComponents.h"

TFormKorrMap* FormKorrMap = nullptr;

namespace {

struct THeatBand {
  // An exclusive upper bound: the band covers values below it and at or above the previous band's
  // bound.
  double Below;
  QColor Color;
};

// Bounds ascend, and HeatMapColor takes the first band whose bound exceeds r. For example, 0.3 is
// not below 0.2 but is below 0.5, so it gets (255, 229, 121). Values from 0.9 up, and NaN (which
// fails every comparison), get kTopColor.
const THeatBand kBands[] = {
    {-0.9, QColor(129, 146, 255)}, {-0.8, QColor(171, 182, 255)}, {-0.5, QColor(131, 193, 255)},
    {-0.2, QColor(191, 245, 255)}, {0.2, QColor(255, 255, 255)},  {0.5, QColor(255, 229, 121)},
    {0.8, QColor(255, 193, 121)},  {0.9, QColor(255, 97, 97)},
};
const QColor kTopColor(226, 73, 73);
// The window frame's border beside the client area, as the room a window manager takes.
constexpr int kFrameMargin = 8;

bool NeedsQuotes(const QString& cell) {
  for (QChar c : cell)
    if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c == QLatin1Char('"')) return true;
  return false;
}

}  // namespace

QColor HeatMapColor(double r) {
  for (const THeatBand& band : kBands)
    if (r < band.Below) return band.Color;
  return kTopColor;
}

QString HeatMapText(const TStringGrid& grid) {
  QString text;
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int col = 0; col < grid.ColCount(); ++col) {
      if (col > 0) text += QLatin1Char('\t');
      const QString cell = grid.Cells(col, row);
      if (NeedsQuotes(cell)) {
        QString quoted = cell;
        // Quotes inside a cell are doubled, so a"b is written as "a""b".
        quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
        text += QLatin1Char('"') + quoted + QLatin1Char('"');
      } else {
        text += cell;
      }
    }
    // Every row ends with "\r", the last row included.
    text += QLatin1Char('\r');
  }
  return text;
}

QImage WholeGridImage(TStringGrid& grid) {
  int width = 0;
  for (int col = 0; col < grid.ColCount(); ++col) width += grid.columnWidth(col);
  int height = 0;
  for (int row = 0; row < grid.RowCount(); ++row) height += grid.rowHeight(row);
  // A grid with no rows or no columns gives a null image.
  if (width <= 0 || height <= 0) return {};
  // The grid is laid out at the size of all its cells for the moment of the picture, from its
  // top-left cell, and given its place back before anything else is painted.
  const QSize size = grid.size();
  const QPoint scroll(grid.horizontalScrollBar()->value(), grid.verticalScrollBar()->value());
  const Qt::ScrollBarPolicy horizontal = grid.horizontalScrollBarPolicy();
  const Qt::ScrollBarPolicy vertical = grid.verticalScrollBarPolicy();
  grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int frame = 2 * grid.frameWidth();
  // The frame is added on both sides, so the viewport becomes exactly width by height.
  grid.resize(width + frame, height + frame);
  grid.horizontalScrollBar()->setValue(0);
  grid.verticalScrollBar()->setValue(0);
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    // Only the viewport is rendered, so the picture holds the cells and no frame.
    grid.viewport()->render(&painter, QPoint(), QRegion(0, 0, width, height),
                            QWidget::DrawChildren);
  }
  // Size, scroll-bar policies and scroll positions are restored in this order; the positions are
  // set last, so they are not clamped to the picture-sized grid.
  grid.resize(size);
  grid.setHorizontalScrollBarPolicy(horizontal);
  grid.setVerticalScrollBarPolicy(vertical);
  grid.horizontalScrollBar()->setValue(scroll.x());
  grid.verticalScrollBar()->setValue(scroll.y());
  return image;
}

// A top-level window with its own title bar, even though it has an owner.
TFormKorrMap::TFormKorrMap(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("FormKorrMap"));
  setWindowTitle(QStringLiteral("Тепловая карта"));
  resize(640, 480);
  StringGrid1 = MakeGrid(this, "StringGrid1", 2, 2, 1, 1);
  StringGrid1->SetDefaultColWidth(80);
  // Every cell is passed to StringGrid1DrawCell, which paints only value cells.
  StringGrid1->OnDrawCell = [this](QPainter& painter, const QRect& rect, int col, int row) {
    StringGrid1DrawCell(painter, rect, col, row);
  };
  VBoxOn(this, {StringGrid1})->setContentsMargins(0, 0, 0, 0);

  PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
  N2 = PopupMenu1->addAction(QStringLiteral("Копировать"));
  N2->setObjectName(QStringLiteral("N2"));
  N26 = PopupMenu1->addAction(QStringLiteral("Скопировать изображение"));
  N26->setObjectName(QStringLiteral("N26"));
  connect(N2, &QAction::triggered, this, &TFormKorrMap::N2Click);
  connect(N26, &QAction::triggered, this, &TFormKorrMap::N26Click);
  StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // The menu action N26 copies whichever component is recorded here.
    popupComponent_ = StringGrid1;
    PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(pos));
  });

  N1 = new QAction(QStringLiteral("Скопировать"), this);
  N1->setObjectName(QStringLiteral("N1"));
  // Ctrl+C works anywhere in this window and copies the image of the grid, unlike the "Копировать"
  // menu item, which copies text.
  N1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  N1->setShortcutContext(Qt::WindowShortcut);
  addAction(N1);
  connect(N1, &QAction::triggered, this, &TFormKorrMap::N1Click);
}

TFormKorrMap::~TFormKorrMap() {
  if (FormKorrMap == this) FormKorrMap = nullptr;
}

void TFormKorrMap::ShowMatrix(const std::vector<std::string>& titles,
                              const TCorrelationMatrix& matrix) {
  const int n = static_cast<int>(titles.size());
  StringGrid1->SetColCount(n + 1);
  StringGrid1->SetRowCount(n + 1);
  StringGrid1->SetCells(0, 0, {});
  for (int i = 0; i < n; ++i) {
    const QString title = QString::fromStdString(titles[static_cast<std::size_t>(i)]);
    StringGrid1->SetCells(i + 1, 0, title);
    StringGrid1->SetCells(0, i + 1, title);
  }
  // Cell (i + 1, j + 1) is column i and row j of the matrix. Only the first min(n, matrix.Count)
  // rows and columns of values are written.
  for (int i = 0; i < n && i < matrix.Count; ++i)
    for (int j = 0; j < n && j < matrix.Count; ++j)
      StringGrid1->SetCells(i + 1, j + 1,
                            QString::fromStdString(FormatGeneral(matrix.At(i, j), 4)));
  // Hiding first means show() produces a new show event, so showEvent centres the window again on
  // every call.
  close();
  FitToMap();
  show();
  raise();
  activateWindow();
}

void TFormKorrMap::FitToMap() {
  TStringGrid& grid = *StringGrid1;
  grid.FitToTexts();
  const int frame = 2 * grid.frameWidth();
  QSize map(frame, frame);
  // The map's size is the frame plus the widths of all columns and the heights of all rows.
  for (int col = 0; col < grid.ColCount(); ++col) map.rwidth() += grid.ColWidth(col);
  for (int row = 0; row < grid.RowCount(); ++row) map.rheight() += grid.RowHeight(row);
  // The room the screen leaves for the window inside its frame; a map larger than that scrolls,
  // its scroll bar taking room beside the cells.
  QSize room(map);
  if (const QScreen* shown = screen()) {
    const int bar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    room = shown->availableGeometry().size() - QSize(2 * kFrameMargin, bar + 2 * kFrameMargin);
  }
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
  QSize size = map;
  // A map too wide for the room gets a horizontal scroll bar, which takes height, so the bar's
  // extent is added to the height; a map too tall gets a vertical bar, which takes width.
  if (size.width() > room.width()) size.rheight() += scrollBar;
  if (size.height() > room.height()) size.rwidth() += scrollBar;
  // The result never exceeds the room, and it is never narrower than the title bar needs.
  size = size.boundedTo(room).expandedTo(QSize(TitleBarWidth(*this), 0));
  resize(size);
}

void TFormKorrMap::N2Click() { QApplication::clipboard()->setText(HeatMapText(*StringGrid1)); }

void TFormKorrMap::N1Click() { QApplication::clipboard()->setImage(WholeGridImage(*StringGrid1)); }

void TFormKorrMap::N26Click() {
  auto* grid = qobject_cast<TStringGrid*>(popupComponent_);
  if (grid == nullptr) return;
  QApplication::clipboard()->setImage(WholeGridImage(*grid));
}

void TFormKorrMap::StringGrid1DrawCell(QPainter& painter, const QRect& rect, int col, int row) {
  // Header cells, and cells whose text does not read as a number, are not painted here.
  if (col == 0 || row == 0) return;
  const QString text = StringGrid1->Cells(col, row);
  long double r = 0;
  if (!TryParseReal(text.toStdString(), FormatSettings().DecimalSeparator, r)) return;
  painter.fillRect(rect, HeatMapColor(static_cast<double>(r)));
  painter.setPen(Qt::black);
  painter.drawText(rect.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
}

void TFormKorrMap::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Centring happens after the base class handles the show, which ShowMatrix triggers again each
  // time.
  CentreOnOwner(*this);
}
