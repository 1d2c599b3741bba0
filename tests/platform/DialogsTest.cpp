// Message boxes and file dialogs: German buttons, the class library's
// filters and default extensions, and the handlers tests put in.

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

#include "Application.h"
#include "Dialogs.h"
#include "WidgetDoubles.h"

namespace {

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
    ScriptedFileDialogs dialogs;
    TSaveDialog dialog;
    dialog.Title = "Export nach MS Excel";
    dialog.Filter = "Excel Dateien|*.xls";
    dialog.DefaultExt = "xls";
    dialog.FileName = "*.xls";
    dialog.Options |= ofOverwritePrompt;

    dialogs.answers = {QString("/tmp/Startliste"), std::nullopt};
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "/tmp/Startliste.xls");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const FileDialogRequest& asked = dialogs.shown[0];
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.title, "Export nach MS Excel");
    EXPECT_EQ(asked.filter, "Excel Dateien|*.xls");
    EXPECT_EQ(asked.fileName, "*.xls");
    EXPECT_TRUE(asked.options & ofOverwritePrompt);

    // Cancelled: the last choice stays.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "/tmp/Startliste.xls");
}

TEST(FileDialogs, TheRealDialogSpeaksGerman) {
    std::unique_ptr<QTranslator> german(InstallGermanQtTexts());
    ASSERT_NE(german, nullptr) << "Qt's German texts are not installed";
    struct Case {
        bool save;
        const char* accept;
    };
    const Case cases[] = {{false, "\u00D6ffnen"}, {true, "Speichern"}};
    for (const Case& c : cases) {
        QStringList buttons, labels;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                buttons << b->text().remove('&');
            for (QLabel* l : dialog->findChildren<QLabel*>())
                labels << l->text().remove('&');
            dialog->reject();
        });
        TSaveDialog saveDialog;
        TOpenDialog openDialog;
        TOpenDialog& dialog = c.save ? saveDialog : openDialog;
        dialog.Title = "Patrouillenritt";
        dialog.Filter = "Patrouillenritte|*.pat";
        EXPECT_FALSE(dialog.Execute());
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
        {MsgButtons::YesNoCancel, {"Ja", "Nein", "Abbrechen"}, "Nein", mrNo},
        {MsgButtons::YesNoCancel, {"Ja", "Nein", "Abbrechen"}, "Abbrechen", mrCancel},
        {MsgButtons::YesNo, {"Ja", "Nein"}, "Ja", mrYes},
        {MsgButtons::OkCancel, {"OK", "Abbrechen"}, "OK", mrOk},
        {MsgButtons::Ok, {"OK"}, "OK", mrOk},
    };
    for (const Case& c : cases) {
        QStringList seen;
        QString caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            icon = box->icon();
            QPushButton* press = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                seen << b->text();
                if (b->text() == c.press)
                    press = qobject_cast<QPushButton*>(b);
            }
            ASSERT_NE(press, nullptr);
            press->click();
        });
        TModalResult answer =
            MessageBox("Ritt speichern?", "Ritt nicht gespeichert", c.buttons, MsgIcon::Question);
        EXPECT_EQ(answer, c.expected) << c.press;
        seen.sort();
        QStringList texts = c.texts;
        texts.sort();
        EXPECT_EQ(seen, texts);
        EXPECT_EQ(caption, "Ritt nicht gespeichert");
        EXPECT_EQ(icon, QMessageBox::Question);
    }
}

TEST(MessageBoxes, ShowMessageHasTheProgramsTitle) {
    ScriptedMessageBoxes boxes;
    ShowMessage("Fehler beim laden der Daten.");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Kavalkado");
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
}

} // namespace
