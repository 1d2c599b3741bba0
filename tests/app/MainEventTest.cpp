// Saving and opening events from the window: the previous file kept as
// ".bak", everything the controls hold coming back, and a file that
// cannot be read leaving the open event exactly as it was.

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <filesystem>

#include "Btchkbox.h"
#include "MainFixture.h"
#include "PageControl.h"
#include "RadioGroup.h"
#include "ValueListEditor.h"

namespace {

// An event with a post and a patrol, as the pages would have made it.
void FillEvent(TMainForm& form, const char* title) {
    // The title is set on the edit control, as a user would type it, and the tests later read it
    // back from that same control.
    form.txtTitel->setText(QString::fromUtf8(title));
    form.rdoMethode->SetItemIndex(0);
    // Add returns the new post. Its title is what lstPosten is expected to show after the event is
    // reopened.
    PostenData* post = form.Posten->Add();
    post->Titel = "Wassergraben";
    post->Position = 1;
    StarterData* patrol = form.Starter->Add();
    // Id and start number are both 1, so At(1) on Starter and the patrol's value entry both
    // address this one patrol.
    patrol->Id = patrol->StartNummer = 1;
    patrol->Reiter[0] = "Anna";
    patrol->Pferd[0] = "Blitz";
    // The value entry on the next lines is only reached after both refreshes, so the code relies
    // on them having created one entry per patrol for the post.
    form.RefreshPostenLists(true);
    form.RefreshStarterLists();
    // At is 1-based here: the first and only post, and in its Werte the entry for patrol 1. The
    // 8.5 is checked again after reopening.
    form.Posten->At(1)->Werte.At(1)->Punkte = 8.5;
    form.Posten->At(1)->Werte.At(1)->Erfasst = 1;
}

// The first save has nothing to back up, so no .bak exists. The second save leaves the first
// file's exact bytes in ritt.bak and writes new contents to ritt.pat.
TEST_F(MainWindow, SavingKeepsThePreviousSaveAsBak) {
    Open();
    FillEvent(*form, "Frühlingsritt");
    // Setting FileName directly means acSave writes to this path without showing the save-as
    // dialog.
    form->FileName = Path("ritt.pat");
    form->acSave->trigger();
    EXPECT_EQ(form->windowTitle(), "Kavalkado - " + Path("ritt.pat"));
    EXPECT_FALSE(form->IsModified());
    const std::string first = FileText(dir.file("ritt.pat"));
    ASSERT_FALSE(first.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("ritt.bak")));

    // A different title changes the file's contents, so the second ritt.pat must differ from the
    // first.
    form->txtTitel->setText("Herbstritt");
    form->acSave->trigger();
    EXPECT_EQ(FileText(dir.file("ritt.bak")), first);
    EXPECT_NE(FileText(dir.file("ritt.pat")), first);
    EXPECT_TRUE(boxes.shown.empty());
    // The status line is back to the event's summary.
    EXPECT_EQ(
        form->StatusLabel->text(),
        " 1 Posten    1 Patrouillen    0 Anhänger    Durchschnittsalter der Pferde 0.0 Jahre");
}

TEST_F(MainWindow, TheBackupButtonAlsoCopiesEverySave) {
    Open();
    FillEvent(*form, "Herbstritt");
    // One trigger checks the action, and every later save also writes a copy into the Sicherung
    // folder next to the file.
    form->acBackup->trigger();
    EXPECT_TRUE(form->acBackup->isChecked());
    form->FileName = Path("ritt.pat");
    form->acSave->trigger();
    EXPECT_EQ(FileText(dir.file("Sicherung/ritt.pat")), FileText(dir.file("ritt.pat")));

    form->acBackup->trigger();
    EXPECT_FALSE(form->acBackup->isChecked());
    // The old copy is deleted first, so its absence after the next save proves no copy was made
    // while unchecked.
    std::filesystem::remove(dir.file("Sicherung/ritt.pat"));
    form->txtTitel->setText("Herbstritt 2");
    form->acSave->trigger();
    EXPECT_FALSE(std::filesystem::exists(dir.file("Sicherung/ritt.pat")));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainWindow, WhatIsSavedUnderANewNameOpensAgain) {
    Open();
    FillEvent(*form, "Herbstritt");
    // The same category comes back after reopening as KatList->Values("3") and as item 3 of
    // cboKategorie2.
    form->KatList->item(2, 1)->setText("Junioren");
    form->memoZusatzinfo->setPlainText("Treffpunkt 8 Uhr\nParkplatz beim Stall");
    form->txtSponsorFile->setText("/bilder/sponsor.jpg");
    // Click toggles the box rather than setting it.
    form->chkSponsorRang->Click();

    // This is the scripted reply of the file dialog. It is given without an extension, and
    // FileName shows that ".pat" is added.
    dialogs.answers = {Path("herbst")};
    form->acSaveAs->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Patrouillenritt speichern als...");
    EXPECT_EQ(dialogs.shown[0].filter, "Patrouillenritte|*.pat");
    EXPECT_TRUE(dialogs.shown[0].save);
    EXPECT_TRUE(dialogs.shown[0].options & ofOverwritePrompt);
    EXPECT_EQ(form->FileName, Path("herbst.pat"));
    EXPECT_EQ(form->windowTitle(), "Kavalkado - " + Path("herbst.pat"));
    EXPECT_FALSE(form->IsModified());

    // A new event with other settings, then the saved one opened.
    form->acNew->trigger();
    // The controls are blanked after acNew, so anything that matches afterwards can only have come
    // from the file.
    form->KatList->item(2, 1)->setText("");
    form->memoZusatzinfo->setPlainText("");
    form->txtSponsorFile->setText("");
    form->chkSponsorRang->Click();
    // With the flag cleared, opening asks nothing about unsaved changes, which is why no message
    // box is expected.
    form->SetModified(false);
    dialogs.answers = {Path("herbst.pat")};
    form->acOpen->trigger();
    EXPECT_EQ(dialogs.shown.back().title, "Patrouillenritt öffnen");
    EXPECT_FALSE(dialogs.shown.back().save);
    EXPECT_TRUE(dialogs.shown.back().options & ofFileMustExist);
    EXPECT_TRUE(boxes.shown.empty());

    EXPECT_EQ(form->FileName, Path("herbst.pat"));
    EXPECT_EQ(form->windowTitle(), "Kavalkado - " + Path("herbst.pat"));
    EXPECT_FALSE(form->IsModified());
    EXPECT_EQ(form->txtTitel->text(), "Herbstritt");
    EXPECT_EQ(form->rdoMethode->ItemIndex(), 0);
    ASSERT_EQ(form->Posten->Count(), 1);
    ASSERT_EQ(form->Starter->Count(), 1);
    EXPECT_EQ(form->lstPosten->item(0)->text(), "Wassergraben");
    EXPECT_EQ(form->lstStarter->item(0)->text(), "Anna");
    // The result is linked to its patrol again.
    const ValueData* result = form->Posten->At(1)->Werte.At(1);
    // The loaded result must point at the patrol object loaded with it, not at a patrol of the
    // replaced event.
    EXPECT_EQ(result->Starter, form->Starter->At(1));
    EXPECT_EQ(result->Punkte, 8.5);
    EXPECT_EQ(form->KatList->Values("3"), "Junioren");
    EXPECT_EQ(form->cboKategorie2->itemText(3), "Junioren");
    EXPECT_EQ(form->memoZusatzinfo->toPlainText(), "Treffpunkt 8 Uhr\nParkplatz beim Stall");
    EXPECT_EQ(form->txtSponsorFile->text(), "/bilder/sponsor.jpg");
    // chkSponsorStart is never clicked, so it must come back unchecked.
    EXPECT_FALSE(form->chkSponsorStart->Checked());
    EXPECT_TRUE(form->chkSponsorRang->Checked());
}

TEST_F(MainWindow, AFileCutInsideItsOptionsOpensAndTheUserHearsOfIt) {
    Open();
    FillEvent(*form, "Herbstritt");
    form->txtSponsorFile->setText("/bilder/sponsor.jpg");
    form->chkSponsorRang->Click();
    dialogs.answers = {Path("herbst.pat")};
    form->acSaveAs->trigger();
    std::string bytes = FileText(dir.file("herbst.pat"));
    bytes.pop_back(); // the last flag of the sponsor settings
    // The cut copy gets its own name, so herbst.pat stays whole. Binary mode writes the bytes
    // unchanged.
    std::ofstream(dir.file("kurz.pat"), std::ios::binary) << bytes;

    dialogs.answers = {Path("kurz.pat")};
    form->acOpen->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "Die Datei ist unvollständig: die Sponsor-Einstellungen wurden zurückgesetzt.");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    // Despite the warning the file counts as opened: FileName switches, and posts and patrols
    // load. Only the sponsor settings fall back to empty and unchecked.
    EXPECT_EQ(form->FileName, Path("kurz.pat"));
    ASSERT_EQ(form->Starter->Count(), 1);
    EXPECT_EQ(form->lstStarter->item(0)->text(), "Anna");
    EXPECT_EQ(form->txtSponsorFile->text(), "");
    EXPECT_FALSE(form->chkSponsorRang->Checked());
}

TEST_F(MainWindow, AFileThatCannotBeReadLeavesTheOpenEventAsItWas) {
    struct Case {
        const char* name;
        std::string bytes; // the file's contents; empty: no file at all
        const char* reason;
    };
    // The explicit length of 16 keeps the embedded zero bytes that a plain C string would stop at.
    const std::string newer =
        std::string("\xFF\xFF\xFF\xFF\x06\x00\x00\x00\x04\x00\x00\x00Neu\0", 16);
    const Case cases[] = {
        {"damaged", "Das ist kein Patrouillenritt, nur Text.", "besch"},
        {"newer version", newer, "neueren Software Version"},
        {"missing", "", "nicht geöffnet werden"},
    };
    Open();
    FillEvent(*form, "Herbstritt");
    dialogs.answers = {Path("herbst.pat")};
    form->acSaveAs->trigger();
    // The edit after saving leaves the event modified, so each open first asks about the unsaved
    // changes.
    form->txtTitel->setText("Herbstritt 2");
    const QString caption = form->windowTitle();

    for (const Case& c : cases) {
        std::string file = std::string(c.name) + ".pat";
        // The missing case writes no file, so opening fails before anything is read.
        if (!c.bytes.empty())
            std::ofstream(dir.file(file), std::ios::binary) << c.bytes;
        boxes.shown.clear();
        boxes.answers = {mrNo}; // keep the changes unsaved, open anyway
        dialogs.answers = {Path(file)};
        form->acOpen->trigger();

        // Box 0 is the question about unsaved changes, answered with mrNo. Box 1 is the error,
        // which is why exactly two are expected.
        ASSERT_EQ(boxes.shown.size(), 2u) << c.name;
        const QString message = boxes.shown[1].text;
        EXPECT_TRUE(message.startsWith("Fehler beim laden der Daten.\n\n")) << c.name;
        // Only a fragment of each reason is compared, so the surrounding wording may change.
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << message.toStdString();
        // The name, caption, modified flag, controls and lists must all be exactly as before the
        // failed open.
        EXPECT_EQ(form->FileName, Path("herbst.pat")) << c.name;
        EXPECT_EQ(form->windowTitle(), caption) << c.name;
        EXPECT_TRUE(form->IsModified()) << c.name;
        EXPECT_EQ(form->txtTitel->text(), "Herbstritt 2") << c.name;
        EXPECT_EQ(form->rdoMethode->ItemIndex(), 0) << c.name;
        ASSERT_EQ(form->Posten->Count(), 1) << c.name;
        EXPECT_EQ(form->Posten->At(1)->Titel, "Wassergraben") << c.name;
        ASSERT_EQ(form->Starter->Count(), 1) << c.name;
        EXPECT_EQ(form->Starter->At(1)->Reiter[0], "Anna") << c.name;
        EXPECT_EQ(form->lstPosten->count(), 1) << c.name;
    }
    form->SetModified(false);
}

TEST_F(MainWindow, AFailedSaveUnderANewNameKeepsTheNameAndSaysSo) {
    Open();
    FillEvent(*form, "Herbstritt");
    // The test never creates the fehlt folder, so writing the file fails.
    dialogs.answers = {Path("fehlt/herbst.pat")};
    form->acSaveAs->trigger();
    // The new name and caption are kept even though the save failed, and the event stays marked as
    // modified.
    EXPECT_EQ(form->FileName, Path("fehlt/herbst.pat"));
    EXPECT_EQ(form->windowTitle(), "Kavalkado - " + Path("fehlt/herbst.pat"));
    EXPECT_TRUE(form->IsModified());
    ASSERT_EQ(boxes.shown.size(), 2u);
    // The failure message is the second box shown.
    EXPECT_TRUE(boxes.shown[1].text.contains("konnte nicht"));
    form->SetModified(false);
}

} // namespace
