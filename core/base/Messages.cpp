/*
 * Routes every box and question to a prompter: the innermost live collector of the calling thread
 * when there is one, otherwise the process-wide seam, which holds SilentPrompter until one is
 * installed. Collectors form a per-thread stack through activeCollector and outer_, so they must
 * be destroyed in reverse order of construction on the thread that made them. A collector's
 * prompter keeps each Show call and sends questions straight to the installed prompter, past any
 * outer collector.
 */
#include "core/base/Messages.h"

#include "core/base/Seam.h"

namespace {

// The seam's default: boxes are dropped, OK/Cancel answers Cancel and the check box reads as
// unchecked.
class SilentPrompter final : public IMessagePrompter {
 public:
  void Show(TMessageKind, const std::string&) override {}
  bool ConfirmOkCancel(const std::string&) override { return false; }
  bool WarningWithCheckBox(const std::string&, const std::string&) override { return false; }
};

// A function-local static, built on its first call, so the seam exists whenever a prompter is
// first asked for.
TSeam<IMessagePrompter, SilentPrompter>& Installed() {
  static TSeam<IMessagePrompter, SilentPrompter> seam;
  return seam;
}

}  // namespace

std::shared_ptr<IMessagePrompter> InstallMessagePrompter(
    std::shared_ptr<IMessagePrompter> prompter) {
  return Installed().Install(std::move(prompter));
}

namespace {

// The collector that keeps the boxes of this thread, if any.
thread_local TMessageCollector* activeCollector = nullptr;

}  // namespace

class TMessageCollector::TPrompter final : public IMessagePrompter {
 public:
  void Show(TMessageKind kind, const std::string& text) override {
    messages.push_back({kind, text});
  }
  bool ConfirmOkCancel(const std::string& text) override {
    return Installed().Get().ConfirmOkCancel(text);
  }
  bool WarningWithCheckBox(const std::string& text, const std::string& checkBoxCaption) override {
    return Installed().Get().WarningWithCheckBox(text, checkBoxCaption);
  }
  std::vector<TCollectedMessage> messages;
};

// Pushes this collector: it remembers the thread's innermost collector so far and takes its place.
TMessageCollector::TMessageCollector()
    : prompter_(std::make_unique<TPrompter>()), outer_(activeCollector) {
  activeCollector = this;
}

// Pops back to the outer collector; this is right only while this collector is still the innermost
// one.
TMessageCollector::~TMessageCollector() { activeCollector = outer_; }

std::vector<TCollectedMessage> TMessageCollector::Take() {
  std::vector<TCollectedMessage> out;
  // Swapping with an empty vector hands the messages over without copying and leaves the collector
  // ready to collect again.
  out.swap(prompter_->messages);
  return out;
}

void ShowCollectedMessages(const std::vector<TCollectedMessage>& messages) {
  // Goes through MessagePrompter, so messages replayed while a collector lives on this thread are
  // collected by it again.
  for (const TCollectedMessage& m : messages) MessagePrompter().Show(m.Kind, m.Text);
}

IMessagePrompter& MessagePrompter() {
  if (activeCollector != nullptr) return *activeCollector->prompter_;
  return Installed().Get();
}

void ShowMessage(const std::string& text) { MessagePrompter().Show(TMessageKind::Plain, text); }
void ShowWarning(const std::string& text) { MessagePrompter().Show(TMessageKind::Warning, text); }
void ShowError(const std::string& text) { MessagePrompter().Show(TMessageKind::Error, text); }
void ShowInformation(const std::string& text) {
  MessagePrompter().Show(TMessageKind::Information, text);
}
bool ConfirmOkCancel(const std::string& text) { return MessagePrompter().ConfirmOkCancel(text); }
