#include "ui/app/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/base/Messages.h"
#include "core/text/FormatSettings.h"
#include "ui/dialogs/MessageDialogs.h"
#include "ui/dialogs/StandardDialogs.h"
#include "ui/widgets/WindowTitle.h"

bool InstallRussianTranslator(QApplication& app) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_ru"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QApplication::installTranslator(translator);
  return true;
}

void InitApplication(QApplication& app) {
  // A window without a title of its own is shown with the application's name: the program's,
  // not its file's. (The display name is left unset: the platform would append it to every
  // window's title.)
  QApplication::setApplicationName(kProgramTitle);
  InitFormatSettingsFromLocale();
  InstallRussianTranslator(app);
  InstallMessagePrompter(MakeQtMessagePrompter());
  InstallStandardDialogs(MakeQtStandardDialogs());
}
