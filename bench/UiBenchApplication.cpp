#include "bench/UiBenchApplication.h"

#include <QApplication>

#include <memory>

namespace {

std::unique_ptr<QApplication>& Application() {
  static std::unique_ptr<QApplication> app;
  return app;
}

}  // namespace

void CreateBenchApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "korvel_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  Application() = std::make_unique<QApplication>(argc, argv);
}

void DestroyBenchApplication() { Application().reset(); }
