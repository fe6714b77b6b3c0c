/*
 * Builds the series-save dialog and keeps its colour in color_, a $00BBGGRR value that SetColor
 * both stores and paints on the Panel1 label. Each showing draws a fresh random colour before
 * centring. A left-button release on Panel1, caught by the event filter, opens the colour dialog.
 * "Сохранить" accepts only when the cleaned title is not blank.
 */
#include "ui/dialogs/fSaveSeries.h"

#include <QCheckBox>
#include <QColor>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>

#include "core/base/Messages.h"
#include "core/project/classProject.h"
#include "ui/charts/classChartSeries.h"
#include "ui/dialogs/StandardDialogs.h"
#include "ui/widgets/WindowTitle.h"
#include "ui/widgets/uComponents.h"

TFormSaveSeries* FormSaveSeries = nullptr;

namespace {

constexpr int kPanelWidth = 120;
constexpr int kPanelHeight = 24;
constexpr int kColorLevels = 255;  // each channel drawn in 0 ... 254

// Red goes in the low byte, green in the next and blue in the third: (1, 2, 3) gives 0x030201.
// Nothing is masked, so each channel must already lie in 0 ... 255, as the random draws and
// QColor's components do.
TColor ColorOf(int red, int green, int blue) {
  return static_cast<TColor>(red) | static_cast<TColor>(green) << 8 |
         static_cast<TColor>(blue) << 16;
}

}  // namespace

TFormSaveSeries::TFormSaveSeries(QWidget* owner) : QDialog(owner, Qt::Dialog) {
  setObjectName(QStringLiteral("FormSaveSeries"));
  setWindowTitle(QStringLiteral("Сохранение ряда"));
  setModal(true);
  Label1 = MakeLabel(this, "Label1", QStringLiteral("Имя ряда"));
  Edit1 = MakeEdit(this, "Edit1");
  Label2 = MakeLabel(this, "Label2", QStringLiteral("Цвет"));
  Panel1 = MakeLabel(this, "Panel1", {});
  Panel1->setFixedSize(kPanelWidth, kPanelHeight);
  Panel1->setCursor(Qt::PointingHandCursor);
  // Panel1 is a label with no click signal; this filter turns its mouse release into Panel1Click.
  Panel1->installEventFilter(this);
  CheckBox1 = MakeCheckBox(this, "CheckBox1", QStringLiteral("Лабораторный анализ"));
  Button1 = MakeButton(this, "Button1", QStringLiteral("Сохранить"));
  Button2 = MakeButton(this, "Button2", QStringLiteral("Отмена"));
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QGridLayout(this);
  layout->addWidget(Label1, 0, 0);
  layout->addWidget(Edit1, 0, 1);
  layout->addWidget(Label2, 1, 0);
  layout->addWidget(Panel1, 1, 1, Qt::AlignLeft);
  layout->addWidget(CheckBox1, 2, 0, 1, 2);
  layout->addWidget(Holder(this, HBox({nullptr, Button1, Button2})), 3, 0, 1, 2);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog border
  ReserveTitleWidth(*this);
  // Paints the starting colour, clWhite, so the panel is never left unpainted.
  SetColor(color_);
}

TFormSaveSeries::~TFormSaveSeries() {
  if (FormSaveSeries == this) FormSaveSeries = nullptr;
}

void TFormSaveSeries::SetColor(TColor color) {
  color_ = color;
  // A style sheet: the styles paint a label's own background only so.
  Panel1->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border: 1px solid gray; }")
                            .arg(ToQColor(color).name()));
}

void TFormSaveSeries::FormShow() {
  QRandomGenerator& random = *QRandomGenerator::global();
  // Three separate statements fix the draw order red, green, blue; inside one call expression the
  // order in which the arguments are evaluated would be unspecified.
  const int red = static_cast<int>(random.bounded(kColorLevels));
  const int green = static_cast<int>(random.bounded(kColorLevels));
  const int blue = static_cast<int>(random.bounded(kColorLevels));
  SetColor(ColorOf(red, green, blue));
}

void TFormSaveSeries::Panel1Click() {
  const QColor chosen = StandardDialogs().ChooseColor(this, ToQColor(color_));
  // An invalid colour means the dialog was cancelled. Only red, green and blue are carried over,
  // so any alpha is dropped.
  if (chosen.isValid()) SetColor(ColorOf(chosen.red(), chosen.green(), chosen.blue()));
}

void TFormSaveSeries::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs on every showing, so a colour set before the dialog is shown is replaced by the random
  // one.
  FormShow();
  CentreOnOwner(*this);  // the main window
}

bool TFormSaveSeries::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel1 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Panel1Click();
    // Consumes the release so that the label does not handle it further.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormSaveSeries::Button1Click() {
  // The check is made on the cleaned title, not the raw text, so characters that the cleaning
  // drops cannot count as a name.
  const std::string title = CleanSeriesTitle(Edit1->text().toStdString());
  if (QString::fromStdString(title).trimmed().isEmpty()) {
    ShowMessage(kEmptySeriesNameText);
    // The dialog stays open with the typed text, so the user can correct it.
    return;
  }
  accept();
}
