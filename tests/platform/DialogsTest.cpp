// Message boxes and file dialogs: German buttons, the class library's
// filters and default extensions, and the handlers tests put in.

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

#include "Application.h"
#include "Canvas.h"
#include "Dialogs.h"
#include "QtCanvas.h"
#include "WidgetDoubles.h"

namespace {

// Acts on the modal dialog that the next call opens, as a user would.
// Nothing is asserted in the action: a failed assertion would return
// before the dialog closes and leave the test waiting for ever. The
// action records what it sees, the test checks it once the dialog has
// returned, and a dialog the action leaves open is closed and counted.
class OnNextDialog {
public:
    // The zero-delay timer fires once an event loop runs, and that is the modal loop of the dialog
    // the next call opens. So the object must be made before that call and must outlive it, as the
    // lambdas hold this.
    explicit OnNextDialog(std::function<void(QDialog&)> act) {
        QTimer::singleShot(0, [this, act = std::move(act)] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            found = dialog != nullptr;
            if (!dialog)
                return;
            act(*dialog);
            // The five-second fallback has the dialog as its context, so it is dropped if the
            // dialog is destroyed first; otherwise it rejects the dialog and sets leftOpen.
            QTimer::singleShot(5000, dialog, [this, dialog] {
                leftOpen = true;
                dialog->reject();
            });
        });
    }
    // Set once the timer looks for an active modal dialog; false means the action never ran.
    bool found = false;
    bool leftOpen = false;
};

// Each description|patterns pair becomes "description (patterns)" with ; turned into a blank, and
// the pairs are joined with ;;.
TEST(FileDialogs, FiltersAreTranslatedToQtsForm) {
    struct Case {
        const char* filter;
        const char* expected;
    };
    const Case cases[] = {
        {"Patrouillenritte|*.pat", "Patrouillenritte (*.pat)"},
        {"Web Pages|*.html;*.htm", "Web Pages (*.html *.htm)"},
        {"Bilder|*.jpg|Alle|*.*", "Bilder (*.jpg);;Alle (*.*)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToQtFileFilter(c.filter), QString(c.expected)) << c.filter;
}

// The default extension is added only when the name has none, and an empty extension changes
// nothing.
TEST(FileDialogs, ANameWithoutExtensionGetsTheDefaultOne) {
    struct Case {
        const char* name;
        const char* ext;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/u/Ritt", "pat", "/home/u/Ritt.pat"},
        {"/home/u/Ritt.pat", "pat", "/home/u/Ritt.pat"},
        {"/home/u/Liste.html", "xls", "/home/u/Liste.html"},
        // Only the last component counts.
        {"/home/u/my.dir/Ritt", "pat", "/home/u/my.dir/Ritt.pat"},
        {"/home/u/Ritt", "", "/home/u/Ritt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithDefaultExtension(c.name, c.ext), QString(c.expected)) << c.name;
}

TEST(FileDialogs, ExecuteAsksTheHandlerAndKeepsTheChoice) {
    // The scripted handler answers in order, first with a chosen path and then with nullopt as a
    // cancelled dialog; shown records each request that Execute made.
    ScriptedFileDialogs dialogs;
    TSaveDialog dialog;
    dialog.Title = "Export nach MS Excel";
    dialog.Filter = "Excel Dateien|*.xls";
    dialog.DefaultExt = "xls";
    dialog.FileName = "*.xls";
    dialog.Options |= ofOverwritePrompt;

    dialogs.answers = {QString("/tmp/Startliste"), std::nullopt};
    ASSERT_TRUE(dialog.Execute());
    // The chosen name had no extension, so DefaultExt was added.
    EXPECT_EQ(dialog.FileName, "/tmp/Startliste.xls");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const FileDialogRequest& asked = dialogs.shown[0];
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.title, "Export nach MS Excel");
    EXPECT_EQ(asked.filter, "Excel Dateien|*.xls");
    // The request carries FileName as it stood before the dialog, which is the pattern.
    EXPECT_EQ(asked.fileName, "*.xls");
    EXPECT_TRUE(asked.options & ofOverwritePrompt);

    // Cancelled: the last choice stays.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "/tmp/Startliste.xls");
}

TEST(FileDialogs, TheRealDialogSpeaksGerman) {
    // The translator is held in a unique_ptr so that it ends with the test; a null result means
    // the German texts could not be loaded.
    std::unique_ptr<QTranslator> german(InstallGermanQtTexts());
    ASSERT_NE(german, nullptr) << "Qt's German texts are not installed";
    struct Case {
        bool save;
        const char* accept;
    };
    const Case cases[] = {{false, "\u00D6ffnen"}, {true, "Speichern"}};
    for (const Case& c : cases) {
        QStringList buttons, labels;
        OnNextDialog user([&](QDialog& dialog) {
            for (QPushButton* b : dialog.findChildren<QPushButton*>())
                buttons << b->text().remove('&');
            for (QLabel* l : dialog.findChildren<QLabel*>())
                labels << l->text().remove('&');
            dialog.reject();
        });
        TSaveDialog saveDialog;
        TOpenDialog openDialog;
        // TSaveDialog is used through a TOpenDialog reference, so one reference serves both cases
        // and only the accept button should differ.
        TOpenDialog& dialog = c.save ? saveDialog : openDialog;
        dialog.Title = "Patrouillenritt";
        dialog.Filter = "Patrouillenritte|*.pat";
        EXPECT_FALSE(dialog.Execute());
        ASSERT_TRUE(user.found);
        EXPECT_FALSE(user.leftOpen);
        // Child order is not fixed, so both lists are sorted before they are compared.
        buttons.sort();
        labels.sort();
        EXPECT_EQ(buttons, QStringList({"Abbrechen", QString::fromUtf8(c.accept)}));
        EXPECT_EQ(labels, QStringList({"Dateien des Typs:", "Dateiname:", "Suchen in:"}));
    }
}

TEST(MessageBoxes, TheRealBoxSpeaksGermanAndAnswersWithTheButtonPressed) {
    struct Case {
        MsgButtons buttons;
        QStringList texts;
        const char* press;
        TModalResult expected;
    };
    const Case cases[] = {
        {MsgButtons::YesNoCancel, {"&Ja", "&Nein", "&Abbrechen"}, "&Nein", mrNo},
        {MsgButtons::YesNoCancel, {"&Ja", "&Nein", "&Abbrechen"}, "&Abbrechen", mrCancel},
        {MsgButtons::YesNo, {"&Ja", "&Nein"}, "&Ja", mrYes},
        {MsgButtons::OkCancel, {"&OK", "&Abbrechen"}, "&OK", mrOk},
        {MsgButtons::Ok, {"&OK"}, "&OK", mrOk},
    };
    for (const Case& c : cases) {
        QStringList seen;
        QString caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool pressed = false;
        // The action only records and clicks, and every check runs after MessageBox returns. If no
        // button matches, pressed stays false and the fallback timer closes the box.
        OnNextDialog user([&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (!box)
                return;
            caption = box->windowTitle();
            icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                seen << b->text();
            for (QAbstractButton* b : box->buttons()) {
                if (b->text() == c.press) {
                    pressed = true;
                    b->click();
                    break;
                }
            }
        });
        TModalResult answer =
            MessageBox("Ritt speichern?", "Ritt nicht gespeichert", c.buttons, MsgIcon::Question);
        ASSERT_TRUE(user.found) << c.press;
        EXPECT_FALSE(user.leftOpen) << c.press;
        EXPECT_TRUE(pressed) << c.press;
        EXPECT_EQ(answer, c.expected) << c.press;
        seen.sort();
        QStringList texts = c.texts;
        texts.sort();
        EXPECT_EQ(seen, texts);
        EXPECT_EQ(caption, "Ritt nicht gespeichert");
        EXPECT_EQ(icon, QMessageBox::Question);
    }
}

TEST(MessageBoxes, KeysAnswerAsEveryGermanDesktopDoes) {
    // The underlined letter with or without Alt, Enter for the first
    // button, Escape for the last.
    struct Case {
        MsgButtons buttons;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        TModalResult expected;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, alt = Qt::AltModifier;
    const Case cases[] = {
        {MsgButtons::YesNo, Qt::Key_N, none, mrNo},
        {MsgButtons::YesNo, Qt::Key_N, alt, mrNo},
        {MsgButtons::YesNo, Qt::Key_J, none, mrYes},
        {MsgButtons::YesNo, Qt::Key_J, alt, mrYes},
        {MsgButtons::YesNo, Qt::Key_Return, none, mrYes},
        {MsgButtons::YesNo, Qt::Key_Enter, none, mrYes},
        {MsgButtons::YesNo, Qt::Key_Escape, none, mrNo},
        {MsgButtons::YesNoCancel, Qt::Key_N, none, mrNo},
        {MsgButtons::YesNoCancel, Qt::Key_A, none, mrCancel},
        {MsgButtons::YesNoCancel, Qt::Key_A, alt, mrCancel},
        {MsgButtons::YesNoCancel, Qt::Key_Return, none, mrYes},
        {MsgButtons::YesNoCancel, Qt::Key_Escape, none, mrCancel},
        {MsgButtons::OkCancel, Qt::Key_O, none, mrOk},
        {MsgButtons::OkCancel, Qt::Key_A, alt, mrCancel},
        {MsgButtons::OkCancel, Qt::Key_Return, none, mrOk},
        {MsgButtons::OkCancel, Qt::Key_Escape, none, mrCancel},
        {MsgButtons::Ok, Qt::Key_O, alt, mrOk},
        {MsgButtons::Ok, Qt::Key_Return, none, mrOk},
        {MsgButtons::Ok, Qt::Key_Escape, none, mrOk},
    };
    for (const Case& c : cases) {
        // Indexed by the MsgButtons value as an int, these names follow its order Ok, OkCancel,
        // YesNo, YesNoCancel; they only label failures.
        const char* const boxNames[] = {"OK", "OK/Abbrechen", "Ja/Nein", "Ja/Nein/Abbrechen"};
        const std::string name = QKeySequence(c.key | c.modifiers).toString().toStdString() +
                                 " on " + boxNames[static_cast<int>(c.buttons)];
        bool active = false;
        OnNextDialog user([&](QDialog& box) {
            // Keys go to the focused widget, so the box is activated first. active is checked
            // apart from the answer, so a box that never got focus is reported as such.
            box.activateWindow();
            active = QTest::qWaitForWindowActive(&box);
            // Without a focus widget the key goes to the box itself.
            QWidget* target = box.focusWidget() ? box.focusWidget() : &box;
            QTest::keyClick(target, c.key, c.modifiers);
        });
        const TModalResult answer = MessageBox("Ritt speichern?", "Kavalkado", c.buttons);
        ASSERT_TRUE(user.found) << name;
        EXPECT_TRUE(active) << name;
        EXPECT_FALSE(user.leftOpen) << name;
        EXPECT_EQ(answer, c.expected) << name;
    }
}

TEST(ProgramFont, MessageBoxesAndFileDialogsShareTheWindowsFont) {
    // UseProgramFont changes the application font, so the toolkit's font is saved here and
    // restored before the checks, which leaves later tests unaffected.
    const QFont toolkitFont = QApplication::font();
    UseProgramFont();
    const QFont program = ToQFont(TFont(), nullptr);
    // It is created after UseProgramFont, so this fresh widget shows the font that new windows
    // inherit.
    QWidget window;
    QFont boxFont, labelFont, fileDialogFont, fileListFont;
    OnNextDialog onBox([&](QDialog& box) {
        boxFont = box.font();
        if (QLabel* label = box.findChild<QLabel*>())
            labelFont = label->font();
        box.reject();
    });
    MessageBox("Ritt speichern?", "Kavalkado", MsgButtons::Ok);
    // This is made only after MessageBox has returned, so its timer fires in the file dialog's
    // loop and not in the message box's.
    OnNextDialog onFileDialog([&](QDialog& dialog) {
        fileDialogFont = dialog.font();
        if (QAbstractItemView* list = dialog.findChild<QAbstractItemView*>())
            fileListFont = list->font();
        dialog.reject();
    });
    TOpenDialog().Execute();
    QApplication::setFont(toolkitFont);

    EXPECT_TRUE(onBox.found && onFileDialog.found);
    EXPECT_NE(program, toolkitFont); // else this test shows nothing
    EXPECT_EQ(window.font(), program);
    EXPECT_EQ(boxFont, program);
    EXPECT_EQ(labelFont, program);
    EXPECT_EQ(fileDialogFont, program);
    EXPECT_EQ(fileListFont, program);
}

TEST(MessageBoxes, ShowMessageHasTheProgramsTitle) {
    ScriptedMessageBoxes boxes;
    ShowMessage("Fehler beim laden der Daten.");
    ASSERT_EQ(boxes.shown.size(), 1u);
    // ShowMessage captions the box with the program's title and offers only OK.
    EXPECT_EQ(boxes.shown[0].caption, "Kavalkado");
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
}

} // namespace
