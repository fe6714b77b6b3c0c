#include "ui/app/KorvelApplication.h"

#include "core/base/Messages.h"

TKorvelApplication::TKorvelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TKorvelApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowApplicationException(std::current_exception());
    return true;
  }
}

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
