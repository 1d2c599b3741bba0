#pragma once
// The summary of the open event that the main window's status line shows.

#include "Ansi.h"
#include "Dataclasses.h"

// " 3 Posten    12 Patrouillen    2 Anhänger    Durchschnittsalter der
// Pferde 9.5 Jahre": counts over the filtered views; the average over
// every horse age above 0 of those patrols, 0.0 when there is none.
AnsiString StatusLineText(const PostenListe& posten, const StarterListe& starter);
