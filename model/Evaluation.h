#pragma once
// Scores, totals and ranks of the patrols of one category, and each post's
// statistics and winners.

#include <cstdint>

#include "Ansi.h"
#include "Dataclasses.h"

// The evaluation methods.
inline constexpr int kMethodRankPoints = 0; // "Rangpunkte": rank points, fewest win
inline constexpr int kMethodPercentage = 1; // "Prozentual": percent of the best, most win

// Score and total of a patrol without a result at a post.
inline constexpr int32_t kNoScoreRankPoints = 10000;
inline constexpr int32_t kNoScorePercentage = -10000;

// Evaluates the patrols that pass the filters already set on the lists
// (the patrol list and every post's result list carry the same category
// filter). Writes each patrol's Wertung, Punkte and Rang and each post's
// statistics, Sieger and the Posten link of its results; leaves the patrol
// list sorted in ranking order and every result list best first.
//
// Returns the warning to show when rank points tie too often for the
// method to be fair, else "".
AnsiString Evaluate(int methode, PostenListe& posten, StarterListe& starter);
