#include <QApplication>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

#include "core/base/Messages.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/RecordingStandardDialogs.h"
#include "ui/app/Application.h"
#include "ui/app/KorvelApplication.h"

std::vector<QtTestClass>& QtTestClasses() {
  static std::vector<QtTestClass> classes;
  return classes;
}

namespace {

const QtTestClass* FindTestClass(const char* name) {
  for (const QtTestClass& testClass : QtTestClasses())
    if (testClass.Name == name) return &testClass;
  return nullptr;
}

int RunTestClass(const QtTestClass& testClass, int argc, char** argv) {
  std::unique_ptr<QObject> test(testClass.Create());
  return QTest::qExec(test.get(), argc, argv);
}

}  // namespace

// ui_tests [TestClass] [Qt Test arguments...]
//   With a class name first, runs that class alone (the Qt Test arguments may then name its test
//   functions); otherwise runs every registered class, passing the arguments (for example -o or
//   -v2) to each. An unknown class name fails with the list of classes.
// The program's application object and set-up come first, then its message boxes and standard
// dialogs are replaced by recorders, so that no test ever waits on a modal window: messages are
// listed, questions answered Cancel and file dialogs cancelled unless a test installs answers of
// its own.
// Whatever Qt keeps for the user (the file dialog's last folder and history) goes to the test
// locations, never into the user's own settings.
int main(int argc, char** argv) {
  QStandardPaths::setTestModeEnabled(true);
  TKorvelApplication app(argc, argv);
  const QtTestClass* only = nullptr;
  if (argc > 1 && argv[1][0] != '-') {
    only = FindTestClass(argv[1]);
    if (only == nullptr) {
      std::fprintf(stderr, "no test class %s; the classes are:\n", argv[1]);
      for (const QtTestClass& testClass : QtTestClasses())
        std::fprintf(stderr, "  %s\n", testClass.Name.c_str());
      return 2;
    }
  }
  // The class name is ours, not Qt Test's: Qt Test gets the program name and what follows it.
  // (The application keeps a reference to argc, so the arguments are copied, not shifted.)
  std::vector<char*> testArgs(argv, argv + argc);
  if (only != nullptr) testArgs.erase(testArgs.begin() + 1);
  const int testArgc = static_cast<int>(testArgs.size());
  InitApplication(app);
  auto prompter = std::make_shared<RecordingPrompter>();
  prompter->DefaultConfirm = false;
  InstallMessagePrompter(prompter);
  InstallStandardDialogs(std::make_shared<RecordingStandardDialogs>());
  if (only != nullptr) return RunTestClass(*only, testArgc, testArgs.data()) == 0 ? 0 : 1;
  int failed = 0;
  for (const QtTestClass& testClass : QtTestClasses())
    failed += RunTestClass(testClass, testArgc, testArgs.data());
  return failed == 0 ? 0 : 1;
}
