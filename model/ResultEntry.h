#pragma once
// The results entry: reading the values typed for one patrol at one post,
// storing them, and which result comes next. The operator types a value,
// presses Enter and is at the next result at once, thousands of times a
// day, so nothing here walks more than the rows it moves over.

#include <cstdint>
#include <functional>
#include <optional>

#include "Ansi.h"
#include "Dataclasses.h"

// The order of the walk: "Posten" enters every patrol at one post before
// the next post, "Patrouille" every post of one patrol before the next
// patrol.
enum class EntryOrder { ByPost, ByPatrol };

// The rows of the post list and of the patrol list (0-based).
struct EntryPosition {
    int32_t Post = -1;
    int32_t Patrol = -1;
    bool operator==(const EntryPosition&) const = default;
};

// Withdrawn and waiting-list patrols get no results: the walk passes them
// and their editors stay disabled.
bool IsSkippedInEntry(const StarterData& patrol);

// The walk over posts rows x patrols rows; isSkipped answers for a patrol
// row. Only the rows moved over are asked.
struct EntryWalk {
    int32_t Posts = 0;
    int32_t Patrols = 0;
    EntryOrder Order = EntryOrder::ByPatrol;
    std::function<bool(int32_t patrolRow)> IsSkipped;
};

// The result after the one at `at`; nothing when that was the last one
// (the selection then stays where it is).
std::optional<EntryPosition> NextEntry(const EntryWalk& walk, EntryPosition at);

// The editor a value is typed into.
enum class EntryEditor { None, First, Second };

// The text of an editor the user typed into; nothing for one left as it
// showed the stored value.
using EntryText = std::optional<AnsiString>;

// The values of the editors, read by the post's Bewertung: points with
// ParseZahl, times (durations) with ParseZeit; an editor without a text
// gives no value. Failed names the first editor whose text does not read;
// nothing is to be stored then. A Bewertung outside 0 to 3 reads nothing.
struct EntryValues {
    EntryEditor Failed = EntryEditor::None;
    std::optional<double> Punkte;
    std::optional<double> Zeit;
};
EntryValues ReadEntry(uint8_t bewertung, const EntryText& first, const EntryText& second);

// The patrol's result at a post: a binary search in key-0 order. The list
// is sorted by key 0 first unless it already is, as the synchronisation
// leaves it. Null when the post holds no result for the patrol.
ValueData* FindResult(ValueListe& werte, int32_t starterId);

// Stores the values read and marks the result entered; false, with the
// result untouched, when a value failed to read.
bool StoreEntry(ValueData& result, const EntryValues& values);

// One Enter on the entry page for the patrol at `at.Patrol` and the post
// at `at.Post`: read the editors' texts, store when they read, then find
// the next result. With no editor typed into nothing is stored, the
// result stays as it was (entered or not), and the walk moves on. A post
// without a result for the patrol stores nothing and does not move.
struct EntryStep {
    bool Stored = false;
    EntryEditor Failed = EntryEditor::None;
    std::optional<EntryPosition> Next;
};
EntryStep StoreAndAdvance(PostenData& post, const StarterData& patrol, const EntryText& first,
                          const EntryText& second, const EntryWalk& walk, EntryPosition at);
