#include "core/Messages.h"

namespace {

class SilentPrompter final : public IMessagePrompter {
 public:
  void Show(TMessageKind, const std::string&) override {}
  bool ConfirmOkCancel(const std::string&) override { return false; }
  bool WarningWithCheckBox(const std::string&, const std::string&) override { return false; }
};

std::shared_ptr<IMessagePrompter>& Installed() {
  static std::shared_ptr<IMessagePrompter> prompter = std::make_shared<SilentPrompter>();
  return prompter;
}

}  // namespace

std::shared_ptr<IMessagePrompter> InstallMessagePrompter(
    std::shared_ptr<IMessagePrompter> prompter) {
  std::shared_ptr<IMessagePrompter> previous = Installed();
  // The default is reported as nullptr so that a caller restoring it puts the default back.
  if (dynamic_cast<SilentPrompter*>(previous.get()) != nullptr) previous = nullptr;
  Installed() = prompter ? std::move(prompter) : std::make_shared<SilentPrompter>();
  return previous;
}

IMessagePrompter& MessagePrompter() { return *Installed(); }

void ShowMessage(const std::string& text) { MessagePrompter().Show(TMessageKind::Plain, text); }
void ShowWarning(const std::string& text) { MessagePrompter().Show(TMessageKind::Warning, text); }
void ShowError(const std::string& text) { MessagePrompter().Show(TMessageKind::Error, text); }
void ShowInformation(const std::string& text) {
  MessagePrompter().Show(TMessageKind::Information, text);
}
bool ConfirmOkCancel(const std::string& text) { return MessagePrompter().ConfirmOkCancel(text); }
