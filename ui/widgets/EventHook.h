#pragma once
// A handler for the events of one object, for the system's component events that Qt has no
// signal for (a mouse entering or leaving a picture, an edit losing the focus, a key typed into a
// list): `handler` sees every event of `watched` before it does and returns true to swallow it.
// The hook lives as long as `watched`.

#include <QEvent>

#include <functional>

class QObject;

void InstallEventHook(QObject* watched, std::function<bool(QEvent& event)> handler);

// A key press that types a printable character (what a key-press handler of the system sees;
// arrows and other keys that type nothing are not among them).
bool IsTypedCharacter(const QEvent& event);

// A drop-down list that takes no typed characters, for as long as it lives: its entries are
// picked, never typed, so a letter does not choose the entry it starts. Arrows, Tab and the
// other keys that type nothing still work.
void IgnoreTypedKeys(QObject* list);
