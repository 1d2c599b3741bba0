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

// What the first and the second value of a post are, by its Bewertung:
// the editors of the entry page and the values beside a post in the
// lists. A Bewertung outside 0 to 3 (a damaged file) has neither.
enum class JudgedValue { None, Punkte, Zeit };
struct JudgedValues {
    JudgedValue First = JudgedValue::None;
    JudgedValue Second = JudgedValue::None;
    bool operator==(const JudgedValues&) const = default;
};
JudgedValues JudgedValuesOf(uint8_t bewertung);

// The values the judging `to` judges and the judging `from` does not, in
// First and then Second: a result entered under `from` holds no typed
// value for them. Both are None when `to` judges nothing new.
JudgedValues NewlyJudgedValues(uint8_t from, uint8_t to);

// The text of an editor the user typed into; nothing for one left as it
// was shown.
using EntryText = std::optional<AnsiString>;

// Whether the result holds values the ranking counts. One not entered is
// not counted: "---" on its post row and in every report.
bool IsEntered(const ValueData& result);

// Leaves the result not entered for good: withdrawn, on the waiting list
// or cleared. No change of its post's judging enters it again.
void LeaveNotEntered(ValueData& result);

// Whether a result holds a value typed in an earlier entry although it no
// longer counts as entered: a post's new judging asks for a value its
// entered results lack, or a first value was stored before the second
// failed. The file marks only the whole result entered, so a value is
// taken as kept when it differs from what nothing typed leaves there: 0
// points, and a time of a day (the record's default) or 0 (what
// "Löschen" leaves), compared as values are typed, points to the
// hundredth and times to the millisecond. A 0 typed cannot be told from
// nothing typed and is not kept.
bool IsKeptValue(const ValueData& result, JudgedValue value);

// Which of the post's editors show a value of the result. An entered
// result shows every value its post judges. One not entered at a post of
// two values shows the value kept of exactly one of them, so that typing
// the other enters it again with what was typed before. Every other result
// not entered shows empty editors: with both values shown it would look
// entered, though the ranking does not count it.
struct ShownValues {
    bool First = false;
    bool Second = false;
};
ShownValues ShownValuesOf(uint8_t bewertung, const ValueData& result);

// The values of the editors, read by the post's Bewertung: points with
// ParseZahl, times (durations) with ParseZeit. An editor left as it was
// shown stands for what it shows: a stored value, or no value. Where an
// editor of the post shows no value (a result not entered), the result
// takes values only with something typed, and then every editor must give
// one: one left empty, or typed empty, counts as a text that does not
// read; with nothing typed there is nothing to store. Given tells whether
// anything is to be stored. Failed names the first editor whose text does
// not read; the values read before it are kept (the first of two is stored
// all the same). A Bewertung outside 0 to 3 reads nothing: there Given
// tells whether anything was typed at all.
struct EntryValues {
    EntryEditor Failed = EntryEditor::None;
    bool Given = false;
    std::optional<double> Punkte;
    std::optional<double> Zeit;
};
EntryValues ReadEntry(uint8_t bewertung, ShownValues shown, const EntryText& first,
                      const EntryText& second);

// The patrol's result at a post: a binary search in key-0 order. The list
// is sorted by key 0 first unless it already is, as the synchronisation
// leaves it. Null when the post holds no result for the patrol.
ValueData* FindResult(ValueListe& werte, int32_t starterId);

// Stores the values read, and marks the result entered when something was
// given and nothing failed. True when it stored anything: the event has
// changed then, even where a failed second value kept the result from
// counting as entered.
bool StoreEntry(ValueData& result, const EntryValues& values);

// One Enter on the entry page for the patrol at `at.Patrol` and the post
// at `at.Post`: read the editors' texts, store what reads, and when
// nothing failed find the next result. With nothing given nothing is
// stored, the result stays as it was (entered or not), and the walk moves
// on. A post without a result for the patrol stores nothing and does not
// move.
struct EntryStep {
    bool Stored = false;
    EntryEditor Failed = EntryEditor::None;
    std::optional<EntryPosition> Next;
};
EntryStep StoreAndAdvance(PostenData& post, const StarterData& patrol, const EntryText& first,
                          const EntryText& second, const EntryWalk& walk, EntryPosition at);
