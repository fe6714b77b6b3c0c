/*
 * Sends messages and OK/Cancel questions to one prompter held in a static seam. Every free
 * function here goes through MessagePrompter(), so installing a prompter redirects each later
 * call. The seam is typed with a prompter that shows nothing and answers false to every question.
 */
#include "core/Messages.h"

#include "core/Seam.h"

namespace {

class SilentPrompter final : public IMessagePrompter {
 public:
  void Show(TMessageKind, const std::string&) override {}
  bool ConfirmOkCancel(const std::string&) override { return false; }
  bool WarningWithCheckBox(const std::string&, const std::string&) override { return false; }
};

// Function-local static, so the seam is built on first use, whatever the order of static
// initialization across files.
TSeam<IMessagePrompter, SilentPrompter>& Installed() {
  static TSeam<IMessagePrompter, SilentPrompter> seam;
  return seam;
}

}  // namespace

std::shared_ptr<IMessagePrompter> InstallMessagePrompter(
    std::shared_ptr<IMessagePrompter> prompter) {
  return Installed().Install(std::move(prompter));
}

IMessagePrompter& MessagePrompter() { return Installed().Get(); }

void ShowMessage(const std::string& text) { MessagePrompter().Show(TMessageKind::Plain, text); }
void ShowWarning(const std::string& text) { MessagePrompter().Show(TMessageKind::Warning, text); }
void ShowError(const std::string& text) { MessagePrompter().Show(TMessageKind::Error, text); }
void ShowInformation(const std::string& text) {
  MessagePrompter().Show(TMessageKind::Information, text);
}
bool ConfirmOkCancel(const std::string& text) { return MessagePrompter().ConfirmOkCancel(text); }
