// Program start: the caption skin first, then the application with its
// five windows, then the message loop until the main window closes.

#include <iostream>
#include <optional>

#include "Application.h"
#include "Dialogs.h"
#include "MailForm.h"
#include "Main.h"
#include "Printbase.h"
#include "Printdialog.h"
#include "ProgramStart.h"
#include "QtAnsi.h"
#include "Sawfishapphook.h"
#include "Startzeitunit.h"
#include "Updateunit.h"

namespace {

template <typename F> void DestroyForm(F*& form) {
    delete form;
    form = nullptr;
}

void makeWindowsAndRun() {
    // The name only: a display name would be appended to every window
    // title, so the caption would read "Kavalkado - ritt.pat - Kavalkado".
    QApplication::setApplicationName(kApplicationTitle);
    // Every window, message box and dialog shows it.
    QApplication::setWindowIcon(ProgramIcon());
    SetReportMessageSink([](const AnsiString& text) { ShowMessage(ToQString(text)); });
    UseDesktopMailProgram();
    // The main window comes first: closing it ends the program. Its
    // creation reaches none of the others.
    MainForm = new TMainForm;
    PrintForm = new TPrintForm;
    StartZeitForm = new TStartZeitForm;
    MailForm = new TMailForm;
    frmUpdateCheck = new TfrmUpdateCheck;
    MainForm->show();
    QApplication::exec();
}

} // namespace

int main(int argc, char* argv[]) {
    InstallSawfishHook();
    std::optional<Application> app;
    const int exitCode = RunProgram([&] { app.emplace(argc, argv); }, makeWindowsAndRun, std::cerr);
    // The windows go in the reverse order of their making; the main window,
    // the last, writes the settings file and may show a message while it
    // does, so no global may point to a window that is gone by then.
    DestroyForm(frmUpdateCheck);
    DestroyForm(MailForm);
    DestroyForm(StartZeitForm);
    DestroyForm(PrintForm);
    DestroyForm(MainForm);
    RemoveSawfishHook(false);
    return exitCode;
}
