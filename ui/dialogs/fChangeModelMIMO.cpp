/*
 * Builds the channel-model dialog and moves values between one TDynIdentificationParam and its
 * fields. Prepare stores the caption and the parameter and fills the fields. Button1Click checks
 * the entry, writes it back and accepts; Button2Click rejects. Both end in ResetFields, so a
 * dialog shown again without Prepare opens on the defaults. When focus leaves the delay edit, the
 * event filter catches it and an empty delay becomes "0".
 */
#include "ui/dialogs/fChangeModelMIMO.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>
#include <exception>
#include <string>

#include "analysis/identification/classDynamicMIMO.h"
#include "core/base/Messages.h"
#include "core/text/NumberText.h"
#include "core/text/TextUtils.h"
#include "ui/widgets/KeyFilters.h"
#include "ui/widgets/WholeTexts.h"
#include "ui/widgets/uComponents.h"

TFormChangeModelMIMO* FormChangeModelMIMO = nullptr;

namespace {

constexpr int kNumOrderCount = 3;  // "0" ... "2"
constexpr int kDenOrderCount = 5;  // "0" ... "4"
constexpr int kResetDenOrder = 1;
constexpr int kCaptionWidth = 260;  // room for two series titles

// The item at index i reads i, so a combo box's current index is the order itself: a count of 3
// gives "0", "1", "2".
QStringList OrderItems(int count) {
  QStringList items;
  for (int i = 0; i < count; ++i) items << QString::number(i);
  return items;
}

}  // namespace

TFormChangeModelMIMO::TFormChangeModelMIMO(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormChangeModelMIMO"));
  setWindowTitle(QStringLiteral("Настройка модели"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);

  Edit4 = MakeEdit(this, "Edit4", {}, true);
  KeepTextWhole(*Edit4, kCaptionWidth);
  Edit3 = MakeEdit(this, "Edit3");
  InstallKeyFilter(Edit3, TKeyFilter::Integer);
  // Edit3's focus-out is caught by eventFilter below, which calls Edit3Exit.
  Edit3->installEventFilter(this);
  ComboBox1 = MakeComboBox(this, "ComboBox1", OrderItems(kNumOrderCount));
  ComboBox2 = MakeComboBox(this, "ComboBox2", OrderItems(kDenOrderCount));
  CheckBox1 = MakeCheckBox(this, "CheckBox1", {});
  Edit1 = MakeEdit(this, "Edit1");
  InstallKeyFilter(Edit1, TKeyFilter::Digits);
  Button1 = MakeButton(this, "Button1", QStringLiteral("Сохранить"));
  Button2 = MakeButton(this, "Button2", QStringLiteral("Отмена"));
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { UpdateIntegratorEdit(); });

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Модель"), Edit4);
  fields->addRow(QStringLiteral("Запаздывание"), Edit3);
  fields->addRow(QStringLiteral("Порядок числистеля"), ComboBox1);
  fields->addRow(QStringLiteral("Порядок знаменателя"), ComboBox2);
  fields->addRow(QStringLiteral("Модель с интегратором"), CheckBox1);  // the text left of the box
  fields->addRow(QStringLiteral("Порядок интегратора"), Edit1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(HBox({nullptr, Button1, Button2}));
  ResetFields();
}

TFormChangeModelMIMO::~TFormChangeModelMIMO() {
  if (FormChangeModelMIMO == this) FormChangeModelMIMO = nullptr;
}

void TFormChangeModelMIMO::Prepare(const QString& caption, TDynIdentificationParam* param) {
  const std::string text = caption.toStdString();
  // The caption is cut to 255 UTF-8 bytes at a character boundary. A caption of Cyrillic letters,
  // two bytes each, keeps at most 127 of them.
  channelCaption_ = QString::fromStdString(std::string(Utf8Prefix(text, kMaxCaptionBytes)));
  param_ = param;
  FormShow();
}

void TFormChangeModelMIMO::FormShow() {
  if (param_ == nullptr) return;
  Edit4->setText(channelCaption_);
  Edit3->setText(QString::number(param_->Delay));
  // An order past the list, such as denominator order 5, leaves the box with no selection.
  // Button1Click then refuses the entry until an order is chosen.
  ComboBox1->setCurrentIndex(param_->NumOrder < kNumOrderCount ? param_->NumOrder : -1);
  ComboBox2->setCurrentIndex(param_->DenOrder < kDenOrderCount ? param_->DenOrder : -1);
  Edit1->setText(QString::number(param_->IntegratorOrder));
  CheckBox1->setChecked(param_->IntegratorOrder != 0);
  // setChecked emits toggled only on a change, so the edit's enabled state is also set here
  // explicitly.
  UpdateIntegratorEdit();
}

void TFormChangeModelMIMO::Button1Click() {
  const bool integrator = CheckBox1->isChecked();
  if (Edit3->text().isEmpty() || ComboBox1->currentIndex() < 0 || ComboBox2->currentIndex() < 0 ||
      (integrator && Edit1->text().isEmpty())) {
    ShowMessage("Заполните все поля!");
    return;
  }
  std::int32_t delay = 0;
  std::int32_t integratorOrder = 0;
  try {
    if (integrator) integratorOrder = ParseInteger(Edit1->text().toStdString());
    // The denominator box's index is its order, so integrator order 2 with denominator order 1 is
    // refused.
    if (integrator && integratorOrder > ComboBox2->currentIndex()) {
      ShowMessage("Порядок интегратора не может быть больше порядка знаменателя!");
      return;
    }
    // The delay is parsed after the integrator checks, so when both are wrong the integrator error
    // is the one shown.
    delay = ParseInteger(Edit3->text().toStdString());
  } catch (const EConvertError& error) {  // a lone "-", a number beyond the integer range
    ShowError(error.what());
    return;
  }
  // With no parameter set, nothing is written but the dialog still closes with OK.
  if (param_ != nullptr) {
    param_->Delay = delay;
    param_->NumOrder = ComboBox1->currentIndex();
    param_->DenOrder = ComboBox2->currentIndex();
    param_->IntegratorOrder = integratorOrder;
  }
  ResetFields();
  accept();
}

void TFormChangeModelMIMO::Button2Click() {
  ResetFields();
  reject();
}

void TFormChangeModelMIMO::ResetFields() {
  // Unchecking an already unchecked box emits no toggled, hence the explicit UpdateIntegratorEdit
  // at the end.
  CheckBox1->setChecked(false);
  Edit1->clear();
  Edit4->clear();
  Edit3->clear();
  ComboBox1->setCurrentIndex(0);
  ComboBox2->setCurrentIndex(kResetDenOrder);
  UpdateIntegratorEdit();
}

void TFormChangeModelMIMO::UpdateIntegratorEdit() { Edit1->setEnabled(CheckBox1->isChecked()); }

void TFormChangeModelMIMO::Edit3Exit() {
  if (Edit3->text().isEmpty()) Edit3->setText(QStringLiteral("0"));
}

void TFormChangeModelMIMO::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnOwner(*this);
}

bool TFormChangeModelMIMO::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit3 && event->type() == QEvent::FocusOut) Edit3Exit();
  // The event is passed on through the base class rather than consumed here.
  return QDialog::eventFilter(watched, event);
}
