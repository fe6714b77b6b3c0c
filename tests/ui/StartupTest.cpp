/*
 * Qt Test cases, registered through KORVEL_REGISTER_QT_TEST, that check the main window opens with
 * its title and closes, and that the standard buttons read in Russian.
 */
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include "tests/ui/QtTestRegistry.h"
#include "ui/mainform.h"

class StartupTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void mainWindowStartsAndCloses() {
    auto* window = new TFormMain;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Movrant Korvel for Linux"));
    QVERIFY(window->close());
    // The window has no parent, so it is deleted here after closing.
    delete window;
  }

  void standardButtonsReadInRussian() {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    // Yes and No may carry a mnemonic marker, so the '&' is removed before comparing; Cancel is
    // compared as is.
    QCOMPARE(box.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')),
             QStringLiteral("Да"));
    QCOMPARE(box.button(QDialogButtonBox::No)->text().remove(QLatin1Char('&')),
             QStringLiteral("Нет"));
  }
};

KORVEL_REGISTER_QT_TEST(StartupTest);

#include "StartupTest.moc"
