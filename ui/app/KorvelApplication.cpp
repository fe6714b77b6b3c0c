/*
 * Delivers each event under a catch-all, so a handler's exception is shown rather than fatal.
 */
#include "ui/app/KorvelApplication.h"

TKorvelApplication::TKorvelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TKorvelApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowApplicationException(std::current_exception());
    // Reported as handled.
    return true;
  }
}
