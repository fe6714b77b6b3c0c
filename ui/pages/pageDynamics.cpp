/*
 * Runs the one-channel dynamics page. The constructor builds and lays out the widgets, Bind wires
 * them to the handlers, and TabSheet17Show refills the series and interval lists from the project.
 * Button16Click reads the fields into a request and validates it. It then hands the identification
 * to a job: the worker fills curves lent from curves_, and Finish shows the transfer function, the
 * dead time, the curves and the metrics. The model itself stays in the analysis root's
 * TDynamicIdent. SpeedButton14Click, SpeedButton13Click and Button18Click read it afterwards, and
 * each does nothing until the engine reports Identified.
 */
#include "ui/pages/pageDynamics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "core/base/Messages.h"
#include "core/series/uCompHelper.h"
#include "core/text/NumberText.h"
#include "ui/charts/DrawnSeriesPool.h"
#include "ui/charts/classChart.h"
#include "ui/charts/uChartHelper.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/dialogs/ModalDialogs.h"
#include "ui/dialogs/StandardDialogs.h"
#include "ui/dialogs/fEditDynModel.h"
#include "ui/dialogs/fHelpWs.h"
#include "ui/dialogs/fSaveModel.h"
#include "ui/pages/DynamicsCurves.h"
#include "ui/pages/GridCaptions.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/reports/HtmlReport.h"
#include "ui/widgets/EventHook.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/KeyFilters.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/ToolPictures.h"
#include "ui/widgets/TransferFunctionPanel.h"
#include "ui/widgets/WholeTexts.h"
#include "ui/widgets/uComponents.h"

namespace {

// The three texts Done can show after a completed run: too few input points, too few output
// points, or no model identified.
constexpr const char* kFewInputPointsText =
    "Недостаточно точек во входном параметре на данном интервале!";
constexpr const char* kFewOutputPointsText =
    "Недостаточно точек в выходном интервале на данном интервале!";
constexpr const char* kFailedText = "Ошибка расчета!";

// StringGrid9 holds the metrics in rows 1 to 5 of value column 1; row 0 is the header that
// SetParameterValueHeader writes.
constexpr int kMetricRows = 5;
constexpr int kValueCol = 1;
// The help window opens this far right of and below the mouse.
constexpr int kHelpOffset = 5;
// The denominator's text colour when ShowTransferFunction returns false; otherwise ShowModelTexts
// uses black.
const QColor kNegativeDenominatorColor(255, 90, 0);

// Converts the page's int counts and rows for indexing std::vector.
std::size_t At(int i) { return static_cast<std::size_t>(i); }

// `combo` := `items`, its item index kept while it still exists, else no selection.
void RefillKeepingIndex(QComboBox& combo, const QStringList& items) {
  // The index is read before clear(), which drops the selection. With index 2, a new list of three
  // items keeps 2, and a list of two gives -1. An index of -1 stays -1, because -1 is below any
  // count.
  const int index = combo.currentIndex();
  combo.clear();
  combo.addItems(items);
  combo.setCurrentIndex(index < combo.count() ? index : -1);
}

// What an identification job hands back to the GUI thread.
struct TIdentificationRun {
  bool Complete = false;  // the job ran to its end (not failed, not cancelled)
  // Finish shows results only for Ready; the other values choose Done's message.
  TDelayedPair Pair = TDelayedPair::Ready;
  // False after a completed run means no model was found: Finish hides the axes and legend, and
  // Done shows kFailedText.
  bool Identified = false;
  TDynamicsCurves Curves;
  std::vector<TCollectedMessage> Messages;
};

// What an evaluation job after a coefficient edit hands back.
struct TEvaluationRun {
  bool Complete = false;
  TDynamicsCurves Curves;
  std::vector<TCollectedMessage> Messages;
};

// Runs `work` keeping the boxes it shows in `messages`, also when it fails.
template <class Work>
void Collecting(std::vector<TCollectedMessage>& messages, const Work& work) {
  // The collector gathers the boxes shown while it lives. Take hands them over both on success and
  // before the rethrow, so a failing job still reports what it showed.
  TMessageCollector collector;
  try {
    work();
  } catch (...) {
    messages = collector.Take();
    throw;
  }
  messages = collector.Take();
}

}  // namespace

TDynamicsPage::TDynamicsPage(QWidget* parent)
    : TMainPage(parent, "TabSheet17", QStringLiteral("Динамика")) {
  ComboBox4 = MakeComboBox(this, "ComboBox4");
  ComboBox7 = MakeComboBox(this, "ComboBox7");
  ComboBox3 = MakeComboBox(this, "ComboBox3");
  // Series and interval names shown whole.
  for (QComboBox* list : {ComboBox4, ComboBox7, ComboBox3}) KeepChoicesWhole(*list);
  // The delay accepts integers only; Edit19Exit puts back "0" when the field is left empty.
  Edit19 = MakeEdit(this, "Edit19", QStringLiteral("0"));
  InstallKeyFilter(Edit19, TKeyFilter::Integer);  // Edit19KeyPress
  CheckBox13 = MakeCheckBox(this, "CheckBox13", QStringLiteral("Модель с интегратором"));
  ComboBox8 = MakeComboBox(this, "ComboBox8",
                           {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
  ComboBox9 = MakeComboBox(
      this, "ComboBox9",
      {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
  ComboBox9->setCurrentIndex(1);
  // The integrator degree is enabled only by CheckBox13Click, while the integrator box is ticked.
  Edit25 = MakeEdit(this, "Edit25", QStringLiteral("1"));
  Edit25->setEnabled(false);
  InstallKeyFilter(Edit25, TKeyFilter::Digits);
  Image4 = MakeLabel(this, "Image4", {});
  Image4->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(20));
  Button16 = MakeButton(this, "Button16", QStringLiteral("Расчет"));
  Button18 = MakeReportButton(this, "Button18");
  SpeedButton14 = MakeSpeedButton(
      this, "SpeedButton14", QStringLiteral("Редактировать параметры модели"), TToolPicture::Edit);
  SpeedButton13 = MakeSpeedButton(
      this, "SpeedButton13", QStringLiteral("Сохранить полученную модель"), TToolPicture::Save);

  // The page's members point at the panel's widgets. ShowTransferFunction, ShowDeadTime and
  // FitFraction later fill those widgets through panel_.
  panel_ = std::make_unique<TTransferFunctionPanel>(MakeTransferFunctionPanel(this));
  Label19 = panel_->Label19;
  Panel12 = panel_->Panel12;
  Edit20 = panel_->Edit20;
  Edit21 = panel_->Edit21;
  Panel14 = panel_->Panel14;
  Label28 = panel_->Label28;
  Label29 = panel_->Label29;

  StringGrid9 = MakeGrid(this, "StringGrid9", 2, 6, 1, 1);
  StringGrid9->SetDefaultColWidth(200);
  StringGrid9->SetShownWhole(Qt::Horizontal | Qt::Vertical);
  CheckBox8 = MakeCheckBox(this, "CheckBox8", QStringLiteral("Маркеры"));
  Chart11 = MakeChart(this, "Chart11");
  PlaceLegendBelowPlot(*Chart11, 2);
  // The pool lends series storage to each job and then puts the returned curves on Chart11.
  curves_ = std::make_unique<TDrawnSeriesPool>(*Chart11);
  Timer2 = Named(new QTimer(this), "Timer2");
  // A single delay before the help window appears; Timer2Timer stops the timer after its first
  // firing.
  Timer2->setInterval(kTimer2Interval);

  auto* settings = new QGridLayout;
  const QString captions[] = {QStringLiteral("Входной параметр"),
                              QStringLiteral("Выходной параметр"), QStringLiteral("Интервал"),
                              QStringLiteral("Запаздывание (в отсчетах)")};
  QWidget* controls[] = {ComboBox4, ComboBox7, ComboBox3, Edit19};
  // Each caption goes on an even row with its control below it in column 0. For i = 3 the delay
  // caption lands on row 6 and Edit19 on row 7. Column 1 holds the model structure, and row 8
  // spans both columns with the buttons.
  for (int i = 0; i < 4; ++i) {
    settings->addWidget(new QLabel(captions[i], this), 2 * i, 0);
    settings->addWidget(controls[i], 2 * i + 1, 0);
  }
  settings->addWidget(new QLabel(QStringLiteral("Порядок числителя"), this), 0, 1);
  settings->addLayout(HBox({ComboBox8, Image4, nullptr}), 1, 1);
  settings->addWidget(new QLabel(QStringLiteral("Порядок заменателя"), this), 2, 1);
  settings->addWidget(ComboBox9, 3, 1);
  settings->addWidget(CheckBox13, 4, 1);
  settings->addWidget(new QLabel(QStringLiteral("Степень интегратора"), this), 5, 1);
  settings->addWidget(Edit25, 6, 1);
  settings->addLayout(HBox({Button16, Button18, SpeedButton14, SpeedButton13, nullptr}), 8, 0, 1,
                      2);
  auto* top = new QHBoxLayout;
  top->addLayout(settings);
  top->addWidget(StringGrid9, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(panel_->Panel);
  layout->addWidget(Chart11, 1);
  layout->addWidget(CheckBox8);
}

TDynamicsPage::~TDynamicsPage() = default;

void TDynamicsPage::Bind() {
  // Every handler runs through Guarded. The lambda captures the member pointer by value, so one
  // helper connects all nine slots.
  const auto bind = [this](auto* sender, auto signal, void (TDynamicsPage::*handler)()) {
    connect(sender, signal, this, Guarded([this, handler] { (this->*handler)(); }));
  };
  bind(Button16, &QPushButton::clicked, &TDynamicsPage::Button16Click);
  bind(SpeedButton14, &QToolButton::clicked, &TDynamicsPage::SpeedButton14Click);
  bind(SpeedButton13, &QToolButton::clicked, &TDynamicsPage::SpeedButton13Click);
  bind(Button18, &QPushButton::clicked, &TDynamicsPage::Button18Click);
  bind(CheckBox8, &QCheckBox::toggled, &TDynamicsPage::CheckBox8Click);
  bind(CheckBox13, &QCheckBox::toggled, &TDynamicsPage::CheckBox13Click);
  bind(Edit20, &QLineEdit::textChanged, &TDynamicsPage::Edit20Change);
  bind(Edit21, &QLineEdit::textChanged, &TDynamicsPage::Edit21Change);
  bind(Timer2, &QTimer::timeout, &TDynamicsPage::Timer2Timer);
  // Both hooks return false, so the picture and the edit still receive their enter, leave and
  // focus-out events.
  InstallEventHook(Image4,
                   [enter = Guarded([this] { Image4MouseEnter(); }),
                    leave = Guarded([this] { Image4MouseLeave(); })](QEvent& event) mutable {
                     if (event.type() == QEvent::Enter) enter();
                     if (event.type() == QEvent::Leave) leave();
                     return false;
                   });
  InstallEventHook(Edit19, [exit = Guarded([this] { Edit19Exit(); })](QEvent& event) mutable {
    if (event.type() == QEvent::FocusOut) exit();
    return false;
  });
  // ComboBox3KeyPress: the three lists take no typed keys; values are only picked.
  for (QComboBox* list : {ComboBox3, ComboBox4, ComboBox7}) IgnoreTypedKeys(list);
}

void TDynamicsPage::ShowStartState() {
  // Puts both order lists on their first entries, replacing the second denominator entry the
  // constructor selected.
  ComboBox8->setCurrentIndex(0);
  ComboBox9->setCurrentIndex(0);
}

void TDynamicsPage::SetGridTexts() {
  SetParameterValueHeader(*StringGrid9);
  // The captions start at row 1 in column 0, matching the rows that ShowMetrics fills and
  // Button18Click reads.
  SetCaptionColumn(*StringGrid9, 0, 1,
                   {QStringLiteral("R2"), QStringLiteral("R2(нормированный)"),
                    QStringLiteral("СКО ошибки"), QStringLiteral("Средняя абсолютная ошибка"),
                    QStringLiteral("Максимальная абсолютная ошибка")});
  StringGrid9->WidenColumnToTexts(0);
}

void TDynamicsPage::ClearPage() {
  ClearChartSeries(*Chart11);
  curves_->Clear();
  Chart11->SetAxesVisible(false);
  Chart11->SetLegendVisible(false);
  ClearValueColumn(*StringGrid9);
  // Restores the placeholder texts. Setting the palette back to black undoes the colour
  // ShowModelTexts may have set for a negative denominator.
  Edit20->setText(QStringLiteral("num(s)"));
  Edit21->setText(QStringLiteral("denum(s)"));
  QPalette palette = Edit21->palette();
  palette.setColor(QPalette::Text, Qt::black);
  Edit21->setPalette(palette);
  Label29->setText(QStringLiteral("-t*s"));
  ComboBox4->clear();
  ComboBox7->clear();
  ComboBox3->clear();
}

void TDynamicsPage::SeriesDeleted(int index) {
  for (QComboBox* combo : {ComboBox4, ComboBox7}) {
    // The selection is read before removeItem. An item is removed only for an index inside the
    // list, and SeriesIndexAfterDeletion then picks the new selection.
    const int current = combo->currentIndex();
    if (index >= 0 && index < combo->count()) combo->removeItem(index);
    combo->setCurrentIndex(SeriesIndexAfterDeletion(current, index));
  }
}

void TDynamicsPage::TabSheet17Show() {
  // The fragments are committed first, so project.Intervals holds the current work intervals
  // before the interval list is rebuilt.
  if (Links().CommitFragments) Links().CommitFragments();
  if (Links().Korvel == nullptr) return;
  const TProject& project = Links().Korvel->Project();
  QStringList series;
  for (const auto& s : project.Series) series << QString::fromStdString(s->Title);
  QStringList intervals;
  for (const TFragment& interval : project.Intervals)
    intervals << QString::fromStdString(interval.Name);
  // Both the input and the output list take the whole series list, so one series can be chosen for
  // both.
  RefillKeepingIndex(*ComboBox7, series);
  RefillKeepingIndex(*ComboBox4, series);
  RefillKeepingIndex(*ComboBox3, intervals);
}

TOneChannelRequest TDynamicsPage::ReadRequest(const TProject& project) const {
  TOneChannelRequest request;
  request.Input = ComboBox4->currentIndex();
  request.Output = ComboBox7->currentIndex();
  request.Interval = ComboBox3->currentIndex();
  request.NumeratorChoice = ComboBox8->currentIndex();
  request.DenominatorChoice = ComboBox9->currentIndex();
  request.WithIntegrator = CheckBox13->isChecked();
  request.IntegratorOrder = Edit25->text().toStdString();
  request.Delay = Edit19->text().toStdString();
  // The lists were refilled from the project just now; a sub-series the project does not hold
  // (an interval without its sub-series) is never read.
  request.InputPart = project.IntervalSeriesAt(request.Input, request.Interval);
  request.OutputPart = project.IntervalSeriesAt(request.Output, request.Interval);
  return request;
}

void TDynamicsPage::Button16Click() {
  if (Links().Korvel == nullptr) return;
  // The work intervals may be stale: they are committed and the lists follow them before any
  // sub-series is read.
  TabSheet17Show();
  TKorvel& korvel = *Links().Korvel;
  const TOneChannelRequest request = ReadRequest(korvel.Project());
  std::string error;
  if (!request.Validate(&error)) {
    ShowMessage(error);
    return;
  }
  // r is captured by value in the worker lambda, so the job reads neither the request nor the
  // widgets.
  const TOneChannelRun r = *request.Run();
  TDynamicIdent* ident = &korvel.DynamicIdent();
  auto run = std::make_shared<TIdentificationRun>();
  // Four curves are lent before the job starts; the worker writes into them, and ShowCurves
  // returns them to the pool.
  run->Curves.Curves = curves_->Lend(kDynamicsCurveCount);
  TDialogJob job;
  job.CanCancel = true;
  // Complete is set only when Collecting returns without throwing. A failed or cancelled run
  // therefore leaves it false, and both Finish and Done stop early.
  job.Work = [run, ident, r](TProgressToken* token) {
    Collecting(run->Messages, [&] {
      TDelayedIdentification id;
      // On a page's first runs the curves' memory is made beside the identification, which
      // leaves cores idle in its serial steps; the table goes before the curves are made, which
      // take the memory it leaves.
      run->Curves.Curves.WhileMakingMemory(At(r.Output->Count()), {kUpperBand, kLowerBand}, [&] {
        TApproxTableAutoGrid table;
        id = ident->IdentifyWithDelay(*r.Input, *r.Output, r.Delay, r.OrderX, r.OrderY,
                                      r.IntegratorOrder, table, token);
      });
      // The pair result and the Identified flag are copied out in every case; the measured and
      // evaluated curves are filled only when a model was found.
      run->Pair = id.Pair;
      run->Identified = id.Identified;
      if (id.Identified) {
        run->Curves.Curves.Put(kMeasuredCurve, std::move(id.Output));
        EvaluateAndDrawCurves(ident->Model, id.Input, kIdentifiedBandFactor, run->Curves);
      }
    });
    run->Complete = true;
  };
  // Results appear only for a completed run whose pair check was Ready, and only while the root
  // still exists. When no model was found, the chart's axes and legend are hidden.
  job.Finish = [this, run] {
    if (!run->Complete || run->Pair != TDelayedPair::Ready || Links().Korvel == nullptr) return;
    if (!run->Identified) {
      Chart11->SetAxesVisible(false);
      Chart11->SetLegendVisible(false);
      return;
    }
    ShowModelTexts();
    // The dead time is read back from the engine's model, where the identification stored it.
    ShowDeadTime(*panel_, Links().Korvel->DynamicIdent().Model.DeadTime, window()->fontMetrics());
    ShowCurves(run->Curves, kIdentifiedBandColor);
    ShowMetrics(run->Curves);
    Chart11->SetAxesVisible(true);
    Chart11->SetLegendVisible(true);
  };
  // The collected messages always come first. After that at most one text is shown, and a pair
  // problem is reported in place of a failure.
  job.Done = [run] {
    ShowCollectedMessages(run->Messages);
    if (!run->Complete) return;
    if (run->Pair == TDelayedPair::TooFewInputPoints)
      ShowMessage(kFewInputPointsText);
    else if (run->Pair == TDelayedPair::TooFewOutputPoints)
      ShowMessage(kFewOutputPointsText);
    else if (!run->Identified)
      ShowMessage(kFailedText);
  };
  RunJob(std::move(job));
}

void TDynamicsPage::ShowModelTexts() {
  // ShowTransferFunction writes the fraction into Edit20 and Edit21. Its result picks the
  // denominator's colour: black for true, kNegativeDenominatorColor for false.
  const bool nonNegative = ShowTransferFunction(*panel_, Links().Korvel->DynamicIdent().Model);
  QPalette palette = Edit21->palette();
  palette.setColor(QPalette::Text, nonNegative ? QColor(Qt::black) : kNegativeDenominatorColor);
  Edit21->setPalette(palette);
}

void TDynamicsPage::ShowCurves(TDynamicsCurves& curves, TColor bandColor) {
  // Index i matches kCurveTitles[i]: blue and red for the first two curves, and bandColor for both
  // band curves. The markers follow CheckBox8 as it stands when the curves are shown.
  const TColor colors[kDynamicsCurveCount] = {clBlue, clRed, bandColor, bandColor};
  std::vector<TCurveLook> looks;
  for (std::size_t i = 0; i < kDynamicsCurveCount; ++i)
    looks.push_back(
        {kCurveTitles[static_cast<int>(i)].toStdString(), colors[i], CheckBox8->isChecked()});
  // The curves move into the pool, so the run's own curves are left empty.
  curves_->Show(std::move(curves.Curves), looks);
}

void TDynamicsPage::ShowMetrics(const TDynamicsCurves& curves) {
  // With fewer than five metrics the grid keeps its texts. Row r gets Metrics[r-1], so row 1 (R2)
  // shows Metrics[0].
  if (curves.Metrics.size() < At(kMetricRows)) return;
  for (int row = 1; row <= kMetricRows; ++row)
    StringGrid9->SetCells(kValueCol, row,
                          QString::fromStdString(FormatValue(curves.Metrics[At(row - 1)])));
  StringGrid9->FitToTexts();
}

void TDynamicsPage::SpeedButton14Click() {
  if (Links().Korvel == nullptr || FormEditDynModel == nullptr) return;
  TDynamicIdent& ident = Links().Korvel->DynamicIdent();
  // The evaluation redraws from the input and output copies kept by the identification, so they
  // must exist.
  if (!ident.Identified || !ident.InputCopy || !ident.OutputCopy) return;
  FormEditDynModel->Prepare(ident.Model);
  if (ShowModal(*FormEditDynModel) != QDialog::Accepted) return;
  // When ApplyTo returns false, the model and the chart stay as they were.
  if (!FormEditDynModel->ApplyTo(ident.Model)) return;
  // The difference equation is recomputed from the edited transfer function before the texts or
  // the evaluation read the model.
  TransferFunctionToDifferenceEquation(ident.Model);
  ShowModelTexts();
  auto run = std::make_shared<TEvaluationRun>();
  run->Curves.Curves = curves_->Lend(kDynamicsCurveCount);
  TDynamicIdent* engine = &ident;
  TDialogJob job;
  job.ShowProgress = false;
  job.Work = [run, engine](TProgressToken*) {
    Collecting(run->Messages, [&] {
      TStatisticSeries measured;
      // The measured output is copied from OutputCopy rather than moved out, so the stored copy
      // remains for later edits.
      CopyStatisticSeries(measured, *engine->OutputCopy);
      run->Curves.Curves.Put(kMeasuredCurve, std::move(measured));
      EvaluateAndDrawCurves(engine->Model, *engine->InputCopy, kEditedBandFactor, run->Curves);
    });
    run->Complete = true;
  };
  job.Finish = [this, run] {
    if (!run->Complete) return;
    // kEditedBandColor sets the bands after an edit apart from those of an identification.
    ShowCurves(run->Curves, kEditedBandColor);
    ShowMetrics(run->Curves);
  };
  job.Done = [run] { ShowCollectedMessages(run->Messages); };
  RunJob(std::move(job));
}

void TDynamicsPage::SpeedButton13Click() {
  if (Links().Korvel == nullptr || FormSaveModel == nullptr) return;
  TDynamicIdent& ident = Links().Korvel->DynamicIdent();
  if (!ident.Identified) return;
  QString name = QString::fromStdString(ident.Model.Name);
  if (!FormSaveModel->Ask(name)) return;
  // An empty name from the dialog is stored as "model".
  ident.Model.Name = name.isEmpty() ? std::string("model") : name.toStdString();
  Links().Korvel->Project().AddDynamicModel(ident.Model, true);
}

void TDynamicsPage::Button18Click() {
  if (Links().Korvel == nullptr) return;
  const TDynamicIdent& ident = Links().Korvel->DynamicIdent();
  if (!ident.Identified) return;
  // The report's file dialog takes the options from the links, or default options when none are
  // set.
  const TFileDialogOptions dialog =
      Links().ReportDialog != nullptr ? *Links().ReportDialog : TFileDialogOptions{};
  const QString fileName = StandardDialogs().SaveFileName(window(), dialog);
  if (fileName.isEmpty()) return;
  const TDynamicModel& model = ident.Model;
  std::string numerator;
  std::string denominator;
  model.GetTransferFunction(numerator, denominator);
  arrayDynStat values;
  // The report gets the grid's texts, that is, the metrics exactly as the page shows them.
  for (int row = 1; row <= kMetricRows; ++row)
    values[At(row - 1)] = StringGrid9->Cells(kValueCol, row).toStdString();
  WriteDynamicReport(fileName.toStdString(), model.Name, model.OrderX, model.OrderY,
                     model.GetDifferenceEquation(), numerator, model.SampleTime,
                     static_cast<double>(model.DeadTime), denominator, values, *Chart11);
}

void TDynamicsPage::CheckBox8Click() {
  // Only the first two series change, and only when both exist; the other series keep their
  // markers.
  if (Chart11->SeriesCount() < 2) return;
  for (int i = 0; i < 2; ++i) {
    TChartSeries& series = Chart11->SeriesAt(i);
    series.Data().Appearance.ShowPoints = CheckBox8->isChecked();
    series.AppearanceChanged();
  }
  Chart11->Repaint();
}

void TDynamicsPage::CheckBox13Click() { Edit25->setEnabled(CheckBox13->isChecked()); }

void TDynamicsPage::Edit19Exit() {
  // An empty delay becomes "0", so the request never reads an empty field.
  if (Edit19->text().isEmpty()) Edit19->setText(QStringLiteral("0"));
}

// Both fraction lines are refitted after either text changes.
void TDynamicsPage::Edit20Change() { FitFraction(*panel_, window()->fontMetrics()); }

void TDynamicsPage::Edit21Change() { FitFraction(*panel_, window()->fontMetrics()); }

void TDynamicsPage::Image4MouseEnter() {
  // The timer starts only while the help window is hidden, so moving over the picture again does
  // not reopen it.
  if (FormHelpWs != nullptr && !FormHelpWs->isVisible()) Timer2->start();
}

void TDynamicsPage::Image4MouseLeave() {
  Timer2->stop();
  if (FormHelpWs != nullptr) FormHelpWs->close();
}

void TDynamicsPage::Timer2Timer() {
  if (FormHelpWs != nullptr) {
    // Places the help window kHelpOffset pixels right of and below the cursor. The timer is then
    // stopped, so each entry shows the window at most once.
    FormHelpWs->move(QCursor::pos() + QPoint(kHelpOffset, kHelpOffset));
    FormHelpWs->show();
  }
  Timer2->stop();
}
