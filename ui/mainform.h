#pragma once
// The main window of the workstation.

#include <QMainWindow>

class TFormMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFormMain(QWidget* parent = nullptr);
};
