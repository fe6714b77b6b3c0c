#include <QAbstractFileIconProvider>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QStyle>
#include <QTest>
#include <QTreeView>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

#include "tests/support/TempDir.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/ScopedModalRunner.h"
#include "ui/dialogs/StandardDialogs.h"

namespace {

constexpr int kListingTimeout = 10000;  // ms

// The Qt dialogs installed for the lifetime of the object, the ones before given back after.
struct ScopedQtDialogs {
  std::shared_ptr<IStandardDialogs> previous = InstallStandardDialogs(MakeQtStandardDialogs());
  ~ScopedQtDialogs() { InstallStandardDialogs(previous); }
};

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// What the dialog shows of `path` in its type column ("" until its listing has come) and whether
// it shows the provider's icon of `kind` beside it.
struct TShown {
  QString Type;
  bool KindIcon = false;
};

TShown Shown(const QFileDialog& dialog, const std::string& path,
             QAbstractFileIconProvider::IconType kind) {
  auto* model = dialog.findChild<QFileSystemModel*>();
  const QModelIndex index = model->index(QString::fromStdString(path));
  const QIcon expected = dialog.iconProvider()->icon(kind);
  return {model->type(index), model->fileIcon(index).cacheKey() == expected.cacheKey()};
}

}  // namespace

class FileDialogsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The folder typed into the name field, as a user types "/proc/", lists a FIFO and files whose
  // contents contradict their names: each is told by its name and kind alone (a read of the FIFO
  // would wait for a writer for good), and the dialog is Qt's own, with the provider that does so.
  void iconsAndTypesByNameAlone_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
  }
  void iconsAndTypesByNameAlone() {
    QFETCH(bool, save);
    TempDir dir;
    QVERIFY(mkfifo((dir / "pipe").c_str(), 0600) == 0);
    WriteFile(dir / "notes", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    WriteFile(dir / "picture.txt", "\x89PNG\r\n\x1a\n");
    std::filesystem::create_directory(dir.Path() / "sub");
    const QString text = QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment();
    ScopedQtDialogs qt;
    ScopedModalRunner modal;
    bool looked = false;
    modal.Queue([&](QDialog& shown) {
      auto* dialog = qobject_cast<QFileDialog*>(&shown);
      if (dialog == nullptr) return int(QDialog::Rejected);
      looked = dialog->testOption(QFileDialog::DontUseNativeDialog) &&
               dialog->testOption(QFileDialog::DontUseCustomDirectoryIcons) &&
               dialog->iconProvider() != nullptr;
      dialog->show();
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (name == nullptr) looked = false;
      if (looked) QTest::keyClicks(name, QString::fromStdString(dir.Path().string()) + u'/');
      const struct {
        std::string Name;
        QAbstractFileIconProvider::IconType Kind;
        QString Type;
      } cases[] = {
          {"pipe", QAbstractFileIconProvider::File, QStringLiteral("Файл")},
          {"notes", QAbstractFileIconProvider::File, QStringLiteral("Файл")},
          {"picture.txt", QAbstractFileIconProvider::File, text},
          {"sub", QAbstractFileIconProvider::Folder, QStringLiteral("Папка")},
      };
      bool whole = looked;
      for (const auto& c : cases) {
        const std::string path = dir / c.Name;
        const bool listed =
            looked && QTest::qWaitFor([&] { return !Shown(*dialog, path, c.Kind).Type.isEmpty(); },
                                      kListingTimeout);
        const TShown seen = listed ? Shown(*dialog, path, c.Kind) : TShown{};
        if (seen.Type != c.Type || !seen.KindIcon) {
          qWarning("%s shown as \"%s\"%s", c.Name.c_str(), qPrintable(seen.Type),
                   seen.KindIcon ? "" : " without its kind's icon");
          whole = false;
        }
      }
      looked = whole;
      dialog->hide();
      return int(QDialog::Rejected);
    });
    TFileDialogOptions options;
    options.InitialDir = QString::fromStdString(dir.Path().string());
    const QString chosen = save ? StandardDialogs().SaveFileName(nullptr, options)
                                : StandardDialogs().OpenFileName(nullptr, options);
    QCOMPARE(chosen, QString());
    QCOMPARE(modal.Shown().size(), std::size_t(1));
    QVERIFY2(looked, "see the warnings above");
  }

  // The detailed list shows a file's name, size, type and date whole, in Russian as the program
  // runs: each column is wider than the file's text with the margins a view item keeps on either
  // side (and the name's icon), and the columns fit the list without a sideways scroll.
  void detailColumnsWhole() {
    TempDir dir;
    const std::string path = dir / "plant export of the first quarter.xlsx";
    WriteFile(path, std::string(70000, 'x'));
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    ScopedQtDialogs qt;
    ScopedModalRunner modal;
    QString cut = QStringLiteral("no list");
    modal.Queue([&](QDialog& shown) {
      auto* dialog = qobject_cast<QFileDialog*>(&shown);
      auto* list =
          dialog == nullptr ? nullptr : dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
      if (list == nullptr) return int(QDialog::Rejected);
      dialog->setViewMode(QFileDialog::Detail);
      dialog->show();
      auto* model = dialog->findChild<QFileSystemModel*>();
      const QModelIndex file = model->index(QString::fromStdString(path));
      cut = QStringLiteral("not listed");
      if (!QTest::qWaitFor([&] { return !model->type(file).isEmpty(); }, kListingTimeout))
        return int(QDialog::Rejected);
      QCoreApplication::processEvents();
      cut.clear();
      const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
      for (int column = 0; column < list->header()->count(); ++column) {
        const QString text = model->index(file.row(), column, file.parent()).data().toString();
        const int icon = column == 0 ? list->iconSize().width() + margins : 0;
        const int needed = list->fontMetrics().horizontalAdvance(text) + margins + icon;
        if (!list->isColumnHidden(column) && list->header()->sectionSize(column) < needed)
          cut += QStringLiteral(" \"%1\" %2 < %3")
                     .arg(text)
                     .arg(list->header()->sectionSize(column))
                     .arg(needed);
      }
      if (list->header()->length() > list->viewport()->width())
        cut += QStringLiteral(" the columns %1 in a list of %2")
                   .arg(list->header()->length())
                   .arg(list->viewport()->width());
      dialog->hide();
      return int(QDialog::Rejected);
    });
    TFileDialogOptions options;
    options.InitialDir = QString::fromStdString(dir.Path().string());
    StandardDialogs().OpenFileName(nullptr, options);
    QLocale::setDefault(before);
    QVERIFY2(cut.isEmpty(), qPrintable(cut));
  }
};

KORVEL_REGISTER_QT_TEST(FileDialogsTest);

#include "FileDialogsTest.moc"
