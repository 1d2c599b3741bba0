#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "StartTimes.h"
#include "Utils.h"

namespace {

TEST(RecalcStartTimes, KeepsFirstIntervalAndLastStartInStep) {
    using M = StartTimeMode;
    struct Case {
        const char* name;
        int32_t patrols;
        bool twoPerSlot;
        M mode;
        StartTimeFields fields;
        bool ok;
        const char* text;
    } cases[] = {
        {"interval", 20, false, M::Interval, {"09:00", "00:10", "14:00"}, true, "12:10"},
        {"last start", 31, false, M::LastStart, {"09:00", "00:10", "14:00"}, true, "00:10"},
        {"two per slot", 5, true, M::Interval, {"09:00", "00:10", "14:00"}, true, "09:20"},
        {"two per slot, even", 6, true, M::LastStart, {"09:00", "00:10", "09:40"}, true, "00:20"},
        {"one patrol, interval", 1, false, M::Interval, {"09:00", "00:10", "14:00"}, true, "09:00"},
        {"one patrol, last start", 1, false, M::LastStart, {"09:00", "00:10", "14:00"}, false, ""},
        {"two sharing one time", 2, true, M::LastStart, {"09:00", "00:10", "14:00"}, false, ""},
        {"no patrols", 0, false, M::Interval, {"09:00", "00:10", "14:00"}, false, ""},
        {"first not filled in", 20, false, M::Interval, {"9 :00", "00:10", "14:00"}, false, ""},
        {"interval not filled in", 20, false, M::LastStart, {"09:00", "00:1 ", "14:00"}, false, ""},
        // Every field is read, also the one the mode overwrites.
        {"unused field bad", 20, false, M::Interval, {"09:00", "00:10", "1 :3 "}, false, ""},
        // ... but what the dialog left empty for a time it could not show is
        // written anew.
        {"computed field left empty",
         20,
         false,
         M::Interval,
         {"09:00", "00:10", "  :  "},
         true,
         "12:10"},
        {"last start empty, last-start mode",
         20,
         false,
         M::LastStart,
         {"09:00", "00:10", "  :  "},
         false,
         ""},
        {"minutes beyond 59", 20, false, M::Interval, {"09:60", "00:10", "14:00"}, false, ""},
        // A negative interval cannot stand in its field: OK stays off
        // rather than assign from the first start with a stale interval.
        {"last before first", 5, false, M::LastStart, {"14:00", "00:10", "09:00"}, false, ""},
        {"last equals first", 5, false, M::LastStart, {"14:00", "00:10", "14:00"}, true, "00:00"},
        // Minutes of the interval are cut, as the field shows them.
        {"interval cut to the minute",
         8,
         false,
         M::LastStart,
         {"09:00", "00:10", "14:00"},
         true,
         "00:42"},
        // Past midnight the full hours are written, so that the organiser
        // sees why OK refuses; they read back.
        {"past midnight", 10, false, M::Interval, {"20:00", "00:30", "00:00"}, true, "24:30"},
        {"many intervals", 2000, false, M::Interval, {"00:00", "00:01", "00:00"}, true, "33:19"},
        {"91 from nine", 91, false, M::Interval, {"09:00", "00:10", "00:00"}, true, "24:00"},
        {"159 from nine", 159, false, M::Interval, {"09:00", "00:10", "00:00"}, true, "35:20"},
        {"past 59 hours", 100, false, M::Interval, {"09:00", "00:40", "00:00"}, true, "75:00"},
        {"more hours than two digits",
         100,
         false,
         M::Interval,
         {"09:00", "01:00", "00:00"},
         true,
         ""},
        {"interval of days", 2, false, M::LastStart, {"00:00", "00:10", "48:00"}, true, "48:00"},
        {"last start past 59 hours",
         2,
         false,
         M::LastStart,
         {"09:00", "00:10", "75:00"},
         true,
         "66:00"},
    };
    for (const Case& c : cases) {
        const StartTimeRecalc r = RecalcStartTimes(c.patrols, c.twoPerSlot, c.mode, c.fields);
        EXPECT_EQ(r.Ok, c.ok) << c.name;
        EXPECT_EQ(r.Text, c.text) << c.name;
    }
}

TEST(RecalcStartTimes, AWrittenLastStartSwitchedToLastStartModeKeepsTheInterval) {
    const StartTimeRecalc last =
        RecalcStartTimes(30, false, StartTimeMode::Interval, {"22:10", "00:07", "00:00"});
    ASSERT_TRUE(last.Ok);
    EXPECT_EQ(last.Text, "25:33");
    const StartTimeRecalc interval =
        RecalcStartTimes(30, false, StartTimeMode::LastStart, {"22:10", "00:00", last.Text});
    EXPECT_EQ(interval.Text, "00:07");
}

// A patrol of a small event: its Id, its wish ("" for none) and whether
// it waits; then what it gets.
struct Patrol {
    int32_t id;
    const char* wish;
    bool waiting;
    int32_t number;
    const char* start; // "hh:nn" with full hours; "slotless" for 2.0
};

struct AssignCase {
    const char* name;
    const char* first;
    const char* interval;
    bool twoPerSlot;
    std::vector<Patrol> patrols;
};

void fill(StarterListe& list, const std::vector<Patrol>& patrols) {
    for (const Patrol& p : patrols) {
        StarterData* s = list.Add();
        s->Id = p.id;
        s->StartNummer = 100 + p.id;
        s->WunschStart = *p.wish ? ParseTimeOfDay(p.wish) : 0.0;
        s->Warteliste = p.waiting;
    }
}

StarterData* byId(const StarterListe& list, int32_t id) {
    for (int32_t i = 1; i <= list.Count(); ++i)
        if (list.At(i)->Id == id)
            return list.At(i);
    return nullptr;
}

TEST(AssignStartTimes, PlacesPatrolsNearTheirWishes) {
    const AssignCase cases[] = {
        {"a wish before two without",
         "09:00",
         "00:30",
         false,
         {{3, "10:00", false, 1, "10:00"}, {1, "", false, 2, "09:00"}, {2, "", false, 3, "09:30"}}},
        {"no wishes: Id order, the waiting list gets the last times",
         "09:00",
         "00:10",
         false,
         {{2, "", true, 3, "09:20"}, {3, "", false, 2, "09:10"}, {1, "", false, 1, "09:00"}}},
        {"with moves the waiting list gets no slot",
         "09:00",
         "00:10",
         false,
         {{1, "09:20", false, 1, "09:10"},
          {2, "", false, 2, "09:00"},
          {3, "", true, 3, "slotless"}}},
        {"only wishes before the waiting list: no moves",
         "09:00",
         "00:10",
         false,
         {{1, "09:30", false, 1, "09:00"},
          {2, "09:40", false, 2, "09:10"},
          {3, "", true, 3, "09:20"}}},
        {"a wish of 00:00 is none",
         "09:00",
         "00:10",
         false,
         {{2, "00:00", false, 2, "09:10"}, {1, "", false, 1, "09:00"}}},
        {"a wish already met",
         "09:00",
         "00:10",
         false,
         {{1, "09:00", false, 1, "09:00"}, {2, "", false, 2, "09:10"}}},
        {"two per slot without wishes",
         "09:00",
         "00:10",
         true,
         {{1, "", false, 1, "09:00"},
          {2, "", false, 2, "09:00"},
          {3, "", false, 3, "09:10"},
          {4, "", false, 4, "09:10"},
          {5, "", false, 5, "09:20"}}},
        // Putting one patrol in front would only make the wishing one the
        // second of its time; it still gets the time nearest its wish.
        {"two per slot, one wish",
         "09:00",
         "00:10",
         true,
         {{9, "09:20", false, 1, "09:10"}, {1, "", false, 2, "09:00"}, {2, "", false, 3, "09:00"}}},
        {"two per slot, a wish between two times takes the earlier",
         "09:00",
         "00:10",
         true,
         {{9, "09:15", false, 1, "09:10"},
          {1, "", false, 2, "09:00"},
          {2, "", false, 3, "09:00"},
          {3, "", false, 4, "09:10"},
          {4, "", false, 5, "09:20"}}},
        {"two per slot, the waiting list gets no slot",
         "09:00",
         "00:10",
         true,
         {{9, "09:30", false, 1, "09:10"},
          {1, "", false, 2, "09:00"},
          {2, "", false, 3, "09:00"},
          {3, "", true, 4, "slotless"}}},
        {"two per slot, two wishes",
         "09:00",
         "00:10",
         true,
         {{8, "09:20", false, 1, "09:20"},
          {9, "09:20", false, 2, "09:20"},
          {1, "", false, 3, "09:00"},
          {2, "", false, 4, "09:00"},
          {3, "", false, 5, "09:10"},
          {4, "", false, 6, "09:10"},
          {5, "", false, 7, "09:30"}}},
        {"moves stop once no slot brings the wishes closer",
         "09:00",
         "00:10",
         false,
         {{5, "09:10", false, 1, "09:10"},
          {1, "", false, 2, "09:00"},
          {2, "", false, 3, "09:20"},
          {3, "", false, 4, "09:30"}}},
        {"the wish of a waiting patrol counts for nothing",
         "09:00",
         "00:10",
         false,
         {{1, "", false, 1, "09:00"}, {2, "09:00", true, 2, "09:10"}}},
        {"up to the last minute of the day",
         "23:50",
         "00:09",
         false,
         {{1, "", false, 1, "23:50"}, {2, "", false, 2, "23:59"}}},
    };
    for (const AssignCase& c : cases) {
        StarterListe list;
        fill(list, c.patrols);
        AssignStartTimes(list, ParseTimeOfDay(c.first), ParseTimeOfDay(c.interval), c.twoPerSlot);
        for (const Patrol& p : c.patrols) {
            const StarterData* s = byId(list, p.id);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->StartNummer, p.number) << c.name << ", patrol " << p.id;
            if (std::string(p.start) == "slotless") {
                EXPECT_EQ(s->IstStart, kNoStartSlot) << c.name << ", patrol " << p.id;
            } else {
                EXPECT_EQ(FormatHoursMinutes(s->IstStart), p.start)
                    << c.name << ", patrol " << p.id;
            }
            EXPECT_EQ(s->WunschStart,
                      *p.wish && std::string(p.wish) != "00:00" ? ParseTimeOfDay(p.wish) : 1.0)
                << c.name << ", patrol " << p.id;
        }
    }
}

TEST(AssignStartTimes, TimesStayOnTheMinuteOverManyIntervals) {
    StarterListe list;
    for (int32_t id = 1; id <= 2000; ++id)
        list.Add()->Id = id;
    const StartTimePlan plan =
        PlanStartTimes(list, ParseTimeOfDay("07:07"), ParseTimeOfDay("00:01"), false);
    ASSERT_EQ(plan.Starts.size(), 2000u);
    EXPECT_EQ(FormatHoursMinutes(plan.Starts.back()), "40:26");
    EXPECT_DOUBLE_EQ(plan.Starts.back() * 1440, 7 * 60 + 7 + 1999);
    EXPECT_EQ(plan.Latest, (7 * 60 + 7 + 1999) * 60000LL);
    EXPECT_TRUE(plan.PastMidnight());
}

// Every minute of a day as a start: each patrol holds the very value its
// "hh:nn" reads back as, so that "ändern" with nothing typed keeps it and a
// start typed by hand at the same minute sorts as equal.
TEST(AssignStartTimes, StoresEachStartAsItsTextReadsBack) {
    const std::pair<const char*, int32_t> schedules[] = {{"00:01", 1440}, {"00:07", 206}};
    for (const auto& [interval, count] : schedules) {
        StarterListe list;
        for (int32_t id = 1; id <= count; ++id)
            list.Add()->Id = id;
        AssignStartTimes(list, ParseTimeOfDay("00:00"), ParseTimeOfDay(interval), false);
        ASSERT_NE(list.At(count)->IstStart, 0.0) << interval;
        for (int32_t i = 1; i <= list.Count(); ++i) {
            const double start = list.At(i)->IstStart;
            const AnsiString text = FormatTimeOfDay(start);
            EXPECT_EQ(std::bit_cast<uint64_t>(start), std::bit_cast<uint64_t>(ParseTimeOfDay(text)))
                << interval << ", " << text;
        }
    }
}

// The refusal names the latest start and what would bring it before
// midnight; two per time only while it is not chosen.
TEST(AssignStartTimes, SaysHowLateTheStartsWouldRunAndWhatToChange) {
    const struct {
        int32_t patrols;
        bool twoPerSlot;
        const char* message;
    } cases[] = {
        {159, false,
         "Die Startzeiten reichen bis 35:20 und damit \xFC"
         "ber Mitternacht hinaus; eine Startzeit muss vor 24:00 liegen.\n"
         "Bitte eine fr\xFChere erste Startzeit, ein k\xFCrzeres Startintervall oder eine "
         "fr\xFChere letzte Startzeit w\xE4hlen, oder zwei Patrouillen je Startzeit mit "
         "\"gegenl\xE4ufige Starts\".\nEs wurde nichts ge\xE4ndert."},
        {181, true,
         "Die Startzeiten reichen bis 24:00 und damit \xFC"
         "ber Mitternacht hinaus; eine Startzeit muss vor 24:00 liegen.\n"
         "Bitte eine fr\xFChere erste Startzeit, ein k\xFCrzeres Startintervall oder eine "
         "fr\xFChere letzte Startzeit w\xE4hlen.\nEs wurde nichts ge\xE4ndert."},
    };
    for (const auto& c : cases) {
        StarterListe list;
        for (int32_t id = 1; id <= c.patrols; ++id)
            list.Add()->Id = id;
        const StartTimeResult r =
            AssignStartTimes(list, ParseTimeOfDay("09:00"), ParseTimeOfDay("00:10"), c.twoPerSlot);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Message, c.message) << c.patrols;
    }
}

TEST(AssignStartTimes, SaysWhyNoIntervalIsRefused) {
    for (bool twoPerSlot : {false, true}) {
        StarterListe list;
        for (int32_t id = 1; id <= 20; ++id)
            list.Add()->Id = id;
        const StartTimeResult r = AssignStartTimes(list, ParseTimeOfDay("09:00"), 0.0, twoPerSlot);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Message,
                  "Mit dem Startintervall 00:00 bek\xE4men alle Patrouillen dieselbe Startzeit.\n"
                  "Bitte ein Startintervall von mindestens 00:01 oder eine sp\xE4tere letzte "
                  "Startzeit w\xE4hlen.\nEs wurde nichts ge\xE4ndert.");
    }
}

// A patrol of a schedule that may pass midnight: a wish ("" for none),
// whether it waits.
struct LatePatrol {
    const char* wish;
    bool waiting;
};

struct MidnightCase {
    const char* name;
    int32_t patrols;
    const char* first;
    const char* interval;
    bool twoPerSlot;
    std::vector<LatePatrol> special; // the first patrols; the rest have no wish
    const char* latest;              // the last start given, or "refused"
};

// A start at 24:00 or later is refused for the whole schedule, and so is an
// interval of 00:00 that would put more than one start time at the first:
// no start number, no start time, no wish and not the list's order changes.
TEST(AssignStartTimes, RefusesStartsPastMidnightOrAtOneTimeAndChangesNothing) {
    const MidnightCase cases[] = {
        {"90 from nine every ten minutes", 90, "09:00", "00:10", false, {}, "23:50"},
        {"91 from nine every ten minutes", 91, "09:00", "00:10", false, {}, "refused"},
        // Today patrol 145 would start at 09:00 again, with patrol 1.
        {"159 from nine every ten minutes", 159, "09:00", "00:10", false, {}, "refused"},
        {"two per time share one", 180, "09:00", "00:10", true, {}, "23:50"},
        {"two per time, one more", 181, "09:00", "00:10", true, {}, "refused"},
        {"the waiting list's times count", 91, "09:00", "00:10", false, {{"", true}}, "refused"},
        // Moving towards the wishes gives the waiting list no time at all.
        {"with moves the waiting list takes no time",
         91,
         "09:00",
         "00:10",
         false,
         {{"", true}, {"12:00", false}},
         "23:50"},
        {"with moves, one too many",
         92,
         "09:00",
         "00:10",
         false,
         {{"", true}, {"12:00", false}},
         "refused"},
        {"a wish past the last start", 90, "09:00", "00:10", false, {{"23:59", false}}, "23:50"},
        {"the first start at midnight", 1, "24:00", "00:10", false, {}, "refused"},
        {"the last start at midnight", 2, "23:00", "01:00", false, {}, "refused"},
        {"no interval", 20, "09:00", "00:00", false, {}, "refused"},
        {"no interval, two per time", 3, "09:00", "00:00", true, {}, "refused"},
        {"no interval with moves",
         20,
         "09:00",
         "00:00",
         false,
         {{"", true}, {"12:00", false}},
         "refused"},
        {"no interval for one patrol", 1, "09:00", "00:00", false, {}, "09:00"},
        {"no interval for two sharing one time", 2, "09:00", "00:00", true, {}, "09:00"},
    };
    for (const MidnightCase& c : cases) {
        SCOPED_TRACE(c.name);
        StarterListe list;
        for (int32_t id = 1; id <= c.patrols; ++id) {
            StarterData* s = list.Add();
            // Ids against the list's order: a sort would show.
            s->Id = c.patrols + 1 - id;
            s->StartNummer = 500 + id;
            s->IstStart = 8.0 / 24;
            if (static_cast<size_t>(id) <= c.special.size()) {
                const LatePatrol& p = c.special[static_cast<size_t>(id - 1)];
                s->WunschStart = *p.wish ? ParseTimeOfDay(p.wish) : 0.0;
                s->Warteliste = p.waiting;
            }
        }
        std::vector<StarterData> before;
        std::vector<const StarterData*> order;
        for (int32_t i = 1; i <= list.Count(); ++i) {
            before.push_back(*list.At(i));
            order.push_back(list.At(i));
        }
        const StartTimeResult r = AssignStartTimes(list, ParseHoursMinutes(c.first),
                                                   ParseHoursMinutes(c.interval), c.twoPerSlot);
        EXPECT_EQ(r.Ok, std::string(c.latest) != "refused");
        if (std::string(c.latest) == "refused") {
            for (int32_t i = 1; i <= list.Count(); ++i) {
                const StarterData& now = *list.At(i);
                const StarterData& was = before[static_cast<size_t>(i - 1)];
                ASSERT_EQ(&now, order[static_cast<size_t>(i - 1)]) << "row " << i;
                EXPECT_EQ(now.StartNummer, was.StartNummer) << "row " << i;
                EXPECT_EQ(now.IstStart, was.IstStart) << "row " << i;
                EXPECT_EQ(now.WunschStart, was.WunschStart) << "row " << i;
            }
            continue;
        }
        // Each patrol its own time, or two at each with two per time; all of
        // them of this day.
        std::map<AnsiString, int32_t> perTime;
        double latest = 0;
        for (int32_t i = 1; i <= list.Count(); ++i) {
            const StarterData& s = *list.At(i);
            if (s.IstStart == kNoStartSlot)
                continue;
            ASSERT_LT(s.IstStart, 1.0);
            latest = std::max(latest, s.IstStart);
            ++perTime[FormatTimeOfDay(s.IstStart)];
        }
        EXPECT_EQ(FormatTimeOfDay(latest), c.latest);
        for (const auto& [time, count] : perTime)
            EXPECT_LE(count, c.twoPerSlot ? 2 : 1) << time;
    }
}

TEST(AssignStartTimes, OnlyThePatrolsOfTheViewAreNumbered) {
    StarterListe list;
    const int32_t category = 2;
    for (int32_t id = 1; id <= 4; ++id) {
        StarterData* s = list.Add();
        s->Id = id;
        s->Kategorie = id % 2 ? 1 : 2;
        s->StartNummer = 50;
    }
    list.SetFilter(&category);
    AssignStartTimes(list, ParseTimeOfDay("10:00"), ParseTimeOfDay("00:05"), false);
    EXPECT_EQ(byId(list, 2)->StartNummer, 1);
    EXPECT_EQ(byId(list, 4)->StartNummer, 2);
    EXPECT_EQ(FormatHoursMinutes(byId(list, 4)->IstStart), "10:05");
    EXPECT_EQ(byId(list, 1)->StartNummer, 50);
    EXPECT_EQ(byId(list, 1)->WunschStart, 0.0);
}

TEST(WishDeviation, SumsTheDistanceOfTheWishesFromTheMovedSlots) {
    StartSlots slots;
    slots.Interval = 10;
    slots.Slot = {0, 0, 10, 10, 20};
    slots.Wish = {30, 5, 10, 1000, 1000};
    slots.Parity = {0, 1, 0, 1, 0};
    slots.LastWish = 2;
    EXPECT_EQ(WishDeviation(slots, 3), 30 + 5 + 0);  // nothing moves
    EXPECT_EQ(WishDeviation(slots, 0), 20 + 5 + 10); // all move
    EXPECT_EQ(WishDeviation(slots, 2), 30 + 5 + 10);
    slots.TwoPerSlot = true; // only the second of a shared time moves on
    EXPECT_EQ(WishDeviation(slots, 0), 30 + 5 + 0);
    EXPECT_EQ(WishDeviation(slots, 1), 30 + 5 + 0);
}

// The moves as the rule states them, one deviation at a time, against
// which the assignment with one start a time is checked on random events.
std::map<int32_t, int64_t> referenceStarts(std::vector<StarterData*> order, int64_t first,
                                           int64_t interval) {
    StartSlots slots;
    slots.Interval = interval;
    const size_t n = order.size();
    slots.BeforeWaiting = static_cast<int32_t>(n);
    int64_t t = first;
    for (size_t i = 0; i < n; ++i) {
        const bool waiting = order[i]->Warteliste != 0;
        if (waiting && slots.BeforeWaiting == static_cast<int32_t>(n))
            slots.BeforeWaiting = static_cast<int32_t>(i);
        slots.Slot.push_back(waiting ? 2 * 86400000LL : t);
        slots.Wish.push_back(waiting ? 2 * 86400000LL
                                     : std::llround(order[i]->WunschStart * 86400000.0));
        slots.Parity.push_back(static_cast<uint8_t>(i % 2));
        if (!waiting && order[i]->WunschStart < 1.0)
            slots.LastWish = static_cast<int32_t>(i);
        t += interval;
    }
    const int32_t w = slots.LastWish;
    std::map<int32_t, int64_t> starts;
    if (w >= 0 && w < slots.BeforeWaiting - 1) {
        int64_t best = WishDeviation(slots, w + 1);
        for (int32_t p = w + 1; p < slots.BeforeWaiting; ++p) {
            int32_t k = -1;
            for (int32_t j = 0; j <= w; ++j)
                if (WishDeviation(slots, j) < best) {
                    best = WishDeviation(slots, j);
                    k = j;
                }
            if (k < 0)
                break;
            slots.Slot[p] = slots.Slot[k];
            for (int32_t j = k; j <= w; ++j)
                slots.Slot[j] += interval;
        }
    }
    t = first;
    for (size_t i = 0; i < n; ++i) {
        const bool moved = w >= 0 && w < slots.BeforeWaiting - 1;
        starts[order[i]->Id] = moved ? slots.Slot[i] : t;
        t += interval;
    }
    return starts;
}

// With one start a time every start stays where moving patrol by patrol
// puts it.
TEST(AssignStartTimes, OneStartATimeMovesAsTheRuleStatesOnRandomEvents) {
    std::mt19937 random(1234);
    for (int round = 0; round < 300; ++round) {
        StarterListe list;
        const int32_t n = 1 + static_cast<int32_t>(random() % 40);
        for (int32_t id = 1; id <= n; ++id) {
            StarterData* s = list.Add();
            s->Id = id;
            s->Warteliste = random() % 8 == 0;
            s->WunschStart = random() % 3 == 0 ? (540 + random() % 120) / 1440.0 : 0.0;
        }
        const int64_t interval = (1 + random() % 5) * 60000;
        for (int32_t i = 1; i <= n; ++i)
            if (list.At(i)->WunschStart == 0.0)
                list.At(i)->WunschStart = 1.0;
        list.Sort(StarterData::kByWishedStart);
        std::vector<StarterData*> order;
        for (int32_t i = 1; i <= n; ++i)
            order.push_back(list.At(i));
        const auto expected = referenceStarts(order, 540 * 60000, interval);

        AssignStartTimes(list, 540 / 1440.0, static_cast<double>(interval) / 86400000.0, false);
        for (int32_t i = 1; i <= n; ++i) {
            const StarterData* s = list.At(i);
            EXPECT_EQ(std::llround(s->IstStart * 86400000.0), expected.at(s->Id))
                << "round " << round << ", patrol " << s->Id;
        }
    }
}

int64_t milliseconds(double days) {
    return std::llround(days * 86400000.0);
}

// A random ride: up to 40 patrols, some on the waiting list, a share of
// them with a wish anywhere from an hour before the first start to an hour
// after the last, equal wishes and wishes of 00:00 among them, some to the
// second; a schedule that ends before midnight.
struct RandomRide {
    StarterListe list;
    int64_t first = 0;
    int64_t interval = 0;
    bool twoPerSlot = false;
};

void makeRandomRide(std::mt19937& random, RandomRide& ride) {
    const int32_t n = 1 + static_cast<int32_t>(random() % 40);
    ride.twoPerSlot = random() % 2 == 0;
    ride.first = static_cast<int64_t>(360 + random() % 240) * 60000;
    ride.interval = static_cast<int64_t>(1 + random() % 15) * 60000;
    const int64_t span = (n + 1) * ride.interval + 120 * 60000;
    const uint32_t wishShare = random() % 5; // of four
    int64_t lastWish = ride.first;
    for (int32_t id = 1; id <= n; ++id) {
        StarterData* s = ride.list.Add();
        s->Id = id * 37 % 1000; // not in the list's order
        s->Warteliste = random() % 8 == 0;
        if (random() % 4 >= wishShare)
            continue;
        int64_t wish =
            ride.first - 60 * 60000 + static_cast<int64_t>(random() % static_cast<uint64_t>(span));
        if (random() % 3 != 0)
            wish -= wish % 60000; // most wishes in whole minutes
        if (random() % 6 == 0)
            wish = lastWish;
        if (random() % 20 == 0)
            wish = 0;
        lastWish = wish;
        s->WunschStart = static_cast<double>(wish) / 86400000.0;
    }
}

// The least sum of distances the wishes can have from the schedule's
// times: every choice of times for them, the earliest wish on the
// earliest time chosen.
int64_t leastWishDeviation(std::vector<int64_t> wishes, const std::vector<int64_t>& times) {
    std::sort(wishes.begin(), wishes.end());
    int64_t least = -1;
    for (uint32_t chosen = 0; chosen < (1u << times.size()); ++chosen) {
        if (std::popcount(chosen) != static_cast<int>(wishes.size()))
            continue;
        int64_t sum = 0;
        size_t j = 0;
        for (size_t i = 0; i < times.size(); ++i)
            if (chosen & (1u << i))
                sum += std::llabs(wishes[j++] - times[i]);
        if (least < 0 || sum < least)
            least = sum;
    }
    return least;
}

// Over many random rides, with one start a time and with two: the numbers
// follow the order by wish; the times are the schedule's; no exchange of
// start times between a patrol with a wish and one without brings the
// wishes closer (it would only bring the one closer whose start is farther
// from its wish than the other's start is); and on small rides the wishes
// are as close in sum as any choice of the schedule's times makes them.
TEST(AssignStartTimes, PlacesTheWishesNearestOnRandomRides) {
    std::mt19937 random(39);
    int32_t ridesMoved = 0;
    int32_t ridesCheckedWhole = 0;
    for (int round = 0; round < 2000; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        RandomRide ride;
        makeRandomRide(random, ride);
        const StartTimeResult r =
            AssignStartTimes(ride.list, static_cast<double>(ride.first) / 86400000.0,
                             static_cast<double>(ride.interval) / 86400000.0, ride.twoPerSlot);
        ASSERT_TRUE(r.Ok) << r.Message;

        std::vector<const StarterData*> wished;
        std::vector<const StarterData*> unwished;
        std::vector<int64_t> given;
        for (int32_t i = 1; i <= ride.list.Count(); ++i) {
            const StarterData& s = *ride.list.At(i);
            ASSERT_EQ(s.StartNummer, i);
            if (i > 1) {
                const StarterData& before = *ride.list.At(i - 1);
                EXPECT_LE(std::tuple(before.Warteliste, before.WunschStart, before.Id),
                          std::tuple(s.Warteliste, s.WunschStart, s.Id))
                    << "number " << i;
            }
            ASSERT_NE(s.WunschStart, 0.0);
            if (s.Warteliste)
                continue;
            (s.WunschStart < 1.0 ? wished : unwished).push_back(&s);
            given.push_back(milliseconds(s.IstStart));
        }
        const bool moves = !wished.empty() && !unwished.empty();
        ridesMoved += moves;

        // The schedule's times: the first patrols' without moves, then the
        // waiting list's too; with moves the waiting list gets none.
        std::vector<int64_t> times;
        for (int32_t i = 0; i < ride.list.Count(); ++i)
            times.push_back(ride.first + (ride.twoPerSlot ? i / 2 : i) * ride.interval);
        for (int32_t i = 1; i <= ride.list.Count(); ++i) {
            const StarterData& s = *ride.list.At(i);
            if (!moves) {
                EXPECT_EQ(milliseconds(s.IstStart), times[static_cast<size_t>(i - 1)]);
            } else if (s.Warteliste) {
                EXPECT_EQ(s.IstStart, kNoStartSlot) << "number " << i;
            }
        }
        times.resize(given.size());
        std::sort(given.begin(), given.end());
        EXPECT_EQ(given, times);
        if (!moves)
            continue;

        for (const StarterData* a : wished) {
            const int64_t wish = milliseconds(a->WunschStart);
            const int64_t own = std::llabs(wish - milliseconds(a->IstStart));
            for (const StarterData* b : unwished)
                EXPECT_LE(own, std::llabs(wish - milliseconds(b->IstStart)))
                    << "number " << a->StartNummer << " and " << b->StartNummer;
        }
        if (times.size() <= 12) {
            ++ridesCheckedWhole;
            std::vector<int64_t> wishes;
            int64_t sum = 0;
            for (const StarterData* a : wished) {
                wishes.push_back(milliseconds(a->WunschStart));
                sum += std::llabs(wishes.back() - milliseconds(a->IstStart));
            }
            EXPECT_EQ(sum, leastWishDeviation(wishes, times));
        }
    }
    // The rides reached what they are for.
    EXPECT_GT(ridesMoved, 1000);
    EXPECT_GT(ridesCheckedWhole, 100);
}

} // namespace
