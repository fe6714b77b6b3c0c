#pragma once
// The program's start-up: the application, the forms created once, the event loop.

#include <memory>

class TFormMain;

// The forms created at start-up. The main window is created first and owns the others (they are
// its child windows, each reached through its global); its FormCreate therefore runs before any
// other form exists. The filter window of the model table is created during that step.
struct TApplicationForms {
  std::unique_ptr<TFormMain> Main;
};

// Creates the forms in the system's order and sets their globals (FormMain, FormAbout, ...).
// Forms that later parts of the program bring are created here in their place of that order.
TApplicationForms CreateApplicationForms();

// The dialogs' long work (DialogJobs.h) runs through the job runner of `form` from now on.
void InstallMainWindowJobRunner(TFormMain& form);

// The main routine: initialises the application, creates the forms, shows the main window
// maximised and runs the event loop until it closes. `argc` and `argv` go to the toolkit only;
// the program reads no command line, environment or settings, and nothing is read from disk at
// start-up or saved at the end.
int ProgramMain(int argc, char** argv);
