#pragma once
// The seam of the program's own modal dialogs (the lag dialog, the model viewers, the About box)
// and of the Qt file dialogs of StandardDialogs: every such dialog is shown through ShowModal,
// which runs the installed runner. The program's
// runner is QDialog::exec; tests install one that plays the user's part on the dialog (types,
// ticks, presses OK) and returns its result, so that no test ever waits on a modal window.

#include <QDialog>

#include <functional>

// Runs `dialog` modally and returns its result (QDialog::Accepted when the user confirmed).
using TModalRunner = std::function<int(QDialog& dialog)>;

// Installs `runner` (empty: QDialog::exec) and returns the one it replaces. GUI thread only.
TModalRunner InstallModalRunner(TModalRunner runner);

int ShowModal(QDialog& dialog);
