#pragma once
// The key filters of numeric edits: which typed characters an edit lets through.
//
// They judge the characters a key press types, as the system's key-press filters do: digits pass
// both filters, "-" and the system's decimal separator pass the number filter; Backspace, Enter,
// Escape and every other control character (also those typed with Ctrl, such as Ctrl+V) pass, and
// keys that type nothing (arrows, Delete, Home) are never filtered. Any other character is
// swallowed. Whether the text forms a number is checked where it is used.

#include <QChar>

class QWidget;

enum class TKeyFilter { Digits, Number };

bool KeyFilterAccepts(TKeyFilter filter, QChar typed);

// Filters the key presses of `edit` (any widget that takes typed text) for as long as it lives.
void InstallKeyFilter(QWidget* edit, TKeyFilter filter);
