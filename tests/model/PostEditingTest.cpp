#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "PatrolEditing.h"
#include "PostEditing.h"
#include "ValueSync.h"

namespace {

PostInput named(const char* titel, bool deciding = false) {
    PostInput input;
    input.Titel = titel;
    input.Entscheidung = deciding;
    return input;
}

// For a change that must not ask.
bool noQuestion(const AnsiString& question) {
    ADD_FAILURE() << "asked: " << question;
    return false;
}

AnsiString titlesOf(PostenListe& posten) {
    AnsiString order;
    for (const AnsiString& t : SortedPostTitles(posten))
        order += t;
    return order;
}

std::vector<int32_t> positionsOf(const PostenListe& posten) {
    std::vector<int32_t> positions;
    for (int32_t i = 1; i <= posten.Count(); ++i)
        positions.push_back(posten.At(i)->Position);
    return positions;
}

} // namespace

TEST(AddPost, KeepsTheExtendedDefaultsAndSortsLastAfterADelete) {
    PostenListe posten;
    PostInput input = named("Karte");
    input.Wertungsfaktor = 3.0;
    input.NullZeit = 0.5;
    input.Gewichtung = 0.0;
    ASSERT_TRUE(AddPost(posten, input).Ok);
    const PostenData& post = *posten.At(1);
    EXPECT_EQ(post.Wertungsfaktor, 1.0);
    EXPECT_EQ(post.NullZeit, 1.0 / 480);
    EXPECT_EQ(post.Gewichtung, 0.9);

    ASSERT_TRUE(AddPost(posten, named("Seil")).Ok);
    ASSERT_TRUE(AddPost(posten, named("Wasser")).Ok);
    posten.Delete(1);
    EditResult added = AddPost(posten, named("Tor"));
    ASSERT_TRUE(added.Ok);
    // Two posts sharing a position would swap places at some later sort.
    EXPECT_EQ(added.Post->Position, 4);
    posten.Sort(PostenData::kByPosition);
    EXPECT_EQ(posten.At(posten.Count())->Titel, "Tor");
}

TEST(AddPost, RefusesTheHundredAndFirstPost) {
    PostenListe posten;
    for (int i = 0; i < kMaxPosten; ++i)
        ASSERT_TRUE(AddPost(posten, named("P")).Ok);
    EditResult r = AddPost(posten, named("zu viel"));
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, kTooManyPosten);
    EXPECT_EQ(posten.Count(), kMaxPosten);
}

TEST(PostEditing, AtMostOnePostDecides) {
    PostenListe posten;
    AddPost(posten, named("A", true));
    AddPost(posten, named("B"));
    AddPost(posten, named("C", true));
    EXPECT_EQ(posten.At(1)->Entscheidung, 0);
    EXPECT_EQ(posten.At(3)->Entscheidung, 1);
    PostInput change = named("B", true);
    ChangePost(posten, *posten.At(2), change, noQuestion);
    EXPECT_EQ(posten.At(2)->Entscheidung, 1);
    EXPECT_EQ(posten.At(3)->Entscheidung, 0);
}

TEST(MovePost, SwapsWithItsNeighbourAndRefusesTheEnds) {
    struct Case {
        int row;
        bool up;
        const char* order; // titles after the move
    } cases[] = {
        {1, true, "BAC"},  {0, true, "ABC"},   {2, false, "ABC"}, {1, false, "ACB"},
        {-1, true, "ABC"}, {-1, false, "ABC"}, {3, true, "ABC"},
    };
    for (const Case& c : cases) {
        PostenListe posten;
        for (const char* t : {"A", "B", "C"})
            AddPost(posten, named(t));
        posten.Sort(PostenData::kByPosition);
        MovePost(posten, c.row, c.up);
        EXPECT_EQ(titlesOf(posten), c.order) << c.row << (c.up ? " up" : " down");
    }
}

namespace {

constexpr double kSecond = 1.0 / 86400;
constexpr double kNoTime = 1.0; // what a result holds with no time stored

// What one patrol's result at the post holds before the change, by a
// letter: entered with 70 points (P), a time of 4:10 (T), both (B), none
// of them (N), or 70 points and a time of 0, as "Löschen" leaves it (0);
// or not entered, with nothing (-).
struct Held {
    bool entered;
    double punkte;
    double zeit;
};
Held heldAs(char letter) {
    const double time = 250 * kSecond;
    switch (letter) {
    case 'P':
        return {true, 70, kNoTime};
    case 'T':
        return {true, 0, time};
    case 'B':
        return {true, 70, time};
    case 'N':
        return {true, 0, kNoTime};
    case '0':
        return {true, 70, 0};
    default:
        return {false, 0, kNoTime};
    }
}

// A post "Parcours" judged by bewertung, three patrols and their results
// there holding what held names, a letter each.
struct ThreePatrols {
    PostenListe posten;
    StarterListe starter;
    std::vector<int32_t> ids;

    ThreePatrols(uint8_t bewertung, const char* held) {
        PostInput input = named("Parcours");
        input.Bewertung = bewertung;
        AddPost(posten, input);
        for (const char* name : {"Anna", "Beat", "Cla"}) {
            PatrolInput patrol;
            patrol.Reiter[0] = name;
            ids.push_back(AddPatrol(starter, patrol).Id);
        }
        SyncAllValueLists(posten, starter);
        for (int32_t k = 1; k <= 3; ++k) {
            const Held h = heldAs(held[k - 1]);
            result(k).Erfasst = h.entered ? 1 : 0;
            result(k).Punkte = h.punkte;
            result(k).Zeit = h.zeit;
        }
    }
    PostenData& post() { return *posten.At(1); }
    ValueData& result(int32_t k) { return *post().Werte.At(k); }
};

AnsiString question(const char* what) {
    return AnsiString(what) + "\n\nPosten trotzdem \xE4ndern?";
}

} // namespace

// Whether an entered result lacks a value is read from what it holds: a
// judging changed back keeps the results that still hold every value, and
// the question counts, and "Ja" drops, only those that really lack one.
// For each result dropped, typing what the question names on "Daten
// Eingabe", the values it keeps left as shown, enters it again.
TEST(ChangePost, AJudgingOfANewValueAsksForTheEnteredResultsThatLackIt) {
    const AnsiString lacksTime =
        question("2 erfasste Resultate dieses Postens haben keine Zeit, die neue "
                 "Bewertung verlangt sie. Die eingegebenen Werte bleiben "
                 "erhalten; die Resultate gelten als nicht erfasst, bis die Zeit "
                 "auf \"Daten Eingabe\" nachgetragen ist.");
    const AnsiString oneLacksTime =
        question("1 erfasstes Resultat dieses Postens hat keine Zeit, die neue "
                 "Bewertung verlangt sie. Die eingegebenen Werte bleiben "
                 "erhalten; das Resultat gilt als nicht erfasst, bis die Zeit "
                 "auf \"Daten Eingabe\" nachgetragen ist.");
    const AnsiString lacksPoints =
        question("1 erfasstes Resultat dieses Postens hat keine Punkte, die neue "
                 "Bewertung verlangt sie. Die eingegebenen Werte bleiben "
                 "erhalten; das Resultat gilt als nicht erfasst, bis die Punkte "
                 "auf \"Daten Eingabe\" nachgetragen sind.");
    const AnsiString lacksBoth =
        question("1 erfasstes Resultat dieses Postens hat weder Punkte noch Zeit, "
                 "die neue Bewertung verlangt sie. Die eingegebenen Werte bleiben "
                 "erhalten; das Resultat gilt als nicht erfasst, bis Punkte und "
                 "Zeit auf \"Daten Eingabe\" nachgetragen sind.");
    const AnsiString lacksEither =
        question("Bei 3 erfassten Resultaten dieses Postens fehlen Werte, die die neue Bewertung "
                 "verlangt: 1 hat keine Zeit, 1 hat keine Punkte, 1 hat weder Punkte noch Zeit. "
                 "Die eingegebenen Werte bleiben erhalten; die Resultate gelten als nicht erfasst, "
                 "bis die fehlenden Werte auf \"Daten Eingabe\" nachgetragen sind.");
    const struct {
        const char* name;
        uint8_t from;
        uint8_t to;
        const char* held; // per patrol, see heldAs
        AnsiString question;
        bool yes;
        const char* enteredAfter; // per patrol
    } cases[] = {
        {"points to points and time, Ja", kJudgePoints, kJudgePointsThenTime, "PP-", lacksTime,
         true, "000"},
        {"points to points and time, Nein", kJudgePoints, kJudgePointsThenTime, "PP-", lacksTime,
         false, "110"},
        {"points to time", kJudgePoints, kJudgeTime, "PP-", lacksTime, true, "000"},
        {"time to time and points", kJudgeTime, kJudgeTimeThenPoints, "T--", lacksPoints, true,
         "000"},
        // Points and time, changed to points alone and back: the results
        // entered with both keep them; one entered since with points only
        // lacks the time.
        {"changed back", kJudgePoints, kJudgePointsThenTime, "BBP", oneLacksTime, true, "110"},
        {"changed back through the time", kJudgeTime, kJudgeTimeThenPoints, "BBB", "", false,
         "111"},
        {"points of 0 and a time kept", kJudgePoints, kJudgePointsThenTime, "BT-", lacksPoints,
         true, "100"},
        {"a time of 0 is none", kJudgePoints, kJudgeTime, "0B-", oneLacksTime, true, "010"},
        // A post of a damaged file judged nothing.
        {"damaged to two values", 7, kJudgePointsThenTime, "NB-", lacksBoth, true, "010"},
        {"each lacks another value", 7, kJudgePointsThenTime, "PTN", lacksEither, true, "000"},
        {"nothing entered", kJudgePoints, kJudgeTimeThenPoints, "---", "", false, "000"},
        {"the other order", kJudgePointsThenTime, kJudgeTimeThenPoints, "PTB", "", false, "111"},
        {"a value less", kJudgeTimeThenPoints, kJudgeTime, "PTB", "", false, "111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThreePatrols ride(c.from, c.held);
        PostenData& post = ride.post();
        std::vector<JudgedValues> lacking;
        for (int32_t k = 1; k <= 3; ++k)
            lacking.push_back(LackingValues(post, ride.result(k), c.to));
        const bool changed = c.question.empty() || c.yes;
        int32_t counted = 0;
        for (int32_t k = 1; k <= 3; ++k)
            counted += heldAs(c.held[k - 1]).entered && lacking[k - 1].First != JudgedValue::None;
        EXPECT_EQ(EntriesLackingJudging(post, c.to), counted);
        EXPECT_EQ(counted > 0, !c.question.empty());

        std::vector<AnsiString> asked;
        PostInput input = named("Springen");
        input.Bewertung = c.to;
        const EditResult r = ChangePost(ride.posten, post, input, [&](const AnsiString& question) {
            asked.push_back(question);
            return c.yes;
        });
        EXPECT_EQ(asked, c.question.empty() ? std::vector<AnsiString>{}
                                            : std::vector<AnsiString>{c.question});
        EXPECT_EQ(r.Ok, changed);
        EXPECT_EQ(post.Bewertung, changed ? c.to : c.from);
        EXPECT_EQ(post.Titel, changed ? "Springen" : "Parcours");
        std::string enteredAfter;
        for (int32_t k = 1; k <= 3; ++k) {
            const ValueData& result = *post.Werte.At(k);
            const Held held = heldAs(c.held[k - 1]);
            enteredAfter += IsEntered(result) ? '1' : '0';
            // The values typed stay, to be entered again with the new one.
            EXPECT_EQ(result.Punkte, held.punkte);
            EXPECT_EQ(result.Zeit, held.zeit);
        }
        EXPECT_EQ(enteredAfter, c.enteredAfter);

        for (int32_t k = 1; k <= 3; ++k) {
            ValueData& result = *post.Werte.At(k);
            if (!changed || !heldAs(c.held[k - 1]).entered || IsEntered(result))
                continue;
            // Exactly what it lacks shows empty; typed there, the rest as
            // shown, it is entered again.
            const ShownValues shown = ShownValuesOf(post.Bewertung, result);
            const JudgedValues judged = JudgedValuesOf(post.Bewertung);
            JudgedValues empty;
            EntryText texts[2];
            for (int e = 0; e < 2; ++e) {
                const JudgedValue value = e == 0 ? judged.First : judged.Second;
                if (value == JudgedValue::None || (e == 0 ? shown.First : shown.Second))
                    continue;
                (empty.First == JudgedValue::None ? empty.First : empty.Second) = value;
                texts[e] = AnsiString(value == JudgedValue::Punkte ? "12" : "1:07");
            }
            EXPECT_EQ(empty, lacking[k - 1]) << "patrol " << k;
            StoreEntry(result, ReadEntry(post.Bewertung, shown, texts[0], texts[1]));
            EXPECT_TRUE(IsEntered(result)) << "patrol " << k;
        }
    }
}

// A change answered "Ja" and then undone: the results it left not entered
// count again, a 0 typed included, unless something else has left them not
// entered since (a withdrawal, "Löschen"), or they were never entered.
// Until then they stay not entered under every judging that asks for a
// value they lack, also one that asks for the value they hold and another.
TEST(ChangePost, AJudgingChangeUndoneEntersTheResultsItLeftAgain) {
    const struct {
        const char* name;
        uint8_t from;
        uint8_t to;
        int via;                    // a judging chosen between, or -1
        const char* held;           // as in the table above
        const char* since;          // per patrol after "Ja": W withdrawn, L cleared
        const char* enteredBetween; // after "Ja", and after the judging between
        const char* enteredAfterUndo;
    } cases[] = {
        {"points, a 0 included", kJudgePoints, kJudgePointsThenTime, -1, "PN-", "---", "000",
         "110"},
        {"time", kJudgeTime, kJudgePoints, -1, "TBT", "---", "010", "111"},
        {"through another judging", kJudgePoints, kJudgeTime, kJudgeTimeThenPoints, "PN-", "---",
         "000", "110"},
        // Points alone are not a result of points and time.
        {"through a judging of points and time", kJudgePoints, kJudgeTime, kJudgePointsThenTime,
         "PPP", "---", "000", "111"},
        {"withdrawn or cleared since", kJudgePoints, kJudgePointsThenTime, -1, "PPP", "WL-", "000",
         "001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThreePatrols ride(c.from, c.held);
        PostenListe& posten = ride.posten;
        PostenData& post = ride.post();
        PostInput input = named("Parcours");
        const auto yes = [](const AnsiString&) { return true; };
        const auto entered = [&] {
            std::string marks;
            for (int32_t k = 1; k <= 3; ++k)
                marks += IsEntered(*post.Werte.At(k)) ? '1' : '0';
            return marks;
        };
        input.Bewertung = c.to;
        ASSERT_TRUE(ChangePost(posten, post, input, yes).Ok);
        EXPECT_EQ(entered(), c.enteredBetween);
        if (c.via >= 0) {
            input.Bewertung = static_cast<uint8_t>(c.via);
            ASSERT_TRUE(ChangePost(posten, post, input, yes).Ok);
            EXPECT_EQ(entered(), c.enteredBetween) << "between";
        }
        for (int32_t k = 1; k <= 3; ++k) {
            if (c.since[k - 1] == 'W') {
                PatrolInput withdrawn;
                withdrawn.Abgemeldet = true;
                ASSERT_TRUE(ChangePatrol(ride.starter, posten, ride.ids[k - 1], withdrawn, yes).Ok);
                withdrawn.Abgemeldet = false;
                ASSERT_TRUE(ChangePatrol(ride.starter, posten, ride.ids[k - 1], withdrawn, yes).Ok);
            } else if (c.since[k - 1] == 'L') {
                ClearPatrolValues(posten, ride.ids[k - 1]);
                post.Werte.At(k)->Punkte = 70; // and typed again, not entered
            }
        }

        input.Bewertung = c.from;
        ASSERT_TRUE(ChangePost(posten, post, input, noQuestion).Ok);
        for (int32_t k = 1; k <= 3; ++k)
            EXPECT_EQ(post.Werte.At(k)->Punkte,
                      c.since[k - 1] == '-' ? heldAs(c.held[k - 1]).punkte : 70.0);
        EXPECT_EQ(entered(), c.enteredAfterUndo);
    }
}

TEST(ChangePost, RefusesAWeightingFactorNoTotalCanHold) {
    const struct {
        double factor;
        bool taken;
    } cases[] = {
        {1000, true},
        {-1000, true},
        {0.5, true},
        {0, true},
        {1000.001, false},
        {-1000.001, false},
        {30000000, false},
        {std::numeric_limits<double>::infinity(), false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        ThreePatrols ride(kJudgePoints, "P--");
        PostenData& post = ride.post();

        // Refused before anything is asked or changed.
        PostInput input = named("Springen");
        input.Bewertung = kJudgePointsThenTime;
        input.Wertungsfaktor = c.factor;
        int asked = 0;
        const EditResult r = ChangePost(ride.posten, post, input, [&](const AnsiString&) {
            ++asked;
            return true;
        });
        EXPECT_EQ(r.Ok, c.taken);
        EXPECT_EQ(r.Message, c.taken ? "" : kBadWertungsfaktor);
        EXPECT_EQ(asked, c.taken ? 1 : 0);
        EXPECT_EQ(post.Titel, c.taken ? "Springen" : "Parcours");
        EXPECT_EQ(post.Bewertung, c.taken ? kJudgePointsThenTime : kJudgePoints);
        EXPECT_EQ(IsEntered(*post.Werte.At(1)), !c.taken);
        if (c.taken)
            EXPECT_EQ(post.Wertungsfaktor, c.factor);
        else
            EXPECT_EQ(post.Wertungsfaktor, 1.0);
    }
}

// Posts A to E, the first two deleted: the rest are posts 1 to 3, and E
// moved up changes places with D alone.
TEST(NumberPosts, ADeleteLeavesNoGapAndAMoveSwapsNeighboursOnly) {
    PostenListe posten;
    for (const char* t : {"A", "B", "C", "D", "E"})
        AddPost(posten, named(t));
    posten.Sort(PostenData::kByPosition);
    posten.Delete(1);
    posten.Delete(1);
    EXPECT_EQ(titlesOf(posten), "CDE");
    EXPECT_EQ(positionsOf(posten), (std::vector<int32_t>{1, 2, 3}));

    ASSERT_TRUE(MovePost(posten, 2, true).Ok);
    EXPECT_EQ(titlesOf(posten), "CED");
    ASSERT_TRUE(MovePost(posten, 0, false).Ok);
    EXPECT_EQ(titlesOf(posten), "ECD");
    EXPECT_EQ(positionsOf(posten), (std::vector<int32_t>{1, 2, 3}));
}

// Files may hold posts that share a position or leave gaps. The order the
// first sort gives them is the one the lists showed when the file was
// opened; from then on it stays, and moves go by the rows shown.
TEST(NumberPosts, SharedPositionsKeepTheOrderOfTheFirstSort) {
    auto asStored = [](PostenListe& list) {
        const std::pair<const char*, int32_t> stored[] = {{"A", 1}, {"B", 4}, {"C", 4}, {"D", 9}};
        for (const auto& [titel, position] : stored) {
            PostenData* post = list.Add();
            post->Titel = titel;
            post->Position = position;
        }
    };
    PostenListe posten;
    asStored(posten);
    PostenListe sortedOnce; // what a single sort of the file's order gives
    asStored(sortedOnce);
    sortedOnce.Sort(PostenData::kByPosition);
    AnsiString shown;
    for (int32_t i = 1; i <= sortedOnce.Count(); ++i)
        shown += sortedOnce.At(i)->Titel;

    for (int refresh = 0; refresh < 4; ++refresh)
        EXPECT_EQ(titlesOf(posten), shown) << "refresh " << refresh;
    EXPECT_EQ(positionsOf(posten), (std::vector<int32_t>{1, 2, 3, 4}));

    ASSERT_TRUE(MovePost(posten, 2, true).Ok);
    AnsiString moved = shown;
    std::swap(moved[1], moved[2]);
    EXPECT_EQ(titlesOf(posten), moved);
}
