#pragma once
// Running work on the GUI thread from any thread.

#include <functional>

// True on the thread of the application object (false when there is none).
bool IsGuiThread();

// Runs `work` on the GUI thread and waits until it has finished: directly when called on the GUI
// thread, otherwise queued to the GUI thread's event loop. An exception thrown by `work` reaches
// the caller. Returns false, without running `work`, when no application object exists.
// The GUI thread must keep running its event loop while a worker waits here (it never waits for a
// worker itself: the jobs report their end through a call like this one).
bool RunOnGuiThread(const std::function<void()>& work);
