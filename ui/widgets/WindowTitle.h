#pragma once
// The program's name and the room a window's title takes in the window manager's title bar.

#include <QString>

class QWidget;

// The program's name: the main window's caption, the title of the plain message boxes and of the
// windows that have no title of their own.
inline const QString kProgramTitle = QStringLiteral("Movrant Korvel for Linux");

// The width a window needs for its title to be shown whole in the window manager's title bar:
// the title in the window's font, bold and at least 15 px high as desktops draw titles, beside
// three title-bar buttons of 32 px and the bar's margins. The window manager's own font is not
// known to the program: this is the room a usual desktop gives.
int TitleBarWidth(const QWidget& window);

// Makes the window at least as wide as its title needs (TitleBarWidth), also one whose layout
// fixes its size: the room is reserved inside its top layout, so that the layout keeps sizing
// the window to its contents.
void ReserveTitleWidth(QWidget& window);
