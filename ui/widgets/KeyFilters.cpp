#include "ui/widgets/KeyFilters.h"

#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include "core/text/FormatSettings.h"

namespace {

class KeyFilterObject final : public QObject {
 public:
  KeyFilterObject(TKeyFilter filter, QObject* parent) : QObject(parent), filter_(filter) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const QString text = static_cast<QKeyEvent*>(event)->text();
      for (QChar c : text)
        if (!KeyFilterAccepts(filter_, c)) return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  TKeyFilter filter_;
};

}  // namespace

bool KeyFilterAccepts(TKeyFilter filter, QChar typed) {
  if (typed.unicode() < 0x20 || typed.unicode() == 0x7f) return true;
  if (typed >= QLatin1Char('0') && typed <= QLatin1Char('9')) return true;
  switch (filter) {
    case TKeyFilter::Digits:
      return false;
    case TKeyFilter::Number:
      return typed == QLatin1Char('-') || typed == QLatin1Char(FormatSettings().DecimalSeparator);
  }
  return false;
}

void InstallKeyFilter(QWidget* edit, TKeyFilter filter) {
  edit->installEventFilter(new KeyFilterObject(filter, edit));
}
