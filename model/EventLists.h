#pragma once
// What the event's post and patrol lists need to stay consistent with one
// another, and the summary the status line shows.

#include <cstdint>

#include "Ansi.h"
#include "Dataclasses.h"

// Makes post's results hold exactly one result per patrol of starter (all
// patrols, whatever the filter lets through): results of patrols that are
// gone are dropped, patrols without a result get a fresh one (0 points,
// time 1.0, not entered), and every result is linked to its patrol. The
// result list gets filter as its category filter and ends sorted by
// patrol id; the patrol list ends sorted by id.
void SyncValueList(PostenData& post, StarterListe& starter, const int32_t* filter);
// The same for every post of posten.
void SyncAllValueLists(PostenListe& posten, StarterListe& starter, const int32_t* filter);

// " 3 Posten    12 Patrouillen    2 Anhänger    Durchschnittsalter der
// Pferde 9.5 Jahre": counts over the filtered views; the average over
// every horse age above 0, 0.0 when there is none.
AnsiString StatusLineText(const PostenListe& posten, const StarterListe& starter);
