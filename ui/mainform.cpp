/*
 * Gives the main window its title and an initial size of 1200 by 800.
 */
#include "ui/mainform.h"

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Movrant Korvel for Linux"));
  resize(1200, 800);
}
