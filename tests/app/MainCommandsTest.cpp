// The main window's commands: what marks the event modified, the question
// before unsaved changes go, "Neu", the automatic save and the delete
// command of each page.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <vector>

#include "Btchkbox.h"
#include "Eventfile.h"
#include "Lbbutton.h"
#include "MainFixture.h"
#include "MaskEdit.h"
#include "PageControl.h"
#include "QtAnsi.h"
#include "RadioGroup.h"
#include "ValueListEditor.h"

namespace {

namespace fs = std::filesystem;

// The folder the program was started from, for as long as this lives. An
// unnamed event's name is relative to it: nothing may land there.
class StartFolder {
public:
    // The previous folder is taken before moving; create_directory does not fail on an existing
    // folder.
    explicit StartFolder(const std::string& folder) : previous_(fs::current_path()) {
        fs::create_directory(folder);
        fs::current_path(folder);
    }
    // Restores the previous folder; copying is deleted so it is restored only once.
    ~StartFolder() { fs::current_path(previous_); }
    StartFolder(const StartFolder&) = delete;
    StartFolder& operator=(const StartFolder&) = delete;

private:
    fs::path previous_;
};

// The names of the files in folder, in order.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    // The error_code overload gives an empty list for a missing folder instead of throwing.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    // Sorted, so comparisons do not depend on directory order; "x.bak" comes before "x.pat".
    std::sort(names.begin(), names.end());
    return names;
}

// No file can grow while this lives, as on a full USB stick: writing fails
// with "file too large" (the signal that would end the program is ignored).
class FullDisk {
public:
    // SIGXFSZ is ignored before the limit applies, so an oversized write fails with EFBIG instead
    // of ending the process; the old handler is kept.
    FullDisk() : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        // Only the soft limit drops to 0; the hard limit stays, so the destructor may raise it
        // again.
        rlimit none = previous_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    // Undoes in reverse order: limit first, then the signal handler.
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, signal_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit previous_{};
    void (*signal_)(int);
};

// The title kept in an event file.
std::string TitleIn(const std::string& fileName) {
    EventData event;
    const EventFileResult result = ReadEventFile(fileName, event);
    // A failed read yields its message, so the assertion output shows why.
    return result.Ok ? event.Titel : "(not read: " + result.Message + ")";
}

TEST_F(MainWindow, EditsOfTheEventMarkItModifiedAndOptionsDoNot) {
    struct Case {
        const char* edit;
        std::function<void(TMainForm&)> change;
        bool marks;
    };
    // Edits of the event itself mark it modified; display, export, ranking and label options do
    // not.
    const Case cases[] = {
        {"title", [](TMainForm& f) { f.txtTitel->setText("Frühlingsritt"); }, true},
        {"method", [](TMainForm& f) { f.rdoMethode->SetItemIndex(1 - f.rdoMethode->ItemIndex()); },
         true},
        {"note", [](TMainForm& f) { f.memoZusatzinfo->setPlainText("Treffpunkt 8 Uhr"); }, true},
        {"sponsor picture", [](TMainForm& f) { f.txtSponsorFile->setText("/b/sponsor.jpg"); },
         true},
        {"sponsor on start list", [](TMainForm& f) { f.chkSponsorStart->Click(); }, true},
        {"sponsor on ranking", [](TMainForm& f) { f.chkSponsorRang->Click(); }, true},
        {"category", [](TMainForm& f) { f.KatList->item(2, 1)->setText("Junioren"); }, true},
        {"look", [](TMainForm& f) { f.chkNewLook->Click(); }, false},
        {"Excel display", [](TMainForm& f) { f.chkShowExcel->Click(); }, false},
        {"Excel mode", [](TMainForm& f) { f.rdoExcelExportMode->SetItemIndex(0); }, false},
        {"ranking details", [](TMainForm& f) { f.chkDetails->toggle(); }, false},
        {"ranking category shown", [](TMainForm& f) { f.chkIncludeClass->toggle(); }, false},
        {"label offset", [](TMainForm& f) { f.txtOfsX->SetText("01.5"); }, false},
        {"label frame", [](TMainForm& f) { f.chkEtikettenRahmen->toggle(); }, false},
        {"label riders", [](TMainForm& f) { f.rdoErsterReiter->setChecked(true); }, false},
    };
    // A freshly opened window starts unmodified.
    Open();
    EXPECT_FALSE(form->IsModified());
    for (const Case& c : cases) {
        // Each case starts unmodified, so only its own edit counts.
        form->SetModified(false);
        c.change(*form);
        EXPECT_EQ(form->IsModified(), c.marks) << c.edit;
        // The Save action is enabled exactly when the event is modified.
        EXPECT_EQ(form->acSave->isEnabled(), c.marks) << c.edit;
    }
}

TEST_F(MainWindow, ClosingAsksOnlyForUnsavedChangesAndKeepsAnEventThatCouldNotBeSaved) {
    struct Case {
        const char* name;
        bool modified;
        std::optional<TModalResult> answer;
        const char* file; // where the event is saved
        bool closes;
        bool written;
    };
    // Cancel keeps the window; No closes without writing; Yes writes; Yes into the missing folder
    // "fehlt" fails, so the window stays open.
    const Case cases[] = {
        {"unmodified", false, std::nullopt, "ritt.pat", true, false},
        {"cancel", true, mrCancel, "ritt.pat", false, false},
        {"no", true, mrNo, "ritt.pat", true, false},
        {"yes", true, mrYes, "ritt.pat", true, true},
        {"yes, but the save fails", true, mrYes, "fehlt/ritt.pat", false, false},
    };
    for (const Case& c : cases) {
        Open();
        form->FileName = Path(c.file);
        form->txtTitel->setText("Herbstritt");
        form->SetModified(c.modified);
        boxes.shown.clear();
        // Answers are scripted only when a question is expected.
        if (c.answer)
            boxes.answers = {*c.answer};

        // close() returns whether the window really closed.
        EXPECT_EQ(form->close(), c.closes) << c.name;
        EXPECT_EQ(form->isVisible(), !c.closes) << c.name;
        EXPECT_EQ(std::filesystem::exists(dir.file(c.file)), c.written) << c.name;
        if (c.answer) {
            ASSERT_FALSE(boxes.shown.empty()) << c.name;
            const MessageBoxRequest& question = boxes.shown[0];
            // The question names the event's file followed by " speichern?".
            EXPECT_EQ(question.text, Path(c.file) + " speichern?") << c.name;
            EXPECT_EQ(question.caption, "Ritt nicht gespeichert") << c.name;
            EXPECT_EQ(question.buttons, MsgButtons::YesNoCancel) << c.name;
            EXPECT_EQ(question.icon, MsgIcon::Question) << c.name;
        } else {
            EXPECT_TRUE(boxes.shown.empty()) << c.name;
        }
        if (!c.closes) {
            // The event is still there, with its unsaved changes.
            EXPECT_EQ(form->txtTitel->text(), "Herbstritt") << c.name;
            EXPECT_TRUE(form->IsModified()) << c.name;
        }
        // A failed save has said why.
        if (std::string(c.file).find("fehlt") != std::string::npos) {
            // Two boxes: the question and the failure message.
            EXPECT_EQ(boxes.shown.size(), 2u) << c.name;
        }
        // Cleared so Destroy closes without asking again.
        form->SetModified(false);
        Destroy();
    }
}

// Cancel keeps everything; No discards the event for an empty "unbenannt.pat" on the main page,
// yet the categories and the note survive.
TEST_F(MainWindow, NewStartsAnEmptyEventAndKeepsTheCategories) {
    Open();
    form->txtTitel->setText("Herbstritt");
    form->rdoMethode->SetItemIndex(0);
    form->Posten->Add()->Titel = "Wassergraben";
    form->Starter->Add()->Id = 1;
    form->RefreshPostenLists(true);
    form->RefreshStarterLists();
    form->KatList->item(2, 1)->setText("Junioren");
    form->memoZusatzinfo->setPlainText("Treffpunkt 8 Uhr");
    form->Pages->setCurrentWidget(form->tabOptions);
    // The setup edits must have marked the event, or "Neu" would not ask.
    ASSERT_TRUE(form->IsModified());

    // Cancelled: nothing happens.
    boxes.answers = {mrCancel};
    form->acNew->trigger();
    EXPECT_EQ(form->txtTitel->text(), "Herbstritt");
    EXPECT_EQ(form->Posten->Count(), 1);
    EXPECT_TRUE(form->IsModified());

    boxes.answers = {mrNo};
    form->acNew->trigger();
    // One question for Cancel and one for No.
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(form->windowTitle(), "Kavalkado - unbenannt.pat");
    EXPECT_EQ(form->FileName, "unbenannt.pat");
    // A new event starts with method index 1.
    EXPECT_EQ(form->rdoMethode->ItemIndex(), 1); // "Prozentual"
    EXPECT_EQ(form->txtTitel->text(), "");
    EXPECT_EQ(form->Posten->Count(), 0);
    EXPECT_EQ(form->Starter->Count(), 0);
    EXPECT_EQ(form->lstPosten->count(), 0);
    EXPECT_EQ(form->lstStarter->count(), 0);
    EXPECT_EQ(form->Pages->currentWidget(), form->tabMain);
    EXPECT_FALSE(form->IsModified());
    EXPECT_EQ(form->KatList->Values("3"), "Junioren");
    EXPECT_EQ(form->memoZusatzinfo->toPlainText(), "Treffpunkt 8 Uhr");
    EXPECT_EQ(
        form->StatusLabel->text(),
        " 0 Posten    0 Patrouillen    0 Anhänger    Durchschnittsalter der Pferde 0.0 Jahre");
}

// The timer fires every 300000 ms, five minutes; a tick saves only a modified, named event and
// says nothing.
TEST_F(MainWindow, AutoSaveTicksSaveOnlyAModifiedEvent) {
    Open();
    form->acAutoSave->trigger();
    EXPECT_TRUE(form->SaveTimer->isActive());
    EXPECT_EQ(form->SaveTimer->interval(), 300000);
    EXPECT_TRUE(form->acAutoSave->isChecked());

    form->FileName = Path("ritt.pat");
    // Unmodified: nothing is written.
    form->SaveTimerTimer();
    EXPECT_FALSE(std::filesystem::exists(dir.file("ritt.pat")));

    form->txtTitel->setText("Herbstritt");
    form->SaveTimerTimer();
    // Modified: written, and the mark cleared.
    EXPECT_TRUE(std::filesystem::exists(dir.file("ritt.pat")));
    EXPECT_FALSE(form->IsModified());

    // The file is removed; a tick with no new change does not write it again.
    std::filesystem::remove(dir.file("ritt.pat"));
    form->SaveTimerTimer();
    EXPECT_FALSE(std::filesystem::exists(dir.file("ritt.pat")));
    EXPECT_TRUE(boxes.shown.empty());

    // Triggering again stops the timer.
    form->acAutoSave->trigger();
    EXPECT_FALSE(form->SaveTimer->isActive());
    EXPECT_FALSE(form->acAutoSave->isChecked());
}

TEST_F(MainWindow, AutoSaveGivesEveryUnnamedEventAFileOfItsOwn) {
    // An unnamed event's name is relative to the start folder, so it is moved to an empty one that
    // is checked at the end.
    StartFolder start(dir.file("start"));
    const std::string folder = dir.file("daten/kavalkado/AutoSave/");
    Open();
    form->acAutoSave->trigger();

    // Last week's event, never given a name.
    form->txtTitel->setText("Ritt 1/2: Bülach");
    // Written under the data folder's AutoSave, named by the title with '/' and ':' turned into
    // '_', then text starting with "20", then ".pat".
    form->SaveTimerTimer();
    ASSERT_EQ(FilesIn(folder).size(), 1u);
    const std::string first = FilesIn(folder)[0];
    EXPECT_TRUE(first.starts_with("Ritt 1_2_ Bülach 20")) << first;
    EXPECT_TRUE(first.ends_with(".pat")) << first;
    EXPECT_EQ(form->AutoSaveFile(), QString::fromStdString(folder + first));
    // The event stays unnamed: FileName is still "noname.pat".
    EXPECT_EQ(form->FileName, "noname.pat");
    EXPECT_FALSE(form->IsModified());
    // One information note, naming the file and pointing to "Speichern unter".
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(form->AutoSaveFile()))
        << boxes.LastText().toStdString();
    EXPECT_TRUE(boxes.shown[0].text.contains("Speichern unter"));
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Information);

    // Later ticks write the same file, and say nothing more.
    form->txtTitel->setText("Ritt 1/2: Bülach, Nachtrag");
    form->SaveTimerTimer();
    // The second write keeps the previous one as the ".bak" of the same name.
    EXPECT_EQ(FilesIn(folder),
              (std::vector<std::string>{first.substr(0, first.size() - 3) + "bak", first}));
    EXPECT_EQ(boxes.shown.size(), 1u);
    // The first file's content, to show it is not overwritten later.
    const std::string lastWeek = FileText(folder + first);

    // This week's event, with the same title, in the same minute.
    form->acNew->trigger();
    // Same title after "Neu" must get a different file.
    form->txtTitel->setText("Ritt 1/2: Bülach");
    form->SaveTimerTimer();
    const std::vector<std::string> files = FilesIn(folder);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(FileText(folder + first), lastWeek);
    const QString second = form->AutoSaveFile();
    EXPECT_NE(second, QString::fromStdString(folder + first));
    EXPECT_TRUE(fs::exists(second.toStdString()));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(boxes.shown[1].text.contains(second));

    // Nothing was written to the start folder.
    EXPECT_EQ(FilesIn(dir.file("start")), std::vector<std::string>{});
    // Auto-save off, so the timer does not run after the test.
    form->acAutoSave->trigger();
}

// A home folder named in Latin-1 rather than UTF-8 (an "é" as the one byte
// E9): the auto-save file is made in that very folder, and so is the
// backup copy in a backup folder named that way.
TEST_F(MainWindow, AutoSaveKeepsAnUnnamedEventInADataFolderNamedInAnotherEncoding) {
    const std::string home = dir.file("Daten Andr\xE9");
    const std::string folder = home + "/kavalkado/AutoSave/";
    const std::string backup = dir.file("Sicherung Andr\xE9/");
    // The data home is set to the Latin-1 folder for the test's scope.
    ScopedDataHome latin1(home);
    Open();
    // As the window makes it of the home folder at start.
    form->BackupDirectory = SystemPathToQString(backup);
    form->acBackup->setChecked(true);
    form->acAutoSave->trigger();
    form->txtTitel->setText("Herbstritt");
    form->SaveTimerTimer();

    const std::vector<std::string> files = FilesIn(folder);
    ASSERT_EQ(files.size(), 1u) << boxes.LastText().toStdString();
    EXPECT_TRUE(files[0].starts_with("Herbstritt 20")) << files[0];
    EXPECT_TRUE(files[0].ends_with(".pat")) << files[0];
    // Both the auto-save file and its backup copy are read through the raw byte paths.
    EXPECT_EQ(TitleIn(folder + files[0]), "Herbstritt");
    EXPECT_EQ(TitleIn(backup + files[0]), "Herbstritt");
    // Converting the file name back yields the very bytes of the folder.
    EXPECT_EQ(QStringToSystemPath(form->AutoSaveFile()), folder + files[0]);
    EXPECT_FALSE(form->IsModified());
    // Only the note where the event is kept, with the byte shown as one
    // that cannot be shown.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Information);
    EXPECT_TRUE(boxes.shown[0].text.contains(
        QString::fromStdString(dir.file("Daten Andr\uFFFD/kavalkado/AutoSave/Herbstritt 20"))))
        << boxes.LastText().toStdString();

    // The next tick writes the same file.
    form->txtTitel->setText("Herbstritt, Nachtrag");
    form->SaveTimerTimer();
    // The next tick rewrites the same file and keeps its ".bak".
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{
                                   files[0].substr(0, files[0].size() - 3) + "bak", files[0]}));
    EXPECT_EQ(TitleIn(folder + files[0]), "Herbstritt, Nachtrag");
    // Still only the first note.
    EXPECT_EQ(boxes.shown.size(), 1u) << boxes.LastText().toStdString();
    form->acAutoSave->trigger();
}

// The first auto-save of an unnamed event fails (the disk is full); by the
// next tick another window has saved its event of the same title under the
// name that was chosen then. That file is left alone: the event gets a name
// that is free now.
TEST_F(MainWindow, AnAutoSaveThatFailedLooksForAFreeNameAgain) {
    const std::string folder = dir.file("daten/kavalkado/AutoSave/");
    Open();
    form->txtTitel->setText("Herbstritt");
    QString tried;
    // Captures the file chosen for the failed save at the moment its message shows.
    boxes.onShow = [&](const MessageBoxRequest&) { tried = form->AutoSaveFile(); };
    {
        // The full disk holds only for the first tick.
        FullDisk full;
        form->SaveTimerTimer();
    }
    boxes.onShow = nullptr;
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The message is the failure, not the information note.
    EXPECT_NE(boxes.shown[0].icon, MsgIcon::Information) << boxes.LastText().toStdString();
    ASSERT_FALSE(tried.isEmpty());
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{});
    // Nothing written, and the changes are still unsaved.
    EXPECT_TRUE(form->IsModified());

    const std::string other = QStringToSystemPath(tried);
    // Another window's file planted under the name tried before.
    std::ofstream(other, std::ios::binary) << "the other window's event";
    form->SaveTimerTimer();
    EXPECT_FALSE(form->IsModified());
    // The planted file keeps its content.
    EXPECT_EQ(FileText(other), "the other window's event");
    const std::string saved = QStringToSystemPath(form->AutoSaveFile());
    EXPECT_NE(saved, other);
    EXPECT_EQ(TitleIn(saved), "Herbstritt");
    // The planted file and the event's own file.
    EXPECT_EQ(FilesIn(folder).size(), 2u);
    ASSERT_EQ(boxes.shown.size(), 2u);
    // A new note names the file actually written.
    EXPECT_TRUE(boxes.shown[1].text.contains(form->AutoSaveFile()));
}

TEST_F(MainWindow, SaveAsksForANameUntilTheEventHasOne) {
    // Any file landing in the current folder would show in "start", checked at the end.
    StartFolder start(dir.file("start"));
    Open();
    form->txtTitel->setText("Herbstritt");

    // Cancelled: nothing is written, the changes stay unsaved.
    form->acSave->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Patrouillenritt speichern als...");
    EXPECT_TRUE(dialogs.shown[0].save);
    EXPECT_TRUE(form->IsModified());
    EXPECT_EQ(form->FileName, "noname.pat");

    // A file of its own from the auto-save is no name the user chose.
    form->SaveTimerTimer();
    ASSERT_FALSE(form->AutoSaveFile().isEmpty());
    form->txtTitel->setText("Herbstritt 2");
    dialogs.answers = {Path("herbst.pat")};
    form->acSave->trigger();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(form->FileName, Path("herbst.pat"));
    EXPECT_EQ(form->windowTitle(), "Kavalkado - " + Path("herbst.pat"));
    // Saved under the chosen name, which now heads the window title.
    EXPECT_FALSE(form->IsModified());
    EXPECT_TRUE(fs::exists(dir.file("herbst.pat")));

    // Named: saved as before, without a question.
    form->txtTitel->setText("Herbstritt 3");
    form->acSave->trigger();
    EXPECT_EQ(dialogs.shown.size(), 2u);
    // A named save keeps the previous version as herbst.bak.
    EXPECT_TRUE(fs::exists(dir.file("herbst.bak")));
    EXPECT_FALSE(form->IsModified());

    // "Neu" makes an unnamed event again.
    form->acNew->trigger();
    form->txtTitel->setText("Winterritt");
    form->acSave->trigger();
    // A third dialog: "Neu" dropped the name.
    EXPECT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(FilesIn(dir.file("start")), std::vector<std::string>{});
    // Cleared so teardown closes without asking.
    form->SetModified(false);
}

// After "Ritt A.pat" was saved, "Neu": the name dialog, however it is
// reached, offers no earlier event's file (Enter would only ask whether to
// replace it) but the new event's title as a name, in the folder the
// events are kept in; nothing when there is no title.
TEST_F(MainWindow, TheNameDialogOfANewEventOffersNoEarlierEventsFile) {
    struct Case {
        const char* name;
        const char* title;
        // The command that reaches the name dialog; the boxes let closing answer Yes.
        std::function<void(TMainForm&, ScriptedMessageBoxes&)> command;
        std::string offered;
    };
    const auto save = [](TMainForm& f, ScriptedMessageBoxes&) { f.acSave->trigger(); };
    const auto saveAs = [](TMainForm& f, ScriptedMessageBoxes&) { f.acSaveAs->trigger(); };
    const auto close = [](TMainForm& f, ScriptedMessageBoxes& b) {
        b.answers = {mrYes};
        // Yes, then the cancelled name dialog: the window stays.
        EXPECT_FALSE(f.close());
    };
    const Case cases[] = {
        {"Speichern", "Herbstritt 2026", save, "Herbstritt 2026.pat"},
        {"Speichern unter", "Herbstritt 2026", saveAs, "Herbstritt 2026.pat"},
        {"closing, Ja", "Herbstritt 2026", close, "Herbstritt 2026.pat"},
        {"a title that is no file name", "Ritt 1/2: Bülach", save, "Ritt 1_2_ Bülach.pat"},
        {"no title", "", save, ""},
    };
    for (const Case& c : cases) {
        Open();
        // The first Save As is answered with Ritt A's file.
        dialogs.answers = {Path("Ritt A.pat")};
        form->txtTitel->setText("Ritt A");
        form->acSaveAs->trigger();
        ASSERT_TRUE(fs::exists(dir.file("Ritt A.pat"))) << c.name;
        form->acNew->trigger();
        form->txtTitel->setText(QString::fromUtf8(c.title));
        form->memoZusatzinfo->setPlainText("Treffpunkt 8 Uhr");
        dialogs.shown.clear();
        c.command(*form, boxes); // the dialog is cancelled
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.name;
        // The offer lies in the folder where Ritt A was saved.
        EXPECT_EQ(dialogs.shown[0].fileName.toStdString(), dir.file(c.offered)) << c.name;
        EXPECT_EQ(dialogs.shown[0].title, "Patrouillenritt speichern als...") << c.name;
        // The cancelled dialog leaves the event unsaved.
        EXPECT_TRUE(form->IsModified()) << c.name;
        form->SetModified(false);
        Destroy();
    }
}

// "Speichern unter" offers the open event's own file: after opening
// "Ritt A.pat" not the one saved before it.
TEST_F(MainWindow, SaveAsOffersTheFileOfTheOpenEvent) {
    Open();
    // Two events saved in turn; the first "Neu" finds nothing modified and asks nothing.
    for (const char* name : {"Ritt A", "Ritt B"}) {
        form->acNew->trigger();
        form->txtTitel->setText(name);
        dialogs.answers = {Path(std::string(name) + ".pat")};
        form->acSave->trigger();
        ASSERT_FALSE(form->IsModified()) << name;
    }
    dialogs.answers = {Path("Ritt A.pat")};
    // Opens Ritt A after Ritt B was the last one saved.
    form->acOpen->trigger();
    ASSERT_EQ(form->txtTitel->text(), "Ritt A");
    dialogs.shown.clear();
    form->acSaveAs->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].fileName.toStdString(), dir.file("Ritt A.pat"));
    // The opened file becomes the event's name.
    EXPECT_EQ(form->FileName.toStdString(), dir.file("Ritt A.pat"));
}

TEST_F(MainWindow, ClosingAnUnnamedEventAsksAndSavesItUnderAChosenName) {
    struct Case {
        const char* name;
        std::optional<QString> chosen; // nothing: the name dialog is cancelled
        bool closes;
    };
    const Case cases[] = {
        {"name chosen", Path("ritt.pat"), true},
        {"name dialog cancelled", std::nullopt, false},
    };
    // The start folder stays empty in every case.
    StartFolder start(dir.file("start"));
    for (const Case& c : cases) {
        Open();
        form->txtTitel->setText("Herbstritt");
        boxes.shown.clear();
        dialogs.shown.clear();
        boxes.answers = {mrYes};
        // nullopt as the answer cancels the name dialog.
        dialogs.answers = {c.chosen};

        EXPECT_EQ(form->close(), c.closes) << c.name;
        ASSERT_FALSE(boxes.shown.empty()) << c.name;
        // The question names the unnamed event's "noname.pat".
        EXPECT_EQ(boxes.shown[0].text, "noname.pat speichern?") << c.name;
        EXPECT_EQ(dialogs.shown.size(), 1u) << c.name;
        EXPECT_EQ(fs::exists(dir.file("ritt.pat")), c.closes) << c.name;
        // Cancelled: the event stays modified and the window open.
        EXPECT_EQ(form->IsModified(), !c.closes) << c.name;
        EXPECT_EQ(FilesIn(dir.file("start")), std::vector<std::string>{}) << c.name;
        form->SetModified(false);
        Destroy();
        // Removed so the next case starts without it.
        fs::remove(dir.file("ritt.pat"));
    }
}

TEST_F(MainWindow, NoSaveStartsWhileAnotherIsUnderWay) {
    Open();
    // A missing folder makes the save fail and show its message.
    form->FileName = Path("fehlt/ritt.pat");
    form->txtTitel->setText("Herbstritt");
    // While the failed save's message is open, the timer fires and the
    // user asks to close the window.
    int ticks = 0;
    boxes.answers = {mrYes};
    boxes.onShow = [&](const MessageBoxRequest&) {
        // Only the first box, the failure, runs the nested calls; later boxes return at once.
        if (ticks++ > 0)
            return;
        // The failing save is still in progress while its message is open.
        EXPECT_TRUE(form->IsSaving());
        // A tick now must not start another save.
        form->SaveTimerTimer();
        // Closing asks, is answered Yes, and still does not close.
        EXPECT_FALSE(form->close());
    };
    form->SaveTimerTimer();
    // The failure and the question before closing; no second save, so no
    // second failure.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].caption, "Ritt nicht gespeichert");
    EXPECT_FALSE(form->IsSaving());
    // The event stays modified after the failed save.
    EXPECT_TRUE(form->IsModified());
    form->SetModified(false);
}

TEST_F(MainWindow, DeleteActsOnTheShownPage) {
    struct Case {
        const char* page;
        // Pointer to the page's widget member, applied to form at setCurrentWidget.
        QWidget* TMainForm::*tab;
        const char* question; // nullptr: nothing is asked
        int posts, patrols;   // left afterwards
        bool valuesCleared;
    };
    const Case cases[] = {
        {"posts", &TMainForm::tabMain, "Eintrag wirklich löschen", 1, 2, false},
        {"patrols", &TMainForm::tabStarter, "Eintrag wirklich löschen", 2, 1, false},
        {"results", &TMainForm::tabEingabe, "Alle Werte für diesen Starter wirklich löschen", 2, 2,
         true},
        {"options", &TMainForm::tabOptions, nullptr, 2, 2, false},
    };
    for (const Case& c : cases) {
        Open();
        for (const char* title : {"Start", "Wassergraben"}) {
            PostenData* post = form->Posten->Add();
            post->Titel = title;
            // Position is the count after Add: 1, then 2.
            post->Position = form->Posten->Count();
        }
        for (int32_t id : {1, 2}) {
            StarterData* patrol = form->Starter->Add();
            patrol->Id = patrol->StartNummer = id;
            patrol->Reiter[0] = id == 1 ? "Anna" : "Ben";
        }
        form->RefreshPostenLists(true);
        form->RefreshStarterLists();
        // Posten->At and Werte.At count from 1; both loops fill every value of both posts.
        for (int32_t i = 1; i <= 2; ++i)
            for (int32_t k = 1; k <= 2; ++k) {
                ValueData* v = form->Posten->At(i)->Werte.At(k);
                v->Punkte = 7.0;
                v->Zeit = 0.01;
                v->Erfasst = 1;
            }
        form->Pages->setCurrentWidget((*form).*c.tab);
        // The first row of each list is selected, so the command acts on the first entry.
        form->lstPosten->setCurrentRow(0);
        form->lstStarter->setCurrentRow(0);
        form->lstEingabePosten->setCurrentRow(0);
        form->lstEingabePatrouille->setCurrentRow(0);
        form->SetModified(false);
        boxes.shown.clear();
        if (c.question)
            boxes.answers = {mrYes};
        // Delete is enabled only on the pages that ask.
        EXPECT_EQ(form->actDelete->isEnabled(), c.question != nullptr) << c.page;

        // Called directly, so the options case runs the command even though its action is
        // disabled.
        form->actDeleteExecute();

        if (c.question) {
            ASSERT_EQ(boxes.shown.size(), 1u) << c.page;
            EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(c.question)) << c.page;
            EXPECT_EQ(boxes.shown[0].caption, "Löschen") << c.page;
            EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo) << c.page;
        } else {
            EXPECT_TRUE(boxes.shown.empty()) << c.page;
        }
        // Only a page that deleted something marks the event.
        EXPECT_EQ(form->IsModified(), c.question != nullptr) << c.page;
        EXPECT_EQ(form->Posten->Count(), c.posts) << c.page;
        EXPECT_EQ(form->Starter->Count(), c.patrols) << c.page;
        for (int32_t i = 1; i <= form->Posten->Count(); ++i) {
            const ValueListe& werte = form->Posten->At(i)->Werte;
            // One result per patrol stays, however many patrols are left.
            EXPECT_EQ(werte.Count(), c.patrols) << c.page;
            const ValueData* first = werte.At(1);
            ASSERT_NE(first, nullptr);
            // Only the results page clears the first patrol's values.
            EXPECT_EQ(first->Erfasst == 0, c.valuesCleared) << c.page;
            if (c.valuesCleared) {
                EXPECT_EQ(first->Punkte, 0.0);
                EXPECT_EQ(first->Zeit, 0.0);
            }
        }
        form->SetModified(false);
        Destroy();
    }
}

TEST_F(MainWindow, ChoosingTheSponsorPictureAndCancellingRemovesIt) {
    Open();
    // Three answers, one per click: a name without extension, then two cancellations.
    dialogs.answers = {QString("/bilder/sponsor"), std::nullopt, std::nullopt};
    form->btnChooseSponsor->Click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Bild öffnen");
    EXPECT_EQ(dialogs.shown[0].filter, "JPeg Bilder|*.jpg");
    // ".jpg" is added to the chosen name.
    EXPECT_EQ(form->txtSponsorFile->text(), "/bilder/sponsor.jpg");
    EXPECT_TRUE(form->IsModified());

    form->SetModified(false);
    form->btnChooseSponsor->Click();
    // A cancelled choice removes the picture and marks the event.
    EXPECT_EQ(form->txtSponsorFile->text(), "");
    EXPECT_TRUE(form->IsModified());

    // Nothing to remove: nothing changes.
    form->SetModified(false);
    form->btnChooseSponsor->Click();
    // Already empty: the cancelled choice changes nothing.
    EXPECT_FALSE(form->IsModified());
}

TEST_F(MainWindow, TheCategoryBoxesFollowTheCategoryList) {
    Open();
    // "<keine Kategorie>" first, then one entry per category of the list.
    QStringList expected = {
        "<keine Kategorie>", "offen", "OKV", "3", "4", "5", "6", "7", "8", "9", "10"};
    for (QComboBox* combo : {form->cboKategorie, form->cboKategorie2}) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        EXPECT_EQ(items, expected);
        EXPECT_EQ(combo->currentIndex(), 0);
    }
    form->cboKategorie2->setCurrentIndex(3);
    // KatList row 2 holds category "3", which both boxes show at index 3.
    form->KatList->item(2, 1)->setText("Junioren");
    EXPECT_EQ(form->cboKategorie->itemText(3), "Junioren");
    EXPECT_EQ(form->cboKategorie2->itemText(3), "Junioren");
    // Renaming keeps the box's selection.
    EXPECT_EQ(form->cboKategorie2->currentIndex(), 3);
}

} // namespace
