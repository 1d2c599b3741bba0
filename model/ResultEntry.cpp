/*
 * Turns what the operator typed for one patrol at one post into stored values and the next
 * position of the walk. StoreAndAdvance drives a single Enter: FindResult locates the patrol's
 * ValueData, ShownValuesOf decides which editors stand for a stored value, ReadEntry parses the
 * texts into EntryValues, and StoreEntry writes them and sets Erfasst. NextEntry is asked for the
 * next position only when no editor failed. The functions share no state; the walk's IsSkipped
 * callback is asked only for the patrol rows passed over.
 */
#include "ResultEntry.h"

#include <cmath>

#include "Exceptions.h"
#include "Utils.h"

namespace {

// An editor not typed into and one typed empty both count as blank.
bool isBlank(const EntryText& text) {
    return !text || text->empty();
}

// Gives the first unskipped row at or after patrol, or walk.Patrols when none is left; IsSkipped
// is never asked for a row at or past Patrols.
int32_t pastSkipped(const EntryWalk& walk, int32_t patrol) {
    while (patrol < walk.Patrols && walk.IsSkipped(patrol))
        ++patrol;
    return patrol;
}

} // namespace

JudgedValues JudgedValuesOf(uint8_t bewertung) {
    using V = JudgedValue;
    switch (bewertung) {
    case kJudgePoints:
        return {V::Punkte, V::None};
    case kJudgeTime:
        return {V::Zeit, V::None};
    case kJudgePointsThenTime:
        return {V::Punkte, V::Zeit};
    case kJudgeTimeThenPoints:
        return {V::Zeit, V::Punkte};
    default:
        return {};
    }
}

JudgedValues NewlyJudgedValues(uint8_t from, uint8_t to) {
    const JudgedValues before = JudgedValuesOf(from);
    JudgedValues added;
    // Example: from kJudgePoints to kJudgeTimeThenPoints gives before {Punkte, None} and to {Zeit,
    // Punkte}; Zeit is new and Punkte is skipped, so the result is {Zeit, None}.
    for (JudgedValue value : {JudgedValuesOf(to).First, JudgedValuesOf(to).Second}) {
        if (value == JudgedValue::None || value == before.First || value == before.Second)
            continue;
        (added.First == JudgedValue::None ? added.First : added.Second) = value;
    }
    return added;
}

bool IsSkippedInEntry(const StarterData& patrol) {
    return patrol.Abgemeldet != 0 || patrol.Warteliste != 0;
}

std::optional<EntryPosition> NextEntry(const EntryWalk& walk, EntryPosition at) {
    int32_t q = at.Post;
    int32_t p = at.Patrol;
    // ByPost moves down the patrols and wraps to the next post. Example with 3 patrols: at {0, 2},
    // pastSkipped(3) returns 3, so the walk goes to post 1 and the first unskipped patrol.
    // ByPatrol moves across the posts and wraps to the next unskipped patrol.
    if (walk.Order == EntryOrder::ByPost) {
        p = pastSkipped(walk, p + 1);
        if (p >= walk.Patrols) {
            ++q;
            p = pastSkipped(walk, 0);
        }
    } else {
        if (++q >= walk.Posts) {
            ++p;
            q = 0;
        }
        p = pastSkipped(walk, p);
    }
    // Running past the last post or the last unskipped patrol ends the walk.
    if (q < walk.Posts && p < walk.Patrols)
        return EntryPosition{q, p};
    return std::nullopt;
}

bool IsEntered(const ValueData& result) {
    return result.Erfasst != 0;
}

void LeaveNotEntered(ValueData& result) {
    result.Erfasst = 0;
    result.LeftByJudging = 0;
}

bool IsKeptValue(const ValueData& result, JudgedValue value) {
    constexpr double kPointSteps = 100;       // hundredths, as ParseZahl reads them
    constexpr double kTimeSteps = 86400000.0; // milliseconds per day
    // The time a default ValueData holds, in the same millisecond steps; computed once.
    static const double noTime = std::round(ValueData().Zeit * kTimeSteps);
    switch (value) {
    case JudgedValue::Punkte: {
        const double steps = std::round(result.Punkte * kPointSteps);
        // NaN and infinity are never taken as kept.
        return std::isfinite(steps) && steps != 0;
    }
    case JudgedValue::Zeit: {
        const double steps = std::round(result.Zeit * kTimeSteps);
        return std::isfinite(steps) && steps != 0 && steps != noTime;
    }
    default:
        return false;
    }
}

ShownValues ShownValuesOf(uint8_t bewertung, const ValueData& result) {
    const JudgedValues judged = JudgedValuesOf(bewertung);
    if (IsEntered(result))
        return {judged.First != JudgedValue::None, judged.Second != JudgedValue::None};
    // A post of one value shows a result that is not entered as empty.
    if (judged.Second == JudgedValue::None)
        return {};
    const bool first = IsKeptValue(result, judged.First);
    const bool second = IsKeptValue(result, judged.Second);
    // Both values kept, or neither: every editor stays empty.
    if (first == second)
        return {};
    return {first, second};
}

EntryValues ReadEntry(uint8_t bewertung, ShownValues shown, const EntryText& first,
                      const EntryText& second) {
    EntryValues values;
    const JudgedValues judged = JudgedValuesOf(bewertung);
    if (judged.First == JudgedValue::None) {
        // A post of a damaged file: nothing to read, but what was typed
        // marks the result.
        values.Given = first.has_value() || second.has_value();
        return values;
    }
    struct Editor {
        EntryEditor editor;
        JudgedValue holds;
        EntryText text;
        bool shows;
    } editors[] = {{EntryEditor::First, judged.First, first, shown.First},
                   {EntryEditor::Second, judged.Second, second, shown.Second}};
    bool showsEvery = true;
    for (const Editor& e : editors)
        showsEvery = showsEvery && (e.holds == JudgedValue::None || e.shows);
    if (!showsEvery) {
        // A result not entered: what is left empty gives no value, and
        // once one editor is typed into every empty one must be too, or
        // the result would be entered with a value nobody typed. An editor
        // showing a kept value stands for it.
        bool anyGiven = false;
        for (const Editor& e : editors)
            anyGiven = anyGiven || (e.holds != JudgedValue::None && !isBlank(e.text));
        for (Editor& e : editors) {
            // With nothing typed into any judging editor, every text is dropped and nothing is
            // given. Otherwise an editor that shows no value and was not typed into gets an empty
            // text, so it is parsed rather than standing for a value.
            if (!anyGiven)
                e.text = std::nullopt;
            else if (!e.shows)
                e.text = e.text.value_or(AnsiString());
        }
    }
    for (const Editor& e : editors) {
        if (e.holds == JudgedValue::None || !e.text)
            continue; // stands for what it shows
        values.Given = true;
        try {
            if (e.holds == JudgedValue::Punkte)
                values.Punkte = ParseZahl(*e.text);
            else
                values.Zeit = ParseZeit(*e.text);
        } catch (const Exception&) {
            values.Failed = e.editor;
            // The second editor is not read once the first fails; a value read from the first
            // stays in values.
            break;
        }
    }
    return values;
}

ValueData* FindResult(ValueListe& werte, int32_t starterId) {
    // Sorting only when needed keeps repeated lookups at the cost of the binary search.
    if (!werte.IsSortedBy(ValueData::kByStarterId))
        werte.Sort(ValueData::kByStarterId);
    ValueData probe;
    probe.StarterId = starterId;
    return werte.Find(probe, ValueData::kByStarterId);
}

bool StoreEntry(ValueData& result, const EntryValues& values) {
    if (values.Punkte)
        result.Punkte = *values.Punkte;
    if (values.Zeit)
        result.Zeit = *values.Zeit;
    const bool complete = values.Given && values.Failed == EntryEditor::None;
    if (complete) {
        result.Erfasst = 1;
        result.LeftByJudging = 0;
    }
    // Also true when a value was written even though a failure kept the result from being marked
    // entered.
    return values.Punkte || values.Zeit || complete;
}

EntryStep StoreAndAdvance(PostenData& post, const StarterData& patrol, const EntryText& first,
                          const EntryText& second, const EntryWalk& walk, EntryPosition at) {
    EntryStep step;
    ValueData* result = FindResult(post.Werte, patrol.Id);
    if (!result)
        return step;
    const EntryValues values =
        ReadEntry(post.Bewertung, ShownValuesOf(post.Bewertung, *result), first, second);
    step.Stored = StoreEntry(*result, values);
    step.Failed = values.Failed;
    // On a failure Next stays empty, so the selection stays on this result.
    if (step.Failed == EntryEditor::None)
        step.Next = NextEntry(walk, at);
    return step;
}
