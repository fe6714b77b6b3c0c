#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/ui/QtTestRegistry.h"
#include "ui/dialogs/MessageDialogs.h"
#include "ui/dialogs/StandardDialogs.h"
#include "ui/widgets/WindowTitle.h"

namespace {

// Answers as told and notes on which thread each call ran.
class ThreadNotingPrompter final : public IMessagePrompter {
 public:
  void Show(TMessageKind, const std::string& text) override {
    if (text == "throw") throw std::runtime_error("thrown on the GUI thread");
    Note(text);
  }
  bool ConfirmOkCancel(const std::string& text) override {
    Note(text);
    return true;
  }
  bool WarningWithCheckBox(const std::string& text, const std::string&) override {
    Note(text);
    return true;
  }
  std::vector<std::string> Texts;
  std::vector<QThread*> Threads;

 private:
  void Note(const std::string& text) {
    Texts.push_back(text);
    Threads.push_back(QThread::currentThread());
  }
};

// Installs a prompter for one test and puts the previous one back.
struct ScopedPrompter {
  explicit ScopedPrompter(std::shared_ptr<IMessagePrompter> p)
      : previous(InstallMessagePrompter(std::move(p))) {}
  ~ScopedPrompter() { InstallMessagePrompter(previous); }
  std::shared_ptr<IMessagePrompter> previous;
};

// Answers the modal windows the GUI thread opens while the test waits: `answer` is given each
// modal widget in turn and closes it. A modal window still open after 10 s is rejected, so a
// fault cannot leave the test waiting.
class ModalAnswerer {
 public:
  explicit ModalAnswerer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      if (QWidget* w = QApplication::activeModalWidget()) answer_(w);
    });
    poll_.start(10);
    QObject::connect(&guard_, &QTimer::timeout, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    guard_.start(10'000);
  }

 private:
  std::function<void(QWidget*)> answer_;
  QTimer poll_;
  QTimer guard_;
};

}  // namespace

class MessageSeamTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void workerCallsRunOnTheGuiThreadAndWait() {
    auto inner = std::make_shared<ThreadNotingPrompter>();
    TGuiThreadPrompter prompter(inner);
    prompter.Show(TMessageKind::Plain, "direct");  // on the GUI thread: no event loop needed
    QCOMPARE(inner->Texts.size(), std::size_t{1});

    std::atomic<bool> done{false};
    bool confirmed = false;
    bool checked = false;
    bool rethrown = false;
    std::thread worker([&] {
      prompter.Show(TMessageKind::Error, "a");
      confirmed = prompter.ConfirmOkCancel("b?");
      checked = prompter.WarningWithCheckBox("c", kDontShowAgainCaption);
      try {
        prompter.Show(TMessageKind::Plain, "throw");
      } catch (const std::runtime_error&) {
        rethrown = true;
      }
      done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10'000);
    worker.join();
    QCOMPARE(inner->Texts, (std::vector<std::string>{"direct", "a", "b?", "c"}));
    for (QThread* t : inner->Threads) QCOMPARE(t, qApp->thread());
    QVERIFY(confirmed);
    QVERIFY(checked);
    QVERIFY(rethrown);
  }

  // The installed Qt prompter end to end: a worker asks, the GUI thread shows the real dialogs
  // and the answers given in them come back to the worker.
  void workerGetsTheAnswersOfTheRealDialogs() {
    ScopedPrompter installed(MakeQtMessagePrompter());
    ModalAnswerer answerer([](QWidget* w) {
      if (auto* d = qobject_cast<TCheckBoxWarningDialog*>(w)) {
        d->CheckBox()->setChecked(true);
        d->accept();
      } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
        QAbstractButton* b = box->button(QMessageBox::Ok);
        if (box->button(QMessageBox::Cancel) != nullptr) b = box->button(QMessageBox::Cancel);
        b->click();
      }
    });
    std::atomic<bool> done{false};
    bool confirmed = true;
    bool checked = false;
    std::thread worker([&] {
      ShowInformation("Готово");
      confirmed = ConfirmOkCancel("Продолжить?");
      checked =
          MessagePrompter().WarningWithCheckBox("Ряд не синхронизирован", kDontShowAgainCaption);
      done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 20'000);
    worker.join();
    QVERIFY(!confirmed);
    QVERIFY(checked);
  }

  // A box of a kind is titled with its kind; a plain one with the program's name, not its file's;
  // a short text leaves the box as wide as its title needs.
  void boxesHaveTheirKindAndRussianButtons() {
    struct Case {
      TMessageKind Kind;
      QMessageBox::Icon Icon;
      const char* Title;
    } const cases[] = {{TMessageKind::Warning, QMessageBox::Warning, "Предупреждение"},
                       {TMessageKind::Error, QMessageBox::Critical, "Ошибка"},
                       {TMessageKind::Information, QMessageBox::Information, "Информация"},
                       {TMessageKind::Plain, QMessageBox::NoIcon, "Movrant Korvel for Linux"}};
    for (const Case& c : cases) {
      auto box = MakeMessageBox(c.Kind, QStringLiteral("текст"), nullptr);
      QCOMPARE(box->icon(), c.Icon);
      QCOMPARE(box->buttons().size(), qsizetype{1});
      QVERIFY(box->button(QMessageBox::Ok) != nullptr);
      QCOMPARE(box->text(), QStringLiteral("текст"));
      QCOMPARE(box->windowTitle(), QString::fromUtf8(c.Title));
      box->show();  // the box takes its size as it is shown
      QVERIFY2(box->width() >= TitleBarWidth(*box), c.Title);
      box->hide();
    }
    auto confirm = MakeConfirmOkCancelBox(QStringLiteral("Удалить?"), nullptr);
    confirm->show();
    QVERIFY(confirm->width() >= TitleBarWidth(*confirm));
    confirm->hide();
    QCOMPARE(confirm->icon(), QMessageBox::Warning);
    QCOMPARE(confirm->buttons().size(), qsizetype{2});
    QCOMPARE(confirm->button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));
    QCOMPARE(confirm->defaultButton(), confirm->button(QMessageBox::Ok));
    QCOMPARE(confirm->escapeButton(), confirm->button(QMessageBox::Cancel));
  }

  // Every box shows its text as it stands: a name in it that looks like markup is text.
  void boxesShowTheirTextAsItStands() {
    const QString text = QStringLiteral("Ряд <i>T</i> &amp; модель <b>M</b>:\nвторая строка");
    std::vector<std::unique_ptr<QMessageBox>> boxes;
    for (TMessageKind kind : {TMessageKind::Plain, TMessageKind::Warning, TMessageKind::Error,
                              TMessageKind::Information})
      boxes.push_back(MakeMessageBox(kind, text, nullptr));
    boxes.push_back(MakeConfirmOkCancelBox(text, nullptr));
    for (const auto& box : boxes) {
      QCOMPARE(box->textFormat(), Qt::PlainText);
      const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      QVERIFY(label != nullptr);
      QCOMPARE(label->textFormat(), Qt::PlainText);
      QCOMPARE(label->text(), text);
    }
    TCheckBoxWarningDialog warning(text, QString::fromUtf8(kDontShowAgainCaption), nullptr);
    QCOMPARE(warning.MessageLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(warning.MessageLabel()->text(), text);
  }

  void checkBoxWarningLayout() {
    TCheckBoxWarningDialog dialog(QStringLiteral("Коротко"),
                                  QString::fromUtf8(kDontShowAgainCaption), nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Проблема синхронизации ряда"));
    QCOMPARE(dialog.CheckBox()->text(), QStringLiteral("Не показывать это сообщение снова"));
    QVERIFY(!dialog.CheckBox()->isChecked());
    QVERIFY(dialog.width() >= 400);
    QVERIFY(dialog.height() >= 180);
    const QRect label = dialog.MessageLabel()->geometry();
    QVERIFY(dialog.CheckBox()->geometry().top() >= label.bottom() + 10);
    QCOMPARE(dialog.CheckBox()->geometry().left(), label.left());
    dialog.close();
  }

  void systemFilterBecomesQtFilter() {
    struct Case {
      const char* System;
      const char* Qt;
    } const cases[] = {
        {"", ""},
        {"Проект|*.prj|Все файлы|*.*", "Проект (*.prj);;Все файлы (*.*)"},
        {"csv|*.csv", "csv (*.csv)"},
        {"Таблицы|*.xlsx;*.xls", "Таблицы (*.xlsx *.xls)"},
        {"Без шаблона", "Без шаблона (*)"},
    };
    for (const Case& c : cases)
      QCOMPARE(QtFileFilter(QString::fromUtf8(c.System)), QString::fromUtf8(c.Qt));
  }
};

KORVEL_REGISTER_QT_TEST(MessageSeamTest);

#include "MessageSeamTest.moc"
