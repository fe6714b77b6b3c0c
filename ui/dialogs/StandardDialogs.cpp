#include "ui/dialogs/StandardDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeDatabase>
#include <QStringList>
#include <QTreeView>

#include "core/base/Seam.h"
#include "ui/dialogs/ModalDialogs.h"

namespace {

// File icons and types told by an entry's name and kind alone, never by its contents: the root a
// drive, a folder a folder, anything else a file of the type its name's extension names. Qt's own
// provider reads the first bytes of a file to tell its type; on a file that never ends (/proc/kmsg
// read by the superuser) that read waits for good, on the GUI thread when a path is typed into the
// name field. The file dialog's model calls this from its own thread too: the icons are made here
// once, on the GUI thread, and only copied later.
class TNameOnlyIconProvider final : public QFileIconProvider {
 public:
  TNameOnlyIconProvider()
      : drive_(QFileIconProvider::icon(Drive)),
        folder_(QFileIconProvider::icon(Folder)),
        file_(QFileIconProvider::icon(File)) {
    setOptions(DontUseCustomDirectoryIcons);
  }

  QIcon icon(IconType type) const override {
    switch (type) {
      case Drive:
        return drive_;
      case Folder:
        return folder_;
      case File:
        return file_;
      case Computer:
      case Desktop:
      case Trashcan:
      case Network:
        break;
    }
    return QFileIconProvider::icon(type);
  }

  QIcon icon(const QFileInfo& info) const override {
    if (info.isRoot()) return drive_;
    return info.isDir() ? folder_ : file_;
  }

  QString type(const QFileInfo& info) const override {
    if (info.isRoot()) return QStringLiteral("Диск");
    if (info.isDir()) return QStringLiteral("Папка");
    // By the name's glob patterns only: the database does not open the file for this.
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(info.fileName());
    if (!types.isEmpty() && !types.front().comment().isEmpty()) return types.front().comment();
    return QStringLiteral("Файл");
  }

 private:
  QIcon drive_;
  QIcon folder_;
  QIcon file_;
};

// The detailed list's columns of size, type and date as wide as their texts and the name's
// column taking the rest, in a dialog wide enough for them: Qt's own widths cut dates and sizes
// ("18.12.2…6 02:36").
void ShowColumnsWhole(QFileDialog& dialog) {
  if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  constexpr int kWidth = 880;
  if (dialog.width() < kWidth) dialog.resize(kWidth, dialog.height());
}

class CancellingDialogs final : public IStandardDialogs {
 public:
  QString OpenFileName(QWidget*, const TFileDialogOptions&) override { return {}; }
  QString SaveFileName(QWidget*, const TFileDialogOptions&) override { return {}; }
  QColor ChooseColor(QWidget*, const QColor&) override { return {}; }
};

class QtDialogs final : public IStandardDialogs {
 public:
  QString OpenFileName(QWidget* parent, const TFileDialogOptions& options) override {
    return Run(parent, options, QFileDialog::AcceptOpen);
  }
  QString SaveFileName(QWidget* parent, const TFileDialogOptions& options) override {
    return Run(parent, options, QFileDialog::AcceptSave);
  }
  QColor ChooseColor(QWidget* parent, const QColor& initial) override {
    return QColorDialog::getColor(initial, parent);
  }

 private:
  static QString Run(QWidget* parent, const TFileDialogOptions& options,
                     QFileDialog::AcceptMode mode) {
    // Declared first: the dialog and its model's thread never outlive the provider.
    TNameOnlyIconProvider icons;
    QFileDialog dialog(parent, options.Title, options.InitialDir, QtFileFilter(options.Filter));
    // Qt's own dialog, whose icons and types come from the provider (a platform's dialog would
    // tell them its own way).
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontUseCustomDirectoryIcons);
    dialog.setIconProvider(&icons);
    ShowColumnsWhole(dialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    QString suffix = options.DefaultExt;
    if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    if (!options.FileName.isEmpty()) dialog.selectFile(options.FileName);
    if (ShowModal(dialog) != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
  }
};

TSeam<IStandardDialogs, CancellingDialogs>& Installed() {
  static TSeam<IStandardDialogs, CancellingDialogs> seam;
  return seam;
}

}  // namespace

std::shared_ptr<IStandardDialogs> InstallStandardDialogs(
    std::shared_ptr<IStandardDialogs> dialogs) {
  return Installed().Install(std::move(dialogs));
}

IStandardDialogs& StandardDialogs() { return Installed().Get(); }

std::shared_ptr<IStandardDialogs> MakeQtStandardDialogs() { return std::make_shared<QtDialogs>(); }

QString QtFileFilter(const QString& systemFilter) {
  if (systemFilter.isEmpty()) return {};
  const QStringList parts = systemFilter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    QString patterns = i + 1 < parts.size() ? parts[i + 1] : QString();
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    if (patterns.trimmed().isEmpty()) patterns = QStringLiteral("*");
    filters << parts[i] + QStringLiteral(" (") + patterns.trimmed() + QLatin1Char(')');
  }
  return filters.join(QStringLiteral(";;"));
}
