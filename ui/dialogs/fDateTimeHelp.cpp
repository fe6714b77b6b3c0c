/*
 * Shows a frameless tool window listing date or time format codes. Two read-only memos lie on top
 * of each other over a panel that fills the window. ShowDateHelp and ShowTimeHelp each show one
 * memo, hide the other and fit the window's height to the shown one. When focus enters either memo
 * it is moved to the panel.
 */
#include "ui/dialogs/fDateTimeHelp.h"

#include <QEvent>
#include <QFrame>
#include <QPlainTextEdit>

#include "ui/widgets/uComponents.h"

TFormDateTimeHelp* FormDateTimeHelp = nullptr;

namespace {

constexpr int kWidth = 266;
constexpr int kHeight = 210;
// The time list is shorter, so its window is 266 by 180 against 210 for the dates.
constexpr int kTimeMemoHeight = 180;

const QStringList kDateLines = {
    QStringLiteral("г = Год представлен 2-мя цифрами (23)"),
    QStringLiteral("гг = Год представлен 2-мя цифрами (23)"),
    QStringLiteral("гггг = Год как 4 цифры (2023)"),
    QStringLiteral("м = Номер месяца без 0 (1)"),
    QStringLiteral("мм = Номер месяца как 2 цифры (01)"),
    QStringLiteral("ммм = Имя месяца (укороченное) (Янв)"),
    QStringLiteral("мммм =Имя месяца (полное) (Январь)"),
    QStringLiteral("д = День без 0 (1)"),
    QStringLiteral("дд = День как 2 цифры (01)"),
    QStringLiteral("ддд = День недели (укороченный) (Воск)"),
    QStringLiteral("дддд = День недели (полный) (Воскресенье)"),
    QString(),
    QStringLiteral("Пример: гггг/мм/д - 2023/01/1"),
};

const QStringList kTimeLines = {
    QStringLiteral("ч = Час без использования 0 (1)"),
    QStringLiteral("чч = Час как 2 цифры (01)"),
    QStringLiteral("м = Минута без использования 0 (1)"),
    QStringLiteral("мм = Минута как 2 цифры (01)"),
    QStringLiteral("с = Секунды без использования 0 (1)"),
    QStringLiteral("сс = Секунды как 2 цифры (01)"),
    QStringLiteral("з = Миллисекунды без использования 0 (1)"),
    QStringLiteral("ззз = Миллисекунды как 3 цифры (001)"),
    QString(),
    QStringLiteral("Пример: чч:мм:с - 10:30:5 "),
    QString(),
};

QPlainTextEdit* Memo(QWidget* parent, const char* name, const QStringList& lines, int height) {
  auto* memo = Named(new QPlainTextEdit(parent), name);
  memo->setReadOnly(true);
  memo->setPlainText(lines.join(QLatin1Char('\n')));
  // Both memos sit at the window's top left and overlap, which is why ShowHelp shows one and hides
  // the other.
  memo->setGeometry(0, 0, kWidth, height);
  return memo;
}

}  // namespace

TFormDateTimeHelp::TFormDateTimeHelp(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FormDateTimeHelp"));
  resize(kWidth, kHeight);
  Panel1 = Named(new QFrame(this), "Panel1");
  Panel1->setGeometry(0, 0, kWidth, kHeight);
  // Click focus lets MoveFocusToPanel accept the panel; its check refuses a NoFocus policy.
  Panel1->setFocusPolicy(Qt::ClickFocus);
  Memo1 = Memo(this, "Memo1", kDateLines, kHeight);
  Memo2 = Memo(this, "Memo2", kTimeLines, kTimeMemoHeight);
  Memo1->installEventFilter(this);
  Memo2->installEventFilter(this);
}

TFormDateTimeHelp::~TFormDateTimeHelp() {
  if (FormDateTimeHelp == this) FormDateTimeHelp = nullptr;
}

bool TFormDateTimeHelp::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == Memo1) Memo1Enter();
    if (watched == Memo2) Memo2Enter();
  }
  // The event is passed on through the base class, not consumed.
  return QWidget::eventFilter(watched, event);
}

void TFormDateTimeHelp::Memo1Enter() { MoveFocusToPanel(); }

void TFormDateTimeHelp::Memo2Enter() { MoveFocusToPanel(); }

void TFormDateTimeHelp::MoveFocusToPanel() {
  // Focus moves only to a panel that can take it; otherwise it stays in the memo.
  if (Panel1->isVisible() && Panel1->isEnabled() && Panel1->focusPolicy() != Qt::NoFocus)
    Panel1->setFocus();
}

void TFormDateTimeHelp::ShowDateHelp() { ShowHelp(Memo1, Memo2); }

void TFormDateTimeHelp::ShowTimeHelp() { ShowHelp(Memo2, Memo1); }

void TFormDateTimeHelp::ShowHelp(QPlainTextEdit* shown, QPlainTextEdit* hidden) {
  shown->show();
  hidden->hide();
  // The width stays 266 and the height follows the memo: ShowTimeHelp gives 266 by 180,
  // ShowDateHelp 266 by 210.
  resize(width(), shown->height());
  show();
}
