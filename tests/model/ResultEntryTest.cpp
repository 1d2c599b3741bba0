#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "ResultEntry.h"
#include "ValueSync.h"

namespace {

constexpr double kSecond = 1.0 / 86400;

EntryWalk walkOver(int32_t posts, int32_t patrols, EntryOrder order, std::set<int32_t> skipped) {
    return {posts, patrols, order, [skipped](int32_t row) { return skipped.count(row) > 0; }};
}

TEST(NextEntry, WalksPostsOrPatrolsPastSkippedPatrols) {
    using O = EntryOrder;
    const std::optional<EntryPosition> end;
    struct Case {
        const char* name;
        int32_t posts;
        int32_t patrols;
        O order;
        std::set<int32_t> skipped;
        EntryPosition at;
        std::optional<EntryPosition> next;
    } cases[] = {
        {"patrol: next post", 3, 3, O::ByPatrol, {}, {0, 0}, EntryPosition{1, 0}},
        {"patrol: after the last post", 3, 3, O::ByPatrol, {}, {2, 0}, EntryPosition{0, 1}},
        {"patrol: skipped inside", 3, 4, O::ByPatrol, {1, 2}, {2, 0}, EntryPosition{0, 3}},
        {"patrol: skipped last", 3, 4, O::ByPatrol, {2, 3}, {2, 1}, end},
        {"patrol: the last result", 3, 3, O::ByPatrol, {}, {2, 2}, end},
        {"post: next patrol", 3, 3, O::ByPost, {}, {0, 0}, EntryPosition{0, 1}},
        // The first patrol withdrawn: the next post starts at the second.
        {"post: skipped first", 3, 3, O::ByPost, {0}, {0, 2}, EntryPosition{1, 1}},
        {"post: skipped inside", 3, 4, O::ByPost, {1, 2}, {0, 0}, EntryPosition{0, 3}},
        {"post: skipped last", 3, 4, O::ByPost, {2, 3}, {0, 1}, EntryPosition{1, 0}},
        {"post: the last result", 3, 3, O::ByPost, {}, {2, 2}, end},
        {"post: all skipped", 3, 3, O::ByPost, {0, 1, 2}, {0, 0}, end},
        {"patrol: all skipped", 3, 3, O::ByPatrol, {0, 1, 2}, {2, 0}, end},
        {"one post, by patrol", 1, 3, O::ByPatrol, {}, {0, 0}, EntryPosition{0, 1}},
        {"one post, by post", 1, 3, O::ByPost, {}, {0, 1}, EntryPosition{0, 2}},
        {"one post, its end", 1, 3, O::ByPost, {}, {0, 2}, end},
        {"one patrol, by post", 3, 1, O::ByPost, {}, {0, 0}, EntryPosition{1, 0}},
        {"one patrol, by patrol", 3, 1, O::ByPatrol, {}, {1, 0}, EntryPosition{2, 0}},
        {"one patrol, its end", 3, 1, O::ByPatrol, {}, {2, 0}, end},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextEntry(walkOver(c.posts, c.patrols, c.order, c.skipped), c.at), c.next)
            << c.name;
}

TEST(NextEntry, AsksOnlyTheRowsItMovesOver) {
    int asked = 0;
    EntryWalk walk{100, 2000, EntryOrder::ByPost, [&](int32_t row) {
                       ++asked;
                       return row < 1500;
                   }};
    EXPECT_EQ(NextEntry(walk, {0, 1999}), (EntryPosition{1, 1500}));
    EXPECT_EQ(asked, 1501);
}

TEST(IsSkippedInEntry, WithdrawnOrWaiting) {
    StarterData s;
    EXPECT_FALSE(IsSkippedInEntry(s));
    s.Abgemeldet = 1;
    EXPECT_TRUE(IsSkippedInEntry(s));
    s.Abgemeldet = 0;
    s.Warteliste = 1;
    EXPECT_TRUE(IsSkippedInEntry(s));
}

// nullptr for an editor left as it was shown.
EntryText typed(const char* text) {
    return text ? EntryText(text) : std::nullopt;
}

TEST(NewlyJudgedValues, NamesWhatTheNewJudgingAddsToTheOld) {
    using V = JudgedValue;
    constexpr uint8_t damaged = 7;
    const struct {
        uint8_t from;
        uint8_t to;
        V first;
        V second;
    } cases[] = {
        {kJudgePoints, kJudgePoints, V::None, V::None},
        {kJudgePoints, kJudgeTime, V::Zeit, V::None},
        {kJudgePoints, kJudgePointsThenTime, V::Zeit, V::None},
        {kJudgePoints, kJudgeTimeThenPoints, V::Zeit, V::None},
        {kJudgeTime, kJudgePoints, V::Punkte, V::None},
        {kJudgeTime, kJudgeTimeThenPoints, V::Punkte, V::None},
        // Fewer values, or the same in the other order: nothing is new.
        {kJudgePointsThenTime, kJudgePoints, V::None, V::None},
        {kJudgePointsThenTime, kJudgeTime, V::None, V::None},
        {kJudgePointsThenTime, kJudgeTimeThenPoints, V::None, V::None},
        {kJudgeTimeThenPoints, kJudgePointsThenTime, V::None, V::None},
        // A post of a damaged file judged nothing.
        {damaged, kJudgeTime, V::Zeit, V::None},
        {damaged, kJudgeTimeThenPoints, V::Zeit, V::Punkte},
        {kJudgePoints, damaged, V::None, V::None},
    };
    for (const auto& c : cases) {
        const JudgedValues added = NewlyJudgedValues(c.from, c.to);
        EXPECT_EQ(added.First, c.first) << int(c.from) << " to " << int(c.to);
        EXPECT_EQ(added.Second, c.second) << int(c.from) << " to " << int(c.to);
    }
}

// A result's values kept from an earlier entry, and the editors that show
// them, at the resolution values are typed.
TEST(ShownValuesOf, AResultNotEnteredShowsTheOneValueKeptOfTwo) {
    constexpr double kDay = 1.0;
    constexpr double kMilli = kSecond / 1000;
    constexpr uint8_t damaged = 7;
    const struct {
        const char* name;
        uint8_t bewertung;
        bool entered;
        double punkte;
        double zeit;
        bool first;
        bool second;
    } cases[] = {
        {"points kept, time new", kJudgePointsThenTime, false, 5, kDay, true, false},
        {"points kept, time cleared", kJudgePointsThenTime, false, 5, 0, true, false},
        {"points kept, second", kJudgeTimeThenPoints, false, 5, kDay, false, true},
        {"time kept, points new", kJudgeTimeThenPoints, false, 0, 67 * kSecond, true, false},
        {"time kept, second", kJudgePointsThenTime, false, 0, 67 * kSecond, false, true},
        {"nothing typed", kJudgePointsThenTime, false, 0, kDay, false, false},
        {"cleared", kJudgeTimeThenPoints, false, 0, 0, false, false},
        // A withdrawn patrol taken back: both kept, shown as not entered.
        {"both kept", kJudgePointsThenTime, false, 5, 67 * kSecond, false, false},
        // Compared as typed: points to the hundredth, times to the
        // millisecond.
        {"points below a hundredth", kJudgePointsThenTime, false, 0.004, kDay, false, false},
        {"a hundredth", kJudgePointsThenTime, false, 0.01, kDay, true, false},
        {"negative points", kJudgePointsThenTime, false, -2, kDay, true, false},
        {"a day less a millisecond", kJudgePointsThenTime, false, 0, kDay - kMilli, false, true},
        {"a day to the millisecond", kJudgePointsThenTime, false, 0, kDay - kMilli / 3, false,
         false},
        {"below a millisecond", kJudgeTimeThenPoints, false, 0, kMilli / 3, false, false},
        {"a millisecond", kJudgeTimeThenPoints, false, 0, kMilli, true, false},
        {"points not a number", kJudgePointsThenTime, false, std::nan(""), kDay, false, false},
        // A post of one value shows no value of a result not entered.
        {"one value: points", kJudgePoints, false, 5, kDay, false, false},
        {"one value: time", kJudgeTime, false, 0, 67 * kSecond, false, false},
        // Entered: every value of the post, a typed 0 and a day included.
        {"entered, two values", kJudgePointsThenTime, true, 0, kDay, true, true},
        {"entered, one value", kJudgeTime, true, 0, kDay, true, false},
        {"damaged, entered", damaged, true, 5, 67 * kSecond, false, false},
        {"damaged", damaged, false, 5, kDay, false, false},
    };
    for (const auto& c : cases) {
        ValueData result;
        result.Erfasst = c.entered;
        result.Punkte = c.punkte;
        result.Zeit = c.zeit;
        const ShownValues shown = ShownValuesOf(c.bewertung, result);
        EXPECT_EQ(shown.First, c.first) << c.name;
        EXPECT_EQ(shown.Second, c.second) << c.name;
    }
}

TEST(ReadEntry, ReadsTheEditorsByBewertung) {
    using E = EntryEditor;
    const std::optional<double> none;
    // The editors showing a value: all of an entered result, none or a
    // kept one of a result not entered.
    const ShownValues all{true, true};
    const ShownValues empty{};
    const ShownValues keptFirst{true, false};
    const ShownValues keptSecond{false, true};
    struct Case {
        uint8_t bewertung;
        ShownValues shown;
        const char* first;
        const char* second;
        E failed;
        bool given;
        std::optional<double> punkte;
        std::optional<double> zeit;
    } cases[] = {
        {0, all, "12.5", "x", E::None, true, 12.5, none},
        {0, all, "-3", "", E::None, true, -3.0, none},
        {0, all, "12.", "", E::First, true, none, none},
        {0, all, "", "", E::First, true, none, none}, // an entered value typed away
        {1, all, "1:05", "x", E::None, true, none, 65 * kSecond},
        {1, all, "45:30,25", "", E::None, true, none, 2730.25 * kSecond},
        {1, all, "1:60", "", E::First, true, none, none},
        {2, all, "3", "1:02,5", E::None, true, 3.0, 62.5 * kSecond},
        // The first of two values is kept when the second fails.
        {2, all, "3", "x", E::Second, true, 3.0, none},
        {2, all, "x", "1:00", E::First, true, none, none},
        {2, all, "x", "y", E::First, true, none, none},
        {3, all, "45:30", "7", E::None, true, 7.0, 2730 * kSecond},
        {3, all, "45:30", "", E::Second, true, none, 2730 * kSecond},
        {3, all, "1e3", "7", E::First, true, none, none},
        // An entered result: an editor left alone keeps its stored value.
        {2, all, nullptr, nullptr, E::None, false, none, none},
        {2, all, "8", nullptr, E::None, true, 8.0, none},
        {3, all, nullptr, "7", E::None, true, 7.0, none},
        // Not entered: empty editors give nothing, and one value given
        // needs the other.
        {0, empty, nullptr, nullptr, E::None, false, none, none},
        {0, empty, "", nullptr, E::None, false, none, none}, // typed and taken back
        {0, empty, "0", nullptr, E::None, true, 0.0, none},
        {1, empty, nullptr, "34", E::None, false, none, none}, // a hidden second editor
        {2, empty, nullptr, nullptr, E::None, false, none, none},
        {2, empty, "8", nullptr, E::Second, true, 8.0, none},
        {2, empty, "8", "", E::Second, true, 8.0, none},
        {2, empty, nullptr, "1:07", E::First, true, none, none},
        {3, empty, "1:00", "2", E::None, true, 2.0, 60 * kSecond},
        // Not entered with one value kept: the editor showing it stands
        // for it, the missing one typed enters the result, nothing typed
        // gives nothing.
        {2, keptFirst, nullptr, nullptr, E::None, false, none, none},
        {2, keptFirst, nullptr, "1:07", E::None, true, none, 67 * kSecond},
        {2, keptFirst, "6", "1:07", E::None, true, 6.0, 67 * kSecond},
        {2, keptFirst, "6", nullptr, E::Second, true, 6.0, none},
        {2, keptFirst, nullptr, "", E::None, false, none, none},
        // The kept value typed away: empty, as typed.
        {2, keptFirst, "", "1:07", E::First, true, none, none},
        {2, keptFirst, "", nullptr, E::None, false, none, none},
        {2, keptSecond, "5", nullptr, E::None, true, 5.0, none},
        {2, keptSecond, nullptr, "", E::None, false, none, none},
        {3, keptFirst, nullptr, "7", E::None, true, 7.0, none},
        {3, keptSecond, "1:00", nullptr, E::None, true, none, 60 * kSecond},
        {3, keptSecond, nullptr, nullptr, E::None, false, none, none},
        {3, keptSecond, "1:00", "", E::Second, true, none, 60 * kSecond},
        // No such Bewertung: reads nothing; a text typed marks the result.
        {4, all, "x", "y", E::None, true, none, none},
        {4, empty, nullptr, nullptr, E::None, false, none, none},
    };
    for (const Case& c : cases) {
        const EntryValues v = ReadEntry(c.bewertung, c.shown, typed(c.first), typed(c.second));
        const std::string name = std::to_string(c.bewertung) + " shows " +
                                 (c.shown.First ? "1" : "-") + (c.shown.Second ? "2" : "-") + " '" +
                                 (c.first ? c.first : "-") + "' '" + (c.second ? c.second : "-") +
                                 "'";
        EXPECT_EQ(v.Failed, c.failed) << name;
        EXPECT_EQ(v.Given, c.given) << name;
        EXPECT_EQ(v.Punkte.has_value(), c.punkte.has_value()) << name;
        EXPECT_EQ(v.Zeit.has_value(), c.zeit.has_value()) << name;
        if (c.punkte && v.Punkte) {
            EXPECT_DOUBLE_EQ(*v.Punkte, *c.punkte) << name;
        }
        if (c.zeit && v.Zeit) {
            EXPECT_NEAR(*v.Zeit, *c.zeit, 1e-12) << name;
        }
    }
}

TEST(StoreEntry, MarksTheResultEnteredOnlyWithEveryValue) {
    // Points that read and a time that does not: the points are stored,
    // the result stays not entered, and the change counts.
    ValueData result;
    result.Punkte = 5;
    result.Zeit = 0.25;
    EXPECT_TRUE(StoreEntry(result, ReadEntry(kJudgePointsThenTime, {}, "8", "1:6x")));
    EXPECT_EQ(result.Punkte, 8);
    EXPECT_EQ(result.Zeit, 0.25);
    EXPECT_EQ(result.Erfasst, 0);

    // Only the points typed: the time nobody typed is no value.
    EXPECT_TRUE(StoreEntry(result, ReadEntry(kJudgePointsThenTime, {}, "9", std::nullopt)));
    EXPECT_EQ(result.Zeit, 0.25);
    EXPECT_EQ(result.Erfasst, 0);

    EXPECT_TRUE(StoreEntry(result, ReadEntry(kJudgePointsThenTime, {}, "8", "1:06")));
    EXPECT_EQ(result.Punkte, 8);
    EXPECT_NEAR(result.Zeit, 66 * kSecond, 1e-12);
    EXPECT_EQ(result.Erfasst, 1);

    // A first value that fails stores nothing.
    EXPECT_FALSE(StoreEntry(result, ReadEntry(kJudgePointsThenTime, {true, true}, "x", "1:07")));
    EXPECT_EQ(result.Punkte, 8);
    EXPECT_NEAR(result.Zeit, 66 * kSecond, 1e-12);

    // A Bewertung of a damaged file reads nothing and marks the result.
    ValueData odd;
    EXPECT_TRUE(StoreEntry(odd, ReadEntry(9, {}, "x", "y")));
    EXPECT_EQ(odd.Punkte, 0.0);
    EXPECT_EQ(odd.Zeit, 1.0);
    EXPECT_EQ(odd.Erfasst, 1);
}

// A post with results for patrols 1 to n, synchronised as the event keeps
// them.
struct SmallEvent {
    explicit SmallEvent(int32_t n, uint8_t bewertung = kJudgePoints) {
        for (int32_t id = 1; id <= n; ++id) {
            StarterData* s = starter.Add();
            s->Id = id;
            s->StartNummer = id;
        }
        post.Bewertung = bewertung;
        SyncValueList(post, starter);
    }
    StarterListe starter;
    PostenData post;
};

TEST(FindResult, SearchesInStarterIdOrderAndSortsOnlyWhenItIsNotIn) {
    SmallEvent event(50);
    EXPECT_TRUE(event.post.Werte.IsSortedBy(ValueData::kByStarterId));
    for (int32_t id : {1, 17, 50})
        EXPECT_EQ(FindResult(event.post.Werte, id)->StarterId, id);
    EXPECT_EQ(FindResult(event.post.Werte, 51), nullptr);
    EXPECT_EQ(FindResult(event.post.Werte, 0), nullptr);

    // The evaluation leaves the results in result order.
    event.post.Werte.At(50)->Erfasst = 1;
    event.post.Werte.Sort(ValueData::kByResult);
    ASSERT_EQ(event.post.Werte.At(1)->StarterId, 50);
    EXPECT_EQ(FindResult(event.post.Werte, 50)->StarterId, 50);
    EXPECT_TRUE(event.post.Werte.IsSortedBy(ValueData::kByStarterId));
}

TEST(StoreAndAdvance, MovesOnOnlyWhenNoValueFails) {
    SmallEvent event(3, kJudgeTimeThenPoints);
    const EntryWalk walk = walkOver(2, 3, EntryOrder::ByPost, {1});
    const StarterData& patrol = *event.starter.At(1);
    ValueData* result = FindResult(event.post.Werte, 1);

    // The time is kept although the points fail, as the first of two.
    EntryStep step = StoreAndAdvance(event.post, patrol, "2:00", "zehn", walk, {0, 0});
    EXPECT_TRUE(step.Stored);
    EXPECT_EQ(step.Failed, EntryEditor::Second);
    EXPECT_FALSE(step.Next);
    EXPECT_NEAR(result->Zeit, 120 * kSecond, 1e-12);
    EXPECT_EQ(result->Erfasst, 0);

    step = StoreAndAdvance(event.post, patrol, "2:00", "10", walk, {0, 0});
    EXPECT_TRUE(step.Stored);
    EXPECT_EQ(step.Failed, EntryEditor::None);
    EXPECT_EQ(step.Next, (EntryPosition{0, 2}));
    EXPECT_NEAR(result->Zeit, 120 * kSecond, 1e-12);
    EXPECT_EQ(result->Punkte, 10);
    EXPECT_EQ(result->Erfasst, 1);

    // A patrol the post holds no result for: nothing stored, no move.
    StarterData stranger;
    stranger.Id = 99;
    step = StoreAndAdvance(event.post, stranger, "2:00", "10", walk, {0, 0});
    EXPECT_FALSE(step.Stored);
    EXPECT_EQ(step.Failed, EntryEditor::None);
    EXPECT_FALSE(step.Next);
}

// An editor left as it was shown stands for what it shows: Enter through it
// changes nothing, not even whether the result counts as entered, and goes
// on to the next result.
TEST(StoreAndAdvance, AnEditorNotTypedIntoKeepsTheStoredValue) {
    SmallEvent event(3, kJudgePointsThenTime);
    const EntryWalk walk = walkOver(1, 3, EntryOrder::ByPost, {});
    const StarterData& patrol = *event.starter.At(1);
    ValueData* result = FindResult(event.post.Werte, 1);
    result->Punkte = 12.345;
    result->Zeit = 0.25;

    for (bool entered : {false, true}) {
        result->Erfasst = entered;
        const EntryStep step =
            StoreAndAdvance(event.post, patrol, std::nullopt, std::nullopt, walk, {0, 0});
        EXPECT_FALSE(step.Stored) << entered;
        EXPECT_EQ(step.Next, (EntryPosition{0, 1})) << entered;
        EXPECT_EQ(result->Punkte, 12.345) << entered;
        EXPECT_EQ(result->Zeit, 0.25) << entered;
        EXPECT_EQ(result->Erfasst, entered) << entered;
    }

    // Entered: the time typed, the points kept.
    const EntryStep step =
        StoreAndAdvance(event.post, patrol, std::nullopt, AnsiString("1:00"), walk, {0, 0});
    EXPECT_TRUE(step.Stored);
    EXPECT_EQ(result->Punkte, 12.345);
    EXPECT_NEAR(result->Zeit, 60 * kSecond, 1e-12);
    EXPECT_EQ(result->Erfasst, 1);
}

// A result not entered shows empty editors: a time typed alone does not
// enter it with the points it happens to hold.
TEST(StoreAndAdvance, ANotEnteredResultNeedsEveryValue) {
    SmallEvent event(2, kJudgePointsThenTime);
    const EntryWalk walk = walkOver(1, 2, EntryOrder::ByPost, {});
    const StarterData& patrol = *event.starter.At(1);
    ValueData* result = FindResult(event.post.Werte, 1);

    EntryStep step =
        StoreAndAdvance(event.post, patrol, std::nullopt, AnsiString("1:00"), walk, {0, 0});
    EXPECT_FALSE(step.Stored);
    EXPECT_EQ(step.Failed, EntryEditor::First);
    EXPECT_FALSE(step.Next);
    EXPECT_EQ(result->Zeit, 1.0);
    EXPECT_EQ(result->Erfasst, 0);
}

// A post's judging changed to one of two values leaves the results entered
// before without their mark but with their values: the one kept and the
// other typed enter the result again, as typed.
TEST(StoreAndAdvance, AKeptValueAndTheMissingOneEnterTheResult) {
    for (uint8_t bewertung : {kJudgePointsThenTime, kJudgeTimeThenPoints}) {
        SCOPED_TRACE(int(bewertung));
        SmallEvent event(2, bewertung);
        const EntryWalk walk = walkOver(1, 2, EntryOrder::ByPost, {});
        const StarterData& patrol = *event.starter.At(1);
        ValueData* result = FindResult(event.post.Werte, 1);
        result->Punkte = 12.345; // from a file, finer than typed: it stays
        const bool timeFirst = bewertung == kJudgeTimeThenPoints;

        // Nothing typed: nothing stored, the walk goes on.
        EntryStep step =
            StoreAndAdvance(event.post, patrol, std::nullopt, std::nullopt, walk, {0, 0});
        EXPECT_FALSE(step.Stored);
        EXPECT_EQ(step.Next, (EntryPosition{0, 1}));
        EXPECT_EQ(result->Erfasst, 0);

        const EntryText time("1:07");
        step = StoreAndAdvance(event.post, patrol, timeFirst ? time : std::nullopt,
                               timeFirst ? std::nullopt : time, walk, {0, 0});
        EXPECT_TRUE(step.Stored);
        EXPECT_EQ(step.Failed, EntryEditor::None);
        EXPECT_EQ(step.Next, (EntryPosition{0, 1}));
        EXPECT_EQ(result->Punkte, 12.345);
        EXPECT_NEAR(result->Zeit, 67 * kSecond, 1e-12);
        EXPECT_EQ(result->Erfasst, 1);
    }
}

} // namespace
