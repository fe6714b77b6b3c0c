#include <QApplication>
#include <QTest>

#include <memory>

#include "core/base/Messages.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/RecordingStandardDialogs.h"
#include "ui/app/Application.h"
#include "ui/app/KorvelApplication.h"

std::vector<QtTestFactory>& QtTestFactories() {
  static std::vector<QtTestFactory> factories;
  return factories;
}

// Runs every registered test class; the arguments are passed to each (for example -o or -v2).
// The program's application object and set-up come first, then its message boxes and standard
// dialogs are replaced by recorders, so that no test ever waits on a modal window: messages are
// listed, questions answered Cancel and file dialogs cancelled unless a test installs answers of
// its own.
int main(int argc, char** argv) {
  TKorvelApplication app(argc, argv);
  InitApplication(app);
  auto prompter = std::make_shared<RecordingPrompter>();
  prompter->DefaultConfirm = false;
  InstallMessagePrompter(prompter);
  InstallStandardDialogs(std::make_shared<RecordingStandardDialogs>());
  int failed = 0;
  for (const QtTestFactory& factory : QtTestFactories()) {
    std::unique_ptr<QObject> test(factory());
    failed += QTest::qExec(test.get(), argc, argv);
  }
  return failed == 0 ? 0 : 1;
}
