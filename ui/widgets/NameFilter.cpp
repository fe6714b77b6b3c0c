/*
 * Filters model names against a fixed set of characters, and sets a file name's extension.
 */
#include "ui/widgets/NameFilter.h"

#include "ui/widgets/CharacterFilter.h"

namespace {

constexpr char16_t kUnsafe[] = u"\"*/:<>?\\|";

}  // namespace

bool ModelNameAccepts(QChar c) {
  if (IsControlCharacter(c)) return false;
  // The loop also reaches the array's terminating zero, which the unsafe != 0 test skips.
  for (char16_t unsafe : kUnsafe)
    if (unsafe != 0 && c.unicode() == unsafe) return false;
  return true;
}

QString ModelNameText(const QString& name) { return KeptCharacters(name, ModelNameAccepts); }

QString WithModelExtension(const QString& fileName, const QString& extension) {
  const qsizetype nameStart = fileName.lastIndexOf(QLatin1Char('/')) + 1;
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  // A dot before the last slash belongs to a folder: "dir.v2/model" gets ".sm" added, while
  // "a.txt" becomes "a.sm".
  if (dot < nameStart) return fileName + extension;
  if (fileName.mid(dot) == extension) return fileName;
  return fileName.left(dot) + extension;
}
