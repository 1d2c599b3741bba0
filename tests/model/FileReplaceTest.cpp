/*
 * Tests the safe save behind WriteEventFile: the new contents go to a temporary file that is
 * synced and renamed over the name, the previous file becomes the ".bak" by a hard link or, where
 * linking fails, a synced copy, and the folder is synced last. ScriptedFileCalls records each file
 * call as a line such as "rename Test.pat.tmp#1 Test.pat" and can fail the call at a 1-based
 * position (failAt), fail every call of one kind (alwaysFails), make a write take nothing
 * (writesNothingAt) or end the process (killAt). Most tests start from SavedTwice, learn the call
 * order from cleanSave, then repeat the save with one call broken and check with expectSafe that
 * the name and backup hold complete versions and nothing else remains. The last tests fork and
 * kill saves to check the same after a crash.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "EventFixtures.h"
#include "EventSave.h"
#include "Eventfile.h"
#include "FileReplace.h"
#include "SavedFiles.h"
#include "ScriptedFileCalls.h"
#include "TempDir.h"
#include "ValueSync.h"

namespace {

namespace fs = std::filesystem;
using FileBytes = std::vector<unsigned char>;

// Masks to 07777: the permission bits plus setuid, setgid and sticky, leaving out the file type.
mode_t permissionsOf(const std::string& fileName) {
    struct stat st {};
    EXPECT_EQ(::stat(fileName.c_str(), &st), 0) << fileName;
    return st.st_mode & 07777;
}

// The system's text for an errno, converted as the save messages convert it, so it can be searched
// for in them.
AnsiString reason(int error) {
    return Utf8ToAnsi(std::strerror(error));
}

bool mentions(const AnsiString& message, const AnsiString& part) {
    return message.find(part) != AnsiString::npos;
}

// All three versions share the fixture event and differ only in title, so their bytes differ and
// versionIn can tell them apart.
void titled(EventData& e, const char* title) {
    sample::fill(e);
    e.Titel = title;
}

// Three versions of one event: the one the ".bak" holds, the one under the
// name, and the one being saved.
struct Versions {
    EventData older, old, next;
    FileBytes olderBytes, oldBytes, nextBytes;

    Versions() {
        titled(older, "älteste Fassung");
        titled(old, "alte Fassung");
        titled(next, "neue Fassung");
        olderBytes = written(older);
        oldBytes = written(old);
        nextBytes = written(next);
    }
};

// A folder holding Test.pat (old, 0640) and Test.bak (older).
struct SavedTwice {
    TempDir dir;
    std::string file = dir.file("Test.pat");
    std::string backup = dir.file("Test.bak");
    Versions v;

    SavedTwice() {
        // The first save creates Test.pat with older; the second moves older to the backup and
        // writes old.
        EXPECT_TRUE(WriteEventFile(file, v.older).Ok);
        // Set after saving so that the next save must carry 0640 over, seen as "fchmod ... 0640"
        // in the traces.
        EXPECT_TRUE(WriteEventFile(file, v.old).Ok);
        ::chmod(file.c_str(), 0640);
    }
};

// An event of some megabytes: 1,000 patrols at 60 posts.
void fillLarge(EventData& e, const char* title) {
    for (int32_t i = 1; i <= 1000; ++i) {
        StarterData* s = e.Starter.Add();
        // Id and start number both run 1 to 1000, so every patrol is distinct.
        s->Id = s->StartNummer = i;
        s->GruppenName = "Gruppe " + std::to_string(i);
        s->Reiter[0] = "Reiterin " + std::to_string(i);
    }
    for (int32_t p = 1; p <= 60; ++p)
        e.Posten.Add()->Titel = "Posten " + std::to_string(p);
    SyncAllValueLists(e.Posten, e.Starter);
    e.Titel = title;
}

// What a save tells the user: why it failed, or what went wrong on the
// way to success.
const AnsiString& told(const EventFileResult& r) {
    return r.Ok ? r.Warning : r.Message;
}

enum class Holds { Older, Old, Next };

const char* nameOf(Holds h) {
    return h == Holds::Older ? "older" : h == Holds::Old ? "old" : "next";
}

// Which version a file holds completely; fails the test for anything else.
Holds versionIn(const std::string& fileName, const Versions& v) {
    const FileBytes b = contents(fileName);
    if (b == v.nextBytes)
        return Holds::Next;
    if (b == v.oldBytes)
        return Holds::Old;
    if (b == v.olderBytes)
        return Holds::Older;
    ADD_FAILURE() << fileName << " holds no complete version (" << b.size() << " bytes)";
    // Only a value for the caller; ADD_FAILURE has already failed the test.
    return Holds::Older;
}

// What a save of the next version may leave, however it ended: the name
// holds the old or the next version, the ".bak" the older or the old one,
// nothing else in the folder; a failure or a lost backup is told with the
// reason of the failing call.
void expectSafe(const SavedTwice& f, const EventFileResult& r, const ScriptedFileCalls& calls) {
    const Holds name = versionIn(f.file, f.v);
    const Holds backup = versionIn(f.backup, f.v);
    // A save never moves the name back to older, and the backup never holds the version being
    // saved.
    EXPECT_NE(name, Holds::Older);
    EXPECT_NE(backup, Holds::Next);
    EXPECT_EQ(filesIn(f.dir.path()), (std::set<std::string>{"Test.pat", "Test.bak"}));
    // A successful save has no Message and a failed one no Warning.
    EXPECT_EQ(r.Ok ? r.Message : r.Warning, "");
    if (r.Ok) {
        EXPECT_EQ(name, Holds::Next);
        // A success that did not leave the old file as backup must say why in its warning.
        if (backup != Holds::Old) {
            EXPECT_TRUE(mentions(r.Warning, reason(calls.failedWith))) << r.Warning;
        }
    } else {
        // The first line of a failure message is fixed; the reason follows on a later line.
        EXPECT_EQ(r.Message.substr(0, r.Message.find('\n')),
                  Utf8ToAnsi("Datei " + f.file + " konnte nicht erstellt werden"));
        EXPECT_TRUE(mentions(r.Message, reason(calls.failedWith))) << r.Message;
    }
    // failedWith is 0 when no call failed. A failure that left nothing to tell is allowed only for
    // the calls listed.
    if (calls.failedWith != 0 && told(r).empty()) {
        // Only these may fail unnoticed: the permissions (a file system
        // without them), a refused hard link (copied instead), closing what
        // was only read.
        const std::string& failing = calls.calls[size_t(calls.failAt) - 1];
        // rfind(prefix, 0) == 0 is a prefix test: any fchmod or link call counts, whatever its
        // file.
        const bool harmless = failing.rfind("fchmod", 0) == 0 || failing.rfind("link", 0) == 0 ||
                              failing == "close ." || failing == "close Test.pat";
        EXPECT_TRUE(harmless) << failing << " failed without a word";
    }
}

// The calls of one save of the next version into the fixture's folder.
std::vector<std::string> cleanSave(const std::string& alwaysFails) {
    SavedTwice f;
    ScriptedFileCalls calls(f.dir.path().string());
    // An empty string fails nothing; "link" makes every hard link fail, as on a file system
    // without links.
    calls.alwaysFails = alwaysFails;
    EXPECT_TRUE(WriteEventFile(f.file, f.v.next, calls).Ok);
    return calls.calls;
}

} // namespace

// The temporary file is opened 0600 and only given the old file's 0640 once open; the old file is
// hard-linked under a second temporary name, which is then renamed over Test.bak, so the backup
// switches from older to old in one step.
TEST(SafeSave, SyncsEachFileBeforeItsRenameAndTheFolderLast) {
    // With hard links the previous file gets its second name for the
    // backup; without (a USB stick) it is copied and the copy synced.
    EXPECT_EQ(cleanSave(""), (std::vector<std::string>{
                                 "open Test.pat.tmp#1 0600",
                                 "fchmod Test.pat.tmp#1 0640",
                                 "write Test.pat.tmp#1",
                                 "fsync Test.pat.tmp#1",
                                 "close Test.pat.tmp#1",
                                 "link Test.pat Test.pat.tmp#2",
                                 "rename Test.pat.tmp#2 Test.bak",
                                 "rename Test.pat.tmp#1 Test.pat",
                                 "open .",
                                 "fsync .",
                                 "close .",
                             }));
    // When the link fails, the old file is copied into a third temporary file instead, read and
    // written in pieces, synced and then renamed to Test.bak; the rest of the order stays the
    // same.
    EXPECT_EQ(cleanSave("link"), (std::vector<std::string>{
                                     "open Test.pat.tmp#1 0600",
                                     "fchmod Test.pat.tmp#1 0640",
                                     "write Test.pat.tmp#1",
                                     "fsync Test.pat.tmp#1",
                                     "close Test.pat.tmp#1",
                                     "link Test.pat Test.pat.tmp#2",
                                     "open Test.pat",
                                     "open Test.pat.tmp#3 0600",
                                     "fchmod Test.pat.tmp#3 0640",
                                     "read Test.pat",
                                     "write Test.pat.tmp#3",
                                     "read Test.pat",
                                     "close Test.pat",
                                     "fsync Test.pat.tmp#3",
                                     "close Test.pat.tmp#3",
                                     "rename Test.pat.tmp#3 Test.bak",
                                     "rename Test.pat.tmp#1 Test.pat",
                                     "open .",
                                     "fsync .",
                                     "close .",
                                 }));

    // A new file gets the permissions the user's umask gives, and has no
    // previous version to keep.
    TempDir dir;
    ScriptedFileCalls calls(dir.path().string());
    Versions v;
    ASSERT_TRUE(WriteEventFile(dir.file("Neu.pat"), v.next, calls).Ok);
    // 0666 is the mode asked for; the umask decides the file's final permissions, so no fchmod
    // follows, and with no previous file there is no link, copy or backup.
    EXPECT_EQ(calls.calls, (std::vector<std::string>{
                               "open Neu.pat.tmp#1 0666",
                               "write Neu.pat.tmp#1",
                               "fsync Neu.pat.tmp#1",
                               "close Neu.pat.tmp#1",
                               "rename Neu.pat.tmp#1 Neu.pat",
                               "open .",
                               "fsync .",
                               "close .",
                           }));
}

TEST(SafeSave, EachFailingCallLeavesACompleteFileAndSaysWhy) {
    const struct {
        const char* call;
        bool ok;
        Holds name;
        Holds backup;
        // ScriptedFileCalls fails each kind of call with its own errno: EACCES for open, ENOSPC
        // for write, EIO for the rest.
        int toldReason; // errno named in the message, 0 for no message
    } rows[] = {
        {"open Test.pat.tmp#1 0600", false, Holds::Old, Holds::Older, EACCES},
        {"fchmod Test.pat.tmp#1 0640", true, Holds::Next, Holds::Old, 0},
        {"write Test.pat.tmp#1", false, Holds::Old, Holds::Older, ENOSPC},
        {"fsync Test.pat.tmp#1", false, Holds::Old, Holds::Older, EIO},
        {"close Test.pat.tmp#1", false, Holds::Old, Holds::Older, EIO},
        {"link Test.pat Test.pat.tmp#2", true, Holds::Next, Holds::Old, 0}, // copied instead
        {"rename Test.pat.tmp#2 Test.bak", true, Holds::Next, Holds::Older, EIO},
        {"rename Test.pat.tmp#1 Test.pat", false, Holds::Old, Holds::Old, EIO},
        {"open .", false, Holds::Next, Holds::Old, EACCES},
        {"fsync .", false, Holds::Next, Holds::Old, EIO},
        {"close .", true, Holds::Next, Holds::Old, 0},
    };
    // The clean trace gives each call's position; a broken run makes the same calls up to the one
    // that fails.
    const std::vector<std::string> clean = cleanSave("");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.call);
        const auto at = std::find(clean.begin(), clean.end(), row.call);
        ASSERT_NE(at, clean.end());
        SavedTwice f;
        ScriptedFileCalls calls(f.dir.path().string());
        // Positions are 1-based, so the index found in the clean trace is shifted by one.
        calls.failAt = static_cast<int>(at - clean.begin()) + 1;
        const EventFileResult r = WriteEventFile(f.file, f.v.next, calls);
        // Checks that the call that failed is the one the row names.
        EXPECT_EQ(calls.calls[size_t(calls.failAt) - 1], row.call);
        EXPECT_EQ(r.Ok, row.ok);
        EXPECT_EQ(nameOf(versionIn(f.file, f.v)), nameOf(row.name));
        EXPECT_EQ(nameOf(versionIn(f.backup, f.v)), nameOf(row.backup));
        if (row.toldReason)
            EXPECT_TRUE(mentions(told(r), reason(row.toldReason))) << told(r);
        else
            EXPECT_EQ(told(r), "");
        expectSafe(f, r, calls);
    }
}

TEST(SafeSave, AnyOneFailingCallOfTheWholeSaveIsSafe) {
    // Every call in turn, with hard links and without.
    for (const std::string alwaysFails : {"", "link"}) {
        const size_t count = cleanSave(alwaysFails).size();
        // Every position from the first call to the last of a clean save, with links and without.
        for (size_t n = 1; n <= count; ++n) {
            SCOPED_TRACE("links " + std::string(alwaysFails.empty() ? "on" : "off") + ", call " +
                         std::to_string(n));
            SavedTwice f;
            ScriptedFileCalls calls(f.dir.path().string());
            calls.alwaysFails = alwaysFails;
            calls.failAt = static_cast<int>(n);
            const EventFileResult r = WriteEventFile(f.file, f.v.next, calls);
            expectSafe(f, r, calls);
            // Whatever was left, the next save works and leaves nothing.
            EXPECT_TRUE(WriteEventFile(f.file, f.v.next).Ok);
            EXPECT_EQ(filesIn(f.dir.path()), (std::set<std::string>{"Test.pat", "Test.bak"}));
        }
    }
}

TEST(SafeSave, KeepsThePermissionsOfTheFileItReplaces) {
    // 0444 included: replacing the name needs write permission on the folder, not on the file.
    for (const mode_t mode : {0600, 0640, 0444, 0755}) {
        SCOPED_TRACE(mode);
        SavedTwice f;
        ASSERT_EQ(::chmod(f.file.c_str(), mode), 0);
        ASSERT_TRUE(WriteEventFile(f.file, f.v.next).Ok);
        EXPECT_EQ(permissionsOf(f.file), mode);
        EXPECT_EQ(permissionsOf(f.backup), mode); // the backup is the previous file
        // A copied backup (no hard links) keeps them too.
        ScriptedFileCalls noLinks(f.dir.path().string());
        noLinks.alwaysFails = "link";
        // Saving old again with links failing makes the backup a copy of next, which must get the
        // same mode.
        ASSERT_TRUE(WriteEventFile(f.file, f.v.old, noLinks).Ok);
        EXPECT_EQ(permissionsOf(f.file), mode);
        EXPECT_EQ(permissionsOf(f.backup), mode);
    }
}

TEST(SafeSave, LeftoversOfInterruptedSavesAreRemovedByTheNextSave) {
    SavedTwice f;
    // Fifty in the pattern saves use now, fifty as older versions named
    // them (".tmp", ".tmp1", ...), each the size of an event.
    std::vector<std::string> leftovers = {"Test.pat.tmp"};
    for (int i = 1; i < 50; ++i)
        leftovers.push_back("Test.pat.tmp" + std::to_string(i));
    // A fixed seed keeps the random names the same on every run.
    std::mt19937 random(21);
    const char letters[] = "ABCXYZabcxyz0189";
    while (leftovers.size() < 100) {
        std::string name = "Test.pat.tmp";
        for (int i = 0; i < 6; ++i)
            name += letters[random() % (sizeof letters - 1)];
        leftovers.push_back(name);
    }
    // Names close to the temporary pattern that must not be deleted: a different base, a
    // separator, a seventh character, a shorter suffix.
    const std::set<std::string> unrelated = {"Test.pat.tmp.txt", "Test.pat.tmpABCDEFG",
                                             "Test.pat.tmp-1",   "Andere.pat.tmp1",
                                             "Test.pat.tm",      "XTest.pat.tmp1"};
    for (const std::string& name : leftovers)
        std::ofstream(f.dir.file(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(f.v.oldBytes.data()),
                   static_cast<std::streamsize>(f.v.oldBytes.size()));
    for (const std::string& name : unrelated)
        std::ofstream(f.dir.file(name)) << "keep";

    const EventFileResult r = WriteEventFile(f.file, f.v.next);
    EXPECT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(contents(f.file), f.v.nextBytes);
    EXPECT_EQ(contents(f.backup), f.v.oldBytes);
    std::set<std::string> expected = unrelated;
    expected.insert({"Test.pat", "Test.bak"});
    // Only the unrelated files and the two saved files remain.
    EXPECT_EQ(filesIn(f.dir.path()), expected);
}

TEST(SafeSave, RecognisesOnlyItsOwnTemporaryFiles) {
    const struct {
        const char* entry;
        bool ours;
    } cases[] = {
        {"Test.pat.tmpA1b2C3", true}, {"Test.pat.tmp", true},
        {"Test.pat.tmp99", true},     {"Test.pat.tmpA1b2C3D", false},
        {"Test.pat.tmp.1", false},    {"Test.pat.tmp_12", false},
        {"Test.pat", false},          {"Test.pat.tm", false},
        {"Test.pax.tmp1", false},     {"test.pat.tmp1", false},
        {"Test.patXtmp1", false},     {"", false},
    };
    // As these cases show, a temporary name is the exact file name, ".tmp", then at most six
    // letters or digits; case matters and the separator must be a dot.
    for (const auto& c : cases)
        EXPECT_EQ(IsTemporaryFileOf(c.entry, "Test.pat"), c.ours) << c.entry;
}

TEST(SafeSave, ALinkStaysAndItsTargetGetsTheNewVersion) {
    TempDir dir;
    // The target lives two folders down; the links sit elsewhere and point to it relatively,
    // absolutely or through another link.
    fs::create_directories(dir.path() / "Ritte" / "2024");
    fs::create_directories(dir.path() / "Schreibtisch");
    const std::string target = dir.file("Ritte/2024/Herbst.pat");
    Versions v;
    ASSERT_TRUE(WriteEventFile(target, v.old).Ok);

    const struct {
        const char* name;
        std::string link;
        std::string pointsTo;
    } cases[] = {
        {"relative", dir.file("Schreibtisch/Herbst.pat"), "../Ritte/2024/Herbst.pat"},
        {"absolute", dir.file("Schreibtisch/Absolut.pat"), target},
        {"a link to a link", dir.file("Kette.pat"), "Schreibtisch/Herbst.pat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_symlink(c.pointsTo, c.link);
        // Resets the target to old before each case, so the backup check below sees the version
        // the link save replaced.
        ASSERT_TRUE(WriteEventFile(target, v.old).Ok);

        const EventFileResult r = WriteEventFile(c.link, v.next);
        EXPECT_TRUE(r.Ok) << r.Message;
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(fs::read_symlink(c.link).string(), c.pointsTo);
        // Saving through a link writes the target and keeps the link itself unchanged.
        EXPECT_EQ(contents(target), v.nextBytes);
        EXPECT_EQ(contents(dir.file("Ritte/2024/Herbst.bak")), v.oldBytes);
    }
    // Nothing beside the links: the backup sits beside the target.
    EXPECT_EQ(filesIn(dir.path() / "Schreibtisch"),
              (std::set<std::string>{"Herbst.pat", "Absolut.pat"}));
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"Ritte", "Schreibtisch", "Kette.pat"}));
    EXPECT_EQ(filesIn(dir.path() / "Ritte" / "2024"),
              (std::set<std::string>{"Herbst.pat", "Herbst.bak"}));

    // A link to a file not there yet makes the file; one that loops is
    // refused with the system's reason.
    fs::create_symlink("Ritte/2024/Neu.pat", dir.file("Neu.pat"));
    EXPECT_TRUE(WriteEventFile(dir.file("Neu.pat"), v.next).Ok);
    EXPECT_TRUE(fs::is_symlink(dir.file("Neu.pat")));
    EXPECT_EQ(contents(dir.file("Ritte/2024/Neu.pat")), v.nextBytes);
    // A link to itself: resolving it fails with ELOOP, which the message must name.
    fs::create_symlink("Schleife.pat", dir.file("Schleife.pat"));
    const EventFileResult loop = WriteEventFile(dir.file("Schleife.pat"), v.next);
    EXPECT_FALSE(loop.Ok);
    EXPECT_TRUE(mentions(loop.Message, reason(ELOOP))) << loop.Message;
}

TEST(SafeSave, FullDiskReadOnlyFolderAndOddNamesKeepTheLastGoodFile) {
    // A folder with umlauts and spaces, as organisers name them.
    TempDir dir;
    // Umlauts and spaces in both the folder and file names.
    fs::create_directories(dir.path() / "Ritte über Land");
    const std::string file = dir.file("Ritte über Land/Ritt am Sonnenhügel 2024.pat");
    const std::string backup = dir.file("Ritte über Land/Ritt am Sonnenhügel 2024.bak");
    Versions v;
    ASSERT_TRUE(WriteEventFile(file, v.older).Ok);
    ASSERT_TRUE(WriteEventFile(file, v.old).Ok);

    const struct {
        const char* name;
        const char* failing; // every call of this kind
        int error;
    } cases[] = {
        {"read-only folder", "open", EACCES},
        {"full disk", "write", ENOSPC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder given to ScriptedFileCalls is the one its recorded names are relative to.
        ScriptedFileCalls calls(dir.file("Ritte über Land"));
        calls.alwaysFails = c.failing;
        const EventFileResult r = WriteEventFile(file, v.next, calls);
        EXPECT_FALSE(r.Ok);
        // The first line names the file, the second gives a German explanation that depends on the
        // failing call, followed by the system's reason.
        EXPECT_EQ(r.Message, Utf8ToAnsi("Datei " + file + " konnte nicht erstellt werden\n") +
                                 (c.error == EACCES
                                      ? Utf8ToAnsi("Im Ordner kann keine Datei angelegt werden: ")
                                      : Utf8ToAnsi("Die Daten konnten nicht vollständig auf den "
                                                   "Datenträger geschrieben werden: ")) +
                                 reason(c.error));
        EXPECT_EQ(contents(file), v.oldBytes);
        EXPECT_EQ(contents(backup), v.olderBytes);
        EXPECT_EQ(filesIn(dir.path() / "Ritte über Land"),
                  (std::set<std::string>{"Ritt am Sonnenhügel 2024.pat",
                                         "Ritt am Sonnenhügel 2024.bak"}));
    }
    // Once the calls work again, a plain save rotates as usual: old goes to the backup.
    ASSERT_TRUE(WriteEventFile(file, v.next).Ok);
    EXPECT_EQ(contents(file), v.nextBytes);
    EXPECT_EQ(contents(backup), v.oldBytes);
}

TEST(SafeSave, AWriteThatTakesNothingEndsTheSaveWithItsReason) {
    // Retried, such a write would be asked again and again: the save
    // would never end.
    const struct {
        const char* what;
        const char* alwaysFails;
        const char* call;
        bool ok;
        Holds name, backup;
        std::string told;
    } rows[] = {
        {"the new file", "", "write Test.pat.tmp#1", false, Holds::Old, Holds::Older,
         "konnte nicht erstellt werden\nDie Daten konnten nicht vollständig auf den "
         "Datenträger geschrieben werden: "},
        {"the backup's copy", "link", "write Test.pat.tmp#3", true, Holds::Next, Holds::Older,
         "Die Sicherungskopie "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::vector<std::string> clean = cleanSave(row.alwaysFails);
        const auto at = std::find(clean.begin(), clean.end(), row.call);
        ASSERT_NE(at, clean.end());
        SavedTwice f;
        ScriptedFileCalls calls(f.dir.path().string());
        calls.alwaysFails = row.alwaysFails;
        // writesNothingAt makes that one write report zero bytes written instead of an error.
        calls.writesNothingAt = static_cast<int>(at - clean.begin()) + 1;
        const EventFileResult r = WriteEventFile(f.file, f.v.next, calls);
        EXPECT_EQ(r.Ok, row.ok);
        EXPECT_TRUE(mentions(told(r), Utf8ToAnsi(row.told))) << told(r);
        // EIO is the reason these messages are expected to name for a write that took nothing.
        EXPECT_TRUE(mentions(told(r), reason(EIO))) << told(r);
        EXPECT_STREQ(nameOf(versionIn(f.file, f.v)), nameOf(row.name));
        EXPECT_STREQ(nameOf(versionIn(f.backup, f.v)), nameOf(row.backup));
        EXPECT_EQ(filesIn(f.dir.path()), (std::set<std::string>{"Test.pat", "Test.bak"}));
        // The same count as in the clean save means the write was not retried.
        EXPECT_EQ(std::count(calls.calls.begin(), calls.calls.end(), row.call),
                  std::count(clean.begin(), clean.end(), row.call));
    }
}

TEST(SafeSave, ADiskFillingUpHalfwayThroughALargeSaveLeavesNothingBehind) {
    TempDir dir;
    const std::string file = dir.file("Test.pat");
    EventData old, next;
    fillLarge(old, "alt");
    fillLarge(next, "neu");
    // Old, next, then old again: the name holds old and the backup next before the broken save.
    ASSERT_TRUE(WriteEventFile(file, old).Ok);
    ScriptedFileCalls counted(dir.path().string());
    ASSERT_TRUE(WriteEventFile(file, next, counted).Ok);
    ASSERT_TRUE(WriteEventFile(file, old).Ok);

    // The disk is full at the second piece of the new file.
    const auto first =
        std::find(counted.calls.begin(), counted.calls.end(), "write Test.pat.tmp#1");
    ASSERT_NE(first, counted.calls.end());
    // The large event is written in more than one piece; the test needs a second write call to
    // fail.
    ASSERT_EQ(first[1], "write Test.pat.tmp#1");
    ScriptedFileCalls calls(dir.path().string());
    // The first write is at index + 1 in 1-based positions, so + 2 is the second piece.
    calls.failAt = static_cast<int>(first - counted.calls.begin()) + 2;
    const EventFileResult r = WriteEventFile(file, next, calls);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(mentions(r.Message, reason(ENOSPC))) << r.Message;
    // Neither file changed and the half-written temporary file is gone.
    EXPECT_EQ(contents(file), written(old));
    EXPECT_EQ(contents(dir.file("Test.bak")), written(next));
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"Test.pat", "Test.bak"}));
}

TEST(SafeSave, ContentsThatCannotBeMadeReplaceNothing) {
    SavedTwice f;
    // A content writer that writes four bytes and then reports failure.
    const auto halfWritten = [](Stream& s) {
        s.Write("halb", 4);
        return false;
    };
    const FileReplaceResult r = ReplaceFile(f.file, halfWritten);
    EXPECT_FALSE(r.Ok);
    // ReplaceFile adds no message when the content writer fails.
    EXPECT_EQ(r.Message, ""); // the caller knows why
    // An exception from the content writer reaches the caller, and still neither file changes.
    EXPECT_THROW(ReplaceFile(f.file,
                             [](Stream& s) -> bool {
                                 s.Write("halb", 4);
                                 throw std::bad_alloc();
                             }),
                 std::bad_alloc);
    EXPECT_EQ(contents(f.file), f.v.oldBytes);
    EXPECT_EQ(contents(f.backup), f.v.olderBytes);
    EXPECT_EQ(filesIn(f.dir.path()), (std::set<std::string>{"Test.pat", "Test.bak"}));
}

TEST(SafeSave, ABackupThatCannotBeMadeIsToldButTheEventIsSaved) {
    // A folder where the backup belongs: the new version is what counts.
    TempDir dir;
    const std::string file = dir.file("Test.pat");
    Versions v;
    ASSERT_TRUE(WriteEventFile(file, v.old).Ok);
    // Test.bak is a folder with a subfolder, so the old file cannot be renamed onto that name.
    fs::create_directories(dir.path() / "Test.bak" / "voll");

    // Records the messages SaveEventFile shows and whether it marked the event saved; the other
    // members return fixed values.
    class Window : public EventSaveWindow {
    public:
        AnsiString StatusText() override { return ""; }
        void SetStatusText(const AnsiString&) override {}
        void ShowMessage(const AnsiString& text) override { messages.push_back(text); }
        void MarkSaved() override { saved = true; }
        bool IsBackupEnabled() override { return false; }
        std::string BackupDirectory() override { return ""; }
        std::vector<AnsiString> messages;
        bool saved = false;
    } window;
    EXPECT_TRUE(SaveEventFile(window, file, v.next));
    EXPECT_TRUE(window.saved);
    EXPECT_EQ(contents(file), v.nextBytes);
    ASSERT_EQ(window.messages.size(), 1u);
    // One message with the reason the system gave, EISDIR, and the note that the file itself was
    // saved.
    EXPECT_EQ(window.messages[0], Utf8ToAnsi("Die Sicherungskopie " + dir.file("Test.bak") +
                                             " konnte nicht angelegt werden: ") +
                                      reason(EISDIR) +
                                      Utf8ToAnsi("\nDie Datei selbst wurde gespeichert."));
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"Test.pat", "Test.bak"}));
}

// --- killed saves ------------------------------------------------------------

namespace {

// Runs save in a child process and kills it: after delay, or (delay < 0)
// when save itself dies. Returns whether the child was killed before it
// ended by itself.
template <typename Save> bool killedDuring(Save save, std::chrono::microseconds delay) {
    // The child runs the save and leaves with _exit, which skips exit handlers; its test failures
    // never reach the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        save();
        ::_exit(0);
    }
    if (child < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return false;
    }
    // With a negative delay the parent does not kill; the save must end the child itself, as
    // killAt does.
    if (delay.count() >= 0) {
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // True only for a child ended by SIGKILL; a child that finished the save first exits normally
    // and returns false.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// What a killed save may leave: the name and ".bak" hold complete versions
// (the old or the new one), beside them at most temporary files.
void expectIntact(const fs::path& folder, const std::vector<FileBytes>& versions) {
    for (const char* name : {"Test.pat", "Test.bak"}) {
        const FileBytes b = contents((folder / name).string());
        EXPECT_TRUE(std::find(versions.begin(), versions.end(), b) != versions.end())
            << name << " holds no complete version (" << b.size() << " bytes)";
    }
    // Besides the two names, only this save's temporary files may remain.
    for (const std::string& name : filesIn(folder)) {
        if (name != "Test.pat" && name != "Test.bak") {
            EXPECT_TRUE(IsTemporaryFileOf(name, "Test.pat")) << name;
        }
    }
}

} // namespace

TEST(SafeSave, AKillBeforeAnyCallLeavesCompleteFiles) {
    for (const std::string alwaysFails : {"", "link"}) {
        const size_t count = cleanSave(alwaysFails).size();
        for (size_t n = 1; n <= count; ++n) {
            SCOPED_TRACE("links " + std::string(alwaysFails.empty() ? "on" : "off") +
                         ", killed before call " + std::to_string(n));
            SavedTwice f;
            ScriptedFileCalls calls(f.dir.path().string());
            calls.alwaysFails = alwaysFails;
            // The child dies right before call n, so every point between two calls is tried once.
            calls.killAt = static_cast<int>(n);
            EXPECT_TRUE(killedDuring([&] { WriteEventFile(f.file, f.v.next, calls); },
                                     std::chrono::microseconds(-1)));
            expectIntact(f.dir.path(), {f.v.olderBytes, f.v.oldBytes, f.v.nextBytes});
            // The next save clears what the killed one left.
            ASSERT_TRUE(WriteEventFile(f.file, f.v.next).Ok);
            // The next plain save removes the temporaries the killed one left.
            EXPECT_EQ(filesIn(f.dir.path()), (std::set<std::string>{"Test.pat", "Test.bak"}));
        }
    }
}

TEST(SafeSave, SavesKilledAtRandomMomentsLeaveCompleteFiles) {
    // Two large versions of one event, saved in turn.
    EventData big[2];
    fillLarge(big[0], "erste Fassung");
    fillLarge(big[1], "zweite Fassung");
    // The complete forms any file may hold after a killed save.
    const std::vector<FileBytes> versions = {written(big[0]), written(big[1])};

    for (const std::string alwaysFails : {"", "link"}) {
        SCOPED_TRACE("links " + std::string(alwaysFails.empty() ? "on" : "off"));
        TempDir dir;
        const std::string file = dir.file("Test.pat");
        ScriptedFileCalls calls(dir.path().string());
        calls.alwaysFails = alwaysFails;
        // The first save makes Test.pat; the second also makes Test.bak, and its duration sets the
        // range of kill moments.
        ASSERT_TRUE(WriteEventFile(file, big[0], calls).Ok);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(WriteEventFile(file, big[1], calls).Ok);
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);

        // Moments spread over the whole save, a little past its end.
        std::mt19937 random(2024);
        // From 0 to 125 % of the measured save plus 1000 microseconds, so some kills fall after
        // the save has already ended.
        std::uniform_int_distribution<long> moment(0, took.count() * 5 / 4 + 1000);
        int killed = 0;
        for (int round = 0; round < 50; ++round) {
            // The two versions take turns, so every save replaces the other one's contents.
            const EventData& event = big[round % 2];
            // Each child starts from the parent's calls as they were after the timed saves; what a
            // child changes does not come back.
            killed += killedDuring([&] { WriteEventFile(file, event, calls); },
                                   std::chrono::microseconds(moment(random)));
            expectIntact(dir.path(), versions);
            // Leftovers never pile up: each save clears those before it.
            EXPECT_LE(filesIn(dir.path()).size(), 4u);
        }
        // More than 10 of the 50 rounds must have killed a save that was still running.
        EXPECT_GT(killed, 10); // the moments really fell inside saves
        ASSERT_TRUE(WriteEventFile(file, big[0]).Ok);
        EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"Test.pat", "Test.bak"}));
    }
}
