// The main menu's commands ("Новый", "Загрузить", "Сохранить", "Сохранить как", the series
// export, the synchronisation window) and opening a spreadsheet, the load job and the commit of
// the work intervals.

#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "core/base/Messages.h"
#include "core/concurrency/RunBeside.h"
#include "core/project/WorkIntervals.h"
#include "core/project/classProject.h"
#include "ui/app/JobThreads.h"
#include "ui/app/mainform.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/dialogs/ModalDialogs.h"
#include "ui/dialogs/StandardDialogs.h"
#include "ui/dialogs/fSave.h"
#include "ui/dialogs/fSync.h"
#include "ui/widgets/GuiThread.h"
#include "ui/widgets/classEditingStringGrid.h"

namespace {

constexpr const char* kEmptyValueText = "Пустое значение!";
constexpr const char* kOpenFailedText = "Ошибка при открытии файла";
// Before where and why the reading of a project stopped (TLoadResult::Failure).
const std::string kPartialReadText = "Проект прочитан не полностью: ";
constexpr const char* kSaveFailedText = "Проект не сохранен";
// The series a joined empty-value message names at most.
constexpr std::size_t kListedSeries = 20;
// Every project command's job shows its progress and can be stopped.
constexpr TJobOptions kStoppableProgress{.ShowProgress = true, .CanCancel = true};

bool HasEmptyValue(const TStatisticSeries& series) {
  return std::any_of(series.Points().begin(), series.Points().end(),
                     [](const TSeriesPoint& p) { return std::isnan(p.Y); });
}

// The empty-value message of a load: the text once, then the series with empty values.
std::string EmptyValueMessage(const TProject& project) {
  std::vector<std::string> titles;
  for (const auto& series : project.Series)
    if (HasEmptyValue(*series)) titles.push_back(series->Title);
  std::string text = kEmptyValueText;
  if (titles.empty()) return text;
  text += "\nРяды с пустыми значениями (" + std::to_string(titles.size()) + "):";
  for (std::size_t i = 0; i < titles.size() && i < kListedSeries; ++i) text += "\n" + titles[i];
  if (titles.size() > kListedSeries)
    text += "\n... и ещё " + std::to_string(titles.size() - kListedSeries);
  return text;
}

// Each message of a load once, in the order of their first showing; a repeated text says how
// often it came, and the empty-value message lists the series instead.
std::vector<TCollectedMessage> JoinRepeatedMessages(const std::vector<TCollectedMessage>& messages,
                                                    const TProject& project) {
  std::vector<TCollectedMessage> joined;
  std::map<std::pair<TMessageKind, std::string>, std::size_t> seen;  // → count
  for (const TCollectedMessage& message : messages)
    if (seen[{message.Kind, message.Text}]++ == 0) joined.push_back(message);
  for (TCollectedMessage& message : joined) {
    const std::size_t count = seen[{message.Kind, message.Text}];
    if (message.Text == kEmptyValueText)
      message.Text = EmptyValueMessage(project);
    else if (count > 1)
      message.Text += "\n(сообщение повторилось " + std::to_string(count) + " раз)";
  }
  return joined;
}

// The job of both save commands, after the fragments are committed: the caller gives it its
// step, which stores how the save ended in `result`, and starts it. A failure is shown in an
// error box; a save that the disk did not confirm has happened, and is shown in a warning box
// naming the project's folder (both after the unlock).
TJustProcedureThread& SaveJob(TFormMain& form, const std::shared_ptr<TSaveResult>& result) {
  form.CommitFragments();
  auto* job = new TJustProcedureThread(form);
  job->Options = kStoppableProgress;
  job->FailureCaption = QString::fromUtf8(kSaveFailedText);
  job->Done = [&form, result] {
    if (result->Status == TSaveStatus::Unconfirmed)
      ShowWarning("Проект сохранен в папке «" + form.Korvel->Project().Folder +
                  "», но диск не подтвердил запись:\n" + result->Error);
  };
  return *job;
}

// The work of a commit of `fragments`: each point of each series is looked at, and one sub-series
// is made per series and fragment.
std::size_t CommitWork(const TProject& project, const ArrayOfFragment& fragments) {
  std::size_t points = 0;
  for (const auto& series : project.Series) points += static_cast<std::size_t>(series->Count());
  return points + project.Series.size() * fragments.size();
}

// The series of the project a load replaces, taken out of it at once and freed beside the load:
// freeing hundreds of large series gives their memory back page by page and takes tens of
// milliseconds that the load need not wait for.
struct TReleasedSeries {
  TProject::TSeriesList Series;
  std::vector<TProject::TSeriesList> IntervalSeries;
};

std::shared_ptr<TReleasedSeries> TakeSeriesOut(TProject& project) {
  auto released = std::make_shared<TReleasedSeries>();
  released->Series.swap(project.Series);
  released->IntervalSeries.swap(project.IntervalSeries);
  project.MarkIntervalSeriesDirty();
  return released;
}

}  // namespace

void TFormMain::N2Click() {
  if (!ConfirmLeavingProject()) return;
  ClearAll();
  PageControl1->setCurrentIndex(kStartPageIndex);
}

void TFormMain::N3Click() {
  if (!ConfirmLeavingProject()) return;
  const QString fileName = StandardDialogs().OpenFileName(this, OpenProjectDialog);
  if (fileName.isEmpty()) return;
  // Nothing is given up before the file is known to be a project.
  if (!fileName.endsWith(QStringLiteral(".prj"), Qt::CaseSensitive)) {
    ShowMessage(kOpenFailedText);
    return;
  }
  std::string problem;
  if (!IsProjectFile(fileName.toStdString(), &problem)) {
    ShowMessage(std::string(kOpenFailedText) + "\n" + problem);
    return;
  }
  PageControl1->setCurrentIndex(kStartPageIndex);
  std::shared_ptr<TReleasedSeries> released = TakeSeriesOut(Korvel->Project());
  ClearAll();
  auto* job = new TloadThread(*this);
  job->Method = [this, released](const std::string& name, TProgressToken* token) {
    RunBeside(
        true,
        [released] {
          *released = {};
          return true;
        },
        [&] { DoLoadProject(name, token); });
  };
  job->FileName = fileName.toStdString();
  job->Options = kStoppableProgress;
  job->Done = [this] {
    ShowCollectedMessages(loadMessages_);
    loadMessages_.clear();
  };
  job->Start();
}

void TFormMain::DoLoadProject(const std::string& fileName, TProgressToken* token) {
  TProject& project = Korvel->Project();
  TMessageCollector collector;
  const TLoadResult read = project.LoadFromFile(fileName, token);
  // The chart is the window's; the work intervals are project data, made here on the worker
  // from the chart's fragments (the busy lock keeps everything else off the project meanwhile).
  ArrayOfFragment chartFragments;
  RunOnGuiThread([this, &project, &chartFragments] {
    RefillFragmentChart();
    project.MarkIntervalSeriesDirty();
    chartFragments = FragmentChart->Fragments();
    fragmentsChanged_ = false;  // these very fragments are committed below
  });
  CommitWorkIntervals(project, chartFragments);
  // Joined here on the worker: the empty-value message reads every point of every series.
  std::vector<TCollectedMessage> joined = JoinRepeatedMessages(collector.Take(), project);
  if (!read.Complete) joined.push_back({TMessageKind::Warning, kPartialReadText + read.Failure});
  RunOnGuiThread([this, &joined] { loadMessages_ = std::move(joined); });
}

void TFormMain::RefillFragmentChart() {
  FragmentChart->ClearFragments();
  FragmentChart->AddNamedFragments(Korvel->Project().Fragments);
}

void TFormMain::CommitFragments() {
  // A commit asked for while one runs on a worker (from a timer during its wait) goes after it.
  WaitForWaitedJobs();
  TProject& project = Korvel->Project();
  if (fragmentsChanged_) project.MarkIntervalSeriesDirty();
  const ArrayOfFragment& fragments = FragmentChart->Fragments();
  if (!project.IntervalSeriesDirty() || UILocked() ||
      CommitWork(project, fragments) < kWaitedCommitWork) {
    CommitWorkIntervals(project, fragments);
    fragmentsChanged_ = false;
    return;
  }
  // The chart's fragments are taken now (the worker takes a copy; the chart's stay the GUI
  // thread's): a commit asked for during the wait finds them committed. A failed commit leaves
  // them pending, as the project's flag stays set.
  const bool changed = std::exchange(fragmentsChanged_, false);
  try {
    RunJobAndWait(*this, {}, [&project, copy = fragments](TJobProgress&) {
      CommitWorkIntervals(project, copy);
    });
  } catch (...) {
    fragmentsChanged_ = fragmentsChanged_ || changed;
    throw;
  }
}

void TFormMain::SaveProject() {
  if (!ProjectLocation().has_value()) {
    SaveProjectAs();
    return;
  }
  auto result = std::make_shared<TSaveResult>();
  TJustProcedureThread& job = SaveJob(*this, result);
  job.SecondProc = [this, result](TProgressToken* token) {
    *result = Korvel->Project().Save(token);
  };
  job.Start();
}

void TFormMain::SaveProjectAs() {
  const QString fileName = StandardDialogs().SaveFileName(this, SaveProjectDialog);
  if (fileName.isEmpty()) return;
  auto result = std::make_shared<TSaveResult>();
  TJustProcedureThread& job = SaveJob(*this, result);
  job.FileProc = [this, result](const std::string& name, TProgressToken* token) {
    *result = Korvel->Project().SaveAs(name, token);
  };
  job.FileName = fileName.toStdString();
  job.Start();
}

QString TFormMain::OpenDataFile() {
  const QString fileName = StandardDialogs().OpenFileName(this, OpenDialog1);
  if (fileName.isEmpty()) return {};
  LoadInfoGrid->SetEditingEnabled(true);
  auto* job = new TOneMoreThread(*this);
  job->FileName = fileName.toStdString();
  job->LoadDataRef = LoadData.get();
  job->DateTimeFormats = DateFormatSettings;
  job->Options = kStoppableProgress;
  job->Start();
  PageControl1->setCurrentIndex(kLoadPageIndex);
  return fileName;
}

void TFormMain::N27Click() {
  if (FormSync != nullptr) FormSync->ShowEmpty();
}

void TFormMain::N4Click() {
  if (FormSave == nullptr) return;
  FormSave->Prepare();
  ShowModal(*FormSave);
}
