#include "ui/widgets/KeyFilters.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QWidget>

#include "core/text/FormatSettings.h"
#include "ui/widgets/CharacterFilter.h"

namespace {

// Typed keys: the character a key press types is judged alone.
class KeyFilterObject final : public QObject {
 public:
  KeyFilterObject(TKeyFilter filter, QObject* parent) : QObject(parent), filter_(filter) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // A shortcut (Ctrl+V, Ctrl+A) types nothing itself; what it inserts meets the validator.
      const bool shortcut = (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0 &&
                            (key->modifiers() & Qt::AltModifier) == 0;
      if (!shortcut)
        for (QChar c : key->text())
          if (!KeyFilterAccepts(filter_, c)) return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  TKeyFilter filter_;
};

// Every other way text enters a line edit (paste, drop, the context menu) meets the same rule
// through the edit's validator; control characters cannot stand in a one-line field.
TCharacterRule FieldRule(TKeyFilter filter) {
  return [filter](QChar c) { return !IsControlCharacter(c) && KeyFilterAccepts(filter, c); };
}

QLineEdit* LineEditOf(QWidget* edit) {
  if (auto* line = qobject_cast<QLineEdit*>(edit)) return line;
  if (auto* combo = qobject_cast<QComboBox*>(edit)) return combo->lineEdit();
  if (qobject_cast<QAbstractSpinBox*>(edit) != nullptr) return edit->findChild<QLineEdit*>();
  return nullptr;
}

}  // namespace

bool KeyFilterAccepts(TKeyFilter filter, QChar typed) {
  if (IsControlCharacter(typed)) return true;
  if (typed >= QLatin1Char('0') && typed <= QLatin1Char('9')) return true;
  switch (filter) {
    case TKeyFilter::Digits:
      return false;
    case TKeyFilter::Integer:
      return typed == QLatin1Char('-');
    case TKeyFilter::Number:
      return typed == QLatin1Char('-') || typed == QLatin1Char(FormatSettings().DecimalSeparator);
  }
  return false;
}

QString FilteredText(TKeyFilter filter, const QString& text) {
  return KeptCharacters(text, FieldRule(filter));
}

void InstallKeyFilter(QWidget* edit, TKeyFilter filter) {
  edit->installEventFilter(new KeyFilterObject(filter, edit));
  // A line edit that already checks its text (a spin box's) keeps its own validator.
  if (QLineEdit* line = LineEditOf(edit); line != nullptr && line->validator() == nullptr)
    line->setValidator(new TCharacterFilterValidator(FieldRule(filter), line));
}
