/*
 * Lets the user list led series and one leading series by dragging them from the series tree, pick
 * a mode and a time tolerance, and resample the led series onto the leading one. List items hold
 * only a series pointer and a title, so PruneLists runs before each drop onto the led list and
 * before each synchronisation, and after each rebuild of the tree. Button1Click turns the controls
 * into a TSyncRequest and gives SynchronizeSeries to the dialog job as its work. The failed titles
 * pass through a shared vector to the result box.
 */
#include "ui/dialogs/fSync.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimeEdit>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

#include "core/base/Messages.h"
#include "core/concurrency/ProgressToken.h"
#include "core/project/classProject.h"
#include "core/text/NumberText.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/widgets/DateTimePickers.h"
#include "ui/widgets/KeyFilters.h"
#include "ui/widgets/SeriesDrag.h"
#include "ui/widgets/WindowTitle.h"
#include "ui/widgets/uComponents.h"

// Cleared by the destructor only while it still points at the window being destroyed.
TFormSync* FormSync = nullptr;

namespace {

// Items keep their series' address as a quintptr under this role.
constexpr int kSeriesRole = Qt::UserRole;
// A long double, so the tolerance's fraction of a day is divided in long double.
constexpr long double kSecondsPerDay = 86400;

const QString kHardHint = QStringLiteral(
    "Если хотя бы для одной точки ведущего ряда\r\n"
    "не будет найдена соответствующая точка в ведомом ряде,\r\n"
    "то синхронизация не будет выполнена");
const QString kSoftHint = QStringLiteral(
    "Если для точки ведущего ряда не будет найдена\r\n"
    "соответствующая точка в ведомом ряде, то\r\n"
    "данное значение будет пропущено.");
const QString kCombinedHint = QStringLiteral(
    "Если для точки ведущего ряда не будет найдена\r\n"
    "соответствующая точка в ведомом ряде, то\r\n"
    "ей будет присвоено среднее значение ведомого ряда.");

// The pointer read back is only compared with the project's series, never followed on its own.
const TStatisticSeries* ItemSeries(const QListWidgetItem& item) {
  return reinterpret_cast<const TStatisticSeries*>(item.data(kSeriesRole).value<quintptr>());
}

QLabel* InformationIcon(QWidget* parent, const char* name) {
  auto* icon = MakeLabel(parent, name, {});
  icon->setPixmap(
      parent->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(QSize(16, 16)));
  return icon;
}

}  // namespace

// One progress step per led series, so the token counts exactly request.Led.size() steps.
std::vector<std::string> SynchronizeSeries(TProject& project, const TSyncRequest& request,
                                           TProgressToken* token) {
  std::vector<std::string> failed;
  SetProgressSteps(token, request.Led.size());
  for (TStatisticSeries* ledSeries : request.Led) {
    TStatisticSeries& led = *ledSeries;
    // As new series the led series stays untouched and the resampled copy is added; in place the
    // project's own series is changed.
    if (request.AsNewSeries) {
      std::unique_ptr<TStatisticSeries> result;
      if (SyncSeries(led, *request.Leading, result, request.Mode, request.Tolerance)) {
        // A led series titled "T" gives "T_s".
        result->Title += "_s";
        project.AddSeries(*result, result->IsLab, true);
      } else {
        // A failed led series adds its title and the loop goes on with the next one.
        failed.push_back(led.Title);
      }
    } else if (SyncSeriesInPlace(led, *request.Leading, request.Mode, request.Tolerance)) {
      // The points changed: the statistics and the per-interval sub-series follow them.
      CalcSeriesStatistics(led);
      project.MarkIntervalSeriesDirty();
    } else {
      failed.push_back(led.Title);
    }
    AddProgressSteps(token);
  }
  // New series are added one by one, each with a notification, and then notified once more as a
  // whole; in place the series list itself does not change.
  if (request.AsNewSeries) project.DoSeriesChanged();
  // Runs in both branches, after the sub-series were marked stale or new series were added.
  project.UpdateIntervalSeries();
  return failed;
}

// For failed {"A", "B"} the text is kSyncFailedText, CR LF, "A;", CR LF, "B;", CR LF.
std::string SyncFailureText(const std::vector<std::string>& failed) {
  std::string text = kSyncFailedText.toStdString() + "\r\n";
  for (const std::string& title : failed) text += title + ";\r\n";
  return text;
}

// A tool window that is not modal, so the main window stays usable while it is open.
TFormSync::TFormSync(QWidget* owner) : QDialog(owner, Qt::Tool) {
  setObjectName(QStringLiteral("FormSync"));
  setWindowTitle(QStringLiteral("Синхронизация"));
  setModal(false);
  Label1 = MakeLabel(this, "Label1", QStringLiteral("Ряды для синхронизации"));
  ListBox1 = MakeListBox(this, "ListBox1");
  Label2 = MakeLabel(this, "Label2", QStringLiteral("Синхронизировать по ряду"));
  ListBox2 = MakeListBox(this, "ListBox2");
  ListBox2->setMaximumHeight(48);
  // Both lists allow several selected items, and a double click on either one removes its selected
  // items.
  for (QListWidget* list : {ListBox1, ListBox2}) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(list, &QListWidget::itemDoubleClicked, this, [this, list] { ListBox1DblClick(*list); });
  }
  CheckBox1 = MakeCheckBox(this, "CheckBox1", QStringLiteral("Сохранить как новые ряды"), true);

  GroupBox1 = MakeGroupBox(this, "GroupBox1", QStringLiteral("Тип синхронизации"));
  RadioButton1 = Named(new QRadioButton(QStringLiteral("Жесткая"), GroupBox1), "RadioButton1");
  RadioButton2 = Named(new QRadioButton(QStringLiteral("Мягкая"), GroupBox1), "RadioButton2");
  RadioButton3 =
      Named(new QRadioButton(QStringLiteral("Комбинированная"), GroupBox1), "RadioButton3");
  // The combined mode is chosen until the user picks another.
  RadioButton3->setChecked(true);
  Image1 = InformationIcon(GroupBox1, "Image1");
  Image2 = InformationIcon(GroupBox1, "Image2");
  Image3 = InformationIcon(GroupBox1, "Image3");
  auto* modes = new QGridLayout(GroupBox1);
  const QRadioButton* buttons[] = {RadioButton1, RadioButton2, RadioButton3};
  QLabel* icons[] = {Image1, Image2, Image3};
  for (int i = 0; i < 3; ++i) {
    // The buttons are kept in a const array for reading only; addWidget needs them non-const.
    modes->addWidget(const_cast<QRadioButton*>(buttons[i]), i, 0);
    modes->addWidget(icons[i], i, 1);
  }
  modes->setColumnStretch(2, 1);

  GroupBox2 = MakeGroupBox(this, "GroupBox2", QStringLiteral("Допуск по времени"));
  Edit1 = MakeEdit(GroupBox2, "Edit1", QStringLiteral("0"));
  // The days field takes digits only; Tolerance still parses it and may throw.
  InstallKeyFilter(Edit1, TKeyFilter::Digits);
  DateTimePicker1 = MakeTimePicker(GroupBox2, "DateTimePicker1", QTime(0, 0, 1));
  auto* tolerance = new QGridLayout(GroupBox2);
  tolerance->addWidget(MakeLabel(GroupBox2, "Label3", QStringLiteral("Дни")), 0, 0);
  tolerance->addWidget(Edit1, 1, 0);
  tolerance->addWidget(MakeLabel(GroupBox2, "Label4", QStringLiteral("Время")), 0, 1);
  tolerance->addWidget(DateTimePicker1, 1, 1);

  Button1 = MakeButton(this, "Button1", QStringLiteral("Синхронизировать"));
  // An exception from Button1Click, such as a days text that does not parse, is shown as an error
  // box. Because Tolerance is read before the job starts, nothing is synchronised in that case.
  connect(Button1, &QPushButton::clicked, this, [this] {
    try {
      Button1Click();
    } catch (const std::exception& e) {
      ShowError(e.what());
    }
  });

  auto* layout = new QGridLayout(this);
  layout->addWidget(Label1, 0, 0);
  layout->addWidget(ListBox1, 1, 0, 3, 1);
  layout->addWidget(Label2, 0, 1);
  layout->addWidget(ListBox2, 1, 1);
  layout->addWidget(GroupBox1, 2, 1);
  layout->addWidget(GroupBox2, 3, 1);
  layout->addWidget(CheckBox1, 4, 0);
  layout->addWidget(Button1, 4, 1);
  // A fixed size: the window takes the size its layout asks for.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ReserveTitleWidth(*this);
  ListBox1->setMinimumSize(240, 260);
  FormCreate();
}

TFormSync::~TFormSync() {
  // Another FormSync made later is left alone.
  if (FormSync == this) FormSync = nullptr;
}

void TFormSync::FormCreate() {
  Image1->setToolTip(kHardHint);
  Image2->setToolTip(kSoftHint);
  Image3->setToolTip(kCombinedHint);
}

// Until this is called project_ is null, and drops, ListedSeries and Button1Click do nothing.
void TFormSync::Attach(TProject& project, const QTreeWidget& seriesTree) {
  project_ = &project;
  seriesTree_ = &seriesTree;
  InstallSeriesDropTarget(*ListBox1, seriesTree,
                          [this](const TSeriesDrop& drop) { ListBox1DragDrop(drop.Selected); });
  InstallSeriesDropTarget(*ListBox2, seriesTree,
                          [this](const TSeriesDrop& drop) { ListBox2DragDrop(drop.Focused); });
  // The series tree is rebuilt after every change of the project's series list. Queued: the
  // tree also empties while the window's owner is destroyed, after the project has gone, and no
  // queued call outlives this window.
  const QAbstractItemModel* model = seriesTree.model();
  connect(model, &QAbstractItemModel::rowsRemoved, this, &TFormSync::PruneLists,
          Qt::QueuedConnection);
  connect(model, &QAbstractItemModel::modelReset, this, &TFormSync::PruneLists,
          Qt::QueuedConnection);
}

void TFormSync::AddItem(QListWidget& list, const TStatisticSeries& series) {
  auto* item = new QListWidgetItem(QString::fromStdString(series.Title), &list);
  item->setData(kSeriesRole, QVariant::fromValue(reinterpret_cast<quintptr>(&series)));
}

// Prunes first, so the duplicate check sees only live series. Indices outside the project are
// skipped. A series already listed, or repeated in the selection, is added once: selection {3, 3,
// 5} with series 5 listed adds only series 3.
void TFormSync::ListBox1DragDrop(const std::vector<int>& selected) {
  if (project_ == nullptr) return;
  PruneLists();
  const std::vector<TStatisticSeries*> listed = ListedSeries(*ListBox1);
  std::vector<const TStatisticSeries*> known(listed.begin(), listed.end());
  for (int index : selected) {
    if (index < 0 || index >= project_->SeriesCount()) continue;
    const TStatisticSeries& series = *project_->Series[static_cast<std::size_t>(index)];
    if (std::find(known.begin(), known.end(), &series) != known.end()) continue;
    AddItem(*ListBox1, series);
    known.push_back(&series);
  }
}

void TFormSync::ListBox2DragDrop(int focused) {
  // Out-of-range or missing focus leaves the leading list as it was.
  if (project_ == nullptr || focused < 0 || focused >= project_->SeriesCount()) return;
  // Cleared first, so the leading list never holds more than one item.
  ListBox2->clear();
  AddItem(*ListBox2, *project_->Series[static_cast<std::size_t>(focused)]);
}

void TFormSync::ListBox1DblClick(QListWidget& list) { qDeleteAll(list.selectedItems()); }

void TFormSync::PruneLists() {
  for (QListWidget* list : {ListBox1, ListBox2}) {
    // Runs from the last row up, so taking a row out does not move rows still to be checked.
    for (int row = list->count() - 1; row >= 0; --row) {
      const QListWidgetItem& item = *list->item(row);
      const TStatisticSeries* series = ItemSeries(item);
      bool held = false;
      // Without a project no item is held and both lists are emptied.
      if (project_ != nullptr)
        for (const auto& s : project_->Series)
          if (s.get() == series && QString::fromStdString(s->Title) == item.text()) held = true;
      if (!held) delete list->takeItem(row);
    }
  }
}

std::vector<TStatisticSeries*> TFormSync::ListedSeries(const QListWidget& list) const {
  std::vector<TStatisticSeries*> series;
  if (project_ == nullptr) return series;
  // Each row is matched against the project's series; a row without a match adds nothing, and the
  // order of the rows is kept.
  for (int row = 0; row < list.count(); ++row)
    for (const auto& s : project_->Series)
      if (s.get() == ItemSeries(*list.item(row))) series.push_back(s.get());
  return series;
}

TSyncMode TFormSync::Mode() const {
  if (RadioButton1->isChecked()) return TSyncMode::smHard;
  if (RadioButton2->isChecked()) return TSyncMode::smSoft;
  return TSyncMode::smCombined;
}

long double TFormSync::Tolerance() const {
  const long double days = ParseInteger(Edit1->text().toStdString());
  // Days plus milliseconds of the time over 86 400 000: "2" with 06:00:00 gives 2 + 21 600 000 /
  // 86 400 000 = 2.25 days.
  return days + DateTimePicker1->time().msecsSinceStartOfDay() / (1000 * kSecondsPerDay);
}

void TFormSync::Button1Click() {
  if (project_ == nullptr) return;
  // Pruned before the counts, so stale items neither count nor reach the request.
  PruneLists();
  if (ListBox1->count() == 0 || ListBox2->count() == 0) return;
  TSyncRequest request;
  request.Mode = Mode();
  request.Tolerance = Tolerance();
  request.Led = ListedSeries(*ListBox1);
  // Not empty: after pruning, each remaining item of ListBox2 matches a project series.
  request.Leading = ListedSeries(*ListBox2).front();
  request.AsNewSeries = CheckBox1->isChecked();
  // Shared by Work and Done, so Done reads the titles that Work wrote.
  auto failed = std::make_shared<std::vector<std::string>>();
  TProject& project = *project_;
  TDialogJob job;
  // The request is copied into the job, so later edits of the controls do not reach a running
  // synchronisation.
  job.Work = [&project, request, failed](TProgressToken* token) {
    *failed = SynchronizeSeries(project, request, token);
  };
  job.Done = [failed] {
    if (failed->empty())
      ShowInformation(kSyncDoneText.toStdString());
    else
      ShowError(SyncFailureText(*failed));
  };
  RunDialogJob(std::move(job));
}

void TFormSync::ShowEmpty() {
  ListBox1->clear();
  ListBox2->clear();
  // Closed and then shown again, so the window reopens with empty lists even when it was already
  // open.
  close();
  show();
  raise();
  activateWindow();
}

void TFormSync::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred again on each show, after the base class has handled the event.
  CentreOnOwner(*this);
}
