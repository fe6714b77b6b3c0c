#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "core/text/NumberText.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/ui/QtTestRegistry.h"
#include "ui/app/KorvelApplication.h"

namespace {

// Throws from its event handler when it receives a user event.
class ThrowingObject : public QObject {
 public:
  int Handled = 0;

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    ++Handled;
    ParseReal("abc", '.');
    return true;
  }
};

}  // namespace

class ApplicationErrorTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A handler that meets an invalid number stops there; one error box shows the conversion's
  // message and what the handler had not yet done stays undone.
  void handlerErrorShowsOneBox() {
    ScopedRecordingPrompter prompter;
    QPushButton button;
    int before = 0;
    int after = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, Guarded([&] {
      ++before;
      ParseInteger("12a");
      ++after;
    }));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(before, 1);
    QCOMPARE(after, 0);
    const std::vector<RecordingPrompter::Entry> entries = prompter->Entries();
    QCOMPARE(entries.size(), std::size_t{1});
    QCOMPARE(entries[0].MessageKind, TMessageKind::Error);
    QCOMPARE(entries[0].Text, std::string("\"12a\" не является целым числом"));
  }

  // An exception that an event handler lets out reaches the application object, which shows it
  // and goes on, both for a sent and for a posted event.
  void eventLoopShowsEscapedErrors() {
    ScopedRecordingPrompter prompter;
    ThrowingObject target;
    QEvent sent(QEvent::User);
    QCoreApplication::sendEvent(&target, &sent);
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QTRY_COMPARE(target.Handled, 2);
    QCOMPARE(prompter->Texts(), std::vector<std::string>(2, "\"abc\" не является числом"));
  }

  void unknownErrorHasAText() {
    ScopedRecordingPrompter prompter;
    Guarded([] { throw 42; })();
    QCOMPARE(prompter->Texts(), std::vector<std::string>{"Неизвестная ошибка"});
  }
};

KORVEL_REGISTER_QT_TEST(ApplicationErrorTest);

#include "ApplicationErrorTest.moc"
