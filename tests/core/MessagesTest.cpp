/*
 * Checks the message functions through a recording prompter: boxes are listed in order with their
 * kind, and queued answers are used before the default OK. With no prompter installed, messages
 * are dropped and questions answer Cancel.
 */
#include "core/Messages.h"

#include <gtest/gtest.h>

#include "tests/support/RecordingPrompter.h"

namespace {

TEST(Messages, RecorderListsAndAnswers) {
  ScopedRecordingPrompter recorder;
  recorder->QueueConfirm(false);
  recorder->QueueChecked(true);
  ShowMessage("a");
  ShowError("b");
  EXPECT_FALSE(ConfirmOkCancel("c?"));
  EXPECT_TRUE(ConfirmOkCancel("d?"));  // the default answer once the queue is empty
  EXPECT_TRUE(MessagePrompter().WarningWithCheckBox("e", kDontShowAgainCaption));
  EXPECT_EQ(recorder->Texts(), (std::vector<std::string>{"a", "b", "c?", "d?", "e"}));
  EXPECT_EQ(recorder->Entries()[1].MessageKind, TMessageKind::Error);
}

TEST(Messages, WithoutPrompterQuestionsAreCancelled) {
  // The returned prompter is reinstalled at the end so later tests keep their recorder.
  auto previous = InstallMessagePrompter(nullptr);
  ShowWarning("dropped");
  EXPECT_FALSE(ConfirmOkCancel("continue?"));
  InstallMessagePrompter(previous);
}

}  // namespace
