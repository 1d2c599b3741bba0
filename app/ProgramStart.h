#pragma once
// What the program does around its windows: its own icon, and the guard
// around its start, so that no failure ends it without a word.

#include <QIcon>
#include <functional>
#include <iosfwd>

// Kavalkado's icon, drawn for every size a desktop asks for.
QIcon ProgramIcon();

// Runs the program's start and returns its exit code. makeApplication
// makes the application object; run then makes the windows and runs the
// message loop. Whatever run throws is shown in a message box and the
// program ends normally (0). Whatever makeApplication throws has no
// application to show it: it is written to errors, and the program ends
// with 1.
int RunProgram(const std::function<void()>& makeApplication, const std::function<void()>& run,
               std::ostream& errors);
