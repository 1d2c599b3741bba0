/*
 * Builds the program's icon from its sized resource pictures and runs the start in two guarded
 * steps, reporting a failure of each step in the way that step allows.
 */
#include "ProgramStart.h"

#include <QString>
#include <exception>
#include <ostream>

#include "Form.h"

QIcon ProgramIcon() {
    // Registers the "app" resources so that the ":/icons" paths below can be found.
    Q_INIT_RESOURCE(app);
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/kavalkado-%1.png").arg(size), QSize(size, size));
    return icon;
}

int RunProgram(const std::function<void()>& makeApplication, const std::function<void()>& run,
               std::ostream& errors) {
    try {
        makeApplication();
    } catch (...) {
        const QString message = HandlerErrorMessage(std::current_exception());
        // An empty message leaves only a full stop after the words.
        errors << "Kavalkado kann nicht starten"
               << (message.isEmpty() ? "." : ": " + message.toStdString()) << std::endl;
        return 1;
    }
    try {
        run();
    } catch (...) {
        ShowHandlerError(std::current_exception());
    }
    return 0;
}
