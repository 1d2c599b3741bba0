#include "StartTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

// The text a computed time is written as, when its field can take it and
// read it back.
StartTimeRecalc fieldText(double value) {
    if (!(value >= 0))
        return {};
    StartTimeRecalc result{true, FormatHoursMinutes(value)};
    try {
        ParseTimeOfDay(result.Text);
    } catch (const Exception&) {
        return {};
    }
    return result;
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

// The patrols of the list's view, in the list's order.
std::vector<StarterData*> viewOf(const StarterListe& starter) {
    std::vector<StarterData*> patrols;
    patrols.reserve(static_cast<size_t>(starter.Count()));
    for (int32_t i = 1; i <= starter.Count(); ++i)
        if (starter.Passes(*starter.At(i)))
            patrols.push_back(starter.At(i));
    return patrols;
}

} // namespace

int32_t StartSlotCount(int32_t patrols, bool twoPerSlot) {
    return twoPerSlot ? patrols / 2 + patrols % 2 : patrols;
}

StartTimeRecalc RecalcStartTimes(int32_t patrols, bool twoPerSlot, StartTimeMode mode,
                                 const StartTimeFields& fields) {
    const int32_t n = StartSlotCount(patrols, twoPerSlot);
    double first = 0;
    double interval = 0;
    double last = 0;
    try {
        first = ParseTimeOfDay(fields.First);
        last = ParseTimeOfDay(fields.Last);
        interval = ParseTimeOfDay(fields.Interval);
    } catch (const Exception&) {
        return {};
    }
    if (mode == StartTimeMode::Interval)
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

void AssignStartTimes(StarterListe& starter, double first, double interval, bool twoPerSlot) {
    for (StarterData* patrol : viewOf(starter))
        if (patrol->WunschStart == 0.0)
            patrol->WunschStart = 1.0;
    starter.Sort(StarterData::kByWishedStart);
    const std::vector<StarterData*> patrols = viewOf(starter);

    const size_t n = patrols.size();
    const int64_t noSlot = toMilliseconds(kNoStartSlot);
    StartSlots slots;
    slots.Interval = toMilliseconds(interval);
    slots.TwoPerSlot = twoPerSlot;
    slots.Slot.resize(n);
    slots.Wish.resize(n);
    slots.Parity.resize(n);
    slots.BeforeWaiting = static_cast<int32_t>(n);
    int64_t t = toMilliseconds(first);
    for (size_t i = 0; i < n; ++i) {
        StarterData& patrol = *patrols[i];
        patrol.StartNummer = static_cast<int32_t>(i + 1);
        patrol.IstStart = toDays(t);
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

    const int32_t w = slots.LastWish;
    if (w < 0 || w >= slots.BeforeWaiting - 1)
        return; // the times given in order stay, the waiting list's too
    moveTowardsWishes(slots);
    for (size_t i = 0; i < n; ++i)
        patrols[i]->IstStart = toDays(slots.Slot[i]);
}
