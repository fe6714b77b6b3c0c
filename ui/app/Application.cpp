#include "ui/app/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/base/Messages.h"
#include "core/text/FormatSettings.h"
#include "ui/dialogs/MessageDialogs.h"
#include "ui/dialogs/StandardDialogs.h"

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
  InitFormatSettingsFromLocale();
  InstallRussianTranslator(app);
  InstallMessagePrompter(MakeQtMessagePrompter());
  InstallStandardDialogs(MakeQtStandardDialogs());
}
