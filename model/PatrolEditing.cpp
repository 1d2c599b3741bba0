/*
 * Edits the patrols of an event: it fills the editor from a patrol and back, adds patrols under
 * the next free Id, changes, deletes and renumbers them, and finds them by text. Lists are 1-based
 * (At(1) to At(Count())) and patrols are found by Id. Putting a patrol on the waiting list or
 * unregistering it leaves its results at every post not entered. ChangePatrol first counts those
 * results with EntriesDroppedByChange, so the question it passes to confirm can name the number.
 */
#include "PatrolEditing.h"

#include <algorithm>
#include <unordered_map>

#include "ResultEntry.h"
#include "Utilities.h"

namespace {

// Returns the message for the first invalid address, or "" when all pass; a blank address passes
// because IsValidEmail accepts it.
AnsiString emailError(const PatrolInput& input) {
    for (const AnsiString& address : input.EMail)
        if (!IsValidEmail(address))
            return "ung\xFCltige Email Adresse (" + address + ")";
    return AnsiString();
}

// The editor's fields between a patrol and the editor's inputs, which
// name them alike (the flags are bytes in the one and bools in the other).
template <typename To, typename From> void copyFields(To& to, const From& from) {
    to.GruppenName = from.GruppenName;
    for (int k = 0; k < 2; ++k) {
        to.Reiter[k] = from.Reiter[k];
        to.Strasse[k] = from.Strasse[k];
        to.Ort[k] = from.Ort[k];
        to.EMail[k] = from.EMail[k];
        to.Telefon[k] = from.Telefon[k];
        to.Pferd[k] = from.Pferd[k];
        to.Rasse[k] = from.Rasse[k];
        to.Alter[k] = from.Alter[k];
    }
    to.IstStart = from.IstStart;
    to.WunschStart = from.WunschStart;
    to.Anhaenger = from.Anhaenger != 0;
    to.Startgeld = from.Startgeld != 0;
    to.Warteliste = from.Warteliste != 0;
    to.Abgemeldet = from.Abgemeldet != 0;
    to.Kategorie = from.Kategorie;
}

// The patrol's result at every post, found through each list sorted by
// patrol Id (sorted only where it is not in that order already).
template <typename F> void forEachResult(PostenListe& posten, int32_t id, F&& f) {
    for (int32_t i = 1; i <= posten.Count(); ++i)
        if (ValueData* result = FindResult(posten.At(i)->Werte, id))
            f(*result);
}

// A count of 1 takes the singular wording. When both flags are set, the Abgemeldet wording wins.
AnsiString droppedQuestion(int32_t count, const PatrolInput& input) {
    const AnsiString when =
        input.Abgemeldet ? "Wird sie abgemeldet" : "Kommt sie auf die Warteliste";
    const AnsiString text =
        count == 1
            ? "Die Patrouille hat 1 erfasstes Resultat. " + when +
                  ", gilt es als nicht erfasst und bleibt es, auch wenn das H\xE4kchen "
                  "sp\xE4ter wieder entfernt wird."
            : "Die Patrouille hat " + std::to_string(count) + " erfasste Resultate. " + when +
                  ", gelten sie als nicht erfasst und bleiben es, auch wenn das H\xE4kchen "
                  "sp\xE4ter wieder entfernt wird.";
    return text + "\n\nPatrouille trotzdem \xE4ndern?";
}

} // namespace

PatrolInput InputOf(const StarterData& patrol) {
    PatrolInput input;
    copyFields(input, patrol);
    return input;
}

// Returns the highest Id plus one, so an empty list gives 1 and Ids 3 and 7 give 8. A gap below
// the highest Id is never filled.
int32_t NextStarterId(const StarterListe& starter) {
    int32_t highest = 0;
    for (int32_t i = 1; i <= starter.Count(); ++i)
        highest = std::max(highest, starter.At(i)->Id);
    return highest + 1;
}

bool IsValidEmail(const AnsiString& text) {
    return text.empty() || WildcardMatch(text.c_str(), "*@*.*", false) != nullptr;
}

StarterData* FindPatrol(const StarterListe& starter, int32_t id) {
    for (int32_t i = 1; i <= starter.Count(); ++i)
        if (starter.At(i)->Id == id)
            return starter.At(i);
    return nullptr;
}

// The new patrol starts with its start number equal to its Id. When Add gives no record, nothing
// is added and the call is refused.
EditResult AddPatrol(StarterListe& starter, const PatrolInput& input) {
    if (AnsiString error = emailError(input); !error.empty())
        return EditResult::Refused(error);
    const int32_t id = NextStarterId(starter);
    StarterData* patrol = starter.Add();
    if (!patrol)
        return EditResult::Refused("Es ist kein Platz f\xFCr eine weitere Patrouille.");
    patrol->Id = id;
    patrol->StartNummer = id;
    copyFields(*patrol, input);
    EditResult result;
    result.Id = id;
    return result;
}

// Counts results only when the input sets Warteliste or Abgemeldet; otherwise it returns 0 without
// walking the posts.
int32_t EntriesDroppedByChange(PostenListe& posten, int32_t id, const PatrolInput& input) {
    int32_t count = 0;
    if (input.Warteliste || input.Abgemeldet)
        forEachResult(posten, id,
                      [&count](const ValueData& result) { count += IsEntered(result) ? 1 : 0; });
    return count;
}

// The steps run in order: address check, lookup, confirmation, then the copy. A refusal at any
// step leaves the patrol and its results untouched. A declined confirmation is refused with an
// empty message.
EditResult ChangePatrol(StarterListe& starter, PostenListe& posten, int32_t id,
                        const PatrolInput& input, const ConfirmEdit& confirm) {
    if (AnsiString error = emailError(input); !error.empty())
        return EditResult::Refused(error);
    StarterData* patrol = FindPatrol(starter, id);
    if (!patrol)
        return EditResult::Refused("keine Patrouille ausgew\xE4hlt");
    if (const int32_t dropped = EntriesDroppedByChange(posten, id, input);
        dropped > 0 && !confirm(droppedQuestion(dropped, input)))
        return EditResult::Refused("");
    copyFields(*patrol, input);
    if (input.Warteliste || input.Abgemeldet)
        forEachResult(posten, id, LeaveNotEntered);
    EditResult result;
    result.Id = id;
    return result;
}

// Removes the first patrol with that Id and returns false when there is none. Its results at the
// posts stay as they are.
bool DeletePatrol(StarterListe& starter, int32_t id) {
    for (int32_t i = 1; i <= starter.Count(); ++i)
        if (starter.At(i)->Id == id)
            return starter.Delete(i);
    return false;
}

// Unlike ChangePatrol, this also zeroes the points and the time.
void ClearPatrolValues(PostenListe& posten, int32_t id) {
    forEachResult(posten, id, [](ValueData& result) {
        result.Punkte = 0.0;
        result.Zeit = 0.0;
        LeaveNotEntered(result);
    });
}

// Numbers from 1 in the order of ids: ids {5, 9, 2} give 5→1, 9→2, 2→3. An Id with no patrol uses
// no number, and a patrol missing from ids keeps its number. An Id listed twice takes the later
// number.
void RenumberStartNumbers(StarterListe& starter, const std::vector<int32_t>& ids) {
    std::unordered_map<int32_t, StarterData*> byId;
    for (int32_t i = 1; i <= starter.Count(); ++i)
        byId.emplace(starter.At(i)->Id, starter.At(i));
    int32_t number = 0;
    for (int32_t id : ids)
        if (auto it = byId.find(id); it != byId.end())
            it->second->StartNummer = ++number;
}

// upperText must already be upper case; each field is upper-cased and searched for it as a
// substring. Empty text matches nothing.
bool MatchesSearch(const StarterData& patrol, const AnsiString& upperText) {
    if (upperText.empty())
        return false;
    for (const AnsiString* field :
         {&patrol.GruppenName, &patrol.Reiter[0], &patrol.Reiter[1], &patrol.Pferd[0],
          &patrol.Pferd[1], &patrol.Ort[0], &patrol.Ort[1]})
        if (AnsiUpperCase(*field).find(upperText) != AnsiString::npos)
            return true;
    return false;
}

// Searches from start (a negative start counts as 0) and skips rows without a patrol. Returns -1
// when no row matches.
int FindPatrolRow(const StarterListe& starter, const StarterRows& rows, const AnsiString& text,
                  int start) {
    const AnsiString upper = AnsiUpperCase(text);
    for (int row = std::max(start, 0); row < rows.Count(); ++row)
        if (const StarterData* patrol = rows.PatrolOf(starter, row);
            patrol && MatchesSearch(*patrol, upper))
            return row;
    return -1;
}
