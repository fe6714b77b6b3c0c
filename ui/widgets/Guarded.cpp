/*
 * Turns exceptions into error-box texts and shows them; a job failure is rethrown once to test its
 * type before its text is shown.
 */
#include "ui/widgets/Guarded.h"

#include "core/base/Messages.h"
#include "core/concurrency/ProgressToken.h"

QString ExceptionText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    const QString text = QString::fromUtf8(e.what());
    // An empty message falls through to the generic text, as does any exception not derived from
    // std::exception.
    if (!text.isEmpty()) return text;
  } catch (...) {
  }
  return QStringLiteral("Неизвестная ошибка");
}

void ShowApplicationException(const std::exception_ptr& error) {
  ShowError(ExceptionText(error).toStdString());
}

void ShowJobFailure(const QString& caption, const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ECancelled&) {
    return;  // the user stopped it; nothing changed
  } catch (...) {
  }
  const QString text = ExceptionText(failure);
  // A caption "Fit" and a message "no data" give "Fit:\nno data".
  ShowError((caption.isEmpty() ? text : caption + QStringLiteral(":\n") + text).toStdString());
}
