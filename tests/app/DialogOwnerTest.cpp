// The program's dialogs and message boxes belong to the window they are
// opened from: kept above it by the window manager (its transient
// children), modal, and placed over it unless their own place is given.

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "Lbbutton.h"
#include "MainFixture.h"
#include "PageControl.h"
#include "Printdialog.h"
#include "Startzeitunit.h"
#include "Updateunit.h"

namespace {

// What was seen of the modal window while it was open.
struct SeenModal {
    bool shown = false;
    const QWindow* transientParent = nullptr;
    const QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    Qt::WindowType type = Qt::Widget;
    QPoint centre;
};

class DialogOwner : public MainWindow {
protected:
    void SetUp() override {
        PrintForm = &print;
        StartZeitForm = &startTimes;
        frmUpdateCheck = &update;
        Open();
        form->Starter->Add()->Id = 1;
        form->RefreshStarterLists();
    }
    void TearDown() override {
        Destroy();
        PrintForm = nullptr;
        StartZeitForm = nullptr;
        frmUpdateCheck = nullptr;
    }

    // Runs open (which shows a modal window and waits for it) and records
    // the window once it is up, then closes it as the user would.
    static SeenModal Observe(const std::function<void()>& open) {
        SeenModal seen;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            seen.shown = true;
            seen.transientParent =
                modal->windowHandle() ? modal->windowHandle()->transientParent() : nullptr;
            seen.parent = modal->parentWidget();
            seen.modality = modal->windowModality();
            seen.type = modal->windowType();
            seen.centre = modal->frameGeometry().center();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else if (auto* own = qobject_cast<Form*>(modal))
                own->SetModalResult(mrCancel);
        });
        open();
        return seen;
    }

    TPrintForm print;
    TStartZeitForm startTimes;
    TfrmUpdateCheck update;
};

TEST_F(DialogOwner, EveryDialogIsAModalChildOfTheMainWindow) {
    // The window stands somewhere else than where a dialog would go by
    // itself.
    form->move(40, 30);
    const QPoint mainCentre = form->frameGeometry().center();
    const QPoint screenCentre = form->screen()->availableGeometry().center();
    const struct {
        const char* name;
        std::function<void()> open;
        // The update check is centred on the screen, as its form says.
        bool overTheWindow;
        // Boxes and file dialogs are the toolkit's dialogs, children of
        // the window; our forms stay top-level windows.
        bool isChild;
    } cases[] = {
        {"start times", [&] { form->btnStartzeitenBerechnen->Click(); }, true, false},
        {"print",
         [&] {
             form->Pages->setCurrentWidget(form->tabStartliste);
             form->actPrint->trigger();
         },
         true, false},
        {"update check", [&] { form->actUpdateCheck->trigger(); }, false, false},
        {"message box",
         [&] {
             SetMessageBoxHandler(nullptr);
             ShowMessage(QStringLiteral("Hallo"));
             SetMessageBoxHandler(&boxes);
         },
         true, true},
        {"file dialog",
         [&] {
             SetFileDialogHandler(nullptr);
             form->acOpen->trigger();
             SetFileDialogHandler(&dialogs);
         },
         true, true},
    };
    for (const auto& d : cases) {
        SCOPED_TRACE(d.name);
        const SeenModal seen = Observe(d.open);
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.transientParent, form->windowHandle());
        EXPECT_EQ(seen.parent, d.isChild ? form.get() : nullptr);
        EXPECT_NE(seen.modality, Qt::NonModal);
        EXPECT_EQ(seen.type, Qt::Dialog);
        const QPoint offset = seen.centre - (d.overTheWindow ? mainCentre : screenCentre);
        EXPECT_LE(offset.manhattanLength(), 2) << seen.centre.x() << "," << seen.centre.y();
    }
}

// A box asked from within a dialog belongs to that dialog, not to the
// main window under it; once the dialog is gone, the next one belongs to
// the main window again.
TEST_F(DialogOwner, ABoxFromADialogBelongsToTheDialog) {
    SeenModal inner;
    QTimer::singleShot(0, [&] {
        SetMessageBoxHandler(nullptr);
        inner = Observe([] { ShowMessage(QStringLiteral("Hallo")); });
        SetMessageBoxHandler(&boxes);
        startTimes.btnCancel->Click();
    });
    form->btnStartzeitenBerechnen->Click();
    ASSERT_TRUE(inner.shown);
    EXPECT_EQ(inner.parent, &startTimes);
    EXPECT_EQ(inner.transientParent, startTimes.windowHandle());
    EXPECT_EQ(Form::DialogOwner(), form.get());
}

} // namespace
