#pragma once
// Model names and the file names made from them.
//
// A model name may not hold the nine characters that cannot stand in a file name on every system
// the projects travel to (double quote, asterisk, slash, colon, less-than, greater-than, question
// mark, backslash, vertical bar), nor control characters. A name field filters what is typed
// into it and what is pasted or dropped alike: the characters go, the rest stays, so that a name
// can never lead a file outside its folder.

#include <QString>

// `name` without the characters a model name may not hold.
QString ModelNameText(const QString& name);
// True when `c` may stand in a model name.
bool ModelNameAccepts(QChar c);

// The file name of a model export: `fileName` with `extension` (".sm", ".dm") when its own
// extension is not exactly that, compared with case, in place of its own or added when it has
// none. Only the last path element counts: a dot in a folder's name is no extension, so the file
// stays in the chosen folder.
QString WithModelExtension(const QString& fileName, const QString& extension);
