/*
 * Keeps one program-wide runner; ShowModal hands each dialog to it when one is installed,
 * otherwise to QDialog::exec.
 */
#include "ui/dialogs/ModalDialogs.h"

#include <utility>

namespace {
TModalRunner& Runner() {
  static TModalRunner runner;
  return runner;
}
}  // namespace

TModalRunner InstallModalRunner(TModalRunner runner) {
  return std::exchange(Runner(), std::move(runner));
}

int ShowModal(QDialog& dialog) {
  if (Runner()) return Runner()(dialog);
  return dialog.exec();
}
