#pragma once
// The application object of the program: whatever an event handler lets
// escape is shown in a message box and the message loop goes on, and
// Qt's own texts (file dialogs, the edits' context menus, the question
// before a file is replaced) are German like the program's.

#include <QApplication>

class QTranslator;

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Gives every window, message box and dialog of the program the one font
// its windows were laid out for ("MS Sans Serif", 8 points, as installed),
// in place of the toolkit's larger default. Called once, before the first
// window is made.
void UseProgramFont();

// Puts Qt's German texts in place of its English ones and returns their
// translator, which the application owns; nullptr, and Qt stays English,
// when they are not installed.
QTranslator* InstallGermanQtTexts();
