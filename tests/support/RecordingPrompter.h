#pragma once
// A message prompter for tests: it lists what was shown and answers as the test says.

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/base/Messages.h"

class RecordingPrompter final : public IMessagePrompter {
 public:
  struct Entry {
    enum class What { Message, Confirmation, CheckBoxWarning } Kind;
    TMessageKind MessageKind;  // for messages
    std::string Text;
    std::thread::id Thread = std::this_thread::get_id();  // the thread that showed or asked it
  };

  void Show(TMessageKind kind, const std::string& text) override;
  bool ConfirmOkCancel(const std::string& text) override;
  bool WarningWithCheckBox(const std::string& text, const std::string& checkBoxCaption) override;

  // Answers given in order; when none is left, confirmations answer `DefaultConfirm` and check box
  // warnings `DefaultChecked`.
  void QueueConfirm(bool ok);
  void QueueChecked(bool checked);
  bool DefaultConfirm = true;
  bool DefaultChecked = false;

  std::vector<Entry> Entries() const;
  std::vector<std::string> Texts() const;  // every text shown or asked, in order
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  std::deque<bool> confirms_;
  std::deque<bool> checks_;
};

// Installs a recorder for the lifetime of the object and puts the previous prompter back.
class ScopedRecordingPrompter {
 public:
  ScopedRecordingPrompter();
  ~ScopedRecordingPrompter();
  ScopedRecordingPrompter(const ScopedRecordingPrompter&) = delete;
  ScopedRecordingPrompter& operator=(const ScopedRecordingPrompter&) = delete;
  RecordingPrompter& operator*() { return *recorder_; }
  RecordingPrompter* operator->() { return recorder_.get(); }

 private:
  std::shared_ptr<RecordingPrompter> recorder_;
  std::shared_ptr<IMessagePrompter> previous_;
};
