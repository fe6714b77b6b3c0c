#pragma once
// The key filters of numeric edits: which typed characters an edit lets through.
//
// They judge the characters a key press types, as the system's key-press filters do: digits pass
// every filter, "-" passes the integer and number filters, the system's decimal separator the
// number filter; Backspace, Enter, Escape and every other control character pass, and keys that
// type nothing (arrows, Delete, Home) are never filtered. Any other character is swallowed.
// Text that arrives otherwise (pasted with Ctrl+V, Shift+Insert or the context menu, or dropped)
// is filtered by the same rule, character by character: "12ab3" pasted into a digits field
// gives "123". Whether the text forms a number is checked where it is used.

#include <QChar>
#include <QString>

class QWidget;

enum class TKeyFilter { Digits, Integer, Number };

bool KeyFilterAccepts(TKeyFilter filter, QChar typed);
// `text` without the characters the filter swallows (control characters go too: they cannot
// stand in a one-line field).
QString FilteredText(TKeyFilter filter, const QString& text);

// Filters what is typed, pasted or dropped into `edit` (a line edit, an editable combo box, a
// spin box, or any widget that takes typed keys) for as long as it lives.
void InstallKeyFilter(QWidget* edit, TKeyFilter filter);
