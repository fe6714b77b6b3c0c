#pragma once
// Program-wide set-up of the Qt application: the Russian translations of the standard buttons and
// the number and date settings of the data layer.

class QApplication;

// Loads the Qt translations for Russian so that standard buttons read "Отмена", "Да", "Нет".
// Returns false when the translation files are not installed (the buttons then stay English).
bool InstallRussianTranslator(QApplication& app);

// Everything main() does before the main window is created: number settings, translations, and
// the Qt message boxes and standard dialogs behind their seams.
void InitApplication(QApplication& app);
