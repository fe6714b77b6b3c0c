#pragma once
// The one way core and analysis talk to the user.
//
// Message boxes, OK/Cancel questions and the warning with a "do not show again" check box go
// through the installed prompter. The program installs one that shows Qt dialogs (and marshals
// calls from worker threads to the GUI thread, waiting for the answer); tests install a recorder.
// With nothing installed, messages are dropped and every question is answered Cancel.

#include <memory>
#include <string>
#include <vector>

enum class TMessageKind { Plain, Warning, Error, Information };

class IMessagePrompter {
 public:
  virtual ~IMessagePrompter() = default;
  // A modal box with the single button OK.
  virtual void Show(TMessageKind kind, const std::string& text) = 0;
  // A warning box with OK and Cancel; true when the user chose OK.
  virtual bool ConfirmOkCancel(const std::string& text) = 0;
  // A warning box with the single button OK and a check box captioned `checkBoxCaption`;
  // true when the box was checked when the user closed the dialog.
  virtual bool WarningWithCheckBox(const std::string& text, const std::string& checkBoxCaption) = 0;
};

// Installs `prompter` for the whole process and returns the one it replaces (nullptr for the
// default). Install before any worker starts.
std::shared_ptr<IMessagePrompter> InstallMessagePrompter(
    std::shared_ptr<IMessagePrompter> prompter);
IMessagePrompter& MessagePrompter();

// Shorthands for the installed prompter.
void ShowMessage(const std::string& text);
void ShowWarning(const std::string& text);
void ShowError(const std::string& text);
void ShowInformation(const std::string& text);
bool ConfirmOkCancel(const std::string& text);

// The caption of the check box that silences further warnings of one check.
inline constexpr const char* kDontShowAgainCaption = "Не показывать это сообщение снова";

// Work that runs on worker threads shows its boxes afterwards, on the caller's thread, in the
// order a run on one thread would have shown them: each worker collects what it shows, and the
// caller shows the collections in order.
//
// While a collector lives, the boxes shown on the thread that made it (ShowMessage, ShowWarning,
// ShowError, ShowInformation, or the prompter's Show) are kept in it instead of shown; the
// innermost collector of a thread keeps them. Questions (ConfirmOkCancel, WarningWithCheckBox)
// need an answer and still go to the installed prompter.
struct TCollectedMessage {
  TMessageKind Kind;
  std::string Text;
};

class TMessageCollector {
 public:
  TMessageCollector();
  ~TMessageCollector();
  TMessageCollector(const TMessageCollector&) = delete;
  TMessageCollector& operator=(const TMessageCollector&) = delete;

  // What was collected so far, in order; the collector is then empty.
  std::vector<TCollectedMessage> Take();

 private:
  friend IMessagePrompter& MessagePrompter();
  class TPrompter;
  std::unique_ptr<TPrompter> prompter_;
  TMessageCollector* outer_;
};

// Shows the messages in order, as they were collected.
void ShowCollectedMessages(const std::vector<TCollectedMessage>& messages);
