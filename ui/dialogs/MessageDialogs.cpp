/*
 * Builds the Qt message boxes and the check-box warning, and implements two prompters.
 * TMessageBoxPrompter shows the boxes modally. TGuiThreadPrompter passes each call through
 * RunOnGuiThread to the prompter it wraps. MakeQtMessagePrompter chains the two, so core code on
 * any thread reaches a modal box on the GUI thread. Text arrives as UTF-8 std::string and is
 * converted once per call.
 */
#include "ui/dialogs/MessageDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "ui/widgets/GuiThread.h"
#include "ui/widgets/WindowTitle.h"

namespace {

constexpr int kCheckBoxWarningMinWidth = 400;
constexpr int kCheckBoxWarningHeight = 180;
constexpr int kCheckBoxGap = 10;

// fromStdString reads the bytes as UTF-8.
QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// Boxes open over the active window; a disabled one (the main window while a job runs) would
// disable its modal child too, so the box then opens without a parent.
QWidget* BoxParent() {
  QWidget* window = QApplication::activeWindow();
  return window != nullptr && window->isEnabled() ? window : nullptr;
}

// Maps each message kind to a standard icon. The return after the switch covers a value outside
// the enumeration.
QMessageBox::Icon IconOf(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Plain:
      return QMessageBox::NoIcon;
    case TMessageKind::Warning:
      return QMessageBox::Warning;
    case TMessageKind::Error:
      return QMessageBox::Critical;
    case TMessageKind::Information:
      return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

QString MessageBoxTitle(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Plain:
      return kProgramTitle;
    case TMessageKind::Warning:
      return QStringLiteral("Предупреждение");
    case TMessageKind::Error:
      return QStringLiteral("Ошибка");
    case TMessageKind::Information:
      return QStringLiteral("Информация");
  }
  return {};
}

std::unique_ptr<QMessageBox> MakeMessageBox(TMessageKind kind, const QString& text,
                                            QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(IconOf(kind), MessageBoxTitle(kind), text,
                                           QMessageBox::Ok, parent);
  // Plain text keeps markup in user-given names from being interpreted.
  box->setTextFormat(Qt::PlainText);
  ReserveTitleWidth(*box);
  return box;
}

std::unique_ptr<QMessageBox> MakeConfirmOkCancelBox(const QString& text, QWidget* parent) {
  auto box =
      std::make_unique<QMessageBox>(QMessageBox::Warning, MessageBoxTitle(TMessageKind::Warning),
                                    text, QMessageBox::Ok | QMessageBox::Cancel, parent);
  box->setTextFormat(Qt::PlainText);
  ReserveTitleWidth(*box);
  box->setDefaultButton(QMessageBox::Ok);
  box->setEscapeButton(QMessageBox::Cancel);
  return box;
}

TCheckBoxWarningDialog::TCheckBoxWarningDialog(const QString& text, const QString& checkBoxCaption,
                                               QWidget* parent)
    : QDialog(parent),
      label_(new QLabel(text, this)),
      checkBox_(new QCheckBox(checkBoxCaption, this)) {
  setWindowTitle(QString::fromUtf8(kCheckBoxWarningCaption));
  auto* icon = new QLabel(this);
  // The icon takes the style's message-box icon size, so it matches the icon of a QMessageBox.
  const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()
                      ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this)
                      .pixmap(iconSize, iconSize));
  icon->setAlignment(Qt::AlignTop);
  label_->setTextFormat(Qt::PlainText);
  // Without word wrap, lines stay as they stand and the dialog widens to fit them. The selectable
  // text lets the user copy it.
  label_->setWordWrap(false);
  label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QGridLayout(this);
  // The icon spans rows 0 and 1, beside the text and the check box. The button box fills row 2
  // across both columns, and that row takes any extra height.
  layout->addWidget(icon, 0, 0, 2, 1);
  layout->addWidget(label_, 0, 1);
  layout->addWidget(checkBox_, 1, 1);
  layout->addWidget(buttons, 2, 0, 1, 2);
  layout->setVerticalSpacing(kCheckBoxGap);
  layout->setRowStretch(2, 1);
  ReserveTitleWidth(*this);
  // The size hint is raised to the minimums: a hint of 320 × 150 gives a 400 × 180 dialog.
  resize(std::max(kCheckBoxWarningMinWidth, sizeHint().width()),
         std::max(kCheckBoxWarningHeight, sizeHint().height()));
}

void TMessageBoxPrompter::Show(TMessageKind kind, const std::string& text) {
  MakeMessageBox(kind, Utf8(text), BoxParent())->exec();
}

bool TMessageBoxPrompter::ConfirmOkCancel(const std::string& text) {
  auto box = MakeConfirmOkCancelBox(Utf8(text), BoxParent());
  box->exec();
  // Only a click on OK counts. Cancel, Escape or closing the window all return false.
  return box->clickedButton() == box->button(QMessageBox::Ok);
}

bool TMessageBoxPrompter::WarningWithCheckBox(const std::string& text,
                                              const std::string& checkBoxCaption) {
  TCheckBoxWarningDialog dialog(Utf8(text), Utf8(checkBoxCaption), BoxParent());
  dialog.exec();
  // The check box is read after exec, however the dialog was closed.
  return dialog.CheckBox()->isChecked();
}

void TGuiThreadPrompter::Show(TMessageKind kind, const std::string& text) {
  // The arguments are captured by reference. This relies on RunOnGuiThread returning only after
  // the lambda has run or been dropped.
  RunOnGuiThread([&] { gui_->Show(kind, text); });
}

bool TGuiThreadPrompter::ConfirmOkCancel(const std::string& text) {
  // The default false stays when the lambda never runs, so the question then counts as Cancel.
  bool answer = false;
  RunOnGuiThread([&] { answer = gui_->ConfirmOkCancel(text); });
  return answer;
}

bool TGuiThreadPrompter::WarningWithCheckBox(const std::string& text,
                                             const std::string& checkBoxCaption) {
  bool checked = false;
  RunOnGuiThread([&] { checked = gui_->WarningWithCheckBox(text, checkBoxCaption); });
  return checked;
}

std::shared_ptr<IMessagePrompter> MakeQtMessagePrompter() {
  // The box prompter is wrapped in the GUI-thread forwarder, so callers on any thread use the same
  // object.
  return std::make_shared<TGuiThreadPrompter>(std::make_shared<TMessageBoxPrompter>());
}
