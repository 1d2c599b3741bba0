#pragma once
// Scores, totals and ranks of the patrols of one category, and each post's
// statistics and winners.

#include <cstdint>

#include "Ansi.h"
#include "Dataclasses.h"

// The evaluation methods.
inline constexpr int kMethodRankPoints = 0; // "Rangpunkte": rank points, fewest win
inline constexpr int kMethodPercentage = 1; // "Prozentual": percent of the best, most win

// Evaluates the patrols that pass the filters already set on the lists
// (the patrol list and every post's result list carry the same category
// filter). Writes each patrol's Wertung, Punkte and Rang and each post's
// statistics, Sieger and the Posten link of its results; leaves the patrol
// list sorted in ranking order and every result list best first. A patrol
// that lacks a result gets the method's kNoScore... stand-in as its score
// there and as its total.
//
// Returns the warning to show when rank points tie too often for the
// method to be fair, else "".
AnsiString Evaluate(int methode, PostenListe& posten, StarterListe& starter);
