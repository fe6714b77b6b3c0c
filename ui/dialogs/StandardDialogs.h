#pragma once
// The seam of the standard file and colour dialogs. The program asks through the installed dialogs
// (InitApplication installs the Qt ones); tests install answers of their own, so that no test ever
// waits on a modal dialog. With none installed, every dialog counts as cancelled.

#include <QColor>
#include <QString>

#include <memory>

class QWidget;

struct TFileDialogOptions {
  QString Title;
  // The system's filter text: names and pattern lists, all separated by "|", patterns within a
  // list by ";": "Проект|*.prj|Все файлы|*.*". Empty: every file.
  QString Filter;
  // Given to a typed file name without an extension (save dialogs); with or without the dot.
  QString DefaultExt;
  QString InitialDir;
  QString FileName;
};

class IStandardDialogs {
 public:
  virtual ~IStandardDialogs() = default;
  // The chosen file's full name; the empty text when the user cancelled.
  virtual QString OpenFileName(QWidget* parent, const TFileDialogOptions& options) = 0;
  virtual QString SaveFileName(QWidget* parent, const TFileDialogOptions& options) = 0;
  // The chosen colour; an invalid colour when the user cancelled.
  virtual QColor ChooseColor(QWidget* parent, const QColor& initial) = 0;
};

// Installs `dialogs` (nullptr: the default that cancels) for the whole program and returns the ones
// it replaces (nullptr for the default). GUI thread only.
std::shared_ptr<IStandardDialogs> InstallStandardDialogs(std::shared_ptr<IStandardDialogs> dialogs);
IStandardDialogs& StandardDialogs();

// The Qt file and colour dialogs, shown modally.
std::shared_ptr<IStandardDialogs> MakeQtStandardDialogs();

// The system's filter text as a Qt name filter list: "Проект|*.prj|Все файлы|*.*" gives
// "Проект (*.prj);;Все файлы (*.*)"; a name without patterns gets "*".
QString QtFileFilter(const QString& systemFilter);
