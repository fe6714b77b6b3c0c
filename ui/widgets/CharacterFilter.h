#pragma once
// Fields that keep only the characters a rule accepts: the text without the others, and a
// validator that keeps a line edit's text so whichever way the text arrived (typed, pasted,
// dropped). The validator never refuses a text: what the rule lets through stays, with the
// cursor kept behind the same characters.

#include <QString>
#include <QValidator>

#include <functional>
#include <utility>

using TCharacterRule = std::function<bool(QChar)>;

// True for a control character: below U+0020, or U+007F.
inline bool IsControlCharacter(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

// `text` with only the characters `accepts` lets through.
QString KeptCharacters(const QString& text, const TCharacterRule& accepts);

class TCharacterFilterValidator final : public QValidator {
 public:
  TCharacterFilterValidator(TCharacterRule accepts, QObject* parent)
      : QValidator(parent), accepts_(std::move(accepts)) {}

  State validate(QString& input, int& pos) const override;

 private:
  TCharacterRule accepts_;
};
