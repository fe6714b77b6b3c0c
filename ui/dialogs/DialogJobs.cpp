#include "ui/dialogs/DialogJobs.h"

#include <exception>
#include <utility>

#include "core/base/Messages.h"
#include "core/concurrency/ProgressToken.h"

namespace {

TDialogJobRunner& Runner() {
  static TDialogJobRunner runner;
  return runner;
}

QString FailureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ECancelled&) {
    return {};
  } catch (const std::exception& e) {
    if (*e.what() != '\0') return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QStringLiteral("Неизвестная ошибка");
}

}  // namespace

TDialogJobRunner InstallDialogJobRunner(TDialogJobRunner runner) {
  return std::exchange(Runner(), std::move(runner));
}

void RunDialogJob(TDialogJob job) {
  if (Runner())
    Runner()(std::move(job));
  else
    RunDialogJobAtOnce(std::move(job));
}

void RunDialogJobAtOnce(TDialogJob job) {
  std::exception_ptr failure;
  try {
    if (job.Work) job.Work(nullptr);
  } catch (...) {
    failure = std::current_exception();
  }
  if (job.Finish) job.Finish();
  const QString text = failure ? FailureText(failure) : QString();
  if (!text.isEmpty())
    ShowError(
        (job.FailureCaption.isEmpty() ? text : job.FailureCaption + QStringLiteral(":\n") + text)
            .toStdString());
  if (job.Done) job.Done();
}
