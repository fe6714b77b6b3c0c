#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>

#include <vector>

#include "tests/support/ScopedFormatSettings.h"
#include "tests/ui/QtTestRegistry.h"
#include "ui/app/mainform.h"
#include "ui/dialogs/fEditFragments.h"
#include "ui/dialogs/fQuickLoad.h"
#include "ui/dialogs/fSync.h"
#include "ui/pages/pageLoad.h"

namespace {

// One click into the picker's first section (hours, or day), then the digits "1207" typed: the
// first two replace that section, the last two go on into the next one (minutes, or month). The
// two sections' texts after it.
QStringList ClickAndType(QDateTimeEdit& picker) {
  QWidget& window = *picker.window();
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) return {QStringLiteral("window not active")};
  auto* text = picker.findChild<QLineEdit*>();
  if (text == nullptr) return {QStringLiteral("no text field")};
  // Into the first character, past the field's small inner margin.
  const QPoint first(text->fontMetrics().horizontalAdvance(text->text().left(1)) / 2 + 3,
                     text->height() / 2);
  QTest::mouseClick(text, Qt::LeftButton, {}, first);
  QCoreApplication::processEvents();  // the events that come between a click and a key
  QTest::keyClicks(&picker, QStringLiteral("1207"));
  return {picker.sectionText(picker.sectionAt(0)), picker.sectionText(picker.sectionAt(1))};
}

}  // namespace

class DateTimePickersTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The manual start time and step of the load page take typed digits after a single click.
  void loadPagePickers() {
    TFormMain w;
    w.resize(1366, 768);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TLoadPage& page = *w.TabSheet1;
    page.CheckBox2->setChecked(true);
    for (QDateTimeEdit* picker : std::vector<QDateTimeEdit*>{
             page.DateTimePicker1, page.DateTimePicker2, page.DateTimePicker4})
      QCOMPARE(ClickAndType(*picker), QStringList({QStringLiteral("12"), QStringLiteral("07")}));
  }

  // The quick import's manual start time, the synchronisation tolerance and the fragment
  // window's bounds do too.
  void dialogPickers() {
    ScopedFormatSettings settings;  // the fragment window's dates as dd.MM.yyyy
    QWidget owner;
    TFormQuickLoad quick(&owner);
    quick.CheckBox2->setChecked(true);
    quick.show();
    QVERIFY(QTest::qWaitForWindowExposed(&quick));
    for (QDateTimeEdit* picker :
         std::vector<QDateTimeEdit*>{quick.DateTimePicker1, quick.DateTimePicker2})
      QCOMPARE(ClickAndType(*picker), QStringList({QStringLiteral("12"), QStringLiteral("07")}));
    quick.hide();

    TFormSync sync(&owner);
    sync.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sync));
    QCOMPARE(ClickAndType(*sync.DateTimePicker1),
             QStringList({QStringLiteral("12"), QStringLiteral("07")}));
    sync.hide();

    TFormEditFragments fragments(&owner);
    fragments.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fragments));
    for (QDateTimeEdit* picker :
         std::vector<QDateTimeEdit*>{fragments.DateTimePicker1, fragments.DateTimePicker2,
                                     fragments.DateTimePicker3, fragments.DateTimePicker4})
      QCOMPARE(ClickAndType(*picker), QStringList({QStringLiteral("12"), QStringLiteral("07")}));
  }
};

KORVEL_REGISTER_QT_TEST(DateTimePickersTest);

#include "DateTimePickersTest.moc"
