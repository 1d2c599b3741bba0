/*
 * Tests adding, changing, searching, renumbering and clearing patrols, and how StarterRows ties
 * shown rows to patrol Ids. Each test builds its own StarterListe and, where results matter, a
 * PostenListe synced by SyncAllValueLists, so that posten.At(i)->Werte.At(k) is patrol k's result
 * at post i. Results count as entered by setting Erfasst directly. ChangePatrol takes a
 * ConfirmEdit callback, and the tests record every question it asks and answer it from a variable.
 */
#include <gtest/gtest.h>

#include "PatrolEditing.h"
#include "PostEditing.h"
#include "StarterRows.h"
#include "ValueSync.h"

namespace {

// Only the first rider's name is set, so every e-mail stays empty, which IsValidEmail accepts.
PatrolInput rider(const char* name) {
    PatrolInput input;
    input.Reiter[0] = name;
    return input;
}

} // namespace

TEST(AddPatrol, TakesTheNextIdAsIdAndStartNumber) {
    StarterListe starter;
    EditResult first = AddPatrol(starter, rider("Anna"));
    EXPECT_EQ(first.Id, 1);
    EXPECT_EQ(starter.At(1)->StartNummer, 1);
    AddPatrol(starter, rider("Beat"));
    AddPatrol(starter, rider("Cla"));
    // The largest Id counts whatever category the list lets through.
    starter.At(3)->Kategorie = 2;
    int32_t filter = 1;
    starter.SetFilter(&filter);
    EXPECT_EQ(NextStarterId(starter), 4);
    // The filter is removed again so that the calls after it see every patrol.
    starter.SetFilter(nullptr);
    // After the largest Id is deleted, it is given again.
    ASSERT_TRUE(DeletePatrol(starter, 3));
    // Only Ids 1 and 2 are left, so the next Id is 2 + 1 = 3: a deleted largest Id is reused, and
    // the start number follows it.
    EditResult again = AddPatrol(starter, rider("Dora"));
    EXPECT_EQ(again.Id, 3);
    EXPECT_EQ(FindPatrol(starter, 3)->Reiter[0], "Dora");
    EXPECT_EQ(FindPatrol(starter, 3)->StartNummer, 3);
}

TEST(IsValidEmail, WantsAnAtAndADotAfterIt) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"", true},
        {"anna@reitverein.ch", true},
        {"a.b@c.d", true},
        {"anna@reitverein", false},
        {"anna.reitverein.ch", false},
        {"anna.b@reitverein", false}, // the dot must come after the at sign
        {"@.", true},
        {" ", false},
    };
    // The empty text counts as valid, a lone space does not, and "@." shows that nothing is needed
    // around the at sign or the dot.
    for (const Case& c : cases)
        EXPECT_EQ(IsValidEmail(c.text), c.valid) << '"' << c.text << '"';
}

TEST(AddPatrol, ABadEmailAddressStoresNothingAndNamesTheAddress) {
    StarterListe starter;
    PatrolInput input = rider("Anna");
    // The second address slot is checked as well, not only the first.
    input.EMail[1] = "beat@hof";
    EditResult r = AddPatrol(starter, input);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, "ung\xFCltige Email Adresse (beat@hof)");
    EXPECT_EQ(starter.Count(), 0);
}

TEST(ChangePatrol, WithdrawingAsksThenClearsTheEnteredFlagsAndUntickingKeepsThemCleared) {
    StarterListe starter;
    PostenListe posten;
    AddPatrol(starter, rider("Anna"));
    AddPatrol(starter, rider("Beat"));
    for (const char* t : {"A", "B"})
        AddPost(posten, PostInput{t});
    // The sync gives each of the two posts a result for each patrol, which the loops below mark
    // entered with 7 points.
    SyncAllValueLists(posten, starter);
    for (int32_t i = 1; i <= 2; ++i)
        for (int32_t k = 1; k <= 2; ++k) {
            posten.At(i)->Werte.At(k)->Erfasst = 1;
            posten.At(i)->Werte.At(k)->Punkte = 7;
        }
    // Sums patrol k's Erfasst over both posts: 2 means entered at both, 0 at neither.
    const auto enteredOf = [&](int32_t k) {
        return posten.At(1)->Werte.At(k)->Erfasst + posten.At(2)->Werte.At(k)->Erfasst;
    };
    std::vector<AnsiString> asked;
    bool answer = false;
    const ConfirmEdit confirm = [&](const AnsiString& question) {
        asked.push_back(question);
        return answer;
    };

    PatrolInput withdrawn = InputOf(*FindPatrol(starter, 2));
    withdrawn.Abgemeldet = true;
    withdrawn.Reiter[0] = "Beat Meier";
    // Patrol 2 is entered at both posts, so withdrawing it would drop 2 results.
    EXPECT_EQ(EntriesDroppedByChange(posten, 2, withdrawn), 2);
    // A change refused anyway asks nothing.
    PatrolInput badAddress = withdrawn;
    badAddress.EMail[0] = "beat@hof";
    // The address check runs before any question, so asked stays empty.
    EXPECT_EQ(ChangePatrol(starter, posten, 2, badAddress, confirm).Message,
              "ung\xFCltige Email Adresse (beat@hof)");
    EXPECT_TRUE(asked.empty());
    // "Nein": not the tick, not the name, not a mark.
    EXPECT_FALSE(ChangePatrol(starter, posten, 2, withdrawn, confirm).Ok);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Die Patrouille hat 2 erfasste Resultate. Wird sie abgemeldet, gelten sie "
                        "als nicht erfasst und bleiben es, auch wenn das H\xE4kchen sp\xE4ter "
                        "wieder entfernt wird.\n\nPatrouille trotzdem \xE4ndern?");
    // With "Nein" nothing of the input is written, the new name included.
    EXPECT_EQ(FindPatrol(starter, 2)->Abgemeldet, 0);
    EXPECT_EQ(FindPatrol(starter, 2)->Reiter[0], "Beat");
    EXPECT_EQ(enteredOf(2), 2);

    answer = true;
    ASSERT_TRUE(ChangePatrol(starter, posten, 2, withdrawn, confirm).Ok);
    EXPECT_EQ(FindPatrol(starter, 2)->Reiter[0], "Beat Meier");
    // Nothing entered is left to drop: no question from here on.
    EXPECT_EQ(EntriesDroppedByChange(posten, 2, withdrawn), 0);
    withdrawn.Abgemeldet = false;
    // Unticking asks nothing (asked stays at 2) and does not set the flags again.
    ASSERT_TRUE(ChangePatrol(starter, posten, 2, withdrawn, confirm).Ok);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(enteredOf(1), 2) << "the other patrol";
    EXPECT_EQ(enteredOf(2), 0);
    // Only the entered flags go; the typed points stay at 7.
    for (int32_t i = 1; i <= 2; ++i)
        EXPECT_EQ(posten.At(i)->Werte.At(2)->Punkte, 7) << "points stay";

    // The waiting list, with one result entered, names itself.
    PatrolInput waiting = InputOf(*FindPatrol(starter, 1));
    waiting.Warteliste = true;
    // Patrol 1 keeps one entered result, which gives the singular wording of the question.
    posten.At(2)->Werte.At(1)->Erfasst = 0;
    EXPECT_EQ(EntriesDroppedByChange(posten, 1, waiting), 1);
    ASSERT_TRUE(ChangePatrol(starter, posten, 1, waiting, confirm).Ok);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2], "Die Patrouille hat 1 erfasstes Resultat. Kommt sie auf die Warteliste, "
                        "gilt es als nicht erfasst und bleibt es, auch wenn das H\xE4kchen "
                        "sp\xE4ter wieder entfernt wird.\n\nPatrouille trotzdem \xE4ndern?");
    EXPECT_EQ(enteredOf(1), 0);
}

TEST(ChangePatrol, APatrolThatIsGoneIsNotWritten) {
    StarterListe starter;
    PostenListe posten;
    AddPatrol(starter, rider("Anna"));
    // Id 5 does not exist; the callback fails the test if the change asks anything.
    EditResult r = ChangePatrol(starter, posten, 5, rider("Beat"), [](const AnsiString&) {
        ADD_FAILURE() << "asked";
        return true;
    });
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, "keine Patrouille ausgew\xE4hlt");
    EXPECT_EQ(starter.At(1)->Reiter[0], "Anna");
}

TEST(MatchesSearch, FindsLowerCaseInCapitalsUmlautsIncluded) {
    StarterData patrol;
    // Stored text holds capitals with umlauts; the search text is upper-cased by AnsiUpperCase
    // before it is passed in.
    patrol.GruppenName = "Reitclub S\xC4NTIS";
    patrol.Pferd[1] = "\xDC"
                      "BERMUT";
    patrol.Ort[0] = "8000 Z\xDCRICH";
    patrol.Strasse[0] = "Bahnhofstrasse";
    struct Case {
        const char* text;
        bool found;
    } cases[] = {
        {"s\xE4ntis", true},
        {"\xFC"
         "bermut",
         true},
        {"z\xFCrich", true},
        {"bahnhof", false}, // the street is not searched
        {"", false},
        {"xyz", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesSearch(patrol, AnsiUpperCase(c.text)), c.found) << c.text;
}

TEST(RenumberStartNumbers, NumbersInTheOrderGiven) {
    StarterListe starter;
    for (const char* name : {"A", "B", "C"})
        AddPatrol(starter, rider(name));
    // The Ids in list order get start numbers 1, 2, 3: Id 3 gets 1.
    RenumberStartNumbers(starter, {3, 1, 2});
    EXPECT_EQ(FindPatrol(starter, 3)->StartNummer, 1);
    EXPECT_EQ(FindPatrol(starter, 1)->StartNummer, 2);
    EXPECT_EQ(FindPatrol(starter, 2)->StartNummer, 3);
}

TEST(ClearPatrolValues, ClearsOnlyThatPatrolsResults) {
    StarterListe starter;
    PostenListe posten;
    AddPatrol(starter, rider("A"));
    AddPatrol(starter, rider("B"));
    AddPost(posten, PostInput{"P"});
    SyncAllValueLists(posten, starter);
    for (int32_t k = 1; k <= 2; ++k) {
        posten.At(1)->Werte.At(k)->Erfasst = 1;
        posten.At(1)->Werte.At(k)->Punkte = 5;
    }
    // Clears Erfasst and Punkte of patrol 1 alone, and patrol 2 keeps its mark.
    ClearPatrolValues(posten, 1);
    EXPECT_EQ(posten.At(1)->Werte.At(1)->Erfasst, 0);
    EXPECT_EQ(posten.At(1)->Werte.At(1)->Punkte, 0);
    EXPECT_EQ(posten.At(1)->Werte.At(2)->Erfasst, 1);
}

TEST(StarterRows, FollowTheIdWhenTheListIsSortedUnderThem) {
    StarterListe starter;
    for (const char* name : {"A", "B", "C"})
        AddPatrol(starter, rider(name));
    // Patrol 2 starts first (0.25), then patrol 1 (0.5), then patrol 3 with its default start.
    starter.At(1)->IstStart = 0.5;
    starter.At(2)->IstStart = 0.25;
    starter.At(2)->Kategorie = 1;
    starter.Sort(StarterData::kByStartTime);
    int32_t filter = 0;
    // Filter 0 still lets all three rows through, as the count of 3 shows.
    starter.SetFilter(&filter);
    StarterRows rows;
    rows.Fill(starter);
    ASSERT_EQ(rows.Count(), 3);
    // Row 0 holds Id 2, and Id 1 sits at row 1, following the start-time sort.
    EXPECT_EQ(rows.IdOf(0), 2);
    EXPECT_EQ(rows.RowOf(1), 1);
    EXPECT_TRUE(StarterRows::HasHeader(*rows.PatrolOf(starter, 0)));

    // Rows keep Ids rather than list positions, so re-sorting leaves row 0 on patrol B.
    starter.Sort(StarterData::kById);
    EXPECT_EQ(rows.PatrolOf(starter, 0)->Reiter[0], "B");
    EXPECT_EQ(rows.PatrolOf(starter, 2)->Reiter[0], "C");
    DeletePatrol(starter, 3);
    // The row of a deleted Id, and a row past the end, both give nullptr.
    EXPECT_EQ(rows.PatrolOf(starter, 2), nullptr);
    EXPECT_EQ(rows.PatrolOf(starter, 3), nullptr);

    // The list reads the filter through the pointer given to SetFilter, so setting it to 1 and
    // filling again leaves only patrol 2.
    filter = 1;
    rows.Fill(starter);
    ASSERT_EQ(rows.Count(), 1);
    EXPECT_EQ(rows.IdOf(0), 2);
}
