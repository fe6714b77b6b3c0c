#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

#include "tests/support/RecordingPrompter.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/ScopedModalRunner.h"
#include "ui/dialogs/fSaveModel.h"

class ModelNameDialogTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Typed, pasted from the clipboard or inserted: the nine characters no file name may hold,
  // control characters and ";" never reach the name; everything else stays where it was put.
  void nameFieldFiltersEveryWayIn_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::newRow("slash") << QStringLiteral("a/b") << QStringLiteral("ab");
    QTest::newRow("nine") << QStringLiteral("\"*/:<>?\\|") << QString();
    QTest::newRow("semicolon") << QStringLiteral("x;y;") << QStringLiteral("xy");
    QTest::newRow("control") << QStringLiteral("a\tb\nc") << QStringLiteral("abc");
    QTest::newRow("kept") << QStringLiteral("Модель (1) - T1.5, #2")
                          << QStringLiteral("Модель (1) - T1.5, #2");
    QTest::newRow("path") << QStringLiteral("../../etc/passwd") << QStringLiteral("....etcpasswd");
  }
  void nameFieldFiltersEveryWayIn() {
    QFETCH(QString, text);
    QFETCH(QString, kept);
    TFormSaveModel dialog;
    QLineEdit& edit = *dialog.Edit1;

    // Keys are typed for printable ASCII; the rest arrives pasted.
    const bool typable =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u' ' && c <= u'~'; });
    if (typable) {
      QTest::keyClicks(&edit, text);
      QCOMPARE(edit.text(), kept);
    }

    edit.setText(QStringLiteral("M"));
    edit.end(false);
    QApplication::clipboard()->setText(text);
    QTest::keySequence(&edit, QKeySequence::Paste);
    QCOMPARE(edit.text(), QStringLiteral("M") + kept);

    edit.clear();
    edit.insert(text);
    QCOMPARE(edit.text(), kept);
  }

  // The caller proposes a name and reads back what the user confirmed; Cancel keeps the
  // proposal; an empty or blank name is confirmed and comes back empty (the caller then stores
  // the model as "model").
  void askReturnsTheConfirmedName() {
    ScopedRecordingPrompter prompter;
    ScopedModalRunner modal;
    TFormSaveModel dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Сохранение модели"));

    QString proposed;
    modal.Queue([&proposed](QDialog& d) {
      auto& form = static_cast<TFormSaveModel&>(d);
      proposed = form.Edit1->text();
      form.Edit1->selectAll();
      QTest::keyClicks(form.Edit1, QStringLiteral("Kiln: 2"));
      form.Button1->click();
      return form.result();
    });
    QString name = QStringLiteral("Модель/1");
    QVERIFY(dialog.Ask(name));
    QCOMPARE(proposed, QStringLiteral("Модель1"));
    QCOMPARE(name, QStringLiteral("Kiln 2"));

    modal.Queue([](QDialog& d) {
      auto& form = static_cast<TFormSaveModel&>(d);
      QTest::keyClicks(form.Edit1, QStringLiteral("x"));
      form.Button2->click();
      return form.result();
    });
    name = QStringLiteral("M");
    QVERIFY(!dialog.Ask(name));
    QCOMPARE(name, QStringLiteral("M"));

    for (const QString& typed : {QString(), QStringLiteral("   ")}) {
      modal.Queue([&typed](QDialog& d) {
        auto& form = static_cast<TFormSaveModel&>(d);
        form.Edit1->setText(typed);
        form.Button1->click();
        return form.result();
      });
      name = QStringLiteral("M");
      QVERIFY(dialog.Ask(name));
      QCOMPARE(name, QString());
    }
    QCOMPARE(prompter->Texts(), std::vector<std::string>{});
  }
};

KORVEL_REGISTER_QT_TEST(ModelNameDialogTest);

#include "ModelNameDialogTest.moc"
