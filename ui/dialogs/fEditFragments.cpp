/*
 * Builds the fragment editing window and keeps it tied to one fragment of a chart between edits.
 * EditFragment records the chart, the row and a copy of the fragment. FormShow and Button1Click
 * first call FindFragment to locate that copy again, then load or save it and refresh the copy
 * from the chart. Each bound keeps a TLoadedBound: LoadBound writes it when the pickers are
 * filled, WatchTime's signals update it, and ReadBound uses it to choose between the pickers'
 * values and the exact loaded value. The chart is held through a QPointer, so a destroyed chart
 * reads as null and the fragment counts as gone.
 */
#include "ui/dialogs/fEditFragments.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimeEdit>

#include <string>

#include "core/base/Messages.h"
#include "core/text/DateTimeText.h"
#include "core/text/FormatSettings.h"
#include "ui/charts/classChartSeries.h"
#include "ui/widgets/DateTimePickers.h"
#include "ui/widgets/ManualTimeStampControls.h"
#include "ui/widgets/WindowTitle.h"
#include "ui/widgets/uComponents.h"

TFormEditFragments* FormEditFragments = nullptr;

namespace {

constexpr const char* kOrderErrorText = "Начало фрагмента должно быть раньше его конца!";

// The name is not compared, so a renamed fragment is still found.
bool SameFragment(const TFragment& a, const TFragment& b) {
  return a.StartTime == b.StartTime && a.EndTime == b.EndTime && a.Kind() == b.Kind();
}

// A date picker in the system's short date, with its calendar.
QDateEdit* MakeSystemDatePicker(QWidget* parent, const char* name) {
  // The system's letters are case-blind, and its "m" of a date is the month ("M" to Qt).
  QString format = QString::fromStdString(FormatSettings().ShortDateFormat).toLower();
  // For example, a system format "dd.MM.yyyy" becomes "dd.mm.yyyy" after lowering and "dd.MM.yyyy"
  // again here.
  format.replace(QLatin1Char('m'), QLatin1Char('M'));
  QDateEdit* picker = MakeDatePicker(parent, name, format);
  picker->setCalendarPopup(true);
  picker->setLocale(QLocale(QLocale::Russian, QLocale::Russia));  // the calendar's month and days
  return picker;
}

}  // namespace

// A tool window, not modal, so the chart stays usable while it is open.
TFormEditFragments::TFormEditFragments(QWidget* owner) : QDialog(owner, Qt::Tool) {
  setObjectName(QStringLiteral("FormEditFragments"));
  setWindowTitle(QStringLiteral("Редактировать фрагмент"));
  setModal(false);

  GroupBox1 = MakeGroupBox(this, "GroupBox1", QStringLiteral("Имя фрагмента"));
  Edit1 = MakeEdit(GroupBox1, "Edit1");
  VBoxOn(GroupBox1, {Edit1});
  GroupBox2 = MakeGroupBox(this, "GroupBox2", QStringLiteral("Начальная точка"));
  DateTimePicker1 = MakeTimePicker(GroupBox2, "DateTimePicker1");
  DateTimePicker2 = MakeSystemDatePicker(GroupBox2, "DateTimePicker2");
  HBoxOn(GroupBox2, {DateTimePicker1, DateTimePicker2});
  GroupBox3 = MakeGroupBox(this, "GroupBox3", QStringLiteral("Тип"));
  ComboBox1 =
      MakeComboBox(GroupBox3, "ComboBox1", {QStringLiteral("Плохой"), QStringLiteral("Хороший")});
  VBoxOn(GroupBox3, {ComboBox1});
  GroupBox4 = MakeGroupBox(this, "GroupBox4", QStringLiteral("Конечная точка"));
  DateTimePicker3 = MakeTimePicker(GroupBox4, "DateTimePicker3");
  DateTimePicker4 = MakeSystemDatePicker(GroupBox4, "DateTimePicker4");
  HBoxOn(GroupBox4, {DateTimePicker3, DateTimePicker4});
  GroupBox5 = MakeGroupBox(this, "GroupBox5", QStringLiteral("Цвет"));
  Panel1 = Named(new QFrame(GroupBox5), "Panel1");
  Panel1->setFrameShape(QFrame::Box);
  Panel1->setMinimumSize(60, 22);
  Panel1->setAutoFillBackground(true);
  VBoxOn(GroupBox5, {Panel1});
  Button1 = MakeButton(this, "Button1", QStringLiteral("Сохранить"));

  // The lambdas capture start_ and end_ by reference; both are members, so they live as long as
  // the connections. Date pickers are not watched, because ReadBound compares their date with
  // TLoadedBound::Date.
  WatchTime(*DateTimePicker1, start_);
  WatchTime(*DateTimePicker3, end_);
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

  auto* layout = new QGridLayout(this);
  layout->addWidget(GroupBox1, 0, 0);
  layout->addWidget(GroupBox3, 0, 1);
  layout->addWidget(GroupBox2, 1, 0);
  layout->addWidget(GroupBox4, 1, 1);
  layout->addWidget(GroupBox5, 2, 0);
  layout->addWidget(Button1, 2, 1, Qt::AlignRight | Qt::AlignBottom);
  ReserveTitleWidth(*this);
}

TFormEditFragments::~TFormEditFragments() {
  if (FormEditFragments == this) FormEditFragments = nullptr;
}

void TFormEditFragments::EditFragment(TSmartChart& chart, int index) {
  chart_ = &chart;
  fragmentIndex_ = index;
  // Reset first, so that an invalid index leaves no fragment.
  edited_.reset();
  if (index >= 0 && index < chart.FragmentCount())
    edited_ = chart.Fragments()[static_cast<std::size_t>(index)];
  if (!edited_) {
    close();
    return;
  }
  // A hidden window gets its load from showEvent; calling FormShow as well would load it twice.
  if (isVisible())
    FormShow();
  else
    show();  // showEvent loads it
}

int TFormEditFragments::FindFragment() const {
  if (chart_.isNull() || !edited_) return -1;
  const ArrayOfFragment& fragments = chart_->Fragments();
  if (fragmentIndex_ >= 0 && fragmentIndex_ < chart_->FragmentCount() &&
      SameFragment(fragments[static_cast<std::size_t>(fragmentIndex_)], *edited_))
    return fragmentIndex_;
  for (std::size_t i = 0; i < fragments.size(); ++i)
    if (SameFragment(fragments[i], *edited_)) return static_cast<int>(i);
  return -1;
}

void TFormEditFragments::FormShow() {
  const int index = FindFragment();
  if (index < 0) {
    close();
    return;
  }
  // Row and copy are refreshed from the chart, so the next lookup starts at the current row.
  fragmentIndex_ = index;
  edited_ = chart_->Fragments()[static_cast<std::size_t>(index)];
  const TFragment& fragment = *edited_;
  Edit1->setText(QString::fromStdString(fragment.Name));
  LoadBound(*DateTimePicker2, *DateTimePicker1, fragment.StartTime, start_);
  LoadBound(*DateTimePicker4, *DateTimePicker3, fragment.EndTime, end_);
  // Kinds other than bad and good have no item: none is chosen, and saving keeps the kind.
  ComboBox1->setCurrentIndex(fragment.Kind() < ComboBox1->count() ? fragment.Kind() : -1);
  ShowColor(fragment.Kind());
}

void TFormEditFragments::ComboBox1Change() {
  // Index -1 (no item chosen) leaves the colour as it is.
  if (ComboBox1->currentIndex() >= 0)
    ShowColor(static_cast<std::uint8_t>(ComboBox1->currentIndex()));
}

void TFormEditFragments::Button1Click() {
  const int index = FindFragment();
  if (index < 0) return;  // the fragment was deleted meanwhile
  const long double start = ReadBound(*DateTimePicker2, *DateTimePicker1, start_);
  const long double end = ReadBound(*DateTimePicker4, *DateTimePicker3, end_);
  // Written as a negation so that equal times, and any NaN, are refused as well.
  if (!(start < end)) {
    ShowMessage(kOrderErrorText);
    return;
  }
  std::string name = Edit1->text().toStdString();
  // Each ";" becomes ",", as the header explains.
  for (char& c : name)
    if (c == ';') c = ',';
  const int chosen = ComboBox1->currentIndex();
  // With no item chosen, the fragment's current kind is kept.
  const std::uint8_t kind = chosen >= 0 ? static_cast<std::uint8_t>(chosen) : edited_->Kind();
  chart_->SetFragment(index, name, kind, start, end);
  fragmentIndex_ = index;
  // SetFragment may have changed the times and kind that FindFragment compares, so the copy is
  // taken again. FormShow then shows what the chart now holds.
  edited_ = chart_->Fragments()[static_cast<std::size_t>(index)];
  FormShow();
}

void TFormEditFragments::WatchTime(QTimeEdit& picker, TLoadedBound& bound) {
  const auto changed = [&bound] { bound.TimeChanged = true; };
  // The slot fires for any change of the shown time, whether made by the user or set by code.
  connect(&picker, &QTimeEdit::timeChanged, this, changed);
  // Typing the time shown over again changes no value, and is still a time the user typed.
  if (auto* text = picker.findChild<QLineEdit*>())
    connect(text, &QLineEdit::textEdited, this, changed);
}

void TFormEditFragments::LoadBound(QDateEdit& date, QTimeEdit& time, long double value,
                                   TLoadedBound& bound) {
  date.setDate(QDateOf(static_cast<double>(value)));
  time.setTime(QTimeOf(static_cast<double>(value)));
  bound.Value = value;
  bound.Date = date.date();
  // This is cleared after setTime, because setTime emits timeChanged when the time changes, and
  // WatchTime turns that into TimeChanged = true.
  bound.TimeChanged = false;
}

long double TFormEditFragments::ReadBound(const QDateEdit& date, const QTimeEdit& time,
                                          const TLoadedBound& bound) {
  // If neither picker was touched, the exact stamp is returned, including any fraction of a second
  // the pickers cannot show.
  if (!bound.TimeChanged && date.date() == bound.Date) return bound.Value;
  const TDateTime day = DateValueOf(date.date());
  // A changed time takes both pickers' values, so it is rounded to the whole seconds they show.
  if (bound.TimeChanged) return ComposeDateTime(day, TimeValueOf(time.time()));
  // A new day at the time of day loaded, to its fraction of a second (by the sign rule of
  // the days before 30.12.1899).
  const long double loadedDay = DateValueOf(bound.Date);
  // For example, a value of 45000.75 on day 45000 gives 0.75, and a new day 45002 gives 45002.75.
  // A value of -2.25 on day -2 gives 0.25, and a new day -5 gives -5.25.
  const long double timeOfDay = loadedDay >= 0 ? bound.Value - loadedDay : loadedDay - bound.Value;
  return day >= 0 ? day + timeOfDay : day - timeOfDay;
}

void TFormEditFragments::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnOwner(*this);
  // FormShow runs after centring, on every show, so reopening the window reloads the fragment.
  FormShow();
}

void TFormEditFragments::ShowColor(std::uint8_t kind) {
  // A kind beyond the colour table is shown as white.
  const TColor color = kind < FragmentColors.size() ? FragmentColors[kind] : clWhite;
  QPalette palette = Panel1->palette();
  palette.setColor(QPalette::Window, ToQColor(color));
  Panel1->setPalette(palette);
}
