#pragma once
// Start numbers and start times for every patrol in one go. The organiser
// gives the first start and either the interval or the last start; with
// two starts per slot (patrols riding the course in opposite directions)
// two patrols share each time. Patrols with a wished start are moved near
// their wish by putting patrols without one in front of them (with two a
// time they take the times nearest their wishes); patrols on the waiting
// list come last.

#include <cstdint>
#include <vector>

#include "Ansi.h"
#include "Dataclasses.h"

// The start time of a waiting-list patrol that got no slot: two days.
inline constexpr double kNoStartSlot = 2.0;

// The number of distinct start times for that many patrols.
int32_t StartSlotCount(int32_t patrols, bool twoPerSlot);

// The three time fields of the start-time dialog as typed, "hh:nn".
struct StartTimeFields {
    AnsiString First;
    AnsiString Interval;
    AnsiString Last;
};

// Which field the organiser gave: the interval (the last start follows) or
// the last start (the interval follows).
enum class StartTimeMode { Interval, LastStart };

// Ok: the computed field's new text (the last start in interval mode, the
// interval in last-start mode); empty when the value has more hours than
// the field's two digits show, so that the field shows no wrong time and
// OK can still say why it refuses. The computed field is not read while
// it is empty so: the mode writes it anew. Not ok: a field the organiser
// gives does not read as hours and minutes, there is no interval to
// compute (one start time only), or the computed value is negative;
// nothing is to be written then.
struct StartTimeRecalc {
    bool Ok = false;
    AnsiString Text;
};

StartTimeRecalc RecalcStartTimes(int32_t patrols, bool twoPerSlot, StartTimeMode mode,
                                 const StartTimeFields& fields);

// The working arrays of the assignment, one element per patrol in the
// order of assignment, times in whole milliseconds so that two equal
// deviations compare equal.
struct StartSlots {
    std::vector<int64_t> Slot;   // the start time given (the waiting list's: two days)
    std::vector<int64_t> Wish;   // the wished start (no wish: one day)
    std::vector<uint8_t> Parity; // 0 first, 1 second of a shared time
    int32_t LastWish = -1;       // the last patrol with a wish, -1 for none
    int32_t BeforeWaiting = 0;   // patrols not on the waiting list
    int64_t Interval = 0;
    bool TwoPerSlot = false;
};

// The summed distance of the patrols with a wish from their wish when
// every one of them from position k on moves one start position later
// (k beyond the last: none moves). With two per slot a patrol that is the
// first of its time only becomes the second of it.
int64_t WishDeviation(const StartSlots& slots, int32_t k);

// What OK gives the patrols of the list's view, worked out before any
// record changes.
struct StartTimePlan {
    // The start of the patrol at position i of the view once the list is
    // sorted by key 3 (waiting list last, then by wish, then by Id), which
    // gets start number i + 1. Whole minutes below a day are stored as
    // TimeOfDayOfMinutes gives them.
    std::vector<double> Starts;
    // The latest start in whole milliseconds, kNoStartSlot not counted;
    // -1 for none.
    int64_t Latest = -1;
    // A start at 24:00 or later is no time of day: the lists would show it
    // as the next day's hour.
    bool PastMidnight() const;
};

// Start numbers 1, 2, ... in the order of key 3 and start times from first
// on, interval apart, two per time with twoPerSlot. Then, when there are
// patrols with a wish and non-waiting ones without, each patrol without a
// wish in turn takes the slot that brings the wishes closest, as long as
// one does; with twoPerSlot the patrols with a wish take the times that
// bring them nearest their wishes in sum (the earliest such on a tie) and
// those without take the rest in order. Waiting-list patrols then get
// kNoStartSlot. A wish of 0 counts as 1.0 (no wish). Changes nothing.
StartTimePlan PlanStartTimes(const StarterListe& starter, double first, double interval,
                             bool twoPerSlot);

struct StartTimeResult {
    bool Ok = true;
    AnsiString Message; // why nothing was changed
};

// Plans as PlanStartTimes and, when every start falls before midnight and
// the interval is at least a millisecond (or there is one start time
// only), gives the patrols of the list's view their numbers and times,
// stores a wish of 0 as 1.0 and leaves the list sorted by key 3. Otherwise
// nothing changes, not even the list's order, and the message says what to
// change.
StartTimeResult AssignStartTimes(StarterListe& starter, double first, double interval,
                                 bool twoPerSlot);
