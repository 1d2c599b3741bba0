/*
 * Checks the event file format from both sides: reading hand-built fixture files of versions 0 to
 * 5, writing version 5 byte for byte, and refusing damaged or newer files with a message naming
 * the part that failed. Most tests build bytes with the Bytes helper and go through read() and
 * written(), which wrap ReadEvent and WriteEvent on an in-memory stream. ReadEventFile,
 * WriteEventFile and BackupFileName are tested on real files in a TempDir. A cut in the sponsor
 * options at the very end is the one damage that still opens, with a warning instead of a refusal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EventFixtures.h"
#include "Eventfile.h"
#include "StreamStrings.h"
#include "TempDir.h"

namespace {

// Wraps the fixture bytes in a fresh MemoryStream positioned at the start, so each call reads the
// whole file.
EventFileResult read(const Bytes& bytes, EventData& event) {
    MemoryStream s = bytes.stream();
    return ReadEvent(s, event);
}

// EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning void;
// on a failed write the test is marked failed and whatever bytes were produced are returned.
std::vector<unsigned char> written(const EventData& event) {
    MemoryStream s;
    EXPECT_TRUE(WriteEvent(s, event).Ok);
    return s.Data();
}

// An event whose texts and sponsor settings show whether a read replaced
// them.
void fillWithOpenEventsSettings(EventData& e) {
    // Values that differ from every fixture's, so a test can tell whether a read replaced them or
    // left them alone.
    e.Kategorien = "1=alt\r\n";
    e.Zusatzinfo = "alte Notiz\r\n";
    e.SponsorBild = "alt.jpg";
    e.SponsorStart = e.SponsorRang = true;
}

} // namespace

TEST(EventFile, ReadsEveryVersion) {
    // Versions 0 to 5, each read into an event that already holds old texts and sponsor settings.
    for (int32_t version = 0; version <= 5; ++version) {
        SCOPED_TRACE(version);
        EventData e;
        fillWithOpenEventsSettings(e);
        const EventFileResult r = read(sample::file(version), e);
        ASSERT_TRUE(r.Ok) << r.Message;
        EXPECT_EQ(r.Version, version);
        EXPECT_EQ(r.Message, "");

        EXPECT_EQ(e.Titel, sample::kTitel);
        // The evaluation method is stored from version 3 on; older files read as 0.
        EXPECT_EQ(e.Methode, version >= 3 ? 1 : 0);

        ASSERT_EQ(e.Posten.Count(), 1);
        const PostenData& p = *e.Posten.At(1);
        EXPECT_EQ(p.Titel, "Wassergraben");
        // A Wertungsfaktor of 1.5 is only in post lists newer than 100; older lists give 1.0.
        EXPECT_EQ(p.Wertungsfaktor, sample::postenListVersion(version) > 100 ? 1.5 : 1.0);
        ASSERT_EQ(p.Werte.Count(), 1);
        EXPECT_EQ(p.Werte.At(1)->StarterId, 7);
        // The reader only stores the id; the pointer stays null until the value lists are linked
        // elsewhere.
        EXPECT_EQ(p.Werte.At(1)->Starter, nullptr); // linked by the caller's sync

        ASSERT_EQ(e.Starter.Count(), 1);
        const StarterData& s = *e.Starter.At(1);
        EXPECT_EQ(s.Reiter[1], "Ben");
        // Starter list version 101 added the e-mail fields and 102 the category; older lists leave
        // the defaults.
        EXPECT_EQ(s.EMail[0], sample::starterListVersion(version) >= 101 ? "anna@example.org" : "");
        EXPECT_EQ(s.Kategorie, sample::starterListVersion(version) >= 102 ? 2 : 0);

        // Files without texts leave the open event's texts alone.
        EXPECT_EQ(r.HasTexts(), version >= 4);
        EXPECT_EQ(e.Kategorien, version >= 4 ? sample::kKategorien : "1=alt\r\n");
        EXPECT_EQ(e.Zusatzinfo, version >= 4 ? sample::kZusatzinfo : "alte Notiz\r\n");
        // Files without options clear the sponsor settings.
        EXPECT_EQ(e.SponsorBild, version >= 5 ? sample::kSponsorBild : "");
        EXPECT_EQ(e.SponsorStart, version >= 5);
        // SponsorRang ends up false in every version, even though the event held true before the
        // read: version 5 stores it off, older files reset it.
        EXPECT_FALSE(e.SponsorRang);
    }
}

TEST(EventFile, WritesVersion5ByteExactly) {
    EventData e;
    // sample::fill builds the event whose written form must equal the version-5 fixture.
    sample::fill(e);
    EXPECT_EQ(written(e), sample::file(5).data);

    // What was read writes the same bytes again.
    EventData again;
    ASSERT_TRUE(read(sample::file(5), again).Ok);
    EXPECT_EQ(written(again), sample::file(5).data);

    // An empty event: a title of just its NUL, two empty lists, and the
    // options with an empty picture and both flags off.
    Bytes empty;
    // Marker -1, version 5, a title byte count of 1 followed by that single NUL, then Methode 0.
    empty.i32(-1).i32(5).i32(1).u8(0).i32(0);
    // Each list is written with its type name, its list version and a count of 0.
    empty.listHead("PostenData", 101, 0).listHead("StarterData", 102, 0);
    // Kategorien and Zusatzinfo as empty texts, each a count of 1 and the NUL.
    empty.i32(1).u8(0).i32(1).u8(0);
    empty.append(sample::optionsTree("", 0, 0));
    EXPECT_EQ(written(EventData()), empty.data);

    TempDir dir;
    // The file-level writer must put the same bytes on disk as WriteEvent puts into a stream.
    ASSERT_TRUE(WriteEventFile(dir.file("Herbst.pat"), e).Ok);
    MemoryStream onDisk;
    onDisk.LoadFromFile(dir.file("Herbst.pat"));
    EXPECT_EQ(onDisk.Data(), sample::file(5).data);
}

TEST(EventFile, Version0TitleMustFitItsVersionAndTheFile) {
    // Version-0 files have no -1 marker: the first int32 is already the title's byte count,
    // followed by those bytes and version-100 lists.
    const auto version0 = [](int32_t count, std::string_view bytes) {
        Bytes b;
        b.i32(count).chars(bytes);
        b.append(sample::postenBlock(100)).append(sample::starterBlock(100));
        return b;
    };
    // 203 characters plus the NUL make a count of 204, the largest accepted; the case with count
    // 205 is refused.
    const std::string longest(203, 'x');
    const struct {
        const char* name;
        Bytes file;
        bool ok;
        std::string titel;
    } cases[] = {
        {"longest title", version0(204, longest + '\0'), true, longest},
        {"text after the NUL", version0(8, std::string("Ritt\0zz\0", 8)), true, "Ritt"},
        {"no NUL at all", version0(4, "Ritt"), true, "Ritt"},
        {"count 0", version0(0, ""), false, ""},
        {"negative count", version0(-2, "Ritt"), false, ""},
        {"count beyond a version-0 title", version0(205, longest + "xx"), false, ""},
        {"count beyond the file", Bytes().i32(100).chars("Ritt"), false, ""},
        {"a picture, not an event", Bytes().u8(0xff).u8(0xd8).u8(0xff).u8(0xe0).chars("JFIF"),
         false, ""},
    };
    // Only the cases a reader accepts carry a title; the others must fail at Titel with the fixed
    // message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventData e;
        const EventFileResult r = read(c.file, e);
        EXPECT_EQ(r.Ok, c.ok) << r.Message;
        if (c.ok)
            EXPECT_EQ(e.Titel, c.titel);
        else
            EXPECT_EQ(r.Message, Utf8ToAnsi("Die Daten sind beschädigt oder kein Patrouillenritt "
                                            "(Fehler bei: Titel)."));
    }
}

TEST(EventFile, NewerVersionIsRefusedWithTheUpdateMessage) {
    // 6 is the first version above the newest one read, and 1000 checks that far larger numbers
    // are reported the same way.
    for (int32_t version : {6, 7, 1000}) {
        SCOPED_TRACE(version);
        Bytes b;
        // A marked header with a newer version, followed by a title and Methode 0; the reader must
        // stop before taking the title.
        b.i32(-1).i32(version).str("Zukunft").i32(0);
        EventData e;
        const EventFileResult r = read(b, e);
        EXPECT_FALSE(r.Ok);
        EXPECT_TRUE(r.NewerVersion);
        EXPECT_EQ(r.Version, version);
        EXPECT_EQ(r.Message, "Dieser Ritt wurde mit einer neueren Software Version erstellt.\n"
                             "Bitte updaten Sie den Kavalkado unter "
                             "https://www.kavalkado.example/software/download.php");
        EXPECT_EQ(e.Titel, ""); // not even the title is taken
    }
}

TEST(EventFile, DamageIsNamedByThePartThatFailed) {
    // A version-3 file whose Methode field can be set out of range; only 0 and 1 read.
    const auto withMethode = [](int32_t methode) {
        Bytes b;
        b.i32(-1).i32(3).str("Ritt").i32(methode);
        return b.append(sample::postenBlock(101)).append(sample::starterBlock(101));
    };
    // A version-5 file whose options tree holds "Sponsor*..." nodes of the
    // given types.
    const auto withSponsor = [](Bytes sponsor) {
        Bytes b;
        b.i32(-1).i32(5).str("Ritt").i32(0);
        b.append(sample::postenBlock(101)).append(sample::starterBlock(102));
        b.str("").str("");
        b.chars("DataStorageObject 1.0").u8(0);
        return b.append(sponsor);
    };
    // ... whose "Sponsor" collection holds just the given node.
    const auto sponsorHolding = [&](const Bytes& child) {
        Bytes tree;
        tree.append(sample::node("Options", 1)).i32(1);
        tree.append(sample::node("Sponsor", 1)).i32(1);
        return withSponsor(tree.append(child));
    };
    // The patrol block's type name turned into another one; the texts
    // after it could still be read.
    Bytes damagedPatrol = sample::file(5);
    {
        const std::string name = "StarterData";
        auto& d = damagedPatrol.data;
        *std::search(d.begin(), d.end(), name.begin(), name.end()) = 'X';
    }
    // Truncates a fixture after keep bytes.
    const auto cut = [](int32_t version, size_t keep) {
        Bytes b = sample::file(version);
        b.data.resize(keep);
        return b;
    };
    // Marked files start at version 1.
    const auto markedBelowVersion1 = [](int32_t version) {
        Bytes b;
        b.i32(-1).i32(version).str("Ritt");
        return b.append(sample::postenBlock(100)).append(sample::starterBlock(100));
    };
    // A version-4 file equals the version-3 body up to this offset, where its two texts begin.
    const size_t bodyEnd = sample::file(3).data.size(); // where version 4 adds its texts
    // A stored text is a 4-byte count, the characters and a NUL; bodyEnd + kategorienSize is where
    // Zusatzinfo starts, and +6 lands two bytes into its text.
    const size_t kategorienSize = 4 + sample::kKategorien.size() + 1;

    const struct {
        const char* part;
        Bytes file;
    } cases[] = {
        {"Dateikopf", Bytes()},
        {"Dateikopf", Bytes().i32(-1).u8(5)},
        {"Dateikopf", markedBelowVersion1(0)},
        {"Dateikopf", markedBelowVersion1(-7)},
        {"Titel", Bytes().i32(-1).i32(5).i32(50).chars("kurz")},
        {"Auswertungsmethode", withMethode(2)},
        {"Auswertungsmethode", withMethode(-1)},
        {"Posten", cut(4, 60)},
        {"Teilnehmer", damagedPatrol},
        {"Kategorien", cut(4, bodyEnd + 6)},
        {"Zusatzinformationen", cut(4, bodyEnd + kategorienSize + 6)},
        {"Sponsor-Einstellungen", withSponsor(Bytes()
                                                  .append(sample::node("Options", 1))
                                                  .i32(1)
                                                  .append(sample::node("Sponsor", 5))
                                                  .i32(0))},
        {"Sponsor-Einstellungen", sponsorHolding(sample::node("Picture", 2).u8(1))},
        {"Sponsor-Einstellungen", sponsorHolding(sample::node("Rang", 3).i32(1))},
        {"Sponsor-Einstellungen", withSponsor(sample::node("Options", 3).i32(1))},
    };
    // Each case must fail with NewerVersion false and a message naming its part in German.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        EventData e;
        const EventFileResult r = read(c.file, e);
        EXPECT_FALSE(r.Ok);
        EXPECT_FALSE(r.NewerVersion);
        EXPECT_EQ(r.Message, Utf8ToAnsi("Die Daten sind beschädigt oder kein Patrouillenritt "
                                        "(Fehler bei: ") +
                                 c.part + ").");
    }
}

TEST(EventFile, ASaveCutInsideItsOptionsOpensAndSaysTheSponsorSettingsWereReset) {
    // The options come last; a file that lost any part of them still holds
    // the whole event. A collection whose children could not all be read is
    // lost as a whole, so every cut gives the defaults, and the user hears
    // of it.
    EventData saved;
    sample::fill(saved);
    // Set to true so a reset to the default false shows in the whole-file case.
    saved.SponsorRang = true;
    const std::vector<unsigned char> full = written(saved);
    MemoryStream tree;
    DataStore options("Options", dsCollection);
    // Writes the same options tree the event writer appends, to learn its size.
    WriteSponsorOptions(options, saved);
    options.SaveToStream(tree, false);
    // The options are the last bytes, so their start is the file size minus the tree size; the
    // ASSERT checks that this matches where the version-4 fixture ends.
    const size_t optionsStart = full.size() - tree.Data().size();
    ASSERT_EQ(optionsStart, sample::file(4).data.size());

    const AnsiString warning =
        Utf8ToAnsi("Die Datei ist unvollständig: die Sponsor-Einstellungen wurden zurückgesetzt.");
    // Every cut from no options at all up to the whole file: keep == optionsStart leaves a
    // version-5 file without options, which also warns, unlike a real version-4 file.
    for (size_t keep = optionsStart; keep <= full.size(); ++keep) {
        SCOPED_TRACE(keep - optionsStart);
        const bool whole = keep == full.size();
        Bytes b;
        b.data.assign(full.begin(), full.begin() + static_cast<long>(keep));
        EventData e;
        fillWithOpenEventsSettings(e);
        const EventFileResult r = read(b, e);
        ASSERT_TRUE(r.Ok) << r.Message;
        EXPECT_EQ(r.Message, "");
        // Only the complete file reads without a warning.
        EXPECT_EQ(r.Warning, whole ? "" : warning);
        EXPECT_EQ(e.Titel, sample::kTitel);
        EXPECT_EQ(e.Posten.Count(), 1);
        EXPECT_EQ(e.Starter.Count(), 1);
        EXPECT_EQ(e.Kategorien, sample::kKategorien);
        EXPECT_EQ(e.Zusatzinfo, sample::kZusatzinfo);
        EXPECT_EQ(e.SponsorBild, whole ? sample::kSponsorBild : "");
        EXPECT_EQ(e.SponsorStart, whole);
        EXPECT_EQ(e.SponsorRang, whole);
    }

    // Cut one byte earlier, inside the memo text, the file is damaged and
    // refused, with no word of the options.
    Bytes damaged;
    // optionsStart - 1 drops the memo's last byte, its NUL, so the read fails at
    // Zusatzinformationen instead of warning about the options.
    damaged.data.assign(full.begin(), full.begin() + static_cast<long>(optionsStart - 1));
    EventData e;
    const EventFileResult r = read(damaged, e);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Warning, "");
    EXPECT_NE(r.Message.find("Zusatzinformationen"), AnsiString::npos) << r.Message;
}

TEST(EventFile, WriterRefusesWhatCouldNotBeReadBack) {
    EventData badMethode;
    // Methode 2 would be refused by the reader.
    badMethode.Methode = 2;
    EventData longMemo;
    // A memo of kMaxStreamStringSize characters is refused by the writer as well.
    longMemo.Zusatzinfo.assign(kMaxStreamStringSize, 'x');
    for (const EventData* e : {&badMethode, &longMemo}) {
        MemoryStream s;
        const EventFileResult r = WriteEvent(s, *e);
        EXPECT_FALSE(r.Ok);
        EXPECT_NE(r.Message, "");
    }
}

TEST(EventFile, BackupNameReplacesTheExtensionOfTheFileOnly) {
    const struct {
        const char* file;
        const char* backup;
    } cases[] = {
        {"/home/u/Ritte/Test.pat", "/home/u/Ritte/Test.bak"},
        {"Test.pat", "Test.bak"},
        {"/home/u/my.dir/Test", "/home/u/my.dir/Test.bak"},
        {"Test", "Test.bak"},
        {"/home/u/Test.2024.pat", "/home/u/Test.2024.bak"},
        {"/home/u/Test.", "/home/u/Test.bak"},
        {"/home/u/.pat", "/home/u/.bak"},
    };
    // Only the extension of the last path component is replaced: dots in folders are ignored, a
    // name without an extension gets ".bak" appended, and a trailing dot or a name that is only
    // ".pat" still ends in ".bak".
    for (const auto& c : cases)
        EXPECT_EQ(BackupFileName(c.file), c.backup) << c.file;
}

TEST(EventFile, FilesAreNamedInTheMessages) {
    TempDir dir;
    EventData e;
    // A missing file is refused with a message that names its full path.
    EventFileResult r = ReadEventFile(dir.file("fehlt.pat"), e);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message,
              Utf8ToAnsi("Die Datei " + dir.file("fehlt.pat") + " konnte nicht geöffnet werden."));

    Bytes cut = sample::file(2);
    // A version-2 file has no texts, so its last byte belongs to the patrol list, and the message
    // names Teilnehmer.
    cut.data.pop_back(); // the patrol block's last byte
    cut.stream().SaveToFile(dir.file("kaputt.pat"));
    // Unlike a stream read, the file-level message starts with "Die Datei" and the path.
    r = ReadEventFile(dir.file("kaputt.pat"), e);
    EXPECT_EQ(r.Message, Utf8ToAnsi("Die Datei " + dir.file("kaputt.pat") +
                                    " ist beschädigt oder kein Patrouillenritt (Fehler bei: "
                                    "Teilnehmer)."));

    // A file name in UTF-8 reaches the message as the program's text.
    r = ReadEventFile(dir.file("Ritt-Müller.pat"), e);
    EXPECT_NE(r.Message.find(Utf8ToAnsi("Ritt-Müller.pat")), std::string::npos);
}
