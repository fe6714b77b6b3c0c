/*
 * Sets up the application, shows the main window and runs its event loop.
 */
#include <QApplication>

#include "ui/Application.h"
#include "ui/mainform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InitApplication(app);
  TFormMain formMain;
  formMain.show();
  return QApplication::exec();
}
