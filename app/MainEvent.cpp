// Moves the open event between the window's controls and the event file.

#include "Dialogs.h"
#include "Main.h"

bool TMainForm::WriteEventFile(const QString& fileName) {
    ShowMessage(QStringLiteral("Datei ") + fileName +
                QStringLiteral(" konnte nicht erstellt werden"));
    return false;
}

bool TMainForm::ReadEventFile(const QString&, QString& reason) {
    reason = QString();
    return false;
}
