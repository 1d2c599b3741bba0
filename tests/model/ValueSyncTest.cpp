/*
 * Checks that SyncValueList leaves a PostenData's Werte list with exactly one result for each
 * patrol of a StarterListe, in the patrol list's order and linked to the patrol. It also checks
 * that SyncAllValueLists does the same for every entry of a PostenListe and that the results share
 * the patrol list's filter. Results are added and dropped as patrols come and go, entered values
 * survive, and of a duplicated result the entered copy stays. expectInStep checks both the stored
 * StarterId and the Starter pointer of each result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EventFixtures.h"
#include "Eventfile.h"
#include "ValueSync.h"

namespace {

void addPatrols(StarterListe& starter, const std::vector<int32_t>& ids) {
    for (int32_t id : ids)
        starter.Add()->Id = id;
}

// A result made here is not entered (Erfasst 0) and has 0 points unless the caller says otherwise.
ValueData* addResult(PostenData& post, int32_t starterId, uint8_t erfasst = 0,
                     double punkte = 0.0) {
    ValueData* v = post.Werte.Add();
    v->StarterId = starterId;
    v->Erfasst = erfasst;
    v->Punkte = punkte;
    return v;
}

// Every result names the patrol it is linked to, and the lists match one
// to one, in Id order.
void expectInStep(const PostenData& post, const StarterListe& starter) {
    // The ASSERT stops the helper before indexing when the counts differ, since At(k) would then
    // run past the shorter list.
    ASSERT_EQ(post.Werte.Count(), starter.Count());
    for (int32_t k = 1; k <= starter.Count(); ++k) {
        const ValueData& v = *post.Werte.At(k);
        EXPECT_EQ(v.StarterId, starter.At(k)->Id);
        EXPECT_EQ(v.Starter, starter.At(k)) << "result " << k;
    }
}

} // namespace

// The cases cover results in another order, a patrol added or deleted, an empty side, and results
// whose patrols are all gone, which must be dropped and replaced.
TEST(SyncValueList, EveryPatrolGetsOneLinkedResult) {
    const struct {
        const char* name;
        std::vector<int32_t> patrols;
        std::vector<int32_t> results;
    } cases[] = {
        {"already in step", {3, 1, 2}, {2, 3, 1}},
        {"a patrol added", {1, 2, 3}, {1, 3}},
        {"a patrol deleted", {1, 3}, {1, 2, 3}},
        {"no results yet", {5, 4}, {}},
        {"no patrols left", {}, {1, 2}},
        {"results of other patrols only", {1, 2}, {8, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StarterListe starter;
        addPatrols(starter, c.patrols);
        PostenData post;
        for (int32_t id : c.results)
            addResult(post, id);
        SyncValueList(post, starter);
        expectInStep(post, starter);
    }
}

TEST(SyncValueList, KeepsTheEnteredResults) {
    StarterListe starter;
    addPatrols(starter, {1, 2, 3});
    PostenData post;
    addResult(post, 3, 1, 30.0);
    addResult(post, 1, 1, 10.0);
    SyncValueList(post, starter);
    expectInStep(post, starter);
    EXPECT_EQ(post.Werte.At(1)->Punkte, 10.0);
    EXPECT_EQ(post.Werte.At(2)->Erfasst, 0); // the new one is not entered
    // A result made for a new patrol starts with Zeit 1.0.
    EXPECT_EQ(post.Werte.At(2)->Zeit, 1.0);
    EXPECT_EQ(post.Werte.At(3)->Punkte, 30.0);

    // Two results for one patrol, which only a damaged file holds: the
    // entered one stays, wherever it stood.
    for (const bool enteredFirst : {true, false}) {
        SCOPED_TRACE(enteredFirst ? "entered first" : "entered second");
        PostenData twice;
        addResult(twice, 1);
        addResult(twice, 3);
        // The copy that is not entered carries 99 points, so a wrong survivor shows in the checks
        // below.
        addResult(twice, 2, enteredFirst ? 1 : 0, enteredFirst ? 20.0 : 99.0);
        addResult(twice, 2, enteredFirst ? 0 : 1, enteredFirst ? 99.0 : 20.0);
        SyncValueList(twice, starter);
        expectInStep(twice, starter);
        EXPECT_EQ(twice.Werte.At(2)->Punkte, 20.0);
        EXPECT_EQ(twice.Werte.At(2)->Erfasst, 1);
    }
}

TEST(SyncValueList, ResultsTakeThePatrolListsFilter) {
    int32_t filter = 2;
    StarterListe starter;
    // The filter is read through the pointer: with value 2, only patrol 2, given Kategorie 2
    // below, is shown.
    starter.SetFilter(&filter);
    addPatrols(starter, {1, 2, 3});
    starter.At(2)->Kategorie = 2;
    PostenListe posten;
    posten.Add();
    posten.Add();
    SyncAllValueLists(posten, starter);
    for (int32_t i = 1; i <= 2; ++i) {
        const ValueListe& werte = posten.At(i)->Werte;
        EXPECT_EQ(werte.Filter(), &filter);
        EXPECT_EQ(werte.Count(), 3); // all patrols, whatever the filter shows
        // Count sees every result, while GetCount and GetItem see only the ones the shared filter
        // lets through.
        ASSERT_EQ(werte.GetCount(), 1);
        EXPECT_EQ(werte.GetItem(1)->StarterId, 2);
    }
}

TEST(SyncValueList, AReadEventIsAdoptedIntoTheOpenLists) {
    // The open event's lists, which the window's reports point at.
    int32_t filter = 2;
    EventData open;
    open.Starter.SetFilter(&filter);
    addPatrols(open.Starter, {40, 41});

    EventData read;
    MemoryStream file = sample::file(5).stream();
    ASSERT_TRUE(ReadEvent(file, read).Ok);
    // The read records are swapped into the open lists, so those lists keep their filter, and only
    // then synced, which links the results to the adopted patrols.
    open.Posten.SwapRecords(read.Posten);
    open.Starter.SwapRecords(read.Starter);
    SyncAllValueLists(open.Posten, open.Starter);

    EXPECT_EQ(open.Starter.Filter(), &filter);
    ASSERT_EQ(open.Starter.GetCount(), 1); // the sample's patrol is of category 2
    const ValueListe& werte = open.Posten.At(1)->Werte;
    expectInStep(*open.Posten.At(1), open.Starter);
    EXPECT_EQ(werte.At(1)->Erfasst, 1);
    EXPECT_EQ(werte.GetCount(), 1);
}
