#pragma once
// The Qt side of the message seam (core/Messages.h): the boxes, the prompter that shows them on the
// GUI thread, and the wrapper that brings calls of worker threads to the GUI thread.

#include <QDialog>
#include <QMessageBox>

#include <memory>

#include "core/base/Messages.h"

class QCheckBox;
class QLabel;

// The window title of a box of that kind: the program's name ("Movrant Korvel for Linux") for a
// plain message, "Предупреждение", "Ошибка" or "Информация" otherwise.
QString MessageBoxTitle(TMessageKind kind);

// The boxes, built but not shown (GUI thread only). A message box has the single button OK; the
// confirmation is a warning with OK (the default) and Cancel (also the answer of Escape). Every
// box shows its text as it stands (plain text, line breaks kept): the names of series, models and
// files in it are the user's, and markup in them is text. A box is at least as wide as its title
// needs beside the title bar's buttons (ReserveTitleWidth).
std::unique_ptr<QMessageBox> MakeMessageBox(TMessageKind kind, const QString& text,
                                            QWidget* parent);
std::unique_ptr<QMessageBox> MakeConfirmOkCancelBox(const QString& text, QWidget* parent);

// The warning with a check box: caption "Проблема синхронизации ряда", the warning icon, the text,
// 10 px below it the check box, and the single button OK; at least 400 px wide and 180 px high.
// The text is shown as it stands, as in the boxes.
class TCheckBoxWarningDialog : public QDialog {
  Q_OBJECT

 public:
  TCheckBoxWarningDialog(const QString& text, const QString& checkBoxCaption, QWidget* parent);
  QLabel* MessageLabel() const { return label_; }
  QCheckBox* CheckBox() const { return checkBox_; }

 private:
  QLabel* label_;
  QCheckBox* checkBox_;
};

inline constexpr const char* kCheckBoxWarningCaption = "Проблема синхронизации ряда";

// Shows the boxes modally over the active window. GUI thread only: wrap it in TGuiThreadPrompter.
class TMessageBoxPrompter final : public IMessagePrompter {
 public:
  void Show(TMessageKind kind, const std::string& text) override;
  bool ConfirmOkCancel(const std::string& text) override;
  // True when the box was ticked when the dialog closed, however it was closed.
  bool WarningWithCheckBox(const std::string& text, const std::string& checkBoxCaption) override;
};

// Forwards every call to `gui` on the GUI thread: directly on the GUI thread, from any other
// thread queued to it, waiting for the answer. Without an application object messages are dropped
// and questions answered Cancel (unticked).
class TGuiThreadPrompter final : public IMessagePrompter {
 public:
  explicit TGuiThreadPrompter(std::shared_ptr<IMessagePrompter> gui) : gui_(std::move(gui)) {}
  void Show(TMessageKind kind, const std::string& text) override;
  bool ConfirmOkCancel(const std::string& text) override;
  bool WarningWithCheckBox(const std::string& text, const std::string& checkBoxCaption) override;

 private:
  std::shared_ptr<IMessagePrompter> gui_;
};

// The prompter the program installs: Qt boxes reached from any thread.
std::shared_ptr<IMessagePrompter> MakeQtMessagePrompter();
