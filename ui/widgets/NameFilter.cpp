#include "ui/widgets/NameFilter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace {

constexpr char16_t kUnsafe[] = u"\"*/:<>?\\|";

class ModelNameValidator final : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override {
    QString kept;
    kept.reserve(input.size());
    int keptPos = 0;
    for (int i = 0; i < input.size(); ++i) {
      if (!ModelNameAccepts(input[i])) continue;
      kept.push_back(input[i]);
      if (i < pos) ++keptPos;
    }
    if (kept.size() != input.size()) {
      input = kept;
      pos = keptPos;
    }
    return Acceptable;
  }
};

}  // namespace

bool ModelNameAccepts(QChar c) {
  if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  for (char16_t unsafe : kUnsafe)
    if (unsafe != 0 && c.unicode() == unsafe) return false;
  return true;
}

QString ModelNameText(const QString& name) {
  QString kept;
  kept.reserve(name.size());
  for (QChar c : name)
    if (ModelNameAccepts(c)) kept.push_back(c);
  return kept;
}

void InstallModelNameFilter(QLineEdit& edit) { edit.setValidator(new ModelNameValidator(&edit)); }

QString WithModelExtension(const QString& fileName, const QString& extension) {
  const qsizetype nameStart = fileName.lastIndexOf(QLatin1Char('/')) + 1;
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  if (dot < nameStart) return fileName + extension;
  if (fileName.mid(dot) == extension) return fileName;
  return fileName.left(dot) + extension;
}
