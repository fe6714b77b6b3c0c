/*
 * Lets the user pick project series and write them to CSV. Attach binds the dialog to a project
 * and a callback, and Prepare fills the left list with every series. The arrow buttons and double
 * clicks move items between the lists. Button2Click asks for a name, collects the right list's
 * series and runs the export as a dialog job. Each item carries its series' address, which
 * ChosenSeries matches against the project's series before use.
 */
#include "ui/dialogs/fSave.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/base/InOutError.h"
#include "core/project/classProject.h"
#include "core/project/uInterface.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/widgets/WholeTexts.h"
#include "ui/widgets/uComponents.h"

TFormSave* FormSave = nullptr;

namespace fs = std::filesystem;

namespace {

constexpr int kSeriesRole = Qt::UserRole;
constexpr int kListWidth = 220;
constexpr int kListHeight = 280;

// Reads back the address AddItem stored in the item as an integer; here it is only compared, never
// dereferenced.
const TStatisticSeries* ItemSeries(const QListWidgetItem& item) {
  return reinterpret_cast<const TStatisticSeries*>(item.data(kSeriesRole).value<quintptr>());
}

// An arrow picture without a text; `hint` says what it moves, as its tool tip and its accessible
// name.
QToolButton* ArrowButton(QWidget* parent, const char* name, QStyle::StandardPixmap picture,
                         const QString& hint) {
  auto* button = Named(new QToolButton(parent), name);
  button->setIcon(parent->style()->standardIcon(picture));
  button->setAutoRaise(false);
  button->setToolTip(hint);
  button->setAccessibleName(hint);
  return button;
}

// Moves the items of `from` for which `move` holds, in list order, to the end of `to`.
template <class Move>
void MoveItems(QListWidget& from, QListWidget& to, Move move) {
  // The row advances only when an item stays. After takeItem the next item moves up into the same
  // row, so advancing there would skip it. For example, with rows A, B, C where A and B move: A is
  // taken at row 0, B becomes row 0 and is taken too, and C stays.
  for (int row = 0; row < from.count();) {
    if (!move(*from.item(row))) {
      ++row;
      continue;
    }
    QListWidgetItem* item = from.takeItem(row);
    // Cleared so a moved item does not arrive selected and go straight back on the opposite arrow.
    item->setSelected(false);
    to.addItem(item);
  }
}

}  // namespace

// Writes a hidden scratch file beside the target and renames it over the target only after a
// complete write, so a failed export leaves an existing file as it was. Scratch names are tried in
// order, ".name.part", then ".name1.part", ".name2.part" and so on, up to the first one that does
// not exist.
void SaveSeriesToCsvReplacing(const std::string& fileName, const ArrayOfStatSeries& series) {
  const fs::path target(fileName);
  fs::path scratch;
  for (int n = 0;; ++n) {
    scratch = target.parent_path() /
              ("." + target.filename().string() + (n == 0 ? "" : std::to_string(n)) + ".part");
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling symlink also counts as taken.
    if (!fs::exists(fs::symlink_status(scratch, ec))) break;
  }
  try {
    SaveSeriesToCsv(scratch.string(), series);
  } catch (...) {
    std::error_code ignored;
    fs::remove(scratch, ignored);
    // The partial scratch file is removed, then the original error is passed on.
    throw;
  }
  std::error_code ec;
  fs::rename(scratch, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(scratch, ignored);
    // The error carries the target name and the system's reason.
    throw EInOutError("Не удалось записать файл " + fileName + ": " + ec.message());
  }
}

TFormSave::TFormSave(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("FormSave"));
  setWindowTitle(QStringLiteral("Сохранение рядов"));
  setModal(true);
  ListBox1 = MakeListBox(this, "ListBox1");
  ListBox2 = MakeListBox(this, "ListBox2");
  for (QListWidget* list : {ListBox1, ListBox2}) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setMinimumSize(kListWidth, kListHeight);
  }
  CheckBox1 = MakeCheckBox(this, "CheckBox1", QStringLiteral("Учитывать интервалы"));
  CheckBox2 = MakeCheckBox(this, "CheckBox2", QStringLiteral("Сохранить в один файл"));
  BitBtn4 = ArrowButton(this, "BitBtn4", QStyle::SP_MediaSeekForward,
                        QStringLiteral("Перенести все ряды в список для сохранения"));
  BitBtn1 = ArrowButton(this, "BitBtn1", QStyle::SP_ArrowRight,
                        QStringLiteral("Перенести выбранные ряды в список для сохранения"));
  BitBtn2 = ArrowButton(this, "BitBtn2", QStyle::SP_ArrowLeft,
                        QStringLiteral("Вернуть выбранные ряды из списка для сохранения"));
  BitBtn3 = ArrowButton(this, "BitBtn3", QStyle::SP_MediaSeekBackward,
                        QStringLiteral("Вернуть все ряды из списка для сохранения"));
  Button2 = MakeButton(this, "Button2", QStringLiteral("Сохранить"));
  Button3 = MakeButton(this, "Button3", QStringLiteral("Отмена"));
  connect(BitBtn4, &QToolButton::clicked, this, &TFormSave::BitBtn4Click);
  connect(BitBtn1, &QToolButton::clicked, this, &TFormSave::BitBtn1Click);
  connect(BitBtn2, &QToolButton::clicked, this, &TFormSave::BitBtn2Click);
  connect(BitBtn3, &QToolButton::clicked, this, &TFormSave::BitBtn3Click);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TFormSave::ListBox1DblClick);
  connect(ListBox2, &QListWidget::itemDoubleClicked, this, &TFormSave::ListBox2DblClick);
  connect(Button2, &QPushButton::clicked, this, &TFormSave::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TFormSave::Button3Click);

  SaveDialog1.Title = QStringLiteral("Экспорт .csv файла");
  SaveDialog1.DefaultExt = QStringLiteral(".csv");
  SaveDialog1.Filter = QStringLiteral("csv|*.csv");
  SaveDialog2.Title = QStringLiteral("Выбор папки для экспорта трендов");
  SaveDialog2.DefaultExt = QStringLiteral(".csv");
  SaveDialog2.Filter = QStringLiteral("Все файлы|*.*");

  auto* layout = new QGridLayout(this);
  layout->addWidget(MakeLabel(this, "Label1", QStringLiteral("Ряды")), 0, 0);
  layout->addWidget(ListBox1, 1, 0);
  layout->addWidget(CheckBox1, 2, 0);
  layout->addLayout(VBox({nullptr, BitBtn4, BitBtn1, BitBtn2, BitBtn3, nullptr}), 1, 1);
  layout->addWidget(MakeLabel(this, "Label2", QStringLiteral("Ряды для сохранения")), 0, 2);
  layout->addWidget(ListBox2, 1, 2);
  layout->addWidget(CheckBox2, 2, 2);
  layout->addWidget(Holder(this, HBox({nullptr, Button2, Button3})), 3, 0, 1, 3);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TFormSave::~TFormSave() {
  if (FormSave == this) FormSave = nullptr;
}

void TFormSave::Attach(TProject& project, std::function<void()> commitFragments) {
  project_ = &project;
  commitFragments_ = std::move(commitFragments);
}

void TFormSave::AddItem(QListWidget& list, const TStatisticSeries& series) {
  auto* item = new QListWidgetItem(QString::fromStdString(series.Title), &list);
  // The item keeps the series' address, so the series must outlive the item.
  item->setData(kSeriesRole, QVariant::fromValue(reinterpret_cast<quintptr>(&series)));
}

void TFormSave::Prepare() {
  ListBox1->clear();
  ListBox2->clear();
  // Without Attach both lists stay empty.
  if (project_ == nullptr) return;
  for (const auto& series : project_->Series) AddItem(*ListBox1, *series);
  // Both lists as wide as the longest title, on whichever side it is moved to.
  const int titles = std::max(kListWidth, ItemsWidth(*ListBox1));
  for (QListWidget* list : {ListBox1, ListBox2}) list->setMinimumWidth(titles);
}

void TFormSave::BitBtn4Click() {
  MoveItems(*ListBox1, *ListBox2, [](auto&) { return true; });
}
void TFormSave::BitBtn3Click() {
  MoveItems(*ListBox2, *ListBox1, [](auto&) { return true; });
}
void TFormSave::BitBtn1Click() {
  MoveItems(*ListBox1, *ListBox2, [](const QListWidgetItem& item) { return item.isSelected(); });
}
void TFormSave::BitBtn2Click() {
  MoveItems(*ListBox2, *ListBox1, [](const QListWidgetItem& item) { return item.isSelected(); });
}

void TFormSave::ListBox1DblClick() {
  // Moves only the current item, to the end of the other list, whatever the selection.
  if (QListWidgetItem* current = ListBox1->currentItem())
    ListBox2->addItem(ListBox1->takeItem(ListBox1->row(current)));
}

void TFormSave::ListBox2DblClick() {
  if (QListWidgetItem* current = ListBox2->currentItem())
    ListBox1->addItem(ListBox2->takeItem(ListBox2->row(current)));
}

ArrayOfStatSeries TFormSave::ChosenSeries() const {
  ArrayOfStatSeries series;
  if (project_ == nullptr) return series;
  // The result follows the right list's order, not the project's. An item whose series is no
  // longer in the project is left out.
  for (int row = 0; row < ListBox2->count(); ++row)
    for (const auto& s : project_->Series)
      if (s.get() == ItemSeries(*ListBox2->item(row))) series.push_back(s.get());
  return series;
}

void TFormSave::Button2Click() {
  // Without a project the dialog closes as if cancelled.
  if (project_ == nullptr) {
    reject();
    return;
  }
  // The attached callback runs before the choices are read, so the export sees its effect on the
  // project.
  if (commitFragments_) commitFragments_();
  const bool oneFile = CheckBox2->isChecked();
  const bool intervals = CheckBox1->isChecked();
  // With "Сохранить в один файл" ticked it asks for a .csv name; otherwise it uses SaveDialog2.
  // The chosen name is passed on as it is either way.
  const QString chosen = StandardDialogs().SaveFileName(this, oneFile ? SaveDialog1 : SaveDialog2);
  const ArrayOfStatSeries series = ChosenSeries();
  // The dialog closes even when the name choice was cancelled; in that case nothing is saved.
  accept();
  if (chosen.isEmpty()) return;
  const std::string fileName = chosen.toStdString();
  TProject& project = *project_;
  TDialogJob job;
  job.FailureCaption = kExportFailedText;
  // The project is captured by reference and the name, series pointers and flags by value. The
  // project must therefore outlive the job, and the job never touches the dialog's widgets.
  job.Work = [&project, fileName, series, oneFile, intervals](TProgressToken*) {
    // The two ticks pick one of four writers. Only the single file without intervals goes through
    // the scratch-file replacement above.
    if (oneFile && intervals)
      SaveFragmentsToCsv(fileName, series, project);
    else if (oneFile)
      SaveSeriesToCsvReplacing(fileName, series);
    else if (intervals)
      SaveSeriesFragmentsToCsv(fileName, series, project);
    else
      SaveSeriesToCsvFiles(fileName, series);
  };
  RunDialogJob(std::move(job));
}

void TFormSave::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on every showing, because the dialog is reused.
  CentreOnOwner(*this);
}
