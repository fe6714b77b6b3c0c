#pragma once
// The application object of the program: an exception that an event handler lets out is shown
// in one error box (Guarded.h), and the event loop goes on.

#include <QApplication>

#include "ui/widgets/Guarded.h"

class TKorvelApplication : public QApplication {
  Q_OBJECT

 public:
  TKorvelApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};
