/*
 * A floating frame that edits the filter conditions of one column. Its list shows each condition
 * with a check box for whether it is active; the group below adds a condition from an operator and
 * a number, and the list's context menu deletes one or all of them after a question. The working
 * copy filters_ is replaced by SetFilters and emptied by CloseWindow, and RefreshList rebuilds the
 * list from it, raising refreshing_ so the item-change handler ignores the rebuild. Save hands the
 * copy to OnSave and closes. A move of the focus to a widget outside the window also closes it,
 * except while its context menu or a question or message of its own is open.
 */
#include "ui/widgets/fFilterShow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/Messages.h"
#include "ui/widgets/KeyFilters.h"
#include "ui/widgets/ToolPictures.h"

namespace {

constexpr int kWidth = 184;
constexpr int kHeight = 200;
// Height of the title strip; the close button's icon is 12 px and the button 18 px.
constexpr int kStripHeight = 14;

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TFormFilterShow::TFormFilterShow(QWidget* parent)
    : QFrame(parent),
      Image2(new QLabel(this)),
      SpeedButton2(new QToolButton(this)),
      CheckListBox1(new QListWidget(this)),
      PopupMenu1(new QMenu(this)),
      N1(PopupMenu1->addAction(QStringLiteral("Удалить фильтр"))),
      N2(PopupMenu1->addAction(QStringLiteral("Удалить все фильтры"))),
      GroupBox1(new QGroupBox(QStringLiteral("Добавить новый фильтр"), this)),
      ComboBox1(new QComboBox(GroupBox1)),
      Edit1(new QLineEdit(GroupBox1)),
      SpeedButton1(new QToolButton(GroupBox1)),
      BitBtn2(new QPushButton(QStringLiteral("Сохранить"), this)) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
  setFixedSize(kWidth, kHeight);

  Image2->setFixedHeight(kStripHeight);
  Image2->setAutoFillBackground(true);
  Image2->setBackgroundRole(QPalette::Mid);
  // Presses on the strip arrive through eventFilter.
  Image2->installEventFilter(this);
  ShowToolPicture(*SpeedButton2, TToolPicture::Close, QStringLiteral("Закрыть"));
  SpeedButton2->setIconSize(QSize(kStripHeight - 2, kStripHeight - 2));
  SpeedButton2->setAutoRaise(true);
  SpeedButton2->setFixedSize(kStripHeight + 4, kStripHeight + 4);
  // One entry per kind in increasing order, so SpeedButton1Click reads the kind from the selected
  // row.
  for (std::uint8_t kind = TFilter::kEqual; kind <= TFilter::kNotEqual; ++kind)
    ComboBox1->addItem(QString::fromUtf8(FilterKindSign(kind)));
  ComboBox1->setCurrentIndex(0);
  // Input is limited to numbers; ReadCellNumber still checks the text on adding.
  InstallKeyFilter(Edit1, TKeyFilter::Number);
  ShowToolPicture(*SpeedButton1, TToolPicture::Add, QStringLiteral("Добавить новый фильтр"));
  // The context menu opens at the click point, mapped from the list's viewport to screen
  // coordinates.
  CheckListBox1->setContextMenuPolicy(Qt::CustomContextMenu);

  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(Image2, 1);
  top->addWidget(SpeedButton2);
  auto* add = new QHBoxLayout(GroupBox1);
  add->setContentsMargins(4, 2, 4, 4);
  add->addWidget(ComboBox1);
  add->addWidget(Edit1, 1);
  add->addWidget(SpeedButton1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(3, 3, 3, 3);
  layout->setSpacing(3);
  layout->addLayout(top);
  layout->addWidget(CheckListBox1, 1);
  layout->addWidget(GroupBox1);
  layout->addWidget(BitBtn2);

  connect(BitBtn2, &QPushButton::clicked, this, &TFormFilterShow::BitBtn2Click);
  connect(SpeedButton1, &QToolButton::clicked, this, &TFormFilterShow::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TFormFilterShow::SpeedButton2Click);
  connect(N1, &QAction::triggered, this, &TFormFilterShow::N1Click);
  connect(N2, &QAction::triggered, this, &TFormFilterShow::N2Click);
  connect(CheckListBox1, &QListWidget::itemChanged, this,
          &TFormFilterShow::CheckListBox1ClickCheck);
  connect(CheckListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    PopupMenu1->popup(CheckListBox1->viewport()->mapToGlobal(pos));
  });
  // The connection is kept so the destructor can drop it before anything else is torn down.
  focusConnection_ =
      connect(qApp, &QApplication::focusChanged, this, &TFormFilterShow::FocusChanged);
  // Starts hidden; GridHeaderClick positions and shows it.
  hide();
}

// Disconnected before the children are destroyed: destroying a focused child moves the focus,
// and the signal must not reach a window that is no longer a TFormFilterShow.
TFormFilterShow::~TFormFilterShow() { disconnect(focusConnection_); }

void TFormFilterShow::SetFilters(const TFilterArray& filters) {
  // A copy: edits reach the table only through Save.
  filters_ = filters;
  RefreshList();
}

void TFormFilterShow::RefreshList() {
  // Clearing the list and setting check states emit itemChanged; the flag makes
  // CheckListBox1ClickCheck ignore them.
  refreshing_ = true;
  CheckListBox1->clear();
  for (const TFilter& f : filters_) {
    auto* item = new QListWidgetItem(Utf8(f.GetText()), CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(f.Active ? Qt::Checked : Qt::Unchecked);
  }
  refreshing_ = false;
}

void TFormFilterShow::CloseWindow() {
  // Emptied on every close, so a reopened window shows nothing stale before SetFilters.
  hide();
  filters_.clear();
  RefreshList();
}

bool TFormFilterShow::Ask(const std::string& question) {
  // The question takes the focus away; dialogOpen_ keeps FormDeactivate from closing the window
  // meanwhile.
  dialogOpen_ = true;
  const bool ok = ConfirmOkCancel(question);
  dialogOpen_ = false;
  return ok;
}

void TFormFilterShow::BitBtn2Click() {
  // The moved-from vector is cleared to make it surely empty before the window closes.
  TFilterArray handed = std::move(filters_);
  filters_.clear();
  if (OnSave) OnSave(std::move(handed));
  CloseWindow();
}

void TFormFilterShow::SpeedButton1Click() {
  long double value = 0;
  if (!ReadCellNumber(Edit1->text().toStdString(), value)) {
    dialogOpen_ = true;
    ShowMessage("Введите правильное число!");
    dialogOpen_ = false;
    return;
  }
  // The new condition starts active and is appended after the existing ones.
  filters_.emplace_back(static_cast<std::uint8_t>(ComboBox1->currentIndex()), true, value);
  RefreshList();
}

void TFormFilterShow::CheckListBox1ClickCheck() {
  if (refreshing_) return;
  // Item i mirrors filters_[i], since RefreshList builds the items in order; both counts bound the
  // loop.
  for (int i = 0; i < CheckListBox1->count() && i < FilterCount(); ++i)
    filters_[static_cast<std::size_t>(i)].Active =
        CheckListBox1->item(i)->checkState() == Qt::Checked;
}

void TFormFilterShow::N1Click() {
  const int row = CheckListBox1->currentRow();
  // currentRow is -1 when no item is current.
  if (row < 0 || row >= FilterCount()) return;
  if (!Ask("Вы действительно хотите фильтр: " + CheckListBox1->item(row)->text().toStdString() +
           "?"))
    return;
  filters_.erase(filters_.begin() + row);
  RefreshList();
  // The focus returns to the window, so a later move outside it still closes it.
  setFocus();
}

void TFormFilterShow::N2Click() {
  if (!Ask("Вы действительно хотите удалить все фильтры?")) return;
  filters_.clear();
  RefreshList();
  setFocus();
}

void TFormFilterShow::FormDeactivate() {
  if (!dialogOpen_) CloseWindow();
}

namespace {

// Whether `widget` is `owner` or lies inside it, also inside a pop-up window of one of its
// children (the operator list's drop-down is a window of its own).
bool WithinWindow(const QWidget& owner, const QWidget* widget) {
  // Walks up the parent chain; a pop-up's chain still leads back to the window.
  for (; widget != nullptr; widget = widget->parentWidget())
    if (widget == &owner) return true;
  return false;
}

}  // namespace

// The window lies inside the grid's window, so it loses "activation" when the focus moves to a
// widget outside it (its own drop-down list is inside); a focus that leaves the application
// changes nothing.
void TFormFilterShow::FocusChanged(QWidget*, QWidget* now) {
  // A null new focus means the focus left the application, and that leaves the window open.
  if (!isVisible() || now == nullptr || WithinWindow(*this, now)) return;
  // The context menu takes the focus while open and must not close the window.
  if (PopupMenu1->isVisible()) return;
  FormDeactivate();
}

bool TFormFilterShow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image2 && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Image2Click();
    // The press is consumed and does not reach the label.
    return true;
  }
  return QFrame::eventFilter(watched, event);
}
