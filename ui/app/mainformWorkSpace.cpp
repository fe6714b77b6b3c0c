// The workspace trees of the main window: their rebuilds from the project, double-clicks, the
// pop-up menus of the series and model trees, and the chart copy menu.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMenu>
#include <QPixmap>
#include <QTreeWidget>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "core/base/Messages.h"
#include "core/project/ProjectFiles.h"
#include "core/project/uInterface.h"
#include "core/text/NumberText.h"
#include "ui/app/KorvelApplication.h"
#include "ui/app/mainform.h"
#include "ui/charts/classChart.h"
#include "ui/dialogs/ModalDialogs.h"
#include "ui/dialogs/fSetDelay.h"
#include "ui/pages/pageFragments.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/NameFilter.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/WorkSpaceTree.h"

namespace {

using TNodes = std::vector<std::pair<std::string, int>>;

// Image indices in ImageList1 for tree nodes. A series node gets kLabPicture or kSeriesPicture by
// its IsLab flag.
constexpr int kLabPicture = 2;
constexpr int kSeriesPicture = 3;
constexpr int kStaticModelPicture = 4;
constexpr int kDynamicModelPicture = 5;

// The model at the selected node of `tree`, when the node's index is valid for `models`.
template <class TModel>
TModel* SelectedModel(const TWorkSpaceTree& tree,
                      const std::vector<std::unique_ptr<TModel>>& list) {
  // Any index outside the list gives nullptr, whether negative or past the end (e.g. 3 in a list
  // of 3 models). Callers therefore need no selection check of their own.
  const int index = tree.SelectedIndex();
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

// The proposed export file: the model's name as one file name.
TFileDialogOptions ExportDialog(TFileDialogOptions options, const std::string& modelName) {
  // Only FileName is replaced; the rest of the dialog options are kept as given.
  options.FileName = ModelNameText(QString::fromStdString(modelName));
  return options;
}

// The export of the selected model: the file chosen (cancel does nothing), the extension rule,
// then `write` (ExportStaticModel or ExportDynamicModel).
template <class TModel, class TWrite>
void ExportModel(QWidget* owner, const TModel* model, const TFileDialogOptions& dialog,
                 const QString& extension, const TWrite& write) {
  // Without a selected model no dialog opens.
  if (model == nullptr) return;
  const QString chosen = StandardDialogs().SaveFileName(owner, ExportDialog(dialog, model->Name));
  if (chosen.isEmpty()) return;
  // The chosen path goes through WithModelExtension with `extension` before `write` gets it.
  write(*model, WithModelExtension(chosen, extension).toStdString());
}

// The question before the selected model of `tree` is deleted; false without a valid node.
template <class TModel>
bool ConfirmModelDeletion(const TWorkSpaceTree& tree,
                          const std::vector<std::unique_ptr<TModel>>& list) {
  // Without a valid node no question is asked and the answer is false.
  const TModel* model = SelectedModel(tree, list);
  return model != nullptr &&
         ConfirmOkCancel("Вы действительно хотите удалить модель: " + model->Name + "?");
}

// The nodes of a model tree: one per model of `list`, in list order, with `picture`.
template <class TModel>
TNodes ModelNodes(const std::vector<std::unique_ptr<TModel>>& list, int picture) {
  TNodes nodes;
  nodes.reserve(list.size());
  for (const auto& model : list) nodes.emplace_back(model->Name, picture);
  return nodes;
}

// A model tree's menu: its items for the selected model enabled only with a valid node,
// "Удалить все модели" always.
template <class TModel>
void EnableModelMenu(const TWorkSpaceTree& tree, const std::vector<std::unique_ptr<TModel>>& list,
                     std::initializer_list<QAction*> modelItems, QAction& deleteAll) {
  // Validity comes from the same bounds check as SelectedModel, so the enabled items match what
  // their handlers can act on.
  const bool valid = SelectedModel(tree, list) != nullptr;
  for (QAction* item : modelItems) item->setEnabled(valid);
  deleteAll.setEnabled(true);
}

// The question before every model of a tree is deleted; false for an empty tree.
bool ConfirmAllModelsDeletion(const TWorkSpaceTree& tree) {
  // An empty tree asks nothing and returns false.
  return tree.topLevelItemCount() > 0 &&
         ConfirmOkCancel("Вы действительно хотите удалить все модели? ");
}

// Does nothing without a model or with an empty factory. A factory that returns null opens
// nothing. The dialog is shown modally and destroyed when `viewer` goes out of scope.
template <class TModel, class TCreate>
void OpenViewer(QWidget* owner, TModel* model, const TCreate& create) {
  if (model == nullptr || !create) return;
  std::unique_ptr<QDialog> viewer = create(owner, *model);
  if (viewer) ShowModal(*viewer);
}

}  // namespace

// Connects the three tree menus' aboutToShow, the menu items and the three trees' double-clicks to
// the window's handlers, each one guarded.
void TFormMain::BindWorkSpace() {
  TWorkSpacePanel& panel = *PanelWorkSpace;
  connect(PopupMenuSeries, &QMenu::aboutToShow, this, Guarded([this] { PopupMenuSeriesPopup(); }));
  connect(PopupMenuStatModel, &QMenu::aboutToShow, this,
          Guarded([this] { PopupMenuStatModelPopup(); }));
  connect(PopupMenuDynModel, &QMenu::aboutToShow, this,
          Guarded([this] { PopupMenuDynModelPopup(); }));
  // Connects one menu action to a window member handler inside Guarded.
  const auto bind = [this](QAction* action, void (TFormMain::*handler)()) {
    connect(action, &QAction::triggered, this, Guarded([this, handler] { (this->*handler)(); }));
  };
  bind(N16, &TFormMain::N16Click);
  bind(N15, &TFormMain::N15Click);
  bind(N17, &TFormMain::N17Click);
  bind(N18, &TFormMain::N18Click);
  bind(N19, &TFormMain::N19Click);
  bind(N29, &TFormMain::N29Click);
  bind(MenuItem2, &TFormMain::MenuItem2Click);
  bind(MenuItem3, &TFormMain::MenuItem3Click);
  bind(N24, &TFormMain::N24Click);
  bind(N28, &TFormMain::N28Click);
  bind(MenuItem1, &TFormMain::MenuItem1Click);
  bind(MenuItem4, &TFormMain::MenuItem4Click);
  bind(N26, &TFormMain::N26Click);
  connect(panel.TreeView1, &QTreeWidget::itemDoubleClicked, this,
          Guarded([this] { TreeView1DblClick(); }));
  connect(panel.TreeView3, &QTreeWidget::itemDoubleClicked, this,
          Guarded([this] { TreeView3DblClick(); }));
  connect(panel.TreeView4, &QTreeWidget::itemDoubleClicked, this,
          Guarded([this] { TreeView4DblClick(); }));
}

// The series tree is the workspace panel's TreeView1. The drop targets and SelectedSeriesIndex
// read it.
TWorkSpaceTree& TFormMain::SeriesTree() const { return *PanelWorkSpace->TreeView1; }

// A tree index at or past the project's series count gives -1. With 4 series, index 4 gives -1 and
// index 2 stays 2. A negative index passes through unchanged, so callers test < 0.
int TFormMain::SelectedSeriesIndex() const {
  const int index = SeriesTree().SelectedIndex();
  return index < Korvel->Project().SeriesCount() ? index : -1;
}

// One node per series in project order, so a node's index is the series' index.
void TFormMain::RebuildSeriesTree() {
  TNodes nodes;
  for (const auto& series : Korvel->Project().Series)
    nodes.emplace_back(series->Title, series->IsLab ? kLabPicture : kSeriesPicture);
  PanelWorkSpace->RebuildSeriesTree(nodes);
}

// Both model trees are rebuilt from their lists in list order, so node indexes match model indexes
// for SelectedModel.
void TFormMain::RebuildStaticModelTree() {
  PanelWorkSpace->TreeView3->Rebuild(
      ModelNodes(Korvel->Project().StaticModels, kStaticModelPicture), ImageList1);
}

void TFormMain::RebuildDynamicModelTree() {
  PanelWorkSpace->TreeView4->Rebuild(
      ModelNodes(Korvel->Project().DynamicModels, kDynamicModelPicture), ImageList1);
}

void TFormMain::Image1Click() { PanelWorkSpace->Image1Click(); }

// The current page is refreshed only when the selected node maps to a series.
void TFormMain::TreeView1DblClick() {
  if (SelectedSeriesIndex() >= 0) RefreshCurrentPage();
}

// Without a valid series every item of the menu is hidden. With one, N16's check mark shows the
// series' IsLab flag.
void TFormMain::PopupMenuSeriesPopup() {
  const int index = SelectedSeriesIndex();
  for (QAction* item : PopupMenuSeries->actions()) item->setVisible(index >= 0);
  if (index >= 0) N16->setChecked(Korvel->Project().Series[static_cast<std::size_t>(index)]->IsLab);
}

void TFormMain::PopupMenuStatModelPopup() {
  EnableModelMenu(*PanelWorkSpace->TreeView3, Korvel->Project().StaticModels, {N19, N29, MenuItem2},
                  *MenuItem3);
}

void TFormMain::PopupMenuDynModelPopup() {
  EnableModelMenu(*PanelWorkSpace->TreeView4, Korvel->Project().DynamicModels,
                  {N24, N28, MenuItem1}, *MenuItem4);
}

// Toggles the lab flag, then rebuilds the tree so the node's picture follows it.
void TFormMain::N16Click() {
  const int index = SelectedSeriesIndex();
  if (index < 0) return;
  TStatisticSeries& series = *Korvel->Project().Series[static_cast<std::size_t>(index)];
  series.IsLab = !series.IsLab;
  RebuildSeriesTree();
}

// The series is deleted from the project first; SeriesDeleted then gets the same index.
void TFormMain::N15Click() {
  const int index = SelectedSeriesIndex();
  if (index < 0) return;
  TProject& project = Korvel->Project();
  const std::string& title = project.Series[static_cast<std::size_t>(index)]->Title;
  if (!ConfirmOkCancel("Вы действительно хотите удалить ряд: " + title + "?")) return;
  project.DeleteSeries(index, true);
  SeriesDeleted(index);
}

// An empty tree asks nothing.
void TFormMain::N17Click() {
  if (SeriesTree().topLevelItemCount() == 0) return;
  if (!ConfirmOkCancel("Вы действительно хотите удалить все ряды? ")) return;
  TProject& project = Korvel->Project();
  const int count = project.SeriesCount();
  project.ClearSeries();
  // SeriesDeleted is called from the highest index down, e.g. 2, 1, 0 for three series, so each
  // call comes after the calls for every higher index.
  for (int index = count - 1; index >= 0; --index) SeriesDeleted(index);
}

// The delay window is prepared with the series' title and point count. A cancelled window or text
// that does not parse as an integer leaves the series as it was.
void TFormMain::N18Click() {
  const int index = SelectedSeriesIndex();
  if (index < 0 || FormSetDelay == nullptr) return;
  TProject& project = Korvel->Project();
  TStatisticSeries& series = *project.Series[static_cast<std::size_t>(index)];
  FormSetDelay->Prepare(QString::fromStdString(series.Title), series.Count());
  if (ShowModal(*FormSetDelay) != QDialog::Accepted) return;
  std::int32_t lag = 0;
  if (!TryParseInteger(FormSetDelay->Edit1->text().toStdString(), lag)) return;
  const bool asNewSeries = FormSetDelay->CheckBox1->isChecked();
  ShiftSeriesByLag(series, lag, asNewSeries, project);
  // A copy is added with the project's notification; the series shifted in place keeps its node
  // but has a new title.
  if (!asNewSeries) RebuildSeriesTree();
}

// Opens the selected static model's viewer. N24 below does the same for dynamic models.
void TFormMain::N19Click() {
  OpenViewer(this, SelectedModel(*PanelWorkSpace->TreeView3, Korvel->Project().StaticModels),
             CreateStaticModelViewer);
}

void TFormMain::N24Click() {
  OpenViewer(this, SelectedModel(*PanelWorkSpace->TreeView4, Korvel->Project().DynamicModels),
             CreateDynamicModelViewer);
}

// Exports the selected static model with the ".sm" extension. N28 below exports dynamic models
// with ".dm".
void TFormMain::N29Click() {
  ExportModel(this, SelectedModel(*PanelWorkSpace->TreeView3, Korvel->Project().StaticModels),
              SaveDialogStatModel, QStringLiteral(".sm"), ExportStaticModel);
}

void TFormMain::N28Click() {
  ExportModel(this, SelectedModel(*PanelWorkSpace->TreeView4, Korvel->Project().DynamicModels),
              SaveDialogDynModel, QStringLiteral(".dm"), ExportDynamicModel);
}

// After the confirmation, the selected index is valid for the list, because ConfirmModelDeletion
// returns true only for a model found by SelectedModel.
void TFormMain::MenuItem2Click() {
  TProject& project = Korvel->Project();
  const TWorkSpaceTree& tree = *PanelWorkSpace->TreeView3;
  if (ConfirmModelDeletion(tree, project.StaticModels))
    project.DeleteStaticModel(tree.SelectedIndex(), true);
}

void TFormMain::MenuItem1Click() {
  TProject& project = Korvel->Project();
  const TWorkSpaceTree& tree = *PanelWorkSpace->TreeView4;
  if (ConfirmModelDeletion(tree, project.DynamicModels))
    project.DeleteDynamicModel(tree.SelectedIndex(), true);
}

// Deletes every static model once the user confirms. MenuItem4 does the same for dynamic models.
void TFormMain::MenuItem3Click() {
  if (ConfirmAllModelsDeletion(*PanelWorkSpace->TreeView3)) Korvel->Project().ClearStaticModels();
}

void TFormMain::MenuItem4Click() {
  if (ConfirmAllModelsDeletion(*PanelWorkSpace->TreeView4)) Korvel->Project().ClearDynamicModels();
}

// Copies the component the copy menu was opened on to the clipboard as a picture: a chart through
// toPixmap, an item view through a grab of its viewport. Any other component copies nothing.
void TFormMain::N26Click() {
  QWidget* component = PopupComponent(*copyPicture);
  if (auto* chart = qobject_cast<TChart*>(component)) {
    QApplication::clipboard()->setPixmap(chart->toPixmap());
  } else if (auto* grid = qobject_cast<QAbstractItemView*>(component)) {
    QApplication::clipboard()->setPixmap(grid->viewport()->grab());
  }
}

// The indexes of the dropped series go on to the fragments page, which adds those series to the
// fragment chart.
void TFormMain::FragmentChartDragDrop(const std::vector<int>& selected) {
  TabSheet4->AddSeriesToFragmentChart(selected);
}
