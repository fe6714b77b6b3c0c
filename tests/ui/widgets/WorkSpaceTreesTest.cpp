#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "core/text/TextFiles.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/SeriesPoints.h"
#include "tests/support/TempDir.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/RecordingStandardDialogs.h"
#include "tests/ui/ScopedModalRunner.h"
#include "ui/app/mainform.h"
#include "ui/charts/classChart.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/dialogs/MessageDialogs.h"
#include "ui/dialogs/fSetDelay.h"
#include "ui/widgets/SeriesDrag.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/WorkSpaceTree.h"
#include "ui/widgets/uComponents.h"

namespace fs = std::filesystem;

namespace {

std::vector<QString> NodeTexts(const QTreeWidget& tree) {
  std::vector<QString> texts;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) texts.push_back(tree.topLevelItem(i)->text(0));
  return texts;
}

void AddSeries(TFormMain& w, const std::string& title, int points = 5, bool lab = false) {
  std::vector<double> ys;
  for (int i = 0; i < points; ++i) ys.push_back(i + 1);
  TStatisticSeries series = SeriesOfY(ys);
  series.Title = title;
  w.Korvel->Project().AddSeries(series, lab, true);
}

void AddModels(TFormMain& w, const std::vector<std::string>& statics,
               const std::vector<std::string>& dynamics) {
  for (const std::string& name : statics) {
    TStaticModel model;
    model.Name = name;
    w.Korvel->Project().AddStaticModel(model, true);
  }
  for (const std::string& name : dynamics) {
    TDynamicModel model;
    model.Name = name;
    w.Korvel->Project().AddDynamicModel(model, true);
  }
}

void ClickNode(QTreeWidget& tree, int index, Qt::KeyboardModifiers modifiers = {},
               Qt::MouseButton button = Qt::LeftButton) {
  const QRect rect = tree.visualItemRect(tree.topLevelItem(index));
  QTest::mouseClick(tree.viewport(), button, modifiers, rect.center());
}

// A drag event as the platform delivers it over `target`.
bool SendDrag(QWidget& target, QEvent::Type type, const QMimeData* data) {
  QWidget* surface = &target;
  if (auto* view = qobject_cast<QAbstractItemView*>(&target)) surface = view->viewport();
  const QPointF centre = QRectF(surface->rect()).center();
  if (type == QEvent::Drop) {
    QDropEvent event(centre, Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(surface, &event);
    return event.isAccepted();
  }
  QDragEnterEvent event(centre.toPoint(), Qt::CopyAction, data, Qt::LeftButton, {});
  QApplication::sendEvent(surface, &event);
  return event.isAccepted();
}

// What the box of a question asked by `command` showed: the program's own box (the Qt prompter
// installed meanwhile), read and cancelled as soon as it is open.
struct TShownBox {
  QString Text;
  Qt::TextFormat Format = Qt::AutoText;  // the box's label's
};

TShownBox BoxOfQuestion(const std::function<void()>& command) {
  const std::shared_ptr<IMessagePrompter> previous =
      InstallMessagePrompter(MakeQtMessagePrompter());
  TShownBox shown;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
      shown = {label->text(), label->textFormat()};
    box->button(QMessageBox::Cancel)->click();
  });
  poll.start(10);
  command();
  InstallMessagePrompter(previous);
  return shown;
}

struct ShownForm {
  TFormMain Form;
  ShownForm() {
    Form.resize(1400, 800);
    Form.show();
    Form.PanelWorkSpace->SetCollapsed(false);
  }
};

}  // namespace

class WorkSpaceTreesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Each tree follows its project list through adds, deletes and clears; a deleted node's
  // successor takes its index.
  void treesFollowTheProject() {
    ScopedRecordingPrompter prompter;
    ShownForm shown;
    TFormMain& w = shown.Form;
    TWorkSpacePanel& panel = *w.PanelWorkSpace;
    AddSeries(w, "A");
    AddSeries(w, "B", 5, true);
    AddSeries(w, "C");
    AddModels(w, {"S1", "S2"}, {"D1", "D2"});
    QCOMPARE(
        NodeTexts(*panel.TreeView1),
        (std::vector<QString>{QStringLiteral("A"), QStringLiteral("Lab_B"), QStringLiteral("C")}));
    QCOMPARE(panel.TreeView1->topLevelItem(1)->icon(0).cacheKey(), w.ImageList1[2].cacheKey());
    QCOMPARE(panel.TreeView3->topLevelItem(1)->icon(0).cacheKey(), w.ImageList1[4].cacheKey());
    QCOMPARE(panel.TreeView4->topLevelItem(0)->icon(0).cacheKey(), w.ImageList1[5].cacheKey());

    // Cancel keeps the series; OK deletes it, and C moves to index 1.
    panel.TreeView1->SelectIndex(1);
    prompter->QueueConfirm(false);
    w.N15Click();
    QCOMPARE(w.Korvel->Project().SeriesCount(), 3);
    prompter->QueueConfirm(true);
    w.N15Click();
    QCOMPARE(NodeTexts(*panel.TreeView1),
             (std::vector<QString>{QStringLiteral("A"), QStringLiteral("C")}));
    QCOMPARE(prompter->Texts().back(), std::string("Вы действительно хотите удалить ряд: Lab_B?"));
    QCOMPARE(w.SelectedSeriesIndex(), -1);  // the rebuild dropped the selection
    w.N15Click();                           // no selection: nothing, no question
    QCOMPARE(prompter->Texts().size(), std::size_t{2});

    panel.TreeView3->SelectIndex(0);
    prompter->QueueConfirm(true);
    w.MenuItem2Click();
    QCOMPARE(NodeTexts(*panel.TreeView3), (std::vector<QString>{QStringLiteral("S2")}));
    QCOMPARE(prompter->Texts().back(), std::string("Вы действительно хотите удалить модель: S1?"));
    panel.TreeView4->SelectIndex(1);
    prompter->QueueConfirm(true);
    w.MenuItem1Click();
    QCOMPARE(NodeTexts(*panel.TreeView4), (std::vector<QString>{QStringLiteral("D1")}));

    // Delete all: asked once per tree, with the same question for both model trees.
    prompter->Clear();
    prompter->QueueConfirm(true);
    w.N17Click();
    prompter->QueueConfirm(true);
    w.MenuItem3Click();
    prompter->QueueConfirm(true);
    w.MenuItem4Click();
    QCOMPARE(prompter->Texts(),
             (std::vector<std::string>{"Вы действительно хотите удалить все ряды? ",
                                       "Вы действительно хотите удалить все модели? ",
                                       "Вы действительно хотите удалить все модели? "}));
    QCOMPARE(panel.TreeView1->topLevelItemCount() + panel.TreeView3->topLevelItemCount() +
                 panel.TreeView4->topLevelItemCount(),
             0);
    // On empty trees they ask nothing.
    w.N17Click();
    w.MenuItem3Click();
    w.MenuItem4Click();
    QCOMPARE(prompter->Texts().size(), std::size_t{3});
  }

  // Ctrl adds single nodes in the order they are clicked, Shift a range, a plain click keeps
  // only the clicked node; a right click selects the node under the mouse.
  void selectionOrder() {
    ShownForm shown;
    TFormMain& w = shown.Form;
    for (const char* title : {"A", "B", "C", "D"}) AddSeries(w, title);
    TWorkSpaceTree& tree = *w.PanelWorkSpace->TreeView1;
    ClickNode(tree, 2);
    ClickNode(tree, 0, Qt::ControlModifier);
    ClickNode(tree, 3, Qt::ControlModifier);
    QCOMPARE(tree.SelectionOrder(), (std::vector<int>{2, 0, 3}));
    QCOMPARE(tree.SelectedIndex(), 3);
    ClickNode(tree, 0, Qt::ControlModifier);  // off again
    QCOMPARE(tree.SelectionOrder(), (std::vector<int>{2, 3}));
    ClickNode(tree, 1);
    QCOMPARE(tree.SelectionOrder(), (std::vector<int>{1}));
    ClickNode(tree, 3, Qt::ShiftModifier);
    QCOMPARE(tree.selectedItems().size(), 3);
    ClickNode(tree, 2, {}, Qt::RightButton);
    QCOMPARE(tree.SelectionOrder(), (std::vector<int>{2}));
    QCOMPARE(w.SelectedSeriesIndex(), 2);
  }

  // The series menu shows nothing without a chosen series; the laboratory flag changes the
  // picture, never the title.
  void seriesMenuAndLabFlag() {
    ShownForm shown;
    TFormMain& w = shown.Form;
    AddSeries(w, "A");
    w.PopupMenuSeriesPopup();
    for (QAction* item : w.PopupMenuSeries->actions()) QVERIFY(!item->isVisible());
    w.PanelWorkSpace->TreeView1->SelectIndex(0);
    w.PopupMenuSeriesPopup();
    for (QAction* item : w.PopupMenuSeries->actions()) QVERIFY(item->isVisible());
    QVERIFY(!w.N16->isChecked());
    w.N16Click();
    QTreeWidgetItem* node = w.PanelWorkSpace->TreeView1->topLevelItem(0);
    QCOMPARE(node->text(0), QStringLiteral("A"));
    QCOMPARE(node->icon(0).cacheKey(), w.ImageList1[2].cacheKey());
    w.PanelWorkSpace->TreeView1->SelectIndex(0);
    w.PopupMenuSeriesPopup();
    QVERIFY(w.N16->isChecked());
    w.N16Click();
    QCOMPARE(w.PanelWorkSpace->TreeView1->topLevelItem(0)->icon(0).cacheKey(),
             w.ImageList1[3].cacheKey());

    // The model menus: only "Удалить все модели" without a valid model.
    w.PopupMenuStatModelPopup();
    QVERIFY(!w.N19->isEnabled() && !w.N29->isEnabled() && !w.MenuItem2->isEnabled());
    QVERIFY(w.MenuItem3->isEnabled());
    AddModels(w, {"S"}, {});
    w.PanelWorkSpace->TreeView3->SelectIndex(0);
    w.PopupMenuStatModelPopup();
    QVERIFY(w.N19->isEnabled() && w.N29->isEnabled() && w.MenuItem2->isEnabled());
  }

  // The search box lists the series whose titles contain the text, in any case; Backspace
  // widens the list; choosing an item selects its node, unless the tree was rebuilt since.
  void searchBox() {
    ShownForm shown;
    TFormMain& w = shown.Form;
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    for (const char* title : {"xABCy", "abc", "Abd", "zzz", "aBc2"}) AddSeries(w, title);
    QComboBox& box = *w.PanelWorkSpace->ComboBox10;
    box.setFocus(Qt::TabFocusReason);
    QCOMPARE(box.count(), 5);
    QCOMPARE(box.currentText(), QString());
    QTest::keyClicks(&box, QStringLiteral("abc"));
    QCOMPARE(box.currentText(), QStringLiteral("abc"));
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    QCOMPARE(items,
             (QStringList{QStringLiteral("xABCy"), QStringLiteral("abc"), QStringLiteral("aBc2")}));
    QCOMPARE(box.maxVisibleItems(), 3);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.count(), 4);             // "ab": Abd too
    QTest::keyClick(&box, Qt::Key_Left);  // swallowed
    QCOMPARE(box.lineEdit()->cursorPosition(), 2);

    box.activated(2);  // "Abd"
    QCOMPARE(w.SelectedSeriesIndex(), 2);
    w.PanelWorkSpace->TreeView1->clearSelection();
    AddSeries(w, "new");  // the tree is rebuilt: the items no longer name nodes
    box.activated(0);
    QCOMPARE(w.SelectedSeriesIndex(), -1);
  }

  // Drops are taken only from the series tree, with the selection in its order.
  void dropContract() {
    ShownForm shown;
    TFormMain& w = shown.Form;
    for (const char* title : {"A", "B", "C"}) AddSeries(w, title);
    AddModels(w, {"S"}, {});
    TWorkSpaceTree& tree = *w.PanelWorkSpace->TreeView1;
    ClickNode(tree, 2);
    ClickNode(tree, 0, Qt::ControlModifier);

    QLineEdit field;
    std::vector<TSeriesDrop> drops;
    InstallSeriesDropTarget(field, tree,
                            [&drops](const TSeriesDrop& drop) { drops.push_back(drop); });
    QVERIFY(field.acceptDrops());

    const QList<QTreeWidgetItem*> items = tree.selectedItems();
    std::unique_ptr<QMimeData> series(
        tree.model()->mimeData(tree.selectionModel()->selectedIndexes()));
    QVERIFY(SendDrag(field, QEvent::DragEnter, series.get()));
    QVERIFY(SendDrag(field, QEvent::Drop, series.get()));
    QCOMPARE(drops.size(), std::size_t{1});
    QCOMPARE(drops[0].Selected, (std::vector<int>{2, 0}));
    QCOMPARE(drops[0].Focused, 0);

    QMimeData text;
    text.setText(QStringLiteral("typed"));
    QVERIFY(!SendDrag(field, QEvent::DragEnter, &text));
    QVERIFY(!SendDrag(field, QEvent::Drop, &text));
    QCOMPARE(field.text(), QString());
    TWorkSpaceTree& models = *w.PanelWorkSpace->TreeView3;
    models.SelectIndex(0);
    std::unique_ptr<QMimeData> model(
        models.model()->mimeData(models.selectionModel()->selectedIndexes()));
    QVERIFY(!SendDrag(field, QEvent::DragEnter, model.get()));
    // A drag whose nodes went with a rebuild reaches no handler.
    w.Korvel->Project().ClearSeries();
    QVERIFY(!SendDrag(field, QEvent::Drop, series.get()));
    QCOMPARE(drops.size(), std::size_t{1});

    // The fragment chart keeps the same contract, on its own.
    QVERIFY(w.FragmentChart->acceptDrops());
    QVERIFY(!SendDrag(*w.FragmentChart, QEvent::DragEnter, &text));
  }

  // The lag dialog shows the series' title and point count; OK shifts in place (the tree shows
  // the new title) or adds a shifted copy; a lag that is no whole number and Cancel do nothing.
  void lagDialog() {
    ScopedRecordingPrompter prompter;
    ScopedModalRunner modal;
    ShownForm shown;
    TFormMain& w = shown.Form;
    TFormSetDelay dialog(&w);
    FormSetDelay = &dialog;
    AddSeries(w, "A", 10);
    TWorkSpaceTree& tree = *w.PanelWorkSpace->TreeView1;
    const auto answer = [](const QString& lag, bool copy, int result) {
      return [lag, copy, result](QDialog& d) {
        auto& setDelay = static_cast<TFormSetDelay&>(d);
        setDelay.Edit1->clear();
        QTest::keyClicks(setDelay.Edit1, lag);
        setDelay.CheckBox1->setChecked(copy);
        return result;
      };
    };

    tree.SelectIndex(0);
    QStringList seen;
    modal.Queue([&seen](QDialog& d) {
      auto& setDelay = static_cast<TFormSetDelay&>(d);
      seen << setDelay.windowTitle() << setDelay.Label3->text() << setDelay.Edit1->text();
      return int(QDialog::Rejected);
    });
    w.N18Click();
    QCOMPARE(seen, (QStringList{QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("0")}));
    QCOMPARE(w.Korvel->Project().Series[0]->Count(), 10);

    tree.SelectIndex(0);
    modal.Queue(answer(QStringLiteral("-3"), false, QDialog::Accepted));
    w.N18Click();
    QCOMPARE(w.Korvel->Project().SeriesCount(), 1);
    QCOMPARE(w.Korvel->Project().Series[0]->Count(), 7);
    QCOMPARE(w.Korvel->Project().Series[0]->YValue(0), 4.0);
    QCOMPARE(NodeTexts(tree), (std::vector<QString>{QStringLiteral("A_delay(-3)")}));
    QVERIFY(w.Korvel->Project().IntervalSeriesDirty());

    tree.SelectIndex(0);
    modal.Queue(answer(QStringLiteral("2"), true, QDialog::Accepted));
    w.N18Click();
    QCOMPARE(NodeTexts(tree), (std::vector<QString>{QStringLiteral("A_delay(-3)"),
                                                    QStringLiteral("A_delay(-3)_delay(2)")}));
    QCOMPARE(w.Korvel->Project().Series[0]->Count(), 7);
    QCOMPARE(w.Korvel->Project().Series[1]->Count(), 5);

    // Letters do not get in, typed or pasted; an empty lag ends the command quietly.
    tree.SelectIndex(0);
    modal.Queue(answer(QStringLiteral("x"), false, QDialog::Accepted));
    w.N18Click();
    QCOMPARE(w.Korvel->Project().Series[0]->Count(), 7);
    QCOMPARE(dialog.Edit1->text(), QString());
    QVERIFY(prompter->Texts().empty());
    FormSetDelay = nullptr;
  }

  // "Экспорт модели" writes the chosen name with the model's extension; a dot in a folder's
  // name is no extension; the proposed name is the model's name as one file name.
  void modelExportExtension() {
    ScopedRecordingPrompter prompter;
    ScopedRecordingStandardDialogs dialogs;
    TempDir dir;
    fs::create_directories(dir.Path() / "v1.0");
    ShownForm shown;
    TFormMain& w = shown.Form;
    AddModels(w, {"a/b:model"}, {"dyn"});
    struct Case {
      bool Static;
      std::string Chosen;
      std::string Written;
    };
    const Case cases[] = {
        {true, "m.txt", "m.sm"},
        {true, "kept.sm", "kept.sm"},
        {true, "upper.SM", "upper.sm"},
        {true, "plain", "plain.sm"},
        {true, "v1.0/model", "v1.0/model.sm"},
        {false, "d.txt", "d.dm"},
        {false, "d2.dm", "d2.dm"},
    };
    for (const Case& c : cases) {
      (c.Static ? w.PanelWorkSpace->TreeView3 : w.PanelWorkSpace->TreeView4)->SelectIndex(0);
      dialogs->QueueFileName(QString::fromStdString(dir / c.Chosen));
      if (c.Static)
        w.N29Click();
      else
        w.N28Click();
      QVERIFY2(fs::exists(dir / c.Written), c.Written.c_str());
      if (c.Chosen != c.Written) QVERIFY2(!fs::exists(dir / c.Chosen), c.Chosen.c_str());
    }
    QCOMPARE(dialogs->Requests().front().Options.FileName, QStringLiteral("abmodel"));
    QCOMPARE(dialogs->Requests().front().Options.Filter,
             QStringLiteral("Файл статической модели|*.sm|Все файлы|*.*"));
    QCOMPARE(dialogs->Requests().back().Options.Filter,
             QStringLiteral("Файл динамической модели|*.dm|Все файлы|*.*"));
    // Cancelled: nothing written.
    w.PanelWorkSpace->TreeView3->SelectIndex(0);
    const auto before = std::distance(fs::directory_iterator(dir.Path()), {});
    w.N29Click();
    QCOMPARE(std::distance(fs::directory_iterator(dir.Path()), {}), before);
    QVERIFY(prompter->Texts().empty());
  }

  // The model viewers open only for a model that exists, through the hook the pages set.
  void modelViewersOpenOnlyWhatExists() {
    ScopedModalRunner modal;
    ShownForm shown;
    TFormMain& w = shown.Form;
    std::vector<std::string> opened;
    w.CreateStaticModelViewer = [&opened](QWidget* owner, const TStaticModel& model) {
      opened.push_back(model.Name);
      return std::make_unique<QDialog>(owner);
    };
    w.N19Click();
    w.TreeView3DblClick();
    QVERIFY(opened.empty());
    AddModels(w, {"S1", "S2"}, {"D"});
    w.PanelWorkSpace->TreeView3->SelectIndex(1);
    w.TreeView3DblClick();
    QCOMPARE(opened, std::vector<std::string>{"S2"});
    QCOMPARE(modal.Shown().size(), std::size_t{1});
    w.PanelWorkSpace->TreeView4->SelectIndex(0);
    QString shownName;
    modal.Queue([&shownName](QDialog& viewer) {
      shownName = viewer.findChild<QLabel*>(QStringLiteral("Label1"))->text();
      return static_cast<int>(QDialog::Rejected);
    });
    w.N24Click();  // the dynamics page's viewer, for the selected model
    QCOMPARE(modal.Shown().size(), std::size_t{2});
    QCOMPARE(shownName, QStringLiteral("D"));
  }

  // Names from files (a series from a spreadsheet header, a model from a project file) that look
  // like markup are shown as they stand: in the delete questions and in the viewers' name labels.
  void namesThatLookLikeMarkupAreShownAsTheyStand() {
    ScopedModalRunner modal;
    ShownForm shown;
    TFormMain& w = shown.Form;
    const std::string series = "<i>Температура & <b>давление";
    const std::string model = "Regression <b>&amp;";
    AddSeries(w, series);
    AddModels(w, {model}, {model});
    w.PanelWorkSpace->TreeView1->SelectIndex(0);
    w.PanelWorkSpace->TreeView3->SelectIndex(0);
    struct Case {
      const char* What;
      std::function<void()> Command;
      std::string Text;
    } const cases[] = {
        {"delete series", [&w] { w.N15Click(); },
         "Вы действительно хотите удалить ряд: " + series + "?"},
        {"delete static model", [&w] { w.MenuItem2Click(); },
         "Вы действительно хотите удалить модель: " + model + "?"},
    };
    for (const Case& c : cases) {
      const TShownBox box = BoxOfQuestion(c.Command);
      QCOMPARE(box.Text, QString::fromStdString(c.Text));
      QVERIFY2(box.Format == Qt::PlainText, c.What);
    }
    QCOMPARE(w.Korvel->Project().SeriesCount(), 1);  // both cancelled

    std::vector<std::pair<QString, Qt::TextFormat>> names;
    const auto readName = [&names](const char* label) {
      return [&names, label](QDialog& viewer) {
        const auto* name = viewer.findChild<QLabel*>(QString::fromLatin1(label));
        names.emplace_back(name->text(), name->textFormat());
        return static_cast<int>(QDialog::Rejected);
      };
    };
    modal.Queue(readName("Label3"));  // the static model viewer
    w.N19Click();
    w.PanelWorkSpace->TreeView4->SelectIndex(0);
    modal.Queue(readName("Label1"));  // the dynamic model viewer
    w.N24Click();
    QCOMPARE(names.size(), std::size_t{2});
    for (const auto& [text, format] : names) {
      QCOMPARE(text, QString::fromStdString(model));
      QCOMPARE(format, Qt::PlainText);
    }
  }

  // "Скопировать в буфер" copies the chart it was opened on.
  void copyPicturePutsTheChartOnTheClipboard() {
    ShownForm shown;
    TFormMain& w = shown.Form;
    auto* chart = qobject_cast<TChart*>(FindComponent(w, QStringLiteral("Chart2")));
    QVERIFY(chart != nullptr);
    chart->resize(300, 200);
    QApplication::clipboard()->clear();
    QMetaObject::invokeMethod(
        chart, [chart] { Q_EMIT chart->customContextMenuRequested(QPoint(10, 10)); },
        Qt::DirectConnection);
    w.copyPicture->hide();
    w.N26Click();
    QCOMPARE(QApplication::clipboard()->pixmap().size(), chart->size());
  }
};

KORVEL_REGISTER_QT_TEST(WorkSpaceTreesTest);

#include "WorkSpaceTreesTest.moc"
