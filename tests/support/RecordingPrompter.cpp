/*
 * Records every prompt under one mutex, so prompts shown from job threads are kept in call order.
 * Confirmations and check box warnings are answered from first-in first-out queues that the test
 * fills beforehand. The scoped wrapper installs a fresh recorder process-wide and reinstalls the
 * previous prompter when it is destroyed.
 */
#include "tests/support/RecordingPrompter.h"

void RecordingPrompter::Show(TMessageKind kind, const std::string& text) {
  std::lock_guard lock(mutex_);
  // The entry's Thread member takes the calling thread's id when the entry is built here.
  entries_.push_back({Entry::What::Message, kind, text});
}

bool RecordingPrompter::ConfirmOkCancel(const std::string& text) {
  std::lock_guard lock(mutex_);
  entries_.push_back({Entry::What::Confirmation, TMessageKind::Warning, text});
  if (confirms_.empty()) return DefaultConfirm;
  bool answer = confirms_.front();
  confirms_.pop_front();
  return answer;
}

bool RecordingPrompter::WarningWithCheckBox(const std::string& text, const std::string&) {
  std::lock_guard lock(mutex_);
  entries_.push_back({Entry::What::CheckBoxWarning, TMessageKind::Warning, text});
  if (checks_.empty()) return DefaultChecked;
  bool answer = checks_.front();
  checks_.pop_front();
  return answer;
}

void RecordingPrompter::QueueConfirm(bool ok) {
  std::lock_guard lock(mutex_);
  confirms_.push_back(ok);
}

void RecordingPrompter::QueueChecked(bool checked) {
  std::lock_guard lock(mutex_);
  checks_.push_back(checked);
}

std::vector<RecordingPrompter::Entry> RecordingPrompter::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> RecordingPrompter::Texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const Entry& e : entries_) texts.push_back(e.Text);
  return texts;
}

void RecordingPrompter::Clear() {
  std::lock_guard lock(mutex_);
  // Queued answers are dropped as well, so later prompts get the default answers.
  entries_.clear();
  confirms_.clear();
  checks_.clear();
}

// recorder_ is declared before previous_, so it is constructed before it is installed.
ScopedRecordingPrompter::ScopedRecordingPrompter()
    : recorder_(std::make_shared<RecordingPrompter>()),
      previous_(InstallMessagePrompter(recorder_)) {}

ScopedRecordingPrompter::~ScopedRecordingPrompter() { InstallMessagePrompter(previous_); }
