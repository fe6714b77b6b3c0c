/*
 * Makes the designed components: each maker creates a widget on its parent, names it through Named
 * and sets its caption, hint and state. The list makers give the list a TCheckRowDelegate, which
 * only changes the height of checkable rows. Fill, behind VBox, HBox, VBoxOn and HBoxOn, turns a
 * nullptr entry into a stretch. FindComponent walks a form's descendants level by level and stops
 * at owned windows. CentreOnOwner places a window by frame sizes, guessing a frame the window
 * manager has not yet drawn.
 */
#include "ui/widgets/uComponents.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>
#include <vector>

#include "ui/charts/classChart.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/ToolPictures.h"

namespace {

// Width and height of every speed button; the icon inside it is kToolIconSize square.
constexpr int kSpeedButtonSize = 40;

// The rows of a list that carry check boxes hold the box with the style's focus margin above
// and below it, so that the boxes of two rows never touch, whatever the list's font.
class TCheckRowDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // A checkable row is made at least as tall as the indicator plus the vertical focus margin
  // twice; for instance, an indicator of 13 and a margin of 1 give 15, so a row whose own hint is
  // 14 grows to 15. A taller row keeps its height.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // No check state means the row shows no box and keeps the base size.
    if (!index.data(Qt::CheckStateRole).isValid()) return size;
    const QWidget* view = option.widget;
    // The option may come without a view, so the application style is used in its place.
    const QStyle* style = view != nullptr ? view->style() : QApplication::style();
    const int box = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, view) +
                    2 * style->pixelMetric(QStyle::PM_FocusFrameVMargin, &option, view);
    size.setHeight(std::max(size.height(), box));
    return size;
  }
};

}  // namespace

// Breadth-first: `pending` is both queue and record, so a match nearer the form is returned before
// a deeper one of the same name. Non-widget children are neither matched nor searched below.
QWidget* FindComponent(const QWidget& form, const QString& name) {
  std::vector<const QObject*> pending{&form};
  // An index, not an iterator, because push_back grows `pending` during the loop and may
  // reallocate it; the size is read again on each pass.
  for (std::size_t next = 0; next < pending.size(); ++next) {
    for (QObject* child : pending[next]->children()) {
      auto* widget = qobject_cast<QWidget*>(child);
      // A window and all of its subtree are skipped.
      if (widget == nullptr || widget->isWindow()) continue;
      if (widget->objectName() == name) return widget;
      pending.push_back(widget);
    }
  }
  return nullptr;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint) {
  auto* button = Named(new QPushButton(caption, parent), name);
  button->setToolTip(hint);
  return button;
}

QPushButton* MakeReportButton(QWidget* parent, const char* name) {
  return MakeButton(parent, name, QStringLiteral("Отчет"),
                    QStringLiteral("Сохранить отчет по идентификации в формате html"));
}

QToolButton* MakeSpeedButton(QWidget* parent, const char* name, const QString& hint,
                             TToolPicture picture) {
  auto* button = Named(new QToolButton(parent), name);
  ShowToolPicture(*button, picture, hint);
  button->setIconSize(QSize(kToolIconSize, kToolIconSize));
  button->setAutoRaise(true);
  // The fixed size keeps layouts from stretching the button.
  button->setFixedSize(kSpeedButtonSize, kSpeedButtonSize);
  return button;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& text, bool readOnly) {
  auto* edit = Named(new QLineEdit(text, parent), name);
  edit->setReadOnly(readOnly);
  return edit;
}

QLineEdit* MakeFormulaField(QWidget* parent, const char* name) {
  QLineEdit* edit = MakeEdit(parent, name, {}, true);
  QFont font = edit->font();
  // Capitalization changes only the drawing; text() still returns the text as set.
  font.setCapitalization(QFont::AllUppercase);
  edit->setFont(font);
  return edit;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption) {
  QLabel* label = Named(new QLabel(caption, parent), name);
  // Plain text stops a caption that looks like markup from being shown as rich text.
  label->setTextFormat(Qt::PlainText);
  return label;
}

QComboBox* MakeComboBox(QWidget* parent, const char* name, const QStringList& items) {
  auto* combo = Named(new QComboBox(parent), name);
  combo->setEditable(false);
  combo->addItems(items);
  return combo;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, bool checked,
                        const QString& hint) {
  auto* box = Named(new QCheckBox(caption, parent), name);
  box->setChecked(checked);
  box->setToolTip(hint);
  return box;
}

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint) {
  auto* group = Named(new QGroupBox(caption, parent), name);
  group->setToolTip(hint);
  return group;
}

QListWidget* MakeListBox(QWidget* parent, const char* name, const QString& hint) {
  auto* list = Named(new QListWidget(parent), name);
  // The list parents the delegate, so it is deleted with the list.
  list->setItemDelegate(new TCheckRowDelegate(list));
  list->setToolTip(hint);
  // Several rows can be selected at once here; the check list below allows only one.
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  return list;
}

QListWidget* MakeCheckListBox(QWidget* parent, const char* name) {
  auto* list = Named(new QListWidget(parent), name);
  list->setItemDelegate(new TCheckRowDelegate(list));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

TChart* MakeChart(QWidget* parent, const char* name) {
  auto* chart = Named(new TChart(parent), name);
  chart->SetAxesVisible(false);
  chart->setMinimumSize(200, 150);
  return chart;
}

TStringGrid* MakeGrid(QWidget* parent, const char* name, int cols, int rows, int fixedCols,
                      int fixedRows) {
  auto* grid = Named(new TStringGrid(parent), name);
  grid->SetColCount(cols);
  grid->SetRowCount(rows);
  grid->SetFixedCols(fixedCols);
  grid->SetFixedRows(fixedRows);
  return grid;
}

namespace {

// Widgets are added in the given order; each nullptr becomes a stretch of factor 1 at its place.
template <class Layout>
Layout* Fill(Layout* layout, std::initializer_list<QWidget*> widgets) {
  for (QWidget* widget : widgets) {
    if (widget == nullptr)
      layout->addStretch(1);
    else
      layout->addWidget(widget);
  }
  return layout;
}

}  // namespace

QVBoxLayout* VBox(std::initializer_list<QWidget*> widgets) {
  // The layout has no owner yet; the caller sets it on a widget or nests it.
  return Fill(new QVBoxLayout, widgets);
}

QHBoxLayout* HBox(std::initializer_list<QWidget*> widgets) {
  return Fill(new QHBoxLayout, widgets);
}

QVBoxLayout* VBoxOn(QWidget* owner, std::initializer_list<QWidget*> widgets) {
  return Fill(new QVBoxLayout(owner), widgets);
}

QHBoxLayout* HBoxOn(QWidget* owner, std::initializer_list<QWidget*> widgets) {
  return Fill(new QHBoxLayout(owner), widgets);
}

QWidget* Holder(QWidget* parent, QBoxLayout* layout) {
  auto* holder = new QWidget(parent);
  // Zero margins so the holder adds no border round its contents.
  layout->setContentsMargins(0, 0, 0, 0);
  holder->setLayout(layout);
  return holder;
}

QWidget* Captioned(QWidget* parent, const QString& caption, QWidget* control) {
  auto* label = new QLabel(caption, parent);
  // A fixed vertical policy keeps the caption from taking height meant for the control.
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  QVBoxLayout* layout = VBox({label, control});
  // The holder grows no further than its control.
  layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
  return Holder(parent, layout);
}

void CentreOnOwner(QWidget& window) {
  const QWidget* owner = window.parentWidget();
  if (owner == nullptr) return;
  // A window's position is its frame's: the frame (title bar and borders) centred, so that the
  // whole window stands over the owner's centre. Until the window manager has framed the window
  // (it does so once the window is shown) its frame is taken to be as thick as its owner's.
  const QWidget& top = *owner->window();
  // The frame is never taken as smaller than the client area.
  QSize frame = window.frameGeometry().size().expandedTo(window.size());
  // A frame equal to the client size on a framed window means it is not framed yet; the owner's
  // border thickness is added, clamped at zero. Example: owner frame 1000 x 800 over a client of
  // 990 x 770 adds 10 x 30, so a 400 x 300 window counts as 410 x 330.
  if (frame == window.size() && !window.windowFlags().testFlag(Qt::FramelessWindowHint))
    frame += (top.frameGeometry().size() - top.size()).expandedTo(QSize(0, 0));
  // For 410 x 330 the rectangle's centre is (204, 164), and the window's corner moves that far up
  // and left of the owner frame's centre.
  window.move(top.frameGeometry().center() - QRect(QPoint(), frame).center());
}

int ItemTextMargins(const QWidget& view) {
  // Each side gets the focus frame margin plus one pixel; a margin of 2 gives 6.
  return 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
}
