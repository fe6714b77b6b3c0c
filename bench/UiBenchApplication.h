#pragma once
// What the widget benchmarks share: the one application object (the first benchmark file that needs
// it makes it, on the offscreen platform unless one is set; the last file's tear-down destroys it,
// after every file has destroyed its own windows), the
// seams answered as the program answers them, and the meter of the window's repaints while a job
// runs.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <memory>

#include "ui/dialogs/DialogJobs.h"

class IMessagePrompter;
class IStandardDialogs;
class TFormMain;

void CreateBenchApplication();
void DestroyBenchApplication();

// While it lives, no box is shown and every question is answered Cancel, or OK when `confirm`.
class TSilentMessages {
 public:
  explicit TSilentMessages(bool confirm = false);
  ~TSilentMessages();
  TSilentMessages(const TSilentMessages&) = delete;
  TSilentMessages& operator=(const TSilentMessages&) = delete;

 private:
  std::shared_ptr<IMessagePrompter> previous_;
};

// While it lives, every open-file dialog answers with the open name and every save-file dialog
// with the save name (an empty name: the dialog cancelled).
class TChosenFiles {
 public:
  TChosenFiles(const QString& open, const QString& save);
  ~TChosenFiles();
  TChosenFiles(const TChosenFiles&) = delete;
  TChosenFiles& operator=(const TChosenFiles&) = delete;

  void SetOpen(const QString& name);
  void SetSave(const QString& name);

 private:
  struct TNames;
  std::shared_ptr<TNames> names_;
  std::shared_ptr<IStandardDialogs> previous_;
};

// While it lives, the dialogs' and pages' jobs run on `window`'s worker under its busy lock, as
// in the program.
class TMainWindowJobs {
 public:
  explicit TMainWindowJobs(TFormMain& window);
  ~TMainWindowJobs();
  TMainWindowJobs(const TMainWindowJobs&) = delete;
  TMainWindowJobs& operator=(const TMainWindowJobs&) = delete;

 private:
  TDialogJobRunner previous_;
};

// Runs the GUI thread's events until `window` has no job running.
void WaitForJob(const TFormMain& window);

// The events a step left queued (the charts' drawing) run, as the window runs them at once.
void Settle();

// The window's repaints while a job runs: a 16 ms timer on the GUI thread stands for them.
// `frame_gap_ms` is the longest wait between two of its ticks over every span from Start to
// Stop (from Start to the first tick and from the last tick to Stop included), which stays near
// 16 ms when the window keeps repainting. Given a window to watch, `busy`
// is 1 when that window was under the busy lock at every tick while its job ran.
class TRepaintMeter {
 public:
  TRepaintMeter();
  explicit TRepaintMeter(const TFormMain& busyWindow);
  TRepaintMeter(const TRepaintMeter&) = delete;
  TRepaintMeter& operator=(const TRepaintMeter&) = delete;

  void Start();
  void Stop();
  qint64 LongestGapMs() const { return longestGap_; }
  bool AlwaysBusy() const { return busy_; }
  // Puts `frame_gap_ms` (and `busy` when a window is watched) on `state`'s counters.
  void Report(benchmark::State& state) const;

 private:
  static constexpr int kFrameInterval = 16;  // ms
  void Tick();

  const TFormMain* busyWindow_ = nullptr;
  QTimer frames_;
  QElapsedTimer sinceTick_;
  qint64 longestGap_ = 0;
  bool busy_ = true;
};
