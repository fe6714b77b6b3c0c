#include "ui/widgets/Guarded.h"

#include "core/base/Messages.h"

QString ExceptionText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    const QString text = QString::fromUtf8(e.what());
    if (!text.isEmpty()) return text;
  } catch (...) {
  }
  return QStringLiteral("Неизвестная ошибка");
}

void ShowApplicationException(const std::exception_ptr& error) {
  ShowError(ExceptionText(error).toStdString());
}
