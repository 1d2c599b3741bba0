#pragma once
// The edits of the patrols: adding and changing one from the editor's
// inputs, the e-mail check, the search, renumbering the start numbers and
// clearing results. Patrols are named by their Id, which stays while the
// list is sorted under them.

#include <vector>

#include "Dataclasses.h"
#include "EditResult.h"
#include "StarterRows.h"

// What the patrol editor holds, already read from its fields. Arrays of
// two hold rider 1 at [0].
struct PatrolInput {
    AnsiString GruppenName;
    int32_t Kategorie = 0;
    AnsiString Reiter[2];
    AnsiString Strasse[2];
    AnsiString Ort[2];
    AnsiString EMail[2];
    AnsiString Telefon[2];
    AnsiString Pferd[2];
    AnsiString Rasse[2];
    int32_t Alter[2] = {0, 0};
    double WunschStart = 0.0;
    double IstStart = 0.0;
    bool Anhaenger = false;
    bool Startgeld = true;
    bool Abgemeldet = false;
    bool Warteliste = false;
};

// The editor's fields as they show patrol.
PatrolInput InputOf(const StarterData& patrol);

// The largest Id of every patrol plus 1 (1 for none), whatever category
// the list lets through.
int32_t NextStarterId(const StarterListe& starter);

// An empty address, or one that matches "*@*.*" as a whole.
bool IsValidEmail(const AnsiString& text);

// The patrol with that Id; null when there is none.
StarterData* FindPatrol(const StarterListe& starter, int32_t id);

// A new patrol from input, with Id and start number the next free Id.
// Refused with its German message for an e-mail address that fails the
// check; nothing is added then.
EditResult AddPatrol(StarterListe& starter, const PatrolInput& input);

// The patrol's entered results that storing input would leave not
// entered: every entered one when input withdraws the patrol or puts it on
// the waiting list, none otherwise.
int32_t EntriesDroppedByChange(PostenListe& posten, int32_t id, const PatrolInput& input);

// Stores input in the patrol with that Id (its Id and start number stay).
// A patrol withdrawn or put on the waiting list loses the entered flag of
// its result at every post; points and times stay. Where that drops
// entered results, confirm is asked first: false changes nothing (refused
// without a message). Refused for a bad e-mail address and when there is
// no patrol with that Id (none selected, or it was deleted).
EditResult ChangePatrol(StarterListe& starter, PostenListe& posten, int32_t id,
                        const PatrolInput& input, const ConfirmEdit& confirm);

// Deletes the patrol with that Id; false when there is none. The posts'
// results follow at the next synchronisation.
bool DeletePatrol(StarterListe& starter, int32_t id);

// Clears points, time and the entered flag of the patrol's result at
// every post.
void ClearPatrolValues(PostenListe& posten, int32_t id);

// Start numbers 1, 2, ... in the order of ids.
void RenumberStartNumbers(StarterListe& starter, const std::vector<int32_t>& ids);

// Whether the search text (already upper-cased with AnsiUpperCase) occurs
// in the group name or in a rider's name, horse or town, umlauts compared
// without case. An empty text matches nothing.
bool MatchesSearch(const StarterData& patrol, const AnsiString& upperText);

// The first row from start on whose patrol matches the search text (see
// MatchesSearch; the text is upper-cased here); -1 when none does.
int FindPatrolRow(const StarterListe& starter, const StarterRows& rows, const AnsiString& text,
                  int start);
