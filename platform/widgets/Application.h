#pragma once
// The application object of the program: whatever an event handler lets
// escape is shown in a message box and the message loop goes on.

#include <QApplication>

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
