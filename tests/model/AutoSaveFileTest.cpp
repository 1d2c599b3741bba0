/*
 * Checks how auto-save files are named and placed. NewAutoSaveFileName turns an event title, held
 * in Windows-1252, and a clock time into a UTF-8 path inside a given folder: it replaces path and
 * control characters, trims, cuts long titles and counts up past names already in use.
 * AutoSaveFolder builds kavalkado/AutoSave below a data home with owner-only rights and reports a
 * folder it cannot make.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <time.h>

#include "AutoSaveFile.h"
#include "Exceptions.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

// A time of the clock, from "2026-12-13 14:05".
std::tm At(const char* text) {
    // Zero-initialized so that the fields the format leaves unset, such as seconds, hold 0 rather
    // than garbage.
    std::tm when{};
    ::strptime(text, "%Y-%m-%d %H:%M", &when);
    return when;
}

TEST(AutoSaveFile, TheNameIsTheTitleMadeSafeAndTheTime) {
    struct Case {
        const char* title; // Windows-1252, as the event holds it
        std::tm when;
        const char* name; // UTF-8, as it reaches the file system
    };
    const std::tm dec13 = At("2026-12-13 14:05");
    // Trace of the path row: each '/' becomes '_', which gives ".._.._etc_passwd", and then the
    // leading dots are trimmed to "_.._etc_passwd". The other rows cover characters reserved on
    // Windows, outer blanks and dots, a leading dash, control bytes turned into underscores, empty
    // or all-dot titles falling back to "unbenannt", and 0xA0 bytes trimmed like blanks.
    const Case cases[] = {
        {"Herbstritt", dec13, "Herbstritt 2026-12-13_14-05.pat"},
        {"Neujahrsritt", At("2027-01-02 03:04"), "Neujahrsritt 2027-01-02_03-04.pat"},
        {"Ritt 1/2: B\xFClach", dec13, "Ritt 1_2_ Bülach 2026-12-13_14-05.pat"},
        {"Preis 5\x80", dec13, "Preis 5€ 2026-12-13_14-05.pat"},
        {"../../etc/passwd", dec13, "_.._etc_passwd 2026-12-13_14-05.pat"},
        {"\\*?\"<>|", dec13, "_______ 2026-12-13_14-05.pat"},
        {"  .versteckt. ", dec13, "versteckt 2026-12-13_14-05.pat"},
        {"-rf", dec13, "rf 2026-12-13_14-05.pat"},
        {"Zeile\r\nzwei\t\x7F\x81", dec13, "Zeile__zwei___ 2026-12-13_14-05.pat"},
        {"", dec13, "unbenannt 2026-12-13_14-05.pat"},
        {" ... ", dec13, "unbenannt 2026-12-13_14-05.pat"},
        {"\xA0Ritt\xA0", dec13, "Ritt 2026-12-13_14-05.pat"},
    };
    TempDir dir;
    // The expected values are the folder string followed directly by the name, so the function
    // appends to the folder as it is given.
    const std::string folder = dir.file("");
    for (const Case& c : cases)
        EXPECT_EQ(NewAutoSaveFileName(folder, c.title, c.when), folder + c.name) << c.title;

    // A long title is cut, and the cut leaves no blank before the time.
    const std::string longTitle = std::string(59, 'x') + " " + std::string(40, 'y');
    // The title is 59 x, one blank and 40 y, 100 characters in all. A cut at 60 would end on the
    // blank, and trimming that blank leaves the 59 x.
    EXPECT_EQ(NewAutoSaveFileName(folder, longTitle, dec13),
              folder + std::string(59, 'x') + " 2026-12-13_14-05.pat");
    // With no blank near the cut, a 300-character title is cut to exactly 60 characters.
    EXPECT_EQ(NewAutoSaveFileName(folder, std::string(300, 'x'), dec13),
              folder + std::string(60, 'x') + " 2026-12-13_14-05.pat");
}

TEST(AutoSaveFile, TheNameOfAnotherFileOrItsBackupIsNeverTaken) {
    TempDir dir;
    const std::string folder = dir.file("");
    const std::tm when = At("2026-12-13 14:05");
    const std::string base = folder + "Herbstritt 2026-12-13_14-05";
    // Each row leaves the file that makes the next name necessary.
    struct Case {
        const char* left; // what another event left
        const char* name; // the name given now
    };
    const Case cases[] = {
        {".pat", " (2).pat"},
        {" (2).bak", " (3).pat"},  // only the backup of that name is left
        {" (3).pat@", " (4).pat"}, // a link to a file that is gone
    };
    // The rows run in order and build on each other. The plain .pat blocks the first name, so (2)
    // follows. A lone (2).bak still blocks (2), so (3) follows. A dangling link at (3).pat blocks
    // (3), so (4) follows.
    EXPECT_EQ(NewAutoSaveFileName(folder, "Herbstritt", when), base + ".pat");
    for (const Case& c : cases) {
        std::string left = base + c.left;
        // A trailing '@' marks a row that leaves a symlink. Its target weg.pat is never created,
        // so the name must count as taken even though following the link finds nothing.
        if (left.back() == '@') {
            left.pop_back();
            fs::create_symlink(folder + "weg.pat", left);
        } else {
            std::ofstream(left) << "ein anderer Ritt";
        }
        EXPECT_EQ(NewAutoSaveFileName(folder, "Herbstritt", when), base + c.name) << c.left;
    }
}

TEST(AutoSaveFile, TheFolderIsMadeForTheUserOnly) {
    TempDir dir;
    const std::string dataHome = dir.file("daten");
    // The missing data home and both levels below it are created, and the path comes back with a
    // trailing slash.
    EXPECT_EQ(AutoSaveFolder(dataHome), dataHome + "/kavalkado/AutoSave/");
    for (const char* made : {"daten", "daten/kavalkado", "daten/kavalkado/AutoSave"}) {
        struct stat st {};
        ASSERT_EQ(::stat(dir.file(made).c_str(), &st), 0) << made;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << made;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
    }
    // A folder that is there already is used as it is.
    fs::permissions(dataHome + "/kavalkado",
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_EQ(AutoSaveFolder(dataHome + "/"), dataHome + "/kavalkado/AutoSave/");
    EXPECT_EQ(fs::status(dataHome + "/kavalkado").permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

TEST(AutoSaveFile, AFolderThatCannotBeMadeIsNamed) {
    TempDir dir;
    // A plain file where the kavalkado folder should be makes creation fail. The message names
    // that path and ends with the system's error text.
    std::ofstream(dir.file("kavalkado")) << "a file in the way";
    try {
        AutoSaveFolder(dir.path().string());
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Der Ordner \"" + dir.file("kavalkado") +
                                   "\" kann nicht angelegt werden: File exists");
    }
}

} // namespace
