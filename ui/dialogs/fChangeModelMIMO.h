#pragma once
// The channel-structure dialog of the multi-channel page (global FormChangeModelMIMO, created once
// at start-up): delay in samples, numerator order, denominator order and integrator order of one
// channel, or of the common model that every channel takes.
//
// The caller hands it a parameter with Prepare and shows it modally. "Сохранить" checks the entry
// and writes it into the parameter; a refused entry shows its message and leaves the dialog open
// with the parameter as it was, so that OK is returned only for an entry that was written.
// "Отмена" closes with Cancel and leaves the parameter alone.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TDynIdentificationParam;

class TFormChangeModelMIMO : public QDialog {
  Q_OBJECT

 public:
  // The longest channel caption kept, in bytes (cut at a character boundary).
  static constexpr int kMaxCaptionBytes = 255;

  explicit TFormChangeModelMIMO(QWidget* owner = nullptr);
  ~TFormChangeModelMIMO() override;

  QLineEdit* Edit4;      // "Модель": the channel caption, read-only
  QLineEdit* Edit3;      // "Запаздывание": delay in samples (digits and "-")
  QComboBox* ComboBox1;  // "Порядок числистеля": "0" ... "2"
  QComboBox* ComboBox2;  // "Порядок знаменателя": "0" ... "4"
  QCheckBox* CheckBox1;  // "Модель с интегратором"
  QLineEdit* Edit1;      // "Порядок интегратора": digits, enabled with CheckBox1
  QPushButton* Button1;  // "Сохранить"
  QPushButton* Button2;  // "Отмена"

  // The caption and the parameter edited in place (not owned; it must outlive the showing); the
  // fields then show the parameter (FormShow), so that the dialog opens with them.
  void Prepare(const QString& caption, TDynIdentificationParam* param);
  const QString& ChannelCaption() const { return channelCaption_; }

  // "Сохранить": the checks in order ("Заполните все поля!" for a missing delay, order or enabled
  // integrator order; "Порядок интегратора не может быть больше порядка знаменателя!"; a delay or
  // integrator text that is no integer shows its conversion error); a passing entry is written,
  // the fields reset and the dialog closed with OK.
  void Button1Click();
  // "Отмена": the fields reset, the dialog closed with Cancel.
  void Button2Click();
  // CheckBox1 unchecked, Edit1, Edit4 and Edit3 empty, numerator order 0, denominator order 1.
  void ResetFields();
  void UpdateIntegratorEdit();
  // Leaving the delay edit: an empty text becomes "0".
  void Edit3Exit();

 protected:
  // The dialog centred on the main window.
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The fields from the parameter, when one is set.
  void FormShow();

  TDynIdentificationParam* param_ = nullptr;
  QString channelCaption_;
};

extern TFormChangeModelMIMO* FormChangeModelMIMO;
