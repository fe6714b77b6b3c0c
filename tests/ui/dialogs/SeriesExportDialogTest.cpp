#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/project/classProject.h"
#include "core/text/TextFiles.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"
#include "tests/support/TempDir.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/RecordingStandardDialogs.h"
#include "ui/dialogs/fSave.h"

namespace fs = std::filesystem;

namespace {

std::vector<QString> Items(const QListWidget& list) {
  std::vector<QString> texts;
  for (int row = 0; row < list.count(); ++row) texts.push_back(list.item(row)->text());
  return texts;
}

// The one-letter titles of `letters`, in order.
QStringList Titles(const char* letters) {
  QStringList titles;
  for (const char* c = letters; *c != 0; ++c) titles << QString(QLatin1Char(*c));
  return titles;
}

QStringList Titles(const QListWidget& list) {
  QStringList titles;
  for (int row = 0; row < list.count(); ++row) titles << list.item(row)->text();
  return titles;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A project of two series on the same days, with one work interval over the first two.
struct ExportFixture {
  ScopedFormatSettings settings;
  ScopedRecordingPrompter prompter;
  ScopedRecordingStandardDialogs dialogs;
  TProject project;
  TFormSave dialog;
  int commits = 0;
  ExportFixture() {
    for (const char* title : {"A", "B"}) {
      TStatisticSeries s = SeriesOf({45000, 45001, 45002}, {1, 2, 3});
      s.Title = title;
      project.AddSeries(s, false, false);
    }
    project.Intervals.push_back(TFragment(TFragment::kGood, true, 45000, 45001));
    project.Intervals.back().Name = "I1";
    project.MarkIntervalSeriesDirty();
    dialog.Attach(project, [this] {
      ++commits;
      project.UpdateIntervalSeries();
    });
    dialog.Prepare();
    dialog.BitBtn4->click();
  }
  void Save(const QString& target, bool intervals, bool oneFile) {
    dialog.CheckBox1->setChecked(intervals);
    dialog.CheckBox2->setChecked(oneFile);
    dialogs->QueueFileName(target);
    dialog.Button2->click();
  }
};

// A folder nobody may write into: a read-only one, or for the superuser, whom permissions do not
// stop, one of the kernel's.
fs::path ReadOnlyFolder(const TempDir& temp) {
  if (geteuid() == 0) return "/proc";
  const fs::path folder = temp.Path() / "locked";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  return folder;
}

}  // namespace

class SeriesExportDialogTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // All right, then a double-click on the right moves that one back to the end of the left;
  // the selected move in list order; the dialog is refilled from the project when prepared.
  void listsMoveSeries() {
    ExportFixture f;
    TFormSave& d = f.dialog;
    QCOMPARE(d.windowTitle(), QStringLiteral("Сохранение рядов"));
    QCOMPARE(Items(*d.ListBox1), std::vector<QString>{});
    QCOMPARE(Items(*d.ListBox2), (std::vector<QString>{QStringLiteral("A"), QStringLiteral("B")}));
    d.ListBox2->setCurrentRow(0);
    d.ListBox2DblClick();
    QCOMPARE(Items(*d.ListBox1), std::vector<QString>{QStringLiteral("A")});
    QCOMPARE(Items(*d.ListBox2), std::vector<QString>{QStringLiteral("B")});
    d.BitBtn3->click();
    QCOMPARE(Items(*d.ListBox1), (std::vector<QString>{QStringLiteral("A"), QStringLiteral("B")}));
    d.ListBox1->item(1)->setSelected(true);
    d.BitBtn1->click();
    d.ListBox1->item(0)->setSelected(true);
    d.BitBtn1->click();
    QCOMPARE(Items(*d.ListBox2), (std::vector<QString>{QStringLiteral("B"), QStringLiteral("A")}));
    QCOMPARE(d.ChosenSeries(),
             (ArrayOfStatSeries{f.project.Series[1].get(), f.project.Series[0].get()}));
    d.ListBox2->item(0)->setSelected(true);
    d.BitBtn2->click();
    QCOMPARE(Items(*d.ListBox1), std::vector<QString>{QStringLiteral("B")});
    d.Prepare();
    QCOMPARE(Items(*d.ListBox1), (std::vector<QString>{QStringLiteral("A"), QStringLiteral("B")}));
    QCOMPARE(d.ListBox2->count(), 0);
  }

  // Each layout into a fresh folder, with the dialog the layout asks with; the fragments are
  // committed first and the dialog closes.
  // Each arrow says in its tool tip and its accessible name what it moves, and moves that: from
  // "Ряды" A, C (A selected) and "Ряды для сохранения" B, D (B selected).
  void arrowsSayWhatTheyMove_data() {
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");
    QTest::newRow("all to the right")
        << QStringLiteral("BitBtn4") << QStringLiteral("Перенести все ряды в список для сохранения")
        << QStringList{} << Titles("BDAC");
    QTest::newRow("the selected to the right")
        << QStringLiteral("BitBtn1")
        << QStringLiteral("Перенести выбранные ряды в список для сохранения") << Titles("C")
        << Titles("BDA");
    QTest::newRow("the selected to the left")
        << QStringLiteral("BitBtn2")
        << QStringLiteral("Вернуть выбранные ряды из списка для сохранения") << Titles("ACB")
        << Titles("D");
    QTest::newRow("all to the left")
        << QStringLiteral("BitBtn3") << QStringLiteral("Вернуть все ряды из списка для сохранения")
        << Titles("ACBD") << QStringList{};
  }
  void arrowsSayWhatTheyMove() {
    QFETCH(QString, arrow);
    QFETCH(QString, hint);
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    ExportFixture f;
    TFormSave& d = f.dialog;
    for (const char* title : {"C", "D"}) {
      TStatisticSeries s = SeriesOf({45000, 45001}, {1, 2});
      s.Title = title;
      f.project.AddSeries(s, false, false);
    }
    d.Prepare();  // A, B, C, D on the left
    for (int row : {1, 3}) d.ListBox1->item(row)->setSelected(true);
    d.BitBtn1->click();
    d.ListBox1->item(0)->setSelected(true);
    d.ListBox2->item(0)->setSelected(true);
    auto* button = d.findChild<QToolButton*>(arrow);
    QVERIFY(button != nullptr);
    QCOMPARE(button->toolTip(), hint);
    QCOMPARE(button->accessibleName(), hint);
    button->click();
    QCOMPARE(Titles(*d.ListBox1), left);
    QCOMPARE(Titles(*d.ListBox2), right);
  }

  void eachLayout_data() {
    QTest::addColumn<bool>("intervals");
    QTest::addColumn<bool>("oneFile");
    QTest::addColumn<QString>("title");
    QTest::addColumn<std::vector<std::string>>("written");
    QTest::newRow("merged") << false << true << QStringLiteral("Экспорт .csv файла")
                            << std::vector<std::string>{"out.csv"};
    QTest::newRow("file per series")
        << false << false << QStringLiteral("Выбор папки для экспорта трендов")
        << std::vector<std::string>{"out", "out/A.csv", "out/B.csv"};
    QTest::newRow("file per interval") << true << true << QStringLiteral("Экспорт .csv файла")
                                       << std::vector<std::string>{"out", "out/I1.csv"};
    QTest::newRow("folder per series")
        << true << false << QStringLiteral("Выбор папки для экспорта трендов")
        << std::vector<std::string>{"out", "out/A", "out/A/A_I1.csv", "out/B", "out/B/B_I1.csv"};
  }
  void eachLayout() {
    QFETCH(bool, intervals);
    QFETCH(bool, oneFile);
    QFETCH(QString, title);
    QFETCH(std::vector<std::string>, written);
    ExportFixture f;
    TempDir temp;
    f.dialog.setResult(QDialog::Rejected);
    f.Save(QString::fromStdString(temp / "out.csv"), intervals, oneFile);
    QCOMPARE(f.dialogs->Requests().size(), std::size_t{1});
    QCOMPARE(f.dialogs->Requests()[0].Options.Title, title);
    QCOMPARE(f.commits, 1);
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QVERIFY(f.prompter->Texts().empty());
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(temp.Path()))
      found.push_back(fs::relative(entry.path(), temp.Path()).string());
    std::sort(found.begin(), found.end());
    QCOMPARE(found, written);
    const std::string first = ReadTextFile((temp.Path() / written.back()).string());
    QVERIFY(first.rfind("time;", 0) == 0);
  }

  // A cancelled target writes nothing and closes the dialog.
  void cancelledTargetWritesNothing() {
    ExportFixture f;
    TempDir temp;
    f.dialog.SaveDialog2.InitialDir = QString::fromStdString(temp.Path().string());
    f.dialog.show();
    f.Save({}, false, false);
    QCOMPARE(f.dialogs->Requests().size(), std::size_t{1});
    QVERIFY(!f.dialog.isVisible());
    QVERIFY(f.prompter->Texts().empty());
    QVERIFY(fs::is_empty(temp.Path()));
  }

  // An export into a folder nobody may write into is reported in an error box; the dialog
  // closes.
  void readOnlyFolderIsReported_data() {
    QTest::addColumn<bool>("oneFile");
    QTest::newRow("one file") << true;
    QTest::newRow("file per series") << false;
  }
  void readOnlyFolderIsReported() {
    QFETCH(bool, oneFile);
    ExportFixture f;
    TempDir temp;
    const fs::path folder = ReadOnlyFolder(temp);
    f.Save(QString::fromStdString((folder / "out.csv").string()), false, oneFile);
    const std::vector<RecordingPrompter::Entry> entries = f.prompter->Entries();
    QCOMPARE(entries.size(), std::size_t{1});
    QCOMPARE(entries[0].MessageKind, TMessageKind::Error);
    if (oneFile) QVERIFY(entries[0].Text.rfind(kExportFailedText.toStdString(), 0) == 0);
    QVERIFY(!fs::exists(folder / "out.csv"));
    QVERIFY(!fs::exists(folder / "out"));
    QVERIFY(!f.dialog.isVisible());
  }

  // The merged file replaces the chosen one only when it is whole: a target that cannot be
  // replaced stays as it was, and no scratch file is left beside it; one that can is replaced.
  void mergedFileReplacesTheTargetWhole() {
    ExportFixture f;
    TempDir temp;
    const fs::path target = temp.Path() / "out.csv";
    fs::create_directory(target);
    WriteTextFile((target / "kept.txt").string(), "kept");
    f.Save(QString::fromStdString(target.string()), false, true);
    QCOMPARE(f.prompter->Entries().size(), std::size_t{1});
    QCOMPARE(f.prompter->Entries()[0].MessageKind, TMessageKind::Error);
    QCOMPARE(ReadTextFile((target / "kept.txt").string()), std::string("kept"));
    QCOMPARE(Names(temp.Path()), std::vector<std::string>{"out.csv"});

    const fs::path file = temp.Path() / "old.csv";
    WriteTextFile(file.string(), "old text that is longer than the new one will be, by far......");
    SaveSeriesToCsvReplacing(file.string(), f.dialog.ChosenSeries());
    const std::string text = ReadTextFile(file.string());
    QVERIFY(text.rfind("time;A;B\n", 0) == 0);
    QVERIFY(text.find("old text") == std::string::npos);
    QCOMPARE(Names(temp.Path()), (std::vector<std::string>{"old.csv", "out.csv"}));
  }
};

KORVEL_REGISTER_QT_TEST(SeriesExportDialogTest);

#include "SeriesExportDialogTest.moc"
