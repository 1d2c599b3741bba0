/*
 * Tests the save path for events. WriteEventFile writes a file and keeps the file it replaces as a
 * .bak beside it. SaveEventFile wraps that write for the main window: it shows a progress status,
 * restores the old status afterwards, reports each failure as one message, and marks the event
 * saved. FakeWindow records every status text, message and saved mark so each test can compare
 * them afterwards, and backingUpInto switches on the extra copy into a given folder. Written files
 * are checked byte for byte against the sample fixtures or written(), and each test works in its
 * own TempDir.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "EventFixtures.h"
#include "EventSave.h"
#include "Eventfile.h"
#include "SavedFiles.h"
#include "StreamStrings.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

// The main window as the save sees it: it keeps what the save did to it.
class FakeWindow : public EventSaveWindow {
public:
    // SetStatusText also appends each text in order, so statusTexts shows the progress line
    // followed by the status that was put back.
    AnsiString StatusText() override { return status; }
    void SetStatusText(const AnsiString& text) override {
        status = text;
        statusTexts.push_back(text);
    }
    void ShowMessage(const AnsiString& text) override { messages.push_back(text); }
    void MarkSaved() override { saved = true; }
    bool IsBackupEnabled() override { return backup; }
    std::string BackupDirectory() override { return backupDirectory; }

    // The status the window starts with, which a save is expected to restore once its progress
    // line is done.
    AnsiString status = " 1 Posten";
    std::vector<AnsiString> statusTexts;
    std::vector<AnsiString> messages;
    bool saved = false;
    // Off by default, so a plain FakeWindow gets no backup copy and only the main file is written.
    bool backup = false;
    std::string backupDirectory;
};

// A window whose backup switch is on, with the given backup folder.
FakeWindow backingUpInto(const std::string& folder) {
    FakeWindow window;
    window.backup = true;
    window.backupDirectory = folder;
    return window;
}

// Expected first line of the message for a failed backup copy; the tests compare only up to the
// first newline, so any reason after it is not checked.
AnsiString backupMessage(const std::string& folder) {
    return Utf8ToAnsi("Sicherungskopie nach " + folder +
                      " nicht möglich. Bitte den Ordner prüfen oder die Option ausschalten.");
}

} // namespace

TEST(EventFileWrite, KeepsThePreviousFileAsBak) {
    TempDir dir;
    const std::string file = dir.file("Test.pat");
    EventData first;
    first.Titel = "erste Fassung";
    EventData second;
    sample::fill(second);

    // With no earlier file there is nothing to move aside, so no .bak appears yet.
    ASSERT_TRUE(WriteEventFile(file, first).Ok);
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"Test.pat"}));

    // The second write moves the first version to Test.bak before the new one takes the name.
    ASSERT_TRUE(WriteEventFile(file, second).Ok);
    EXPECT_EQ(contents(file), written(second));
    EXPECT_EQ(contents(dir.file("Test.bak")), written(first));
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"Test.pat", "Test.bak"}));

    ASSERT_TRUE(WriteEventFile(file, first).Ok); // an older .bak is replaced
    EXPECT_EQ(contents(dir.file("Test.bak")), written(second));

    // Saving under the backup name itself keeps that file until the new
    // one stands in its place.
    ASSERT_TRUE(WriteEventFile(dir.file("Test.bak"), first).Ok);
    EXPECT_EQ(contents(dir.file("Test.bak")), written(first));
}

TEST(EventFileWrite, FailedWriteLeavesTheLastGoodFiles) {
    TempDir dir;
    const std::string file = dir.file("Test.pat");
    EventData good;
    sample::fill(good);
    EventData older;
    ASSERT_TRUE(WriteEventFile(file, older).Ok);
    ASSERT_TRUE(WriteEventFile(file, good).Ok);

    EventData bad;
    bad.Zusatzinfo.assign(kMaxStreamStringSize, 'x'); // too long to be read back
    // A folder carrying a file's name, so creating the file at that path must fail.
    fs::create_directory(dir.file("Ordner.pat"));
    const struct {
        const char* name;
        std::string file;
        const EventData& event;
    } cases[] = {
        {"a text too long", file, bad},
        {"a folder under the name", dir.file("Ordner.pat"), good},
        {"no such folder", dir.file("fehlt/Test.pat"), good},
    };
    // Each case must fail with the same first message line and leave Test.pat, Test.bak and the
    // folder exactly as they were: a failed write neither replaces the main file nor rotates the
    // backup.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EventFileResult r = WriteEventFile(c.file, c.event);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Message.substr(0, r.Message.find('\n')),
                  Utf8ToAnsi("Datei " + c.file + " konnte nicht erstellt werden"));
        EXPECT_EQ(contents(file), written(good));
        EXPECT_EQ(contents(dir.file("Test.bak")), written(older));
        EXPECT_EQ(filesIn(dir.path()),
                  (std::set<std::string>{"Test.pat", "Test.bak", "Ordner.pat"}));
    }
}

TEST(SaveEvent, ShowsProgressAndMarksTheEventSaved) {
    TempDir dir;
    FakeWindow window;
    EventData e;
    sample::fill(e);
    const std::string file = dir.file("Test.pat");

    EXPECT_TRUE(SaveEventFile(window, file, e));
    EXPECT_TRUE(window.saved);
    EXPECT_TRUE(window.messages.empty());
    // Exactly two status texts: the progress line naming the file, then the restored " 1 Posten".
    EXPECT_EQ(window.statusTexts, (std::vector<AnsiString>{"Daten werden gespeichert nach " + file +
                                                               "   Bitte warten .......",
                                                           " 1 Posten"}));
    // The fixture's fill describes the file of version 5, so a fresh save must produce exactly
    // those bytes.
    EXPECT_EQ(contents(file), sample::file(5).data);
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"Test.pat"})); // no copy asked for
}

TEST(SaveEvent, EveryFailureIsToldAndNotMarkedSaved) {
    TempDir dir;
    FakeWindow window;
    EventData e;
    e.Methode = 5; // no file can be written for it, and no exception says so
    const std::string file = dir.file("Test.pat");

    EXPECT_FALSE(SaveEventFile(window, file, e));
    EXPECT_FALSE(window.saved);
    ASSERT_EQ(window.messages.size(), 1u);
    // The message is the file line, a newline, then the reason the event could not be written.
    EXPECT_EQ(window.messages[0], Utf8ToAnsi("Datei " + file +
                                             " konnte nicht erstellt werden\nDie "
                                             "Auswertungsmethode ist ungültig."));
    // The old status is back even though the save failed.
    EXPECT_EQ(window.status, " 1 Posten");
    EXPECT_FALSE(fs::exists(file));
}

TEST(SaveEvent, BackupCopyGoesIntoTheBackupFolder) {
    TempDir dir;
    FakeWindow window = backingUpInto(dir.file("Sicherung")); // missing: made when first needed
    // backupDirectory is set without a trailing slash, so the test adds one to build the copy's
    // path.
    const std::string copyFolder = window.backupDirectory + "/";
    EventData e;
    sample::fill(e);
    fs::create_directory(dir.file("Ritte"));
    const std::string file = dir.file("Ritte/Test.pat");

    EXPECT_TRUE(SaveEventFile(window, file, e));
    EXPECT_TRUE(window.saved);
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(contents(copyFolder + "Test.pat"), sample::file(5).data);
    // Three status texts: progress for the main file, progress for the copy, then the restored
    // status.
    ASSERT_EQ(window.statusTexts.size(), 3u);
    EXPECT_EQ(window.statusTexts[1],
              "Daten werden gespeichert nach " + copyFolder + "Test.pat   Bitte warten .......");
    EXPECT_EQ(window.status, " 1 Posten");

    // The copy keeps its own previous version.
    EventData changed;
    // Saving again to the same copy folder moves the copy's earlier version to Test.bak there.
    ASSERT_TRUE(SaveEventFile(window, file, changed));
    EXPECT_EQ(contents(copyFolder + "Test.bak"), sample::file(5).data);
    EXPECT_EQ(contents(copyFolder + "Test.pat"), written(changed));

    // A file in the backup folder is not copied onto itself.
    window.statusTexts.clear();
    ASSERT_TRUE(SaveEventFile(window, copyFolder + "Eigen.pat", e));
    // Only two status texts: the file already lies in the backup folder, so no second progress
    // line is shown.
    EXPECT_EQ(window.statusTexts.size(), 2u);
}

TEST(SaveEvent, OnlyTheMainFileMarksTheEventSaved) {
    TempDir dir;
    EventData e;
    sample::fill(e);
    // A plain file named Sperre, so a backup folder below it cannot be created.
    std::ofstream(dir.file("Sperre")) << "a file where the backup folder should be";

    // The main file fails, the copy succeeds: still unsaved.
    FakeWindow window = backingUpInto(dir.file("Sicherung/"));
    // The folder "fehlt" does not exist, so the main file fails while the copy folder is still
    // created and written.
    EXPECT_FALSE(SaveEventFile(window, dir.file("fehlt/Test.pat"), e));
    EXPECT_FALSE(window.saved);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].substr(0, window.messages[0].find('\n')),
              Utf8ToAnsi("Datei " + dir.file("fehlt/Test.pat") + " konnte nicht erstellt werden"));
    EXPECT_EQ(contents(dir.file("Sicherung/Test.pat")), sample::file(5).data);

    // The main file succeeds, the copy fails: saved, and the copy's
    // failure is told.
    FakeWindow blocked = backingUpInto(dir.file("Sperre/"));
    // Here the main file is written but the copy cannot be, which still counts as saved and yields
    // one message.
    EXPECT_TRUE(SaveEventFile(blocked, dir.file("Test.pat"), e));
    EXPECT_TRUE(blocked.saved);
    ASSERT_EQ(blocked.messages.size(), 1u);
    EXPECT_EQ(blocked.messages[0].substr(0, blocked.messages[0].find('\n')),
              backupMessage(dir.file("Sperre/")));
}

TEST(SaveEvent, DefaultBackupFolderLiesInTheHomeFolder) {
    // HOME is copied first so it can be restored, or unset again, once the test is done.
    const char* home = std::getenv("HOME");
    const std::string saved = home ? home : "";
    ::setenv("HOME", "/home/reiterin", 1);
    EXPECT_EQ(DefaultBackupDirectory(), "/home/reiterin/Kavalkado-Sicherung/");
    ::setenv("HOME", "/home/reiterin/", 1);
    EXPECT_EQ(DefaultBackupDirectory(), "/home/reiterin/Kavalkado-Sicherung/");
    if (home)
        ::setenv("HOME", saved.c_str(), 1);
    else
        ::unsetenv("HOME");
}
