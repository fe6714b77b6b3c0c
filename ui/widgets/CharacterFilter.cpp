/*
 * Filters text character by character with a rule: KeptCharacters returns a filtered copy, while
 * the validator rewrites a line edit's text in place and moves its cursor with it.
 */
#include "ui/widgets/CharacterFilter.h"

QString KeptCharacters(const QString& text, const TCharacterRule& accepts) {
  QString kept;
  kept.reserve(text.size());
  for (QChar c : text)
    if (accepts(c)) kept.push_back(c);
  return kept;
}

QValidator::State TCharacterFilterValidator::validate(QString& input, int& pos) const {
  QString kept;
  kept.reserve(input.size());
  int keptPos = 0;
  for (int i = 0; i < input.size(); ++i) {
    if (!accepts_(input[i])) continue;
    kept.push_back(input[i]);
    // Counts the kept characters before the cursor: "1a2" with the cursor at 3 and a digits rule
    // gives "12" with the cursor at 2.
    if (i < pos) ++keptPos;
  }
  if (kept.size() != input.size()) {
    input = kept;
    pos = keptPos;
  }
  return Acceptable;
}
