#include "ui/dialogs/StandardDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QStringList>

#include "core/base/Seam.h"

namespace {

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
    QFileDialog dialog(parent, options.Title, options.InitialDir, QtFileFilter(options.Filter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    QString suffix = options.DefaultExt;
    if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    if (!options.FileName.isEmpty()) dialog.selectFile(options.FileName);
    if (dialog.exec() != QDialog::Accepted) return {};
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
