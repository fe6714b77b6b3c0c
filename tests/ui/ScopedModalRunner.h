#pragma once
// Plays the user's part on the program's modal dialogs for the lifetime of the object: each
// dialog shown through ShowModal is handed to the next queued answer, which may type into it and
// returns its result; without a queued answer the dialog is cancelled. The dialogs are never
// shown, so no test waits on them.

#include <QDialog>

#include <deque>
#include <functional>
#include <vector>

#include "ui/dialogs/ModalDialogs.h"

class ScopedModalRunner {
 public:
  using TAnswer = std::function<int(QDialog& dialog)>;

  ScopedModalRunner()
      : previous_(InstallModalRunner([this](QDialog& dialog) { return Run(dialog); })) {}
  ~ScopedModalRunner() { InstallModalRunner(previous_); }
  ScopedModalRunner(const ScopedModalRunner&) = delete;
  ScopedModalRunner& operator=(const ScopedModalRunner&) = delete;

  void Queue(TAnswer answer) { answers_.push_back(std::move(answer)); }
  // Called with each dialog before its answer, as it is about to be shown.
  void InspectEach(std::function<void(QDialog& dialog)> inspect) { inspect_ = std::move(inspect); }
  // The dialogs shown, in order.
  const std::vector<QDialog*>& Shown() const { return shown_; }

 private:
  int Run(QDialog& dialog) {
    shown_.push_back(&dialog);
    if (inspect_) inspect_(dialog);
    if (answers_.empty()) return QDialog::Rejected;
    TAnswer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer(dialog);
  }

  std::deque<TAnswer> answers_;
  std::vector<QDialog*> shown_;
  std::function<void(QDialog& dialog)> inspect_;
  TModalRunner previous_;
};
