// Program start: the caption skin first, then the application with its
// five windows, then the message loop until the main window closes.

#include <exception>
#include <optional>

#include "Application.h"
#include "Dialogs.h"
#include "MailForm.h"
#include "Main.h"
#include "Printbase.h"
#include "Printdialog.h"
#include "QtAnsi.h"
#include "Sawfishapphook.h"
#include "Startzeitunit.h"
#include "Updateunit.h"

namespace {

template <typename F> void DestroyForm(F*& form) {
    delete form;
    form = nullptr;
}

} // namespace

int main(int argc, char* argv[]) {
    InstallSawfishHook();
    std::optional<Application> app;
    try {
        app.emplace(argc, argv);
        // The name only: a display name would be appended to every window
        // title, so the caption would read "Kavalkado - ritt.pat - Kavalkado".
        QApplication::setApplicationName(kApplicationTitle);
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
    } catch (...) {
        if (app)
            ShowHandlerError(std::current_exception());
    }
    // The windows go in the reverse order of their making; the main window,
    // the last, writes the settings file and may show a message while it
    // does, so no global may point to a window that is gone by then.
    DestroyForm(frmUpdateCheck);
    DestroyForm(MailForm);
    DestroyForm(StartZeitForm);
    DestroyForm(PrintForm);
    DestroyForm(MainForm);
    RemoveSawfishHook(false);
    return 0;
}
