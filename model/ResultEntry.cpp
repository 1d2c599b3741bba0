#include "ResultEntry.h"

#include "Exceptions.h"
#include "Utils.h"

namespace {

// The value of one editor; false when its text does not read. An editor
// not typed into gives no value.
bool readValue(double (*parse)(const AnsiString&), const EntryText& text,
               std::optional<double>& value) {
    if (!text)
        return true;
    try {
        value = parse(*text);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

int32_t pastSkipped(const EntryWalk& walk, int32_t patrol) {
    while (patrol < walk.Patrols && walk.IsSkipped(patrol))
        ++patrol;
    return patrol;
}

} // namespace

bool IsSkippedInEntry(const StarterData& patrol) {
    return patrol.Abgemeldet != 0 || patrol.Warteliste != 0;
}

std::optional<EntryPosition> NextEntry(const EntryWalk& walk, EntryPosition at) {
    int32_t q = at.Post;
    int32_t p = at.Patrol;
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
    if (q < walk.Posts && p < walk.Patrols)
        return EntryPosition{q, p};
    return std::nullopt;
}

EntryValues ReadEntry(uint8_t bewertung, const EntryText& first, const EntryText& second) {
    EntryValues values;
    auto read = [&](EntryEditor editor, bool points, const EntryText& text) {
        if (values.Failed != EntryEditor::None)
            return;
        if (!readValue(points ? ParseZahl : ParseZeit, text, points ? values.Punkte : values.Zeit))
            values.Failed = editor;
    };
    switch (bewertung) {
    case kJudgePoints:
        read(EntryEditor::First, true, first);
        break;
    case kJudgeTime:
        read(EntryEditor::First, false, first);
        break;
    case kJudgePointsThenTime:
        read(EntryEditor::First, true, first);
        read(EntryEditor::Second, false, second);
        break;
    case kJudgeTimeThenPoints:
        read(EntryEditor::First, false, first);
        read(EntryEditor::Second, true, second);
        break;
    default:
        break;
    }
    return values;
}

ValueData* FindResult(ValueListe& werte, int32_t starterId) {
    if (!werte.IsSortedBy(ValueData::kByStarterId))
        werte.Sort(ValueData::kByStarterId);
    ValueData probe;
    probe.StarterId = starterId;
    return werte.Find(probe, ValueData::kByStarterId);
}

bool StoreEntry(ValueData& result, const EntryValues& values) {
    if (values.Failed != EntryEditor::None)
        return false;
    if (values.Punkte)
        result.Punkte = *values.Punkte;
    if (values.Zeit)
        result.Zeit = *values.Zeit;
    result.Erfasst = 1;
    return true;
}

EntryStep StoreAndAdvance(PostenData& post, const StarterData& patrol, const EntryText& first,
                          const EntryText& second, const EntryWalk& walk, EntryPosition at) {
    EntryStep step;
    ValueData* result = FindResult(post.Werte, patrol.Id);
    if (!result)
        return step;
    if (!first && !second) {
        step.Next = NextEntry(walk, at);
        return step;
    }
    const EntryValues values = ReadEntry(post.Bewertung, first, second);
    step.Failed = values.Failed;
    if (step.Failed != EntryEditor::None)
        return step;
    step.Stored = StoreEntry(*result, values);
    step.Next = NextEntry(walk, at);
    return step;
}
