#pragma once
// The heat map window (global FormKorrMap): the correlation coefficient of every pair of a list
// of series in one string grid, its first row and column holding the titles, each coefficient
// cell coloured by its value. Non-modal, centred on the main window; it touches no project data
// and stays enabled while a job runs. Its pop-up menu copies the table as text ("Копировать") or
// as a picture of every cell ("Скопировать изображение"); Ctrl+C copies the picture too.

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class QAction;
class QMenu;
class TStringGrid;
struct TCorrelationMatrix;

// The colour of a coefficient r (the first row of the table that r lies below, else the last).
QColor HeatMapColor(double r);

// The table as text: each row's cells joined by Tab, a cell that holds a blank, a Tab, another
// control character or a double quote written in double quotes with inner double quotes doubled,
// and every row ended by a carriage return alone.
QString HeatMapText(const TStringGrid& grid);

// A picture of every cell of the grid (as wide as all columns, as high as all rows), whatever
// part of it the window shows.
QImage WholeGridImage(TStringGrid& grid);

class TFormKorrMap : public QWidget {
  Q_OBJECT

 public:
  explicit TFormKorrMap(QWidget* owner = nullptr);
  ~TFormKorrMap() override;

  TStringGrid* StringGrid1;
  QMenu* PopupMenu1;
  QAction* N2;  // "Копировать": the table as text
  QAction* N26;  // "Скопировать изображение": the grid the menu was opened on, as a picture
  QAction* N1;  // "Скопировать" (Ctrl+C, not shown in any menu): the grid as a picture

  // The titles in row 0 and column 0 from position 1, cell (i + 1, j + 1) the coefficient of
  // series i and j in general format with 4 significant digits; then the window is closed, sized
  // to the map (FitToMap) and shown again, in front.
  void ShowMatrix(const std::vector<std::string>& titles, const TCorrelationMatrix& matrix);
  // The grid's columns and rows sized to their texts, and the window to the whole map: without a
  // scroll bar or an empty band beside it while the screen has room for it (a larger map fills
  // the screen's room and scrolls), and never narrower than its title needs.
  void FitToMap();

  void N2Click();
  void N1Click();
  void N26Click();
  void StringGrid1DrawCell(QPainter& painter, const QRect& rect, int col, int row);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* popupComponent_ = nullptr;
};

extern TFormKorrMap* FormKorrMap;
