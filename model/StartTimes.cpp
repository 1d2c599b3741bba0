#include "StartTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "Exceptions.h"
#include "Utils.h"

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;
// Wishes come from files too; far beyond any event they stop growing, so
// that no sum of deviations can overflow.
constexpr double kLargestDays = 1e5;

int64_t toMilliseconds(double days) {
    if (std::isnan(days))
        return static_cast<int64_t>(kMillisecondsPerDay); // no wish
    return std::llround(std::clamp(days, -kLargestDays, kLargestDays) * kMillisecondsPerDay);
}

double toDays(int64_t milliseconds) {
    return static_cast<double>(milliseconds) / kMillisecondsPerDay;
}

// The text a computed time is written as. The field holds two digits of
// hours; a value beyond them is left out rather than shown wrong.
StartTimeRecalc fieldText(double value) {
    if (!(value >= 0))
        return {};
    const AnsiString text = FormatHoursMinutes(value);
    return {true, text.size() <= 5 ? text : AnsiString()};
}

// What the dialog writes for a value its field cannot show: nothing typed.
bool isEmptyField(const AnsiString& text) {
    return text.find_first_not_of(" :") == AnsiString::npos;
}

// A computed start as it is stored: whole minutes of the day as the field
// reads them back, so that "ändern" with nothing typed keeps the value.
double storedStart(int64_t milliseconds) {
    constexpr int64_t kMinute = 60000;
    if (milliseconds >= 0 && milliseconds < static_cast<int64_t>(kMillisecondsPerDay) &&
        milliseconds % kMinute == 0)
        return TimeOfDayOfMinutes(static_cast<int32_t>(milliseconds / kMinute));
    return toDays(milliseconds);
}

// Whether a patrol with a wish moves with the others from its position:
// with two per slot the first of a shared time only becomes the second.
bool movesLater(const StartSlots& slots, size_t j) {
    return !slots.TwoPerSlot || slots.Parity[j] == 1;
}

int64_t deviation(const StartSlots& slots, size_t j, bool moved) {
    const int64_t slot = slots.Slot[j] + (moved && movesLater(slots, j) ? slots.Interval : 0);
    return std::llabs(slots.Wish[j] - slot);
}

// WishDeviation for every k from 0 to LastWish + 1 in one walk: the
// patrols before k keep their slot, those from k on move.
std::vector<int64_t> wishDeviations(const StartSlots& slots) {
    const size_t wished = static_cast<size_t>(slots.LastWish + 1);
    std::vector<int64_t> sums(wished + 1, 0);
    for (size_t j = wished; j-- > 0;)
        sums[j] = sums[j + 1] + deviation(slots, j, true);
    int64_t kept = 0;
    for (size_t k = 0; k <= wished; ++k) {
        sums[k] += kept;
        if (k < wished)
            kept += deviation(slots, k, false);
    }
    return sums;
}

// Each patrol without a wish in turn takes the slot that brings the
// wishes closest, moving the wishing patrols from there one position
// later, as long as that brings them closer at all. Needs patrols with a
// wish and at least one non-waiting patrol without.
void moveTowardsWishes(StartSlots& slots) {
    const int32_t w = slots.LastWish;
    int64_t best = WishDeviation(slots, w + 1);
    for (int32_t p = w + 1; p < slots.BeforeWaiting; ++p) {
        const std::vector<int64_t> sums = wishDeviations(slots);
        int32_t chosen = -1;
        for (int32_t k = 0; k <= w; ++k)
            if (sums[static_cast<size_t>(k)] < best) {
                best = sums[static_cast<size_t>(k)];
                chosen = k;
            }
        if (chosen < 0)
            break;
        const auto k = static_cast<size_t>(chosen);
        slots.Slot[static_cast<size_t>(p)] = slots.Slot[k];
        for (size_t j = k; j <= static_cast<size_t>(w); ++j) {
            if (movesLater(slots, j))
                slots.Slot[j] += slots.Interval;
            if (slots.TwoPerSlot)
                slots.Parity[j] = static_cast<uint8_t>(1 - slots.Parity[j]);
        }
    }
}

// With two starts a time, moving one patrol without a wish in front of a
// wishing one at first only turns it from the first of its time into the
// second: no wish comes closer, and moving patrol by patrol stops there.
// So the wishing patrols, in the order of their wishes, take the times of
// the schedule that bring them nearest their wishes in sum; wishes in
// order never do worse on times in order, so only which times they take is
// to choose. On a tie they take the earlier times: nobody without a wish
// goes in front of them for nothing. The patrols without a wish take the
// times left over, in order. Needs patrols with a wish and at least one
// non-waiting patrol without.
void placeNearestToWishes(StartSlots& slots) {
    const auto wished = static_cast<size_t>(slots.LastWish + 1);
    const auto timed = static_cast<size_t>(slots.BeforeWaiting);
    std::vector<int64_t> times(slots.Slot.begin(), slots.Slot.begin() + slots.BeforeWaiting);
    std::sort(times.begin(), times.end());
    // The wishing patrol j takes the time j + d, for a skip d from 0 to
    // spare. rest[d]: the least deviation of patrols j and after when j
    // takes a time at j + d or later; takes: whether j takes j + d itself
    // then.
    const size_t spare = timed - wished;
    const size_t width = spare + 1;
    std::vector<int64_t> rest(width, 0);
    std::vector<uint8_t> takes(wished * width, 0);
    for (size_t j = wished; j-- > 0;) {
        // rest[d] still holds patrol j + 1's row where it is read; rest[d + 1]
        // is already patrol j's.
        for (size_t d = width; d-- > 0;) {
            const int64_t take = std::llabs(slots.Wish[j] - times[j + d]) + rest[d];
            const bool takesHere = d == spare || take <= rest[d + 1];
            rest[d] = takesHere ? take : rest[d + 1];
            takes[j * width + d] = takesHere;
        }
    }
    std::vector<uint8_t> taken(timed, 0);
    for (size_t j = 0, d = 0; j < wished;) {
        if (takes[j * width + d]) {
            slots.Slot[j] = times[j + d];
            taken[j + d] = 1;
            ++j;
        } else {
            ++d;
        }
    }
    for (size_t p = wished, next = 0; p < timed; ++p, ++next) {
        while (taken[next])
            ++next;
        slots.Slot[p] = times[next];
    }
}

// The patrols of the list's view, in the list's order.
template <typename Patrol> std::vector<Patrol*> viewOf(const StarterListe& starter) {
    std::vector<Patrol*> patrols;
    patrols.reserve(static_cast<size_t>(starter.Count()));
    for (int32_t i = 1; i <= starter.Count(); ++i)
        if (starter.Passes(*starter.At(i)))
            patrols.push_back(starter.At(i));
    return patrols;
}

void treatNoWishAsOneDay(const std::vector<StarterData*>& patrols) {
    for (StarterData* patrol : patrols)
        if (patrol->WunschStart == 0.0)
            patrol->WunschStart = 1.0;
}

// The order OK numbers the patrols in is the one the list's own sort gives
// them. Its order of records that compare equal depends on where they
// stood, so the plan sorts a copy of the whole list, holding just what the
// sort and the view look at, rather than a list of its own making.
void planInListOrder(const StarterListe& starter, StarterListe& scratch) {
    if (!scratch.Resize(starter.Count()))
        throw std::bad_alloc();
    for (int32_t i = 1; i <= starter.Count(); ++i) {
        const StarterData& patrol = *starter.At(i);
        StarterData& copy = *scratch.At(i);
        copy.Id = patrol.Id;
        copy.Kategorie = patrol.Kategorie;
        copy.Warteliste = patrol.Warteliste;
        copy.WunschStart = patrol.WunschStart;
    }
    scratch.SetFilter(starter.Filter());
    treatNoWishAsOneDay(viewOf<StarterData>(scratch));
    scratch.Sort(StarterData::kByWishedStart);
}

AnsiString pastMidnightMessage(int64_t latest, bool twoPerSlot) {
    AnsiString text = "Die Startzeiten reichen bis " + FormatHoursMinutes(toDays(latest)) +
                      " und damit \xFC"
                      "ber Mitternacht hinaus; eine Startzeit muss vor 24:00 liegen.\n"
                      "Bitte eine fr\xFChere erste Startzeit, ein k\xFCrzeres Startintervall "
                      "oder eine fr\xFChere letzte Startzeit w\xE4hlen";
    if (!twoPerSlot)
        text += ", oder zwei Patrouillen je Startzeit mit \"gegenl\xE4ufige Starts\"";
    return text + ".\nEs wurde nichts ge\xE4ndert.";
}

AnsiString noIntervalMessage() {
    return "Mit dem Startintervall 00:00 bek\xE4men alle Patrouillen dieselbe Startzeit.\n"
           "Bitte ein Startintervall von mindestens 00:01 oder eine sp\xE4tere letzte "
           "Startzeit w\xE4hlen.\nEs wurde nichts ge\xE4ndert.";
}

} // namespace

int32_t StartSlotCount(int32_t patrols, bool twoPerSlot) {
    return twoPerSlot ? patrols / 2 + patrols % 2 : patrols;
}

StartTimeRecalc RecalcStartTimes(int32_t patrols, bool twoPerSlot, StartTimeMode mode,
                                 const StartTimeFields& fields) {
    const int32_t n = StartSlotCount(patrols, twoPerSlot);
    const bool byInterval = mode == StartTimeMode::Interval;
    double first = 0;
    double interval = 0;
    double last = 0;
    try {
        first = ParseHoursMinutes(fields.First);
        if (!(byInterval && isEmptyField(fields.Last)))
            last = ParseHoursMinutes(fields.Last);
        if (!(!byInterval && isEmptyField(fields.Interval)))
            interval = ParseHoursMinutes(fields.Interval);
    } catch (const Exception&) {
        return {};
    }
    if (byInterval)
        return n < 1 ? StartTimeRecalc{} : fieldText(first + (n - 1) * interval);
    // A division by zero would give infinity here, not an error: one start
    // time has no interval.
    if (n < 2)
        return {};
    return fieldText((last - first) / (n - 1));
}

int64_t WishDeviation(const StartSlots& slots, int32_t k) {
    int64_t sum = 0;
    for (int32_t j = 0; j <= slots.LastWish; ++j)
        sum += deviation(slots, static_cast<size_t>(j), j >= k);
    return sum;
}

bool StartTimePlan::PastMidnight() const {
    return Latest >= static_cast<int64_t>(kMillisecondsPerDay);
}

StartTimePlan PlanStartTimes(const StarterListe& starter, double first, double interval,
                             bool twoPerSlot) {
    StarterListe scratch;
    planInListOrder(starter, scratch);
    const std::vector<const StarterData*> patrols = viewOf<const StarterData>(scratch);

    const size_t n = patrols.size();
    const int64_t noSlot = toMilliseconds(kNoStartSlot);
    StartSlots slots;
    slots.Interval = toMilliseconds(interval);
    slots.TwoPerSlot = twoPerSlot;
    slots.Slot.resize(n);
    slots.Wish.resize(n);
    slots.Parity.resize(n);
    slots.BeforeWaiting = static_cast<int32_t>(n);
    std::vector<int64_t> inOrder(n);
    int64_t t = toMilliseconds(first);
    for (size_t i = 0; i < n; ++i) {
        const StarterData& patrol = *patrols[i];
        inOrder[i] = t;
        const bool waiting = patrol.Warteliste != 0;
        if (waiting && slots.BeforeWaiting == static_cast<int32_t>(n))
            slots.BeforeWaiting = static_cast<int32_t>(i);
        slots.Slot[i] = waiting ? noSlot : t;
        slots.Wish[i] = waiting ? noSlot : toMilliseconds(patrol.WunschStart);
        slots.Parity[i] = static_cast<uint8_t>(i % 2);
        if (!waiting && patrol.WunschStart < 1.0)
            slots.LastWish = static_cast<int32_t>(i);
        if (!twoPerSlot || i % 2 == 1)
            t += slots.Interval;
    }

    // Without patrols to move, the times given in order stay, the waiting
    // list's too.
    const int32_t w = slots.LastWish;
    const bool moves = w >= 0 && w < slots.BeforeWaiting - 1;
    if (moves && twoPerSlot)
        placeNearestToWishes(slots);
    else if (moves)
        moveTowardsWishes(slots);
    StartTimePlan plan;
    plan.Starts.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const bool slotless = moves && static_cast<int32_t>(i) >= slots.BeforeWaiting;
        const int64_t start = moves ? slots.Slot[i] : inOrder[i];
        plan.Starts.push_back(slotless ? kNoStartSlot : storedStart(start));
        if (!slotless)
            plan.Latest = std::max(plan.Latest, start);
    }
    return plan;
}

StartTimeResult AssignStartTimes(StarterListe& starter, double first, double interval,
                                 bool twoPerSlot) {
    const StartTimePlan plan = PlanStartTimes(starter, first, interval, twoPerSlot);
    // The organiser asked for one start a time, or two: an interval that
    // is no time at all would put every patrol at the first.
    const auto count = static_cast<int32_t>(plan.Starts.size());
    if (StartSlotCount(count, twoPerSlot) > 1 && toMilliseconds(interval) <= 0)
        return {false, noIntervalMessage()};
    if (plan.PastMidnight())
        return {false, pastMidnightMessage(plan.Latest, twoPerSlot)};
    treatNoWishAsOneDay(viewOf<StarterData>(starter));
    starter.Sort(StarterData::kByWishedStart);
    // The same sort as the plan's copy: the same patrols in the same places.
    const std::vector<StarterData*> patrols = viewOf<StarterData>(starter);
    for (size_t i = 0; i < patrols.size(); ++i) {
        patrols[i]->StartNummer = static_cast<int32_t>(i + 1);
        patrols[i]->IstStart = plan.Starts[i];
    }
    return {};
}
