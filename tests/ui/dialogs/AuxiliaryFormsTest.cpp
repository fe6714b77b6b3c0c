#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include "tests/support/ScopedFormatSettings.h"
#include "tests/ui/QtTestRegistry.h"
#include "ui/dialogs/fAbout.h"
#include "ui/dialogs/fDateTimeHelp.h"
#include "ui/dialogs/fFilteringSeries.h"
#include "ui/dialogs/fLoad.h"
#include "ui/dialogs/testForm.h"

class AuxiliaryFormsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The box in its owner's (the main window's) font, at a fixed size: 640 px wide, as high as
  // its lines, logo and button.
  void aboutBoxLines() {
    QWidget owner;
    QFont ownerFont(QStringLiteral("DejaVu Serif"));
    ownerFont.setPixelSize(13);
    owner.setFont(ownerFont);
    TFormAbout about(&owner);
    QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
    QCOMPARE(about.width(), 640);
    QCOMPARE(about.minimumSize(), about.size());
    QCOMPARE(about.maximumSize(), about.size());
    QCOMPARE(about.size(), about.layout()->totalSizeHint().expandedTo(QSize(640, 0)));
    QCOMPARE(about.Label1->text(),
             QStringLiteral("Программа моделирования технологических объектов"));
    QCOMPARE(about.Label2->text(), QStringLiteral("Movrant Korvel for Linux"));
    QVERIFY(about.Label3->text().startsWith(QStringLiteral("Версия ")));
    QVERIFY(about.Label3->text().size() > 7);
    QVERIFY(about.Label2->font().bold() && !about.Label1->font().bold());
    for (QLabel* line : {about.Label1, about.Label2, about.Label3}) {
      QVERIFY(line->alignment().testFlag(Qt::AlignHCenter));
      QCOMPARE(line->font().family(), ownerFont.family());
    }
    QCOMPARE(about.Label1->font().pixelSize(), 19);
    QCOMPARE(about.Label3->font().pixelSize(), 16);
    QVERIFY(!about.Image2->pixmap().isNull());
    QCOMPARE(about.Button1->text(), QStringLiteral("Ok"));
    QCOMPARE(about.Button1->size(), QSize(80, 25));
  }

  // The lines and the button are centred, the button right below the logo at the bottom (no
  // empty band above it); the box keeps its size when asked for another; the button closes it.
  void aboutBoxCentresAndCloses() {
    TFormAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QSize fixed = about.size();
    about.resize(1000, 500);
    QCOMPARE(about.size(), fixed);
    about.layout()->activate();
    const int width = about.width();
    QVERIFY(std::abs(about.Button1->geometry().center().x() - width / 2) <= 1);
    QVERIFY(std::abs(about.Label2->geometry().center().x() - width / 2) <= 1);
    const int spacing = about.layout()->spacing();
    QVERIFY(about.Button1->geometry().top() - about.Image2->geometry().bottom() <= spacing + 1);
    QCOMPARE(about.height() - about.Button1->geometry().bottom() - 1,
             about.layout()->contentsMargins().bottom());
    QTest::mouseClick(about.Button1, Qt::LeftButton);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), static_cast<int>(QDialog::Accepted));
  }

  // 30 pictures, one every 1800 / 30 = 60 ms, round and round while shown; closing stops it.
  void busyAnimationLoops() {
    TFormLoad load;
    QCOMPARE(static_cast<int>(load.ImageList1.size()), 30);
    QCOMPARE(load.Timer1->interval(), 60);
    QVERIFY(!load.Timer1->isActive());
    load.show();
    QVERIFY(load.Timer1->isActive());
    QCOMPARE(load.PictureIndex(), 0);
    for (int tick = 1; tick < 30; ++tick) load.Timer1Timer();
    QCOMPARE(load.PictureIndex(), 29);
    QCOMPARE(load.Image1->pixmap().cacheKey(), load.ImageList1[29].cacheKey());
    load.Timer1Timer();
    QCOMPARE(load.PictureIndex(), 0);
    QTRY_VERIFY(load.PictureIndex() >= 2);  // the timer itself runs the pictures
    load.close();
    QVERIFY(!load.Timer1->isActive());
    load.show();
    QCOMPARE(load.PictureIndex(), 0);
  }

  void formatLegend() {
    TFormDateTimeHelp help;
    QVERIFY(help.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(help.size(), QSize(266, 210));
    const QStringList dates = help.Memo1->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(dates.size(), 13);
    QCOMPARE(dates.first(), QStringLiteral("г = Год представлен 2-мя цифрами (23)"));
    QCOMPARE(dates.last(), QStringLiteral("Пример: гггг/мм/д - 2023/01/1"));
    const QStringList times = help.Memo2->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(times.size(), 11);
    QCOMPARE(times[9], QStringLiteral("Пример: чч:мм:с - 10:30:5 "));

    help.ShowTimeHelp();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QVERIFY(help.Memo2->isVisible() && !help.Memo1->isVisible());
    QCOMPARE(help.height(), help.Memo2->height());
    help.ShowDateHelp();
    QVERIFY(help.Memo1->isVisible() && !help.Memo2->isVisible());
    QCOMPARE(help.height(), help.Memo1->height());

    help.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&help));
    help.Memo1->setFocus();
    QTRY_VERIFY(help.Panel1->hasFocus());
  }

  // The forms the program never creates still build: the filter form resets its time picker on
  // showing; the test form shows its example model, K = 2, N(s) = 1 + 3s + 2s^2,
  // D(s) = (1 + s)^4, as the difference equation of a 1 min sample time:
  // (12 - 14/z + 4/z^2) / (16 - 32/z + 24/z^2 - 8/z^3 + 1/z^4), normalised by 16.
  void neverCreatedForms() {
    TFormFilteringSeries filter;
    QCOMPARE(filter.windowTitle(), QStringLiteral("Фильтр по ряду"));
    filter.DateTimePicker1->setTime(QTime(5, 6, 7));
    filter.show();
    QCOMPARE(filter.DateTimePicker1->time(), QTime(0, 0, 0));
    filter.close();

    ScopedFormatSettings settings;
    TFormTest test;
    QVERIFY(!test.Edit1->text().isEmpty() && !test.Edit2->text().isEmpty());
    QCOMPARE(test.Edit3->text(), QStringLiteral("X(0.75 -0.875 0.25 ) Y(1 -2 1.5 -0.5 0.0625 )"));
    test.Edit20Change(test.Edit1);
    QVERIFY(test.Edit1->width() >= test.Edit1->fontMetrics().horizontalAdvance(test.Edit1->text()));
  }
};

KORVEL_REGISTER_QT_TEST(AuxiliaryFormsTest);

#include "AuxiliaryFormsTest.moc"
