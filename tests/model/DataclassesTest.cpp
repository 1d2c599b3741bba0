/*
 * Checks the record classes of the data model: StarterData for a patrol, PostenData for a post
 * with its nested block of ValueData results, and ValueData for one result. Byte builders lay out
 * each record as every list version stores it. From those bytes the tests check four things: Load
 * reads older versions and keeps defaults for the fields they lack; Save writes the newest layout
 * back byte for byte; a cut stream leaves the fields read so far; and Compare and MatchesFilter
 * rank and filter by each key.
 */
#include <gtest/gtest.h>

#include "Bytes.h"
#include "Dataclasses.h"

namespace {

// The same patrol in the record layout of each list version.
Bytes starterBytes(int32_t version) {
    // Version 101 inserts two contact strings per rider and three flags after Anhaenger, and 102
    // appends the category. A reader given version 100 must therefore stop before any 101 field.
    Bytes b;
    b.i32(7).i32(12).str("Team Nord");
    b.str("Anna").str("Weg 1").str("1234 Dorf").str("Blitz").str("Haflinger");
    if (version >= 101)
        b.str("anna@example.org").str("0123 45");
    b.i32(9).f64(0.375).i32(41); // Alter, IstStart, Punkte
    b.str("Ben").str("Gasse 2").str("5678 Stadt").str("Sturm").str("Noriker");
    if (version >= 101)
        b.str("ben@example.org").str("0456 78");
    b.i32(11).f64(0.4).i32(3); // Alter, WunschStart, Wertung[0]
    b.u8(1);                   // Anhaenger
    if (version >= 101)
        b.u8(0).u8(1).u8(1); // Startgeld, Abgemeldet, Warteliste
    if (version >= 102)
        b.i32(2); // Kategorie
    return b;
}

// Layout: the title, four doubles (MittelPunkte, MittelZeit, ZielPunkte, ZielZeit), then
// Bewertung, Position and Entscheidung. Versions above 100 append four more doubles. The post's
// results follow as a nested ValueData list block of version 100 holding one 21-byte record.
Bytes postenBytes(int32_t version) {
    Bytes b;
    b.str("Wassergraben").f64(7.5).f64(0.01).f64(10.0).f64(0.002);
    b.u8(2).i32(3).u8(1); // Bewertung, Position, Entscheidung
    if (version > 100)
        b.f64(1.5).f64(2.0).f64(0.004).f64(0.7);
    b.listHead("ValueData", 100, 1);
    b.i32(7).f64(8.5).f64(0.003).u8(1);
    return b;
}

// A record read from the bytes of the newest layout writes the same bytes.
template <class Record> void expectWrittenBack(const Bytes& bytes, int32_t version) {
    // Comparing the whole output with the input shows both that Save picks the newest layout and
    // that no field is lost or reordered. This only holds when the input is already in that
    // layout.
    MemoryStream in = bytes.stream();
    Record record;
    ASSERT_TRUE(record.Load(in, version));
    MemoryStream out;
    EXPECT_TRUE(record.Save(out));
    EXPECT_EQ(out.Data(), bytes.data);
}

} // namespace

TEST(StarterData, ReadsEveryListVersionAndKeepsDefaultsOfMissingFields) {
    for (int32_t version : {100, 101, 102}) {
        SCOPED_TRACE(version);
        MemoryStream s = starterBytes(version).stream();
        StarterData p;
        ASSERT_TRUE(p.Load(s, version));
        // Zero remaining shows that Load consumed exactly the bytes of that version's layout, no
        // more and no fewer.
        EXPECT_EQ(s.Remaining(), 0);
        EXPECT_EQ(p.Id, 7);
        EXPECT_EQ(p.StartNummer, 12);
        EXPECT_EQ(p.GruppenName, "Team Nord");
        EXPECT_EQ(p.Reiter[0], "Anna");
        EXPECT_EQ(p.Rasse[0], "Haflinger");
        EXPECT_EQ(p.Reiter[1], "Ben");
        EXPECT_EQ(p.Ort[1], "5678 Stadt");
        EXPECT_EQ(p.Alter[0], 9);
        EXPECT_EQ(p.Alter[1], 11);
        EXPECT_EQ(p.IstStart, 0.375);
        EXPECT_EQ(p.Punkte, 41);
        EXPECT_EQ(p.WunschStart, 0.4);
        EXPECT_EQ(p.Wertung[0], 3);
        EXPECT_EQ(p.Anhaenger, 1);
        const bool v101 = version >= 101;
        EXPECT_EQ(p.EMail[0], v101 ? "anna@example.org" : "");
        EXPECT_EQ(p.Telefon[1], v101 ? "0456 78" : "");
        // Startgeld defaults to 1 when the version lacks the field. The 101 bytes store 0 so that
        // the two cases can be told apart.
        EXPECT_EQ(p.Startgeld, v101 ? 0 : 1);
        EXPECT_EQ(p.Abgemeldet, v101 ? 1 : 0);
        EXPECT_EQ(p.Warteliste, v101 ? 1 : 0);
        EXPECT_EQ(p.Kategorie, version >= 102 ? 2 : 0);
        // Rang is not among the stored bytes, yet it reads back as 10000.
        EXPECT_EQ(p.Rang, 10000);
    }
}

TEST(StarterData, WritesTheNewestLayout) {
    expectWrittenBack<StarterData>(starterBytes(102), 102);
}

TEST(StarterData, FailedLoadKeepsWhatWasRead) {
    Bytes cut = starterBytes(102);
    // Id and StartNummer take 8 bytes and the group name 4 + 9 + 1 = 14, so byte 22 begins "Anna".
    // Her field needs 9 bytes, and 30 cuts off its NUL, so Load fails inside the first rider's
    // name.
    cut.data.resize(30);
    MemoryStream s = cut.stream();
    StarterData p;
    EXPECT_FALSE(p.Load(s, 102));
    EXPECT_EQ(p.Id, 7);
    EXPECT_EQ(p.GruppenName, "Team Nord");
    // Fields after the cut keep their defaults: Startgeld stays 1 and Kategorie stays 0.
    EXPECT_EQ(p.Startgeld, 1);
    EXPECT_EQ(p.Kategorie, 0);
}

TEST(StarterData, CopyLeavesOutThePerPostScores) {
    StarterData p;
    p.Id = 4;
    p.StartNummer = 9;
    p.GruppenName = "Hof Linde";
    p.Reiter[1] = "Eva";
    p.Telefon[0] = "0815";
    p.Alter[1] = 14;
    p.IstStart = 0.4;
    p.Warteliste = 1;
    p.Startgeld = 0;
    p.Punkte = 17;
    p.Wertung[0] = 2;
    p.Wertung[1] = 5;
    p.Wertung[100] = 8;
    p.Rang = 3;
    p.Kategorie = 6;

    // Every stored field is copied, along with Punkte, Rang and Wertung[0]. Entries 1 and 100 of
    // Wertung come back 0, so only the first score survives a copy.
    const StarterData copy(p);
    EXPECT_EQ(copy.Id, 4);
    EXPECT_EQ(copy.StartNummer, 9);
    EXPECT_EQ(copy.GruppenName, "Hof Linde");
    EXPECT_EQ(copy.Reiter[1], "Eva");
    EXPECT_EQ(copy.Telefon[0], "0815");
    EXPECT_EQ(copy.Alter[1], 14);
    EXPECT_EQ(copy.IstStart, 0.4);
    EXPECT_EQ(copy.Warteliste, 1);
    EXPECT_EQ(copy.Startgeld, 0);
    EXPECT_EQ(copy.Punkte, 17);
    EXPECT_EQ(copy.Wertung[0], 2);
    EXPECT_EQ(copy.Rang, 3);
    EXPECT_EQ(copy.Kategorie, 6);
    EXPECT_EQ(copy.Wertung[1], 0);
    EXPECT_EQ(copy.Wertung[100], 0);
}

TEST(StarterData, CompareKeys) {
    struct Patrol {
        int32_t nr = 0, id = 0;
        double ist = 0, wunsch = 0;
        int32_t punkte = 0, w0 = 0;
        uint8_t warte = 0;
    };
    const auto make = [](const Patrol& p) {
        StarterData s;
        s.StartNummer = p.nr;
        s.Id = p.id;
        s.IstStart = p.ist;
        s.WunschStart = p.wunsch;
        s.Punkte = p.punkte;
        s.Wertung[0] = p.w0;
        s.Warteliste = p.warte;
        return s;
    };
    // What the rows show. Key 0 orders by StartNummer, then Id. Key 1 orders by IstStart with 0
    // (unset) last, ties by StartNummer, then Id. Key 2 orders by Punkte, then Wertung[0],
    // ignoring number and Id. Key 3 puts the waiting list last, then orders by WunschStart, then
    // Id. Key 4 ranks these rows by Id alone. Key 5 is key 2 reversed. Key 6 finds its pair equal.
    const struct {
        int32_t key;
        Patrol a, b;
        int expected;
    } cases[] = {
        {0, {.nr = 1, .id = 5}, {.nr = 2, .id = 1}, kCompareBefore},
        {0, {.nr = 2, .id = 3}, {.nr = 2, .id = 1}, kCompareAfter},
        {0, {.nr = 2, .id = 3}, {.nr = 2, .id = 3}, kCompareEqual},
        {1, {.nr = 9, .ist = 0.3}, {.nr = 1, .ist = 0.4}, kCompareBefore},
        {1, {.nr = 1, .ist = 0.0}, {.nr = 9, .ist = 0.4}, kCompareAfter}, // unset goes last
        {1, {.nr = 9, .ist = 0.4}, {.nr = 1, .ist = 0.0}, kCompareBefore},
        {1, {.nr = 1, .ist = 0.0}, {.nr = 2, .ist = 0.0}, kCompareBefore},
        {1, {.nr = 2, .id = 2, .ist = 0.4}, {.nr = 2, .id = 1, .ist = 0.4}, kCompareAfter},
        {2, {.punkte = 5, .w0 = 9}, {.punkte = 7, .w0 = 1}, kCompareBefore},
        {2, {.punkte = 7, .w0 = 2}, {.punkte = 7, .w0 = 1}, kCompareAfter},
        {2,
         {.nr = 1, .id = 1, .punkte = 7, .w0 = 1},
         {.nr = 2, .id = 2, .punkte = 7, .w0 = 1},
         kCompareEqual},
        {3, {.wunsch = 0.1, .warte = 1}, {.wunsch = 0.5}, kCompareAfter},
        {3, {.wunsch = 0.3}, {.wunsch = 0.4}, kCompareBefore},
        {3, {.id = 1, .wunsch = 0.3}, {.id = 2, .wunsch = 0.3}, kCompareBefore},
        {4, {.nr = 1, .id = 3}, {.nr = 2, .id = 2}, kCompareAfter},
        {5, {.punkte = 7, .w0 = 1}, {.punkte = 5, .w0 = 9}, kCompareBefore},
        {5, {.punkte = 7, .w0 = 1}, {.punkte = 7, .w0 = 2}, kCompareAfter},
        {5, {.nr = 1, .punkte = 7, .w0 = 2}, {.nr = 2, .punkte = 7, .w0 = 2}, kCompareEqual},
        {6, {.nr = 1, .id = 1}, {.nr = 2, .id = 2}, kCompareEqual},
    };
    for (const auto& c : cases) {
        const StarterData a = make(c.a), b = make(c.b);
        // &c - cases is the row's index, printed to locate a failing row.
        EXPECT_EQ(a.Compare(b, c.key), c.expected) << "key " << c.key << ", line " << (&c - cases);
    }
}

TEST(StarterData, CategoryFilter) {
    StarterData p;
    p.Kategorie = 2;
    const int32_t all = 0, below = -1, same = 2, other = 3;
    // A null filter, 0 and a negative value all match. A positive value other than the patrol's
    // category does not.
    EXPECT_TRUE(p.MatchesFilter(nullptr));
    EXPECT_TRUE(p.MatchesFilter(&all));
    EXPECT_TRUE(p.MatchesFilter(&below));
    EXPECT_TRUE(p.MatchesFilter(&same));
    EXPECT_FALSE(p.MatchesFilter(&other));
}

TEST(ValueData, RecordIs21Bytes) {
    ValueData v;
    v.StarterId = 7;
    v.Punkte = 8.5;
    v.Zeit = 0.003;
    v.Erfasst = 1;
    MemoryStream out;
    EXPECT_TRUE(v.Save(out));
    // StarterId (4), Punkte (8), Zeit (8) and Erfasst (1) make 21 bytes with no padding between
    // them.
    const Bytes expected = Bytes().i32(7).f64(8.5).f64(0.003).u8(1);
    EXPECT_EQ(out.Data(), expected.data);

    ValueData back;
    // Rewinds the same stream so the written record is read from its start.
    out.SetPosition(0);
    EXPECT_TRUE(back.Load(out, 100));
    EXPECT_EQ(back.StarterId, 7);
    EXPECT_EQ(back.Punkte, 8.5);
    EXPECT_EQ(back.Zeit, 0.003);
    EXPECT_EQ(back.Erfasst, 1);

    // Cut short after the points: what was read whole stays.
    MemoryStream cut(std::vector<unsigned char>(expected.data.begin(), expected.data.begin() + 15));
    ValueData partial;
    EXPECT_FALSE(partial.Load(cut, 100));
    EXPECT_EQ(partial.StarterId, 7);
    EXPECT_EQ(partial.Punkte, 8.5);
    EXPECT_EQ(partial.Zeit, 1.0);
}

TEST(ValueData, CompareByResultFollowsThePostsJudging) {
    struct Result {
        uint8_t erfasst;
        double punkte, zeit;
    };
    const Result none{0, 0.0, 1.0};
    // Each result is measured by its distance from the post's target, ZielPunkte 10.0 and ZielZeit
    // 0.01, and an entered result always comes first. Bewertung 0 ranks by points: 8 and 12 are
    // both 2 away, hence equal. Bewertung 1 ranks by time: 0.011 is 0.001 away and 0.008 is 0.002
    // away. Bewertung 2 uses points, then time; 3 uses time, then points; 7 finds these results
    // equal.
    const struct {
        uint8_t bewertung;
        Result a, b;
        int expected;
    } cases[] = {
        {0, {1, 0.0, 1.0}, none, kCompareBefore}, // entered before not entered
        {0, none, {1, 10.0, 0.01}, kCompareAfter},
        {0, {0, 9.0, 0.01}, {0, 3.0, 0.5}, kCompareEqual}, // two without an entry
        {0, {1, 9.0, 0.5}, {1, 12.0, 0.01}, kCompareBefore},
        {0, {1, 8.0, 0.01}, {1, 12.0, 0.5}, kCompareEqual},
        {1, {1, 0.0, 0.011}, {1, 10.0, 0.008}, kCompareBefore},
        {1, {1, 10.0, 0.013}, {1, 0.0, 0.008}, kCompareAfter},
        {2, {1, 9.0, 0.011}, {1, 11.0, 0.015}, kCompareBefore}, // points equal, time decides
        {2, {1, 9.0, 0.011}, {1, 10.0, 0.5}, kCompareAfter},    // points decide first
        {3, {1, 9.0, 0.011}, {1, 10.0, 0.5}, kCompareBefore},   // time decides first
        {3, {1, 9.0, 0.011}, {1, 10.0, 0.011}, kCompareAfter},  // time equal, points decide
        {7, {1, 9.0, 0.011}, {1, 10.0, 0.5}, kCompareEqual},
    };
    for (const auto& c : cases) {
        PostenData post;
        post.ZielPunkte = 10.0;
        post.ZielZeit = 0.01;
        post.Bewertung = c.bewertung;
        ValueData a, b;
        a.Erfasst = c.a.erfasst;
        a.Punkte = c.a.punkte;
        a.Zeit = c.a.zeit;
        b.Erfasst = c.b.erfasst;
        b.Punkte = c.b.punkte;
        b.Zeit = c.b.zeit;
        // Compare reaches the target values through the Posten pointer, so both results point to
        // the same post.
        a.Posten = b.Posten = &post;
        EXPECT_EQ(a.Compare(b, ValueData::kByResult), c.expected) << "line " << (&c - cases);
    }
}

TEST(ValueData, OtherKeys) {
    ValueData a, b;
    a.StarterId = 3;
    b.StarterId = 4;
    EXPECT_EQ(a.Compare(b, ValueData::kByStarterId), kCompareBefore);
    EXPECT_EQ(b.Compare(a, ValueData::kByStarterId), kCompareAfter);
    EXPECT_EQ(a.Compare(b, 2), kCompareEqual);
    // Entered results without their post cannot be measured: equal, never a crash.
    a.Erfasst = b.Erfasst = 1;
    // Now the points differ, so only the missing post keeps the two results equal.
    a.Punkte = 1.0;
    EXPECT_EQ(a.Compare(b, ValueData::kByResult), kCompareEqual);
}

TEST(ValueData, FilterGoesThroughThePatrol) {
    StarterData p;
    p.Kategorie = 2;
    const int32_t same = 2, other = 3, all = 0;
    ValueData v;
    EXPECT_TRUE(v.MatchesFilter(&other)); // no patrol linked
    // Once a patrol is linked, its category decides, with the same outcomes as
    // StarterData::MatchesFilter.
    v.Starter = &p;
    EXPECT_TRUE(v.MatchesFilter(nullptr));
    EXPECT_TRUE(v.MatchesFilter(&all));
    EXPECT_TRUE(v.MatchesFilter(&same));
    EXPECT_FALSE(v.MatchesFilter(&other));
}

TEST(PostenData, ReadsBothListVersionsWithItsResults) {
    for (int32_t version : {100, 101}) {
        SCOPED_TRACE(version);
        MemoryStream s = postenBytes(version).stream();
        PostenData post;
        ASSERT_TRUE(post.Load(s, version));
        // Nothing left over shows the nested result block was read as part of the post.
        EXPECT_EQ(s.Remaining(), 0);
        EXPECT_EQ(post.Titel, "Wassergraben");
        EXPECT_EQ(post.MittelPunkte, 7.5);
        EXPECT_EQ(post.MittelZeit, 0.01);
        EXPECT_EQ(post.ZielPunkte, 10.0);
        EXPECT_EQ(post.ZielZeit, 0.002);
        EXPECT_EQ(post.Bewertung, 2);
        EXPECT_EQ(post.Position, 3);
        EXPECT_EQ(post.Entscheidung, 1);
        const bool v101 = version > 100;
        EXPECT_EQ(post.Wertungsfaktor, v101 ? 1.5 : 1.0);
        EXPECT_EQ(post.NullPunkte, v101 ? 2.0 : 0.0);
        // Version 100 stores none of these four fields, so they keep the values a new PostenData
        // has.
        EXPECT_EQ(post.NullZeit, v101 ? 0.004 : 1.0 / 480);
        EXPECT_EQ(post.Gewichtung, v101 ? 0.7 : 0.9);
        ASSERT_EQ(post.Werte.Count(), 1);
        // With one result, At(1) returns it: the list is addressed from 1.
        EXPECT_EQ(post.Werte.At(1)->StarterId, 7);
        EXPECT_EQ(post.Werte.At(1)->Punkte, 8.5);
    }
}

TEST(PostenData, WritesItsRecordAndResultBlock) {
    expectWrittenBack<PostenData>(postenBytes(101), 101);

    PostenData post;
    FullStream full(40);
    // Save reports false once the stream stops accepting bytes after the first 40.
    EXPECT_FALSE(post.Save(full));
}

TEST(PostenData, ComparesByPositionOnly) {
    PostenData a, b;
    a.Position = 2;
    b.Position = 1;
    // Only a gets a ZielPunkte, to show that kByPosition looks at Position alone. Key 1 finds the
    // two equal.
    a.ZielPunkte = 1.0;
    EXPECT_EQ(a.Compare(b, PostenData::kByPosition), kCompareAfter);
    EXPECT_EQ(b.Compare(a, PostenData::kByPosition), kCompareBefore);
    EXPECT_EQ(a.Compare(b, 1), kCompareEqual);
}
