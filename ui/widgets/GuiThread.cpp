/*
 * Finds the GUI thread as the application object's thread, and runs work there while the caller
 * waits.
 */
#include "ui/widgets/GuiThread.h"

#include <QCoreApplication>
#include <QThread>

#include <exception>

bool IsGuiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

bool RunOnGuiThread(const std::function<void()>& work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  if (QThread::currentThread() == app->thread()) {
    work();
    return true;
  }
  std::exception_ptr failure;
  // The blocking connection waits until the lambda has run, so capturing by reference works; an
  // exception is caught on the GUI thread and rethrown here on the caller's thread.
  QMetaObject::invokeMethod(
      app,
      [&] {
        try {
          work();
        } catch (...) {
          failure = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (failure) std::rethrow_exception(failure);
  return true;
}
