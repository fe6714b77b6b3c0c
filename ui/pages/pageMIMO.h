#pragma once
// Page 11 "MIMO": one dynamic model per pair of an input and an output series on one work
// interval: the channel settings (tab "Данные для расчета") and the results (tab "Результаты
// расчета").
//
// The engineer drops series from the series tree into the input list ListBox6 and the output list
// ListBox5 (an item names its project series), sets each channel's structure in the settings grid
// (or all at once with "Задать общую модель"), chooses a work interval and presses "Расчет". The
// multi-channel engine of the analysis root (TKorvel::MIMO) holds the channels; the lists and the
// engine's inputs and outputs change together. In both grids row 0 names the outputs, column 0
// the inputs, and cell (j + 1, i + 1) shows the channel from input i to output j.
//
// The page binds its controls to the handlers below (Bind) and reaches the main window only
// through its links. "Расчет" reads the lists into a multi-channel request
// (DynamicIdentification.h) and runs it as the page's job: on the main window's worker under the
// busy lock, with progress and "Отмена".

#include <QColor>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/pages/MainPage.h"

class QComboBox;
class QDialog;
class QListWidget;
class QListWidgetItem;
class QPainter;
class QPushButton;
class QRect;
class QSplitter;
class QTabWidget;
class TDynamicIdent;
class TDynMIMOIdentification;
class TStringGrid;
struct TSeriesDrop;

class TMIMOPage : public TMainPage {
  Q_OBJECT

 public:
  // The longest input or output name the engine keeps, in bytes (cut at a character boundary).
  static constexpr int kMaxNameBytes = 255;
  // The cell colours of the channel grids.
  inline static const QColor kCaptionColor{153, 180, 209};  // the active caption's
  inline static const QColor kCurrentColor{166, 202, 240};  // sky blue
  inline static const QColor kPlainColor{255, 255, 255};
  inline static const QColor kIdentifiedColor{182, 255, 182};
  inline static const QColor kIdentifiedCurrentColor{177, 222, 177};
  inline static const QColor kNegativeColor{255, 182, 182};
  inline static const QColor kNegativeCurrentColor{230, 170, 170};

  explicit TMIMOPage(QWidget* parent = nullptr);

  QTabWidget* PageControl7;
  QWidget* TabSheet23;        // "Данные для расчета"
  QListWidget* ListBox6;      // "Входные ряды"
  QListWidget* ListBox5;      // "Выходные ряды"
  QComboBox* Combobox11;      // "Интервал"
  QPushButton* Button26;      // "Задать общую модель"
  QPushButton* Button25;      // "Очистить"
  QPushButton* Button22;      // "Расчет"
  TStringGrid* StringGrid11;  // the channel settings
  QWidget* TabSheet24;        // "Результаты расчета"
  QPushButton* Button24;      // "Очистить"
  TStringGrid* StringGrid12;  // the channel results

  void Bind() override;
  // Makes the viewer of one channel's identification, which the page shows modally and frees:
  // TFormShowDynIdent with the window's chart tools and date marks (ChannelViewer); one that makes
  // nothing: the double-click on a result opens nothing.
  std::function<std::unique_ptr<QDialog>(QWidget* owner, const TDynamicIdent& ident)>
      CreateChannelViewer;

  void ClearPage() override;
  void ShowStartState() override;
  // MIMOShow: the work intervals committed and listed in Combobox11, which keeps its choice while
  // that index still exists.
  void PageShown() override;
  // The items that named the deleted series name none any more (the calculation then refuses to
  // run); later series move down.
  void SeriesDeleted(int index) override;

  // A drop of series on `list` (ListBox6 or ListBox5): each series not yet in the list is
  // appended, in selection order; the channels follow when one was.
  void ListBox6DragDrop(QListWidget& list, const TSeriesDrop& drop);
  // Double-click on the output (input) list: the selected items leave the list and the engine.
  void ListBox5DblClick();
  void ListBox6DblClick();
  // The engine's inputs and outputs after the lists, their names kept to kMaxNameBytes; then
  // ShowMIMOSettings.
  void UpdateMIMOChannels();
  // The settings grid after the engine: names, and "num=..;\rdenum=..;\rdelay=..;\ri=..;" per
  // channel.
  void ShowMIMOSettings();
  // The results grid after the engine: names, and the model's R2, transfer function and delay per
  // identified channel, "Ошибка расчета!;" for the others.
  void ShowMIMOResults();
  // Double-click on settings cell (col, row): the channel's structure in the dialog
  // FormChangeModelMIMO; a header cell does nothing.
  void StringGrid11DblClick(int col, int row);
  // "Задать общую модель": the defaults in the dialog; an accepted entry becomes the defaults and
  // every channel's structure.
  void Button26Click();
  // "Расчет": every channel identified on the chosen interval's sub-series of the listed series,
  // as a job ("Заполните все поля!" without outputs, inputs, interval, or with a listed series
  // that is gone); "Расчет проведен!" and the results tab, or "Not Ok!".
  void Button22Click();
  // Either "Очистить": the engine, both grids and both lists emptied.
  void Button24Click();
  // Double-click on results cell (col, row) of an identified channel: its viewer, modally.
  void StringGrid12DblClick(int col, int row);
  // Draws cell (col, row) of either grid (its OnDrawCell): the colour by grid, place and the
  // channel's status; names centred; the channel text line by line, a line per ";".
  void StringGrid11DrawCell(const TStringGrid& grid, QPainter& painter, const QRect& rect, int col,
                            int row);
  // The room StringGrid11DrawCell needs for cell (col, row) of either grid (its OnMeasureCell):
  // a name on one line, a channel text a line per ";" below its top gap, each in the text
  // rectangle the drawing keeps inside the cell beside the grid line.
  static QSize StringGrid11MeasureCell(const TStringGrid& grid, int col, int row);

  // The channel viewer the page makes for `ident` (owner: the main window), with the links' chart
  // tool set and picture menu.
  std::unique_ptr<QDialog> ChannelViewer(QWidget* owner, const TDynamicIdent& ident) const;

  // The colour StringGrid11DrawCell fills cell (col, row) of `grid` with.
  QColor CellColor(const TStringGrid& grid, int col, int row) const;

 protected:
  void LinksSet() override;

 private:
  TDynMIMOIdentification* Engine() const;
  // Both grids back to one empty cell without fixed rows or columns, both lists emptied.
  void ClearChannels();
  void RemoveSelected(QListWidget& list, bool outputs);
  // The index of the project series `item` names, -1 when it names none any more.
  int SeriesIndexOf(const QListWidgetItem& item) const;
  // The status the results grid colours channel (input, output) by: the engine's, or while a
  // calculation runs the one it had before.
  std::uint8_t ChannelStatus(int input, int output) const;

  // The statuses [output][input] while a calculation runs (its worker writes the engine's).
  std::optional<std::vector<std::vector<std::uint8_t>>> frozenStatuses_;
  bool resultsShown_ = false;  // the results grid shows a calculation
};
