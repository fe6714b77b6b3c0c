#include <QAbstractItemModel>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "core/text/TextFiles.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/SaveCommitFault.h"
#include "tests/support/ScopedFileOperations.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"
#include "tests/support/TempDir.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/RecordingStandardDialogs.h"
#include "ui/app/JobThreads.h"
#include "ui/app/mainform.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/dialogs/fProgressbar.h"
#include "ui/widgets/GuiThread.h"
#include "ui/widgets/ProgressGauge.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/WorkSpaceTree.h"

namespace fs = std::filesystem;

namespace {

constexpr int kJobTimeout = 20000;  // ms

// Waits, with the event loop running, until the window's jobs have ended.
bool WaitForJobs(const TFormMain& w) {
  return QTest::qWaitFor([&w] { return !w.JobRunning(); }, kJobTimeout);
}

bool WindowEnabled(const TFormMain& w) { return w.menuBar()->isEnabled() && !w.UILocked(); }

// Records whether the window was disabled each time the series tree was filled.
struct EnabledWhileFilled {
  std::vector<bool> States;
  explicit EnabledWhileFilled(TFormMain& w) {
    QObject::connect(w.PanelWorkSpace->TreeView1->model(), &QAbstractItemModel::rowsInserted, &w,
                     [this, &w] { States.push_back(WindowEnabled(w)); });
  }
};

void AddSeries(TProject& project, const std::string& title, std::vector<double> ys) {
  std::vector<double> xs;
  for (std::size_t i = 0; i < ys.size(); ++i) xs.push_back(45000 + static_cast<double>(i));
  TStatisticSeries series = SeriesOf(xs, ys);
  series.Title = title;
  project.AddSeries(series, false, true);
}

// A main window with the recorders installed and a project of one series T1, which "Сохранить
// как" saves into a fresh folder.
struct TSavingWindow {
  ScopedRecordingPrompter Prompter;
  ScopedRecordingStandardDialogs Dialogs;
  TempDir Dir;
  TFormMain Window;
  TSavingWindow() { AddSeries(Window.Korvel->Project(), "T1", {1, 2}); }
  // "Сохранить как" with `name` in the fresh folder chosen; false when the job did not end.
  bool SaveAs(const std::string& name) {
    Dialogs->QueueFileName(QString::fromStdString(Dir / name));
    Window.SaveProjectAs();
    return WaitForJobs(Window);
  }
};

// What a command may throw away: the project's lists, the chart's fragments, the location.
struct TWorkspace {
  int Series = 0;
  std::size_t Fragments = 0;
  int StaticModels = 0;
  int DynamicModels = 0;
  bool Located = false;
  bool operator==(const TWorkspace&) const = default;
};

TWorkspace WorkspaceOf(const TFormMain& w) {
  const TProject& project = w.Korvel->Project();
  return {project.SeriesCount(), w.FragmentChart->Fragments().size(), project.StaticModelCount(),
          project.DynamicModelCount(), w.ProjectLocation().has_value()};
}

// Each kind of the user's work, made in a window whose project has no location.
struct TUnsavedWork {
  const char* What;
  std::function<void(TFormMain&)> Make;
};

std::vector<TUnsavedWork> UnsavedWork() {
  return {
      {"series",
       [](TFormMain& w) {
         AddSeries(w.Korvel->Project(), "T1", {1, 2});
       }},
      {"fragment", [](TFormMain& w) { w.FragmentChart->AddFragment(45000, 45001); }},
      {"static model",
       [](TFormMain& w) {
         TStaticModel model;
         model.Name = "S";
         w.Korvel->Project().AddStaticModel(model, true);
       }},
      {"dynamic model",
       [](TFormMain& w) {
         TDynamicModel model;
         model.Name = "D";
         w.Korvel->Project().AddDynamicModel(model, true);
       }},
  };
}

// A saved project of one series "P"; its main file.
std::string SavedProject(const TempDir& dir) {
  TProject project;
  AddSeries(project, "P", {1, 2, 3});
  project.SaveAs(dir / "saved.prj");
  return dir / "saved/saved.prj";
}

std::string FolderSnapshot(const fs::path& folder) {
  std::string all;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      all += entry.path().string() + "\n" + ReadTextFile(entry.path().string());
  return all;
}

}  // namespace

class ProjectCommandsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A project saved with "Сохранить как" and read back with "Загрузить": the window is disabled
  // while each job runs and enabled after; the load refills the trees, the data node, the
  // fragment chart and the work intervals.
  void saveAndLoadThroughTheCommands() {
    ScopedRecordingPrompter prompter;
    ScopedRecordingStandardDialogs dialogs;
    TempDir dir;
    TFormMain w;
    w.show();
    TProject& project = w.Korvel->Project();
    AddSeries(project, "T1", {1, 2, 3, 4, 5, 6});
    AddSeries(project, "T2", {6, 5, 4, 3, 2, 1});
    TStaticModel model;
    model.Name = "M";
    project.AddStaticModel(model, true);
    w.FragmentChart->NewFragmentKind = TFragment::kGood;
    w.FragmentChart->AddFragment(45000, 45005);
    w.FragmentChart->NewFragmentKind = TFragment::kBad;
    w.FragmentChart->AddFragment(45002, 45003);

    dialogs->QueueFileName(QString::fromStdString(dir / "plant.prj"));
    w.N25Click();
    QVERIFY(!WindowEnabled(w));  // the lock is taken before the worker starts
    QVERIFY(WaitForJobs(w));
    QVERIFY(WindowEnabled(w));
    QCOMPARE(dialogs->Requests().back().Options.Filter,
             QStringLiteral("Проект|*.prj|Все файлы|*.*"));
    const fs::path mainFile = dir.Path() / "plant" / "plant.prj";
    QVERIFY(fs::exists(mainFile));
    QCOMPARE(w.NavigationNode(0)->text(0), QStringLiteral("Данные (plant)"));
    QCOMPARE(project.Fragments.size(), std::size_t{2});  // committed before the save
    QVERIFY(prompter->Texts().empty());

    prompter->QueueConfirm(true);  // the project question: it has a location now
    dialogs->QueueFileName(QString::fromStdString(mainFile.string()));
    EnabledWhileFilled filled(w);
    w.N3Click();
    QVERIFY(WaitForJobs(w));
    QVERIFY(WindowEnabled(w));
    QVERIFY(!filled.States.empty());
    for (bool enabled : filled.States) QVERIFY(!enabled);
    QCOMPARE(prompter->Texts(), std::vector<std::string>{TFormMain::kCloseQuestion.toStdString()});

    QCOMPARE(w.PanelWorkSpace->TreeView1->topLevelItemCount(), 2);
    QCOMPARE(w.PanelWorkSpace->TreeView1->topLevelItem(1)->text(0), QStringLiteral("T2"));
    QCOMPARE(w.PanelWorkSpace->TreeView3->topLevelItem(0)->text(0), QStringLiteral("M"));
    QCOMPARE(w.NavigationNode(0)->text(0), QStringLiteral("Данные (plant)"));
    QCOMPARE(w.PageControl1->currentIndex(), static_cast<int>(kStartPageIndex));
    const ArrayOfFragment& onChart = w.FragmentChart->Fragments();
    QCOMPARE(onChart.size(), std::size_t{2});
    QCOMPARE(onChart[0].Name, std::string("Интервал 1"));
    QCOMPARE(onChart[0].Kind(), TFragment::kGood);
    QCOMPARE(onChart[1].Kind(), TFragment::kBad);
    QCOMPARE(project.Intervals.size(), std::size_t{2});
    QCOMPARE(project.Intervals[1].Name, std::string("Интервал 1+"));
    QVERIFY(!project.IntervalSeriesDirty());
    QCOMPARE(project.IntervalSeries.size(), std::size_t{2});

    // "Сохранить" writes into the same folder, without a dialog.
    const std::size_t requests = dialogs->Requests().size();
    w.N5Click();
    QVERIFY(WaitForJobs(w));
    QCOMPARE(dialogs->Requests().size(), requests);
    QVERIFY(WindowEnabled(w));
  }

  // Without a location, "Новый", "Загрузить" and closing the window ask before they throw away
  // series, fragments or models: anything but OK keeps everything, OK goes on. An empty project
  // is given up without a question.
  void unsavedWorkIsNotLostWithoutAQuestion() {
    ScopedRecordingPrompter prompter;
    TempDir dir;
    const QString saved = QString::fromStdString(SavedProject(dir));
    enum class Command { New, Load, Close };
    const std::pair<Command, const char*> commands[] = {
        {Command::New, "Новый"}, {Command::Load, "Загрузить"}, {Command::Close, "close"}};
    const std::vector<std::string> question = {TFormMain::kCloseQuestion.toStdString()};
    std::vector<TUnsavedWork> kinds = UnsavedWork();
    kinds.push_back({"nothing", [](TFormMain&) {}});
    for (const auto& [command, commandName] : commands) {
      for (const TUnsavedWork& work : kinds) {
        const bool empty = std::string_view(work.What) == "nothing";
        for (bool ok : {false, true}) {
          if (empty && !ok) continue;
          const QByteArray what = QByteArray(commandName) + ", " + work.What + (ok ? ", OK" : "");
          ScopedRecordingStandardDialogs dialogs;
          TFormMain w;
          w.show();
          work.Make(w);
          const TWorkspace before = WorkspaceOf(w);
          prompter->Clear();
          prompter->QueueConfirm(ok);
          dialogs->QueueFileName(saved);
          bool closed = false;
          switch (command) {
            case Command::New:
              w.N2Click();
              break;
            case Command::Load:
              w.N3Click();
              QVERIFY2(WaitForJobs(w), what);
              break;
            case Command::Close:
              closed = w.close();
              break;
          }
          QVERIFY2(prompter->Texts() == (empty ? std::vector<std::string>{} : question), what);
          if (!ok) {
            QVERIFY2(WorkspaceOf(w) == before, what);
            QVERIFY2(dialogs->Requests().empty() && !closed && w.isVisible(), what);
            continue;
          }
          switch (command) {
            case Command::New:
              QVERIFY2(WorkspaceOf(w) == TWorkspace{}, what);
              break;
            case Command::Load:
              QVERIFY2((WorkspaceOf(w) == TWorkspace{1, 0, 0, 0, true}), what);
              QVERIFY2(w.Korvel->Project().Series[0]->Title == "P", what);
              break;
            case Command::Close:
              QVERIFY2(closed, what);
              break;
          }
        }
      }
    }
  }

  // "Загрузить" looks at the chosen file before it empties anything: a name whose extension is
  // not exactly ".prj", or a file that is not a project, is refused with the window as it was.
  void loadRefusesWhatIsNoProject() {
    ScopedRecordingPrompter prompter;
    TempDir dir;
    WriteTextFile(dir / "notes.prj", "[Series] is not here\n");
    fs::create_directory(dir.Path() / "folder.prj");
    struct Case {
      std::string File;
      std::string Text;  // the refusal; "%F": the file
    } const cases[] = {
        {SavedProject(dir) + ".PRJ", "Ошибка при открытии файла"},
        {dir / "notes.prj", "Ошибка при открытии файла\nФайл %F не является файлом проекта"},
        {dir / "gone.prj", "Ошибка при открытии файла\nНе удалось открыть файл %F: "},
        {dir / "folder.prj", "Ошибка при открытии файла\nНе удалось прочитать файл %F: "},
    };
    for (const Case& c : cases) {
      ScopedRecordingStandardDialogs dialogs;
      TFormMain w;
      for (const TUnsavedWork& work : UnsavedWork()) work.Make(w);
      w.PageControl1->setCurrentIndex(kLoadPageIndex);
      const TWorkspace before = WorkspaceOf(w);
      prompter->Clear();
      prompter->QueueConfirm(true);
      dialogs->QueueFileName(QString::fromStdString(c.File));
      w.N3Click();
      QVERIFY(!w.JobRunning());
      const std::vector<std::string> texts = prompter->Texts();
      QCOMPARE(texts.size(), std::size_t{2});
      QCOMPARE(texts[0], TFormMain::kCloseQuestion.toStdString());
      std::string expected = c.Text;
      if (const std::size_t at = expected.find("%F"); at != std::string::npos)
        expected.replace(at, 2, c.File);
      QVERIFY2(texts[1].rfind(expected, 0) == 0, texts[1].c_str());
      QVERIFY(WorkspaceOf(w) == before);
      QCOMPARE(w.PanelWorkSpace->TreeView1->topLevelItem(0)->text(0), QStringLiteral("T1"));
      QCOMPARE(w.PageControl1->currentIndex(), static_cast<int>(kLoadPageIndex));
    }
    // Cancelling the dialog changes nothing either.
    ScopedRecordingStandardDialogs dialogs;
    TFormMain w;
    AddSeries(w.Korvel->Project(), "kept", {1});
    w.N3Click();
    QCOMPARE(w.Korvel->Project().SeriesCount(), 1);
  }

  // A save that fails is reported after the unlock, and the folder keeps the project it held.
  void failedSaveReportsAndKeepsTheFolder() {
    TSavingWindow saving;
    TFormMain& w = saving.Window;
    auto& prompter = saving.Prompter;
    TProject& project = w.Korvel->Project();
    QVERIFY(saving.SaveAs("p.prj"));
    const fs::path folder = saving.Dir.Path() / "p";
    const std::string before = FolderSnapshot(folder);

    AddSeries(project, "T2", {3, 4});
    project.Series[1]->Title = "bad/name";  // no file can carry this title
    w.SaveProject();
    QVERIFY(WaitForJobs(w));
    QVERIFY(WindowEnabled(w));
    QCOMPARE(prompter->Entries().size(), std::size_t{1});
    QCOMPARE(prompter->Entries()[0].MessageKind, TMessageKind::Error);
    QVERIFY(QString::fromStdString(prompter->Texts()[0])
                .startsWith(QStringLiteral("Проект не сохранен")));
    QCOMPARE(FolderSnapshot(folder), before);
  }

  // Once the commit is done the save has happened: a failed flush after it is shown as a warning
  // naming the folder, never as a failed save, and the project takes the new folder and name; a
  // failure of the commit itself is a failed save that keeps the location.
  void saveTheDiskDidNotConfirmIsAWarning() {
    TSavingWindow saving;
    TFormMain& w = saving.Window;
    auto& prompter = saving.Prompter;
    QVERIFY(saving.SaveAs("p.prj"));
    QVERIFY(prompter->Entries().empty());

    using TStep = TSaveCommitFault::TStep;
    struct Case {
      const char* What;
      TStep Step;
      const char* SaveAsName;  // nullptr: "Сохранить"
      const char* Folder;      // the project's folder afterwards
      TMessageKind Kind;
      const char* Text;  // the box's text starts with it ("%1": the folder)
    } const cases[] = {
        {"Save", TStep::FlushAfterCommit, nullptr, "p", TMessageKind::Warning,
         "Проект сохранен в папке «%1», но диск не подтвердил запись:\nНе удалось записать папку "
         "%1"},
        {"Save As", TStep::FlushAfterCommit, "q.prj", "q", TMessageKind::Warning,
         "Проект сохранен в папке «%1», но диск не подтвердил запись:\nНе удалось записать папку "
         "%1"},
        {"Save As, the commit fails", TStep::CommitRename, "r.prj", "q", TMessageKind::Error,
         "Проект не сохранен:\n"},
    };
    for (const Case& c : cases) {
      prompter->Clear();
      auto fault = std::make_shared<TSaveCommitFault>(c.Step);
      {
        ScopedFileOperations scoped(fault);
        if (c.SaveAsName != nullptr) {
          QVERIFY(saving.SaveAs(c.SaveAsName));
        } else {
          w.SaveProject();
          QVERIFY(WaitForJobs(w));
        }
      }
      QVERIFY2(fault->Struck(), c.What);
      QVERIFY(WindowEnabled(w));
      const QString folder = QString::fromStdString(saving.Dir / c.Folder);
      QCOMPARE(prompter->Entries().size(), std::size_t{1});
      QCOMPARE(prompter->Entries()[0].MessageKind, c.Kind);
      const QString text = QString::fromStdString(prompter->Texts()[0]);
      const QString expected = QString::fromUtf8(c.Text).replace(QStringLiteral("%1"), folder);
      QVERIFY2(text.startsWith(expected), qPrintable(text));
      QCOMPARE(QString::fromStdString(w.Korvel->Project().Folder), folder);
      QVERIFY(w.ProjectLocation().has_value());
      QCOMPARE(w.NavigationNode(0)->text(0),
               QStringLiteral("Данные (%1)").arg(QString::fromLatin1(c.Folder)));
    }
    QVERIFY(!fs::exists(saving.Dir.Path() / "r"));
  }

  // A load that stops at a file it cannot read says where it stopped, after the unlock: what
  // was read stays, and the project has no location.
  void damagedLoadSaysWhereItStopped() {
    ScopedFormatSettings settings;  // "dd.mm.yyyy", "hh:nn:ss"
    ScopedRecordingPrompter prompter;
    TempDir dir;
    {
      TProject source;
      AddSeries(source, "A", {1, 2});
      AddSeries(source, "B", {3, 4});
      source.SaveAs(dir / "two.prj");
    }
    const std::string stamp = dir / "two/data/series/B.ls";
    WriteTextFile(stamp, "false\n0\n01.02.2023;3;\n31.02.2023;4;\n");
    WriteTextFile(dir / "missing.prj", "[Series]\nmissing;\n*\n");
    struct Case {
      const char* What;
      std::string MainFile;
      std::string Text;  // how the warning starts
      int Kept;
    } const cases[] = {
        {"a stamp outside the calendar", dir / "two/two.prj",
         "Проект прочитан не полностью: " + stamp + ", строка 4: \"31.02.2023\"", 1},
        {"a missing series file", dir / "missing.prj",
         "Проект прочитан не полностью: Не удалось открыть файл " +
             (dir / "data/series/missing.ls"),
         0},
    };
    for (const Case& c : cases) {
      ScopedRecordingStandardDialogs dialogs;
      prompter->Clear();
      TFormMain w;
      dialogs->QueueFileName(QString::fromStdString(c.MainFile));
      w.N3Click();
      QVERIFY(WaitForJobs(w));
      QVERIFY(WindowEnabled(w));
      QVERIFY(!w.ProjectLocation().has_value());
      QCOMPARE(w.NavigationNode(0)->text(0), QStringLiteral("Данные"));
      QCOMPARE(w.Korvel->Project().SeriesCount(), c.Kept);
      QCOMPARE(w.PanelWorkSpace->TreeView1->topLevelItemCount(), c.Kept);
      const std::vector<RecordingPrompter::Entry> entries = prompter->Entries();
      QCOMPARE(entries.size(), std::size_t{1});
      QCOMPARE(entries[0].MessageKind, TMessageKind::Warning);
      QCOMPARE(entries[0].Thread, std::this_thread::get_id());
      QVERIFY2(entries[0].Text.rfind(c.Text, 0) == 0, entries[0].Text.c_str());
    }
  }

  // "Сохранить" of a project never saved asks for a name; cancelling writes nothing and leaves
  // the fragments uncommitted.
  void saveWithoutLocationAsksForAName() {
    ScopedRecordingStandardDialogs dialogs;
    TFormMain w;
    AddSeries(w.Korvel->Project(), "T1", {1, 2});
    w.FragmentChart->AddFragment(1, 2);
    w.N5Click();
    QCOMPARE(dialogs->Requests().size(), std::size_t{1});
    QCOMPARE(dialogs->Requests()[0].Kind, RecordingStandardDialogs::What::Save);
    QVERIFY(!w.JobRunning());
    QVERIFY(w.Korvel->Project().Fragments.empty());
    QVERIFY(w.Korvel->Project().IntervalSeriesDirty());
  }

  // Many series with empty values give one message naming them, not a box each.
  void repeatedLoadMessagesComeOnce() {
    ScopedRecordingPrompter prompter;
    ScopedRecordingStandardDialogs dialogs;
    TempDir dir;
    {
      TProject source;
      for (int k = 0; k < 5; ++k) {
        TStatisticSeries series = SeriesOf({45000, 45001, 45002}, {1, std::nan(""), 3});
        series.Title = "G" + std::to_string(k);
        source.AddSeries(series, false, false);
      }
      TStatisticSeries whole = SeriesOf({45000}, {1});
      whole.Title = "T5";
      source.AddSeries(whole, false, false);
      source.SaveAs(dir / "gaps.prj");
    }
    prompter->Clear();
    TFormMain w;
    dialogs->QueueFileName(QString::fromStdString(dir / "gaps/gaps.prj"));
    w.N3Click();
    QVERIFY(WaitForJobs(w));
    QCOMPARE(w.Korvel->Project().SeriesCount(), 6);
    const std::vector<std::string> texts = prompter->Texts();
    QCOMPARE(texts.size(), std::size_t{1});
    const QString text = QString::fromStdString(texts[0]);
    QVERIFY(text.startsWith(QStringLiteral("Пустое значение!")));
    for (int k = 0; k < 5; ++k) QVERIFY(text.contains(QStringLiteral("G%1").arg(k)));
    QVERIFY(!text.contains(QStringLiteral("\nT")));
  }

  // The runner: 4 MiB of stack, the job's end on the GUI thread before the unlock, the unlock
  // also after a failure, the failure in one error box after it.
  void runnerUnlocksAlsoOnFailure() {
    ScopedRecordingPrompter prompter;
    TFormMain w;
    bool finishedLocked = false;
    std::thread::id worker;
    TJobThread* job = RunJob(
        w, {},
        [&worker](TJobProgress& progress) {
          worker = std::this_thread::get_id();
          progress.Report(0.5);
          throw std::runtime_error("сбой");
        },
        [&] { finishedLocked = w.UILocked(); });
    QCOMPARE(job->stackSize(), static_cast<uint>(TJobThread::kStackSize));
    QVERIFY(WaitForJobs(w));
    QVERIFY(finishedLocked);
    QVERIFY(worker != std::this_thread::get_id());
    QVERIFY(WindowEnabled(w));
    QCOMPARE(prompter->Texts(), std::vector<std::string>{"сбой"});
    QCOMPARE(prompter->Entries()[0].Thread, std::this_thread::get_id());

    // A job the user stopped ends without a box.
    RunJob(w, {}, [](TJobProgress& progress) {
      progress.Cancel();
      ThrowIfCancelled(progress.Token());
    });
    QVERIFY(WaitForJobs(w));
    QVERIFY(WindowEnabled(w));
    QCOMPARE(prompter->Texts().size(), std::size_t{1});
  }

  // A job waited for: its boxes come on the GUI thread after the unlock, in order, then its
  // failure reaches the caller; the window is locked while it runs and unlocked after.
  void waitedJobShowsItsBoxesThenRethrows() {
    ScopedRecordingPrompter prompter;
    TFormMain w;
    bool lockedInside = false;
    const auto work = [&](TJobProgress&) {
      RunOnGuiThread([&] { lockedInside = w.UILocked() && w.JobRunning(); });
      ShowMessage("первое");
      ShowWarning("второе");
      throw std::runtime_error("сбой");
    };
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, RunJobAndWait(w, {}, work));
    QVERIFY(lockedInside);
    QVERIFY(WindowEnabled(w));
    QVERIFY(!w.JobRunning());
    QCOMPARE(prompter->Texts(), (std::vector<std::string>{"первое", "второе"}));
    for (const auto& entry : prompter->Entries())
      QCOMPARE(entry.Thread, std::this_thread::get_id());
  }

  // A cancelled load leaves the project as the reset left it: empty, without a location.
  void cancelledLoadLeavesTheProjectEmpty() {
    ScopedRecordingPrompter prompter;
    TempDir dir;
    {
      TProject source;
      AddSeries(source, "T1", {1, 2, 3});
      source.SaveAs(dir / "p.prj");
    }
    TFormMain w;
    TProgressToken token;
    token.RequestCancel();
    QVERIFY_THROWS_EXCEPTION(ECancelled, w.DoLoadProject(dir / "p/p.prj", &token));
    QCOMPARE(w.Korvel->Project().SeriesCount(), 0);
    QVERIFY(!w.ProjectLocation().has_value());
    QCOMPARE(w.PanelWorkSpace->TreeView1->topLevelItemCount(), 0);
  }

  // A job that shows progress: the progress window (framed, titled with the program's name,
  // centred over the main window) follows its reports, and "Отмена" stops a job that can stop;
  // the window goes with the job.
  void progressWindowFollowsAndCancelsTheJob() {
    TFormMain w;
    w.setGeometry(100, 80, 1200, 700);
    TFormProgressbar progressWindow(&w);
    FormProgressbar = &progressWindow;
    std::atomic<bool> stopped{false};
    TJobOptions options;
    options.ShowProgress = true;
    options.CanCancel = true;
    RunJob(w, options, [&stopped](TJobProgress& progress) {
      while (progress.Report(0.25)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      stopped = true;
    });
    // Looked at while the job runs, checked once it has stopped.
    const QString title = progressWindow.windowTitle();
    const Qt::WindowFlags flags = progressWindow.windowFlags();
    const QPoint offCentre = progressWindow.frameGeometry().center() - w.frameGeometry().center();
    QVERIFY(progressWindow.isVisible());
    QVERIFY(progressWindow.ButtonCancel->isVisible());
    QTRY_COMPARE(progressWindow.Gauge->value(), TFormProgressbar::kGaugeMaximum / 4);
    QVERIFY(w.JobRunning());
    QTest::mouseClick(progressWindow.ButtonCancel, Qt::LeftButton);
    QVERIFY(WaitForJobs(w));
    QVERIFY(stopped);
    QCOMPARE(title, QStringLiteral("Movrant Korvel for Linux"));
    QVERIFY(!flags.testFlag(Qt::FramelessWindowHint) && flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(offCentre.manhattanLength() <= 2);
    QVERIFY(!progressWindow.isVisible());
    QVERIFY(WindowEnabled(w));
    FormProgressbar = nullptr;
  }
};

KORVEL_REGISTER_QT_TEST(ProjectCommandsTest);

#include "ProjectCommandsTest.moc"
