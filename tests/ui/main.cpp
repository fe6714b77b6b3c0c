#include <QApplication>
#include <QTest>

#include <memory>

#include "tests/ui/QtTestRegistry.h"
#include "ui/Application.h"

std::vector<QtTestFactory>& QtTestFactories() {
  static std::vector<QtTestFactory> factories;
  return factories;
}

// Runs every registered test class; the arguments are passed to each (for example -o or -v2).
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InitApplication(app);
  int failed = 0;
  for (const QtTestFactory& factory : QtTestFactories()) {
    std::unique_ptr<QObject> test(factory());
    failed += QTest::qExec(test.get(), argc, argv);
  }
  return failed == 0 ? 0 : 1;
}
