#include "ui/dialogs/fEditFragments.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>

#include "core/base/Messages.h"
#include "core/text/DateTimeText.h"
#include "core/text/FormatSettings.h"
#include "ui/charts/classChartSeries.h"
#include "ui/widgets/uComponents.h"

TFormEditFragments* FormEditFragments = nullptr;

namespace {

constexpr const char* kValueErrorText = "Ошибка значения!";
constexpr const char* kOrderErrorText = "Начало фрагмента должно быть раньше его конца!";
// The time fields: 24 hours with seconds, the system's time separator.
constexpr const char* kTimePattern = "hh:nn:ss";

bool SameFragment(const TFragment& a, const TFragment& b) {
  return a.StartTime == b.StartTime && a.EndTime == b.EndTime && a.Kind() == b.Kind();
}

QLineEdit* MakeTimeField(QWidget* parent, const char* name, const QString& hint) {
  QLineEdit* field = MakeEdit(parent, name);
  field->setToolTip(hint);
  return field;
}

// The time stamp of a date field's and a time field's texts; false when they do not form one.
// Texts unchanged since they were loaded give back the exact value loaded (the fields show whole
// seconds, the fragment may hold a fraction of one).
struct TTimeFields {
  QString Date;
  QString Time;
};
bool ReadTimeStamp(const TTimeFields& typed, const TTimeFields& loadedText, long double loaded,
                   long double& value) {
  if (typed.Date == loadedText.Date && typed.Time == loadedText.Time) {
    value = loaded;
    return true;
  }
  const QString date = typed.Date.trimmed();
  const QString time = typed.Time.trimmed();
  TDateTime parsed = 0;
  if (date.isEmpty() || time.isEmpty() ||
      !TryParseDateTime((date + QLatin1Char(' ') + time).toStdString(), FormatSettings(), parsed))
    return false;
  value = parsed;
  return true;
}

}  // namespace

TFormEditFragments::TFormEditFragments(QWidget* owner) : QDialog(owner, Qt::Tool) {
  setObjectName(QStringLiteral("FormEditFragments"));
  setWindowTitle(QStringLiteral("Редактировать фрагмент"));
  setModal(false);
  const QString dateHint = QString::fromStdString("Дата: " + FormatSettings().ShortDateFormat);
  const QString timeHint = QStringLiteral("Время: чч:мм:сс");

  GroupBox1 = MakeGroupBox(this, "GroupBox1", QStringLiteral("Имя фрагмента"));
  Edit1 = MakeEdit(GroupBox1, "Edit1");
  VBoxOn(GroupBox1, {Edit1});
  GroupBox2 = MakeGroupBox(this, "GroupBox2", QStringLiteral("Начальная точка"));
  DateTimePicker1 = MakeTimeField(GroupBox2, "DateTimePicker1", timeHint);
  DateTimePicker2 = MakeTimeField(GroupBox2, "DateTimePicker2", dateHint);
  HBoxOn(GroupBox2, {DateTimePicker1, DateTimePicker2});
  GroupBox3 = MakeGroupBox(this, "GroupBox3", QStringLiteral("Тип"));
  ComboBox1 =
      MakeComboBox(GroupBox3, "ComboBox1", {QStringLiteral("Плохой"), QStringLiteral("Хороший")});
  VBoxOn(GroupBox3, {ComboBox1});
  GroupBox4 = MakeGroupBox(this, "GroupBox4", QStringLiteral("Конечная точка"));
  DateTimePicker3 = MakeTimeField(GroupBox4, "DateTimePicker3", timeHint);
  DateTimePicker4 = MakeTimeField(GroupBox4, "DateTimePicker4", dateHint);
  HBoxOn(GroupBox4, {DateTimePicker3, DateTimePicker4});
  GroupBox5 = MakeGroupBox(this, "GroupBox5", QStringLiteral("Цвет"));
  Panel1 = Named(new QFrame(GroupBox5), "Panel1");
  Panel1->setFrameShape(QFrame::Box);
  Panel1->setMinimumSize(60, 22);
  Panel1->setAutoFillBackground(true);
  VBoxOn(GroupBox5, {Panel1});
  Button1 = MakeButton(this, "Button1", QStringLiteral("Сохранить"));

  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

  auto* layout = new QGridLayout(this);
  layout->addWidget(GroupBox1, 0, 0);
  layout->addWidget(GroupBox3, 0, 1);
  layout->addWidget(GroupBox2, 1, 0);
  layout->addWidget(GroupBox4, 1, 1);
  layout->addWidget(GroupBox5, 2, 0);
  layout->addWidget(Button1, 2, 1, Qt::AlignRight | Qt::AlignBottom);
}

TFormEditFragments::~TFormEditFragments() {
  if (FormEditFragments == this) FormEditFragments = nullptr;
}

void TFormEditFragments::EditFragment(TSmartChart& chart, int index) {
  chart_ = &chart;
  fragmentIndex_ = index;
  edited_.reset();
  if (index >= 0 && index < chart.FragmentCount())
    edited_ = chart.Fragments()[static_cast<std::size_t>(index)];
  if (!edited_) {
    close();
    return;
  }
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
  fragmentIndex_ = index;
  edited_ = chart_->Fragments()[static_cast<std::size_t>(index)];
  const TFragment& fragment = *edited_;
  const TFormatSettings& settings = FormatSettings();
  const auto date = [&settings](long double t) {
    return QString::fromStdString(
        FormatDateTime(settings.ShortDateFormat, static_cast<double>(t), settings));
  };
  const auto time = [&settings](long double t) {
    return QString::fromStdString(FormatDateTime(kTimePattern, static_cast<double>(t), settings));
  };
  startDate_ = date(fragment.StartTime);
  startTime_ = time(fragment.StartTime);
  endDate_ = date(fragment.EndTime);
  endTime_ = time(fragment.EndTime);
  Edit1->setText(QString::fromStdString(fragment.Name));
  DateTimePicker1->setText(startTime_);
  DateTimePicker2->setText(startDate_);
  DateTimePicker3->setText(endTime_);
  DateTimePicker4->setText(endDate_);
  // Kinds other than bad and good have no item: none is chosen, and saving keeps the kind.
  ComboBox1->setCurrentIndex(fragment.Kind() < ComboBox1->count() ? fragment.Kind() : -1);
  ShowColor(fragment.Kind());
}

void TFormEditFragments::ComboBox1Change() {
  if (ComboBox1->currentIndex() >= 0)
    ShowColor(static_cast<std::uint8_t>(ComboBox1->currentIndex()));
}

void TFormEditFragments::Button1Click() {
  const int index = FindFragment();
  if (index < 0) return;  // the fragment was deleted meanwhile
  long double start = 0;
  long double end = 0;
  if (!ReadTimeStamp({DateTimePicker2->text(), DateTimePicker1->text()}, {startDate_, startTime_},
                     edited_->StartTime, start) ||
      !ReadTimeStamp({DateTimePicker4->text(), DateTimePicker3->text()}, {endDate_, endTime_},
                     edited_->EndTime, end)) {
    ShowMessage(kValueErrorText);
    return;
  }
  if (!(start < end)) {
    ShowMessage(kOrderErrorText);
    return;
  }
  std::string name = Edit1->text().toStdString();
  for (char& c : name)
    if (c == ';') c = ',';
  const int chosen = ComboBox1->currentIndex();
  const std::uint8_t kind = chosen >= 0 ? static_cast<std::uint8_t>(chosen) : edited_->Kind();
  chart_->SetFragment(index, name, kind, start, end);
  fragmentIndex_ = index;
  edited_ = chart_->Fragments()[static_cast<std::size_t>(index)];
  FormShow();
}

void TFormEditFragments::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnOwner(*this);
  FormShow();
}

void TFormEditFragments::ShowColor(std::uint8_t kind) {
  const TColor color = kind < FragmentColors.size() ? FragmentColors[kind] : clWhite;
  QPalette palette = Panel1->palette();
  palette.setColor(QPalette::Window, ToQColor(color));
  Panel1->setPalette(palette);
}
