// What the user types into the window is what the event file keeps: a
// category still being typed is part of the event for every command that
// saves it or gives it up, and no text field takes a letter the file's
// Windows-1252 cannot hold.

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

#include "Eventfile.h"
#include "Lbbutton.h"
#include "MainFixture.h"
#include "PageControl.h"
#include "QtAnsi.h"
#include "ValueListEditor.h"

namespace {

const QString kLodz = QString::fromUtf8("Łódź");
// What of "Łódź" Windows-1252 holds, as typed letter by letter.
const QString kLodzTyped = QString::fromUtf8("ód");

// Types text at the keyboard focus, one key per character, each key
// carrying its character as a keyboard layout delivers it ("Ł" included,
// which QTest::keyClicks cannot send).
void TypeAtFocus(const QString& text) {
    for (QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::sendKeyEvent(QTest::Click, focus, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
    }
}

void KeyAtFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
    // A cell takes its value from the editor once the key is handled.
    QCoreApplication::processEvents();
}

// A text field, the page it is on, and the text it shows.
struct ShownField {
    const char* name;
    QWidget* page;
    QWidget* edit;
    std::function<QString()> shown;
};

class TypedText : public MainWindow {
protected:
    void SetUp() override { Open(); }
    void TearDown() override {
        if (form)
            form->SetModified(false);
    }

    void ShowPage(QWidget* page) { form->Pages->setCurrentWidget(page); }

    // A click into the edit, as the user gives it before typing.
    void ClickInto(QWidget* edit) {
        QWidget* target = edit;
        if (auto* memo = qobject_cast<QPlainTextEdit*>(edit))
            target = memo->viewport();
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() - 3, 5));
        ASSERT_TRUE(edit->hasFocus());
    }

    QRect CategoryCell(int row) const {
        return form->KatList->visualItemRect(form->KatList->item(row, 1));
    }
    // The category cell clicked and opened by a double click, as a user
    // starts to change it.
    void OpenCategoryCell(int row) {
        ShowPage(form->tabOptions);
        QTest::mouseClick(form->KatList->viewport(), Qt::LeftButton, {},
                          CategoryCell(row).center());
        QTest::mouseDClick(form->KatList->viewport(), Qt::LeftButton, {},
                           CategoryCell(row).center());
        ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
        ASSERT_EQ(QApplication::focusWidget()->parentWidget(), form->KatList->viewport());
    }
    // What the category cell being typed shows.
    QString OpenCellText() const {
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return edit && edit->parentWidget() == form->KatList->viewport() ? edit->text() : QString();
    }

    // The categories as the file holds them.
    AnsiString SavedCategories(const std::string& name) const {
        EventData event;
        EXPECT_TRUE(ReadEventFile(dir.file(name), event).Ok) << name;
        return event.Kategorien;
    }
    void SaveAs(const std::string& name) {
        dialogs.answers = {Path(name)};
        form->acSaveAs->trigger();
        ASSERT_FALSE(form->IsModified());
    }
};

// A category typed without Enter is a change: every command that saves the
// event writes it, every command that gives the event up asks first and,
// answered "Ja", writes it.
TEST_F(TypedText, ACategoryStillBeingTypedIsSavedByEveryCommand) {
    struct Case {
        const char* command;
        std::function<void()> run;
        bool asks;
    };
    const Case cases[] = {
        {"Speichern", [this] { form->acSave->trigger(); }, false},
        {"Speichern unter",
         [this] {
             dialogs.answers = {Path("ritt.pat")};
             form->acSaveAs->trigger();
         },
         false},
        {"AutoSave", [this] { form->SaveTimerTimer(); }, false},
        {"Neu",
         [this] {
             boxes.answers = {mrYes};
             form->acNew->trigger();
         },
         true},
        {"Öffnen",
         [this] {
             boxes.answers = {mrYes};
             dialogs.answers = {std::nullopt};
             form->acOpen->trigger();
         },
         true},
        {"Schliessen",
         [this] {
             boxes.answers = {mrYes};
             EXPECT_TRUE(form->close());
         },
         true},
    };
    for (const Case& c : cases) {
        if (!form)
            Open();
        SaveAs("ritt.pat");
        OpenCategoryCell(2);
        TypeAtFocus("Junioren");
        EXPECT_TRUE(form->IsModified()) << c.command;

        boxes.shown.clear();
        c.run();
        if (c.asks) {
            ASSERT_EQ(boxes.shown.size(), 1u) << c.command;
            EXPECT_EQ(boxes.shown[0].text, Path("ritt.pat") + " speichern?") << c.command;
        } else {
            EXPECT_TRUE(boxes.shown.empty()) << c.command;
        }
        EXPECT_EQ(SavedCategories("ritt.pat"),
                  "1=offen\r\n2=OKV\r\n3=Junioren\r\n4=\r\n5=\r\n6=\r\n7=\r\n8=\r\n9=\r\n10=\r\n")
            << c.command;
        if (c.command != std::string("Schliessen")) {
            EXPECT_EQ(form->KatList->Values("3"), "Junioren") << c.command;
            EXPECT_FALSE(form->IsModified()) << c.command;
        }
        Destroy();
    }
}

// The category saved and opened again is the one typed, and shows in the
// patrol editor's choice of categories.
TEST_F(TypedText, ACategorySavedWhileTypedComesBackWhenOpened) {
    SaveAs("ritt.pat");
    OpenCategoryCell(3);
    TypeAtFocus("Senioren");
    form->acSave->trigger();
    form->KatList->setFocus();
    form->KatList->item(3, 1)->setText("");
    form->SetModified(false);

    dialogs.answers = {Path("ritt.pat")};
    form->acOpen->trigger();
    EXPECT_EQ(form->KatList->Values("4"), "Senioren");
    EXPECT_EQ(form->cboKategorie->itemText(4), "Senioren");
    EXPECT_FALSE(form->IsModified());
}

// An automatic save while a category is typed takes it as it stands and
// leaves the user typing where the cursor was.
TEST_F(TypedText, AutoSaveWhileACategoryIsTypedLeavesTheTypingAlone) {
    SaveAs("ritt.pat");
    OpenCategoryCell(2);
    TypeAtFocus("Junoren");
    for (int i = 0; i < 4; ++i)
        KeyAtFocus(Qt::Key_Left);
    form->SaveTimerTimer();
    EXPECT_NE(SavedCategories("ritt.pat").find("3=Junoren\r\n"), std::string::npos);
    TypeAtFocus("i");
    EXPECT_EQ(OpenCellText(), "Junioren");
    EXPECT_TRUE(form->IsModified());
    KeyAtFocus(Qt::Key_Return);
    EXPECT_EQ(form->KatList->Values("3"), "Junioren");
    form->acSave->trigger();
    EXPECT_NE(SavedCategories("ritt.pat").find("3=Junioren\r\n"), std::string::npos);
}

// Escape after an automatic save took the value being typed brings back
// the value from before the edit, as it does without one.
TEST_F(TypedText, EscapeAfterAnAutoSaveStillCancelsTheCategoryBeingTyped) {
    SaveAs("ritt.pat");
    OpenCategoryCell(1);
    TypeAtFocus("Junioren");
    form->SaveTimerTimer();
    ASSERT_NE(SavedCategories("ritt.pat").find("2=Junioren\r\n"), std::string::npos);
    KeyAtFocus(Qt::Key_Escape);
    EXPECT_EQ(form->KatList->Values("2"), "OKV");
    EXPECT_EQ(form->cboKategorie->itemText(2), "OKV");
    // The file holds the other value: the event differs from it.
    EXPECT_TRUE(form->IsModified());
}

// Every field whose text goes into the event file refuses a letter outside
// Windows-1252 as it is typed, with the beep; after "Speichern unter",
// "Neu" and "Öffnen" each shows exactly what it showed before.
TEST_F(TypedText, LettersTheFileCannotHoldAreRefusedAsTypedAndTheRestComesBackFromTheFile) {
    struct Field {
        const char* name;
        QWidget* page;
        std::function<void()> enter; // puts the focus there as a user does
        std::function<QString()> shown;
        std::function<void()> store; // as the user stores it, if needed
    };
    TMainForm& f = *form;
    const Field fields[] = {
        {"title", f.tabMain, [&] { ClickInto(f.txtTitel); }, [&] { return f.txtTitel->text(); },
         [] {}},
        {"post title", f.tabMain, [&] { ClickInto(f.txtPostenTitel); },
         [&] { return f.txtPostenTitel->text(); },
         [&] { QTest::mouseClick(f.btnZufuegen, Qt::LeftButton); }},
        {"rider", f.tabStarter, [&] { ClickInto(f.txtReiter1); },
         [&] { return f.txtReiter1->text(); },
         [&] { QTest::mouseClick(f.btnTeilnehmerZufuegen, Qt::LeftButton); }},
        {"category", f.tabOptions,
         [&] {
             // Typing starts on the clicked cell, as in a spreadsheet.
             QTest::mouseClick(f.KatList->viewport(), Qt::LeftButton, {}, CategoryCell(2).center());
         },
         [&] { return ToQString(f.KatList->Values("3")); }, [] { KeyAtFocus(Qt::Key_Return); }},
        {"note", f.tabOptions, [&] { ClickInto(f.memoZusatzinfo); },
         [&] { return f.memoZusatzinfo->toPlainText(); }, [] {}},
    };
    for (const Field& field : fields) {
        ShowPage(field.page);
        field.enter();
        sounds.beeps = 0;
        TypeAtFocus(kLodz);
        field.store();
        EXPECT_EQ(field.shown(), kLodzTyped) << field.name;
        EXPECT_EQ(sounds.beeps, 2) << field.name; // "Ł" and "ź"
    }
    QStringList before;
    for (const Field& field : fields)
        before << field.shown();

    SaveAs("ritt.pat");
    form->acNew->trigger();
    dialogs.answers = {Path("ritt.pat")};
    form->acOpen->trigger();
    ASSERT_EQ(form->FileName, Path("ritt.pat"));
    ClickRow(form->lstPosten, 0);
    ShowPage(form->tabStarter);
    ClickRow(form->lstStarter, 0);
    QStringList after;
    for (const Field& field : fields)
        after << field.shown();
    EXPECT_EQ(after, before);
}

// A paste holding a letter the file cannot hold is refused whole, with the
// beep: a name arriving with letters left out would be another name.
TEST_F(TypedText, APasteWithALetterTheFileCannotHoldIsRefusedWhole) {
    TMainForm& f = *form;
    const ShownField fields[] = {
        {"group name", f.tabStarter, f.txtGruppenName, [&] { return f.txtGruppenName->text(); }},
        {"note", f.tabOptions, f.memoZusatzinfo, [&] { return f.memoZusatzinfo->toPlainText(); }},
    };
    for (const ShownField& field : fields) {
        ShowPage(field.page);
        ClickInto(field.edit);
        TypeAtFocus("Team ");
        sounds.beeps = 0;
        QApplication::clipboard()->setText(kLodz);
        KeyAtFocus(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field.shown(), "Team ") << field.name;
        EXPECT_EQ(sounds.beeps, 1) << field.name;

        QApplication::clipboard()->setText(QString::fromUtf8("Köln €"));
        KeyAtFocus(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field.shown(), QString::fromUtf8("Team Köln €")) << field.name;
        EXPECT_EQ(sounds.beeps, 1) << field.name;
    }
}

// A letter an input method composes, or text dropped into the field,
// is held to the same rule as a typed one.
TEST_F(TypedText, ComposedAndDroppedTextIsHeldToTheSameRule) {
    TMainForm& f = *form;
    const ShownField fields[] = {
        {"title", f.tabMain, f.txtTitel, [&] { return f.txtTitel->text(); }},
        {"note", f.tabOptions, f.memoZusatzinfo, [&] { return f.memoZusatzinfo->toPlainText(); }},
    };
    for (const ShownField& field : fields) {
        ShowPage(field.page);
        ClickInto(field.edit);
        sounds.beeps = 0;
        for (const char* letter : {"ő", "é"}) {
            QInputMethodEvent composed;
            composed.setCommitString(QString::fromUtf8(letter));
            QCoreApplication::sendEvent(QApplication::focusWidget(), &composed);
        }
        EXPECT_EQ(field.shown(), QString::fromUtf8("é")) << field.name;
        EXPECT_EQ(sounds.beeps, 1) << field.name;

        for (const char* text : {"Łódź", " Köln"}) {
            QMimeData dragged;
            dragged.setText(QString::fromUtf8(text));
            QWidget* target = field.edit;
            if (auto* memo = qobject_cast<QPlainTextEdit*>(field.edit))
                target = memo->viewport();
            const QPoint end(target->width() - 3, 5);
            QDragEnterEvent enter(end, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            QDragMoveEvent move(end, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &move);
            QDropEvent drop(end, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &drop);
        }
        EXPECT_EQ(field.shown(), QString::fromUtf8("é Köln")) << field.name;
        EXPECT_EQ(sounds.beeps, 2) << field.name;
    }
}

// Every field whose text the event (or the search in it) takes as text
// refuses a letter outside Windows-1252, with the beep, and takes the
// letters of Windows-1252.
TEST_F(TypedText, EveryTextFieldRefusesLettersTheFileCannotHold) {
    const char* const names[] = {
        "txtTitel",   "txtPostenTitel", "txtSuchString", "txtGruppenName",   "txtReiter1",
        "txtReiter2", "txtStrasse1",    "txtStrasse2",   "txtOrt1",          "txtOrt2",
        "txtEMail1",  "txtEMail2",      "txtTelefon1",   "txtTelefon2",      "txtPferd1",
        "txtPferd2",  "txtRasse1",      "txtRasse2",     "txtEingabeSuchen", "txtSponsorFile",
    };
    for (const char* name : names) {
        auto* edit = form->findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(QString());
        sounds.beeps = 0;
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString::fromUtf8("ő"),
                            Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Odiaeresis, QString::fromUtf8("ö"),
                            Qt::NoModifier);
        EXPECT_EQ(edit->text(), QString::fromUtf8("ö")) << name;
        EXPECT_EQ(sounds.beeps, 1) << name;
        edit->setText(QString());
    }
}

} // namespace
