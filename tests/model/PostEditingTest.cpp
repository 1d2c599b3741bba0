#include <gtest/gtest.h>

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

TEST(ChangePost, AJudgingOfANewValueAsksAndLeavesTheEnteredResultsWithoutItNotEntered) {
    const AnsiString lacksTime = "2 erfasste Resultate dieses Postens haben keine Zeit, die neue "
                                 "Bewertung verlangt sie. Die eingegebenen Werte bleiben "
                                 "erhalten; die Resultate gelten als nicht erfasst, bis die Zeit "
                                 "auf \"Daten Eingabe\" nachgetragen ist."
                                 "\n\nPosten trotzdem \xE4ndern?";
    const AnsiString lacksPoints = "1 erfasstes Resultat dieses Postens hat keine Punkte, die neue "
                                   "Bewertung verlangt sie. Die eingegebenen Werte bleiben "
                                   "erhalten; das Resultat gilt als nicht erfasst, bis die Punkte "
                                   "auf \"Daten Eingabe\" nachgetragen sind."
                                   "\n\nPosten trotzdem \xE4ndern?";
    const AnsiString lacksBoth = "1 erfasstes Resultat dieses Postens hat weder Punkte noch Zeit, "
                                 "die neue Bewertung verlangt sie. Die eingegebenen Werte bleiben "
                                 "erhalten; das Resultat gilt als nicht erfasst, bis Punkte und "
                                 "Zeit auf \"Daten Eingabe\" nachgetragen sind."
                                 "\n\nPosten trotzdem \xE4ndern?";
    const struct {
        const char* name;
        uint8_t from;
        uint8_t to;
        int entered; // of the three patrols' results, the first ones
        AnsiString question;
        bool yes;
        bool changed;
        int enteredAfter;
    } cases[] = {
        {"points to points and time, Ja", kJudgePoints, kJudgePointsThenTime, 2, lacksTime, true,
         true, 0},
        {"points to points and time, Nein", kJudgePoints, kJudgePointsThenTime, 2, lacksTime, false,
         false, 2},
        {"points to time", kJudgePoints, kJudgeTime, 2, lacksTime, true, true, 0},
        {"time to time and points", kJudgeTime, kJudgeTimeThenPoints, 1, lacksPoints, true, true,
         0},
        // A post of a damaged file judged nothing.
        {"damaged to two values", 7, kJudgePointsThenTime, 1, lacksBoth, true, true, 0},
        {"nothing entered", kJudgePoints, kJudgeTimeThenPoints, 0, "", false, true, 0},
        {"the other order", kJudgePointsThenTime, kJudgeTimeThenPoints, 3, "", false, true, 3},
        {"a value less", kJudgeTimeThenPoints, kJudgeTime, 3, "", false, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PostenListe posten;
        StarterListe starter;
        PostInput input = named("Parcours");
        input.Bewertung = c.from;
        AddPost(posten, input);
        for (const char* name : {"Anna", "Beat", "Cla"}) {
            PatrolInput patrol;
            patrol.Reiter[0] = name;
            AddPatrol(starter, patrol);
        }
        SyncAllValueLists(posten, starter);
        PostenData& post = *posten.At(1);
        for (int32_t k = 1; k <= c.entered; ++k) {
            post.Werte.At(k)->Punkte = 5;
            post.Werte.At(k)->Erfasst = 1;
        }
        EXPECT_EQ(EntriesLackingJudging(post, c.to), c.question.empty() ? 0 : c.entered);

        std::vector<AnsiString> asked;
        input.Titel = "Springen";
        input.Bewertung = c.to;
        const EditResult r = ChangePost(posten, post, input, [&](const AnsiString& question) {
            asked.push_back(question);
            return c.yes;
        });
        EXPECT_EQ(asked, c.question.empty() ? std::vector<AnsiString>{}
                                            : std::vector<AnsiString>{c.question});
        EXPECT_EQ(r.Ok, c.changed);
        EXPECT_EQ(post.Bewertung, c.changed ? c.to : c.from);
        EXPECT_EQ(post.Titel, c.changed ? "Springen" : "Parcours");
        int enteredAfter = 0;
        for (int32_t k = 1; k <= 3; ++k)
            enteredAfter += post.Werte.At(k)->Erfasst;
        EXPECT_EQ(enteredAfter, c.enteredAfter);
        // The points typed stay, to be entered again with the new value.
        for (int32_t k = 1; k <= c.entered; ++k)
            EXPECT_EQ(post.Werte.At(k)->Punkte, 5.0);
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
