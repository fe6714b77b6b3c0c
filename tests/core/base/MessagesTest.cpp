/*
 * Checks the base message functions through a recording prompter: boxes are listed in order with
 * their kinds, queued answers come before the default OK, and with no prompter questions are
 * cancelled. While a TMessageCollector lives on a thread, plain messages from that thread are kept
 * instead of shown, and the innermost collector takes them. Questions, and messages from other
 * threads, still reach the prompter. Take hands over what was kept and empties the collector, and
 * ShowCollectedMessages later shows the kept boxes with their kinds.
 */
#include "core/base/Messages.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/support/RecordingPrompter.h"

namespace {

TEST(Messages, RecorderListsAndAnswers) {
  ScopedRecordingPrompter recorder;
  // Queued answers are used in order, one per question.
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
  // The previous prompter is restored at the end so later tests keep their recorder.
  auto previous = InstallMessagePrompter(nullptr);
  ShowWarning("dropped");
  EXPECT_FALSE(ConfirmOkCancel("continue?"));
  InstallMessagePrompter(previous);
}

TEST(Messages, CollectorKeepsBoxesOfItsThreadUntilShown) {
  ScopedRecordingPrompter recorder;
  std::vector<TCollectedMessage> outer;
  std::vector<TCollectedMessage> inner;
  {
    TMessageCollector collector;
    ShowMessage("a");
    EXPECT_TRUE(ConfirmOkCancel("b?"));  // questions still reach the prompter
    {
      // The nested collector takes "c", so the outer one never holds it.
      TMessageCollector nested;
      ShowWarning("c");
      inner = nested.Take();
    }
    std::thread other([] { ShowError("elsewhere"); });  // another thread is not collected
    other.join();
    ShowInformation("d");
    outer = collector.Take();
    // A second Take finds nothing, since the first one emptied the collector.
    EXPECT_TRUE(collector.Take().empty());
  }
  ShowMessage("after");
  // Only the question, the other thread's error and the message shown after both collectors ended
  // reached the prompter.
  EXPECT_EQ(recorder->Texts(), (std::vector<std::string>{"b?", "elsewhere", "after"}));
  recorder->Clear();
  ShowCollectedMessages(outer);
  ShowCollectedMessages(inner);
  EXPECT_EQ(recorder->Texts(), (std::vector<std::string>{"a", "d", "c"}));
  EXPECT_EQ(recorder->Entries()[1].MessageKind, TMessageKind::Information);
  EXPECT_EQ(recorder->Entries()[2].MessageKind, TMessageKind::Warning);
}

}  // namespace
