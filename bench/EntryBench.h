#pragma once
// What the results-entry benchmarks share: an event of 2,000 patrols at
// 100 posts, and the limits for every step a user waits on: half a frame
// for an Enter, so slower laptops stay inside one.

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Dataclasses.h"
#include "MedianReporter.h"
#include "ResultEntry.h"
#include "ValueSync.h"

constexpr int32_t kEntryPatrols = 2000;
constexpr int32_t kEntryPosts = 100;
// One frame at 60 Hz, in the microseconds the benchmarks report.
constexpr double kFrameMicroseconds = 16700.0;
constexpr double kEntryLimitMicroseconds = kFrameMicroseconds / 2;

// Every kind of post, results synchronised as the program keeps them. With
// long runs only the first and the last patrol are neither withdrawn nor
// on the waiting list, so every step passes 1,998 patrols.
inline void FillEntryBenchEvent(PostenListe& posten, StarterListe& starter, bool longSkippedRuns) {
    for (int32_t i = 1; i <= kEntryPatrols; ++i) {
        StarterData* p = starter.Add();
        p->Id = p->StartNummer = i;
        p->Reiter[0] = "Reiter " + std::to_string(i);
        const bool skipped = longSkippedRuns && i != 1 && i != kEntryPatrols;
        p->Abgemeldet = skipped && i % 2 == 0;
        p->Warteliste = skipped && i % 2 == 1;
    }
    for (int32_t k = 1; k <= kEntryPosts; ++k) {
        PostenData* post = posten.Add();
        post->Titel = "Posten " + std::to_string(k);
        post->Position = k;
        post->Bewertung = static_cast<uint8_t>(k % 4);
    }
    SyncAllValueLists(posten, starter);
    starter.Sort(StarterData::kByStartNumber);
}

struct EntryBenchEvent {
    explicit EntryBenchEvent(bool longSkippedRuns) {
        starter.SetFilter(&filter);
        FillEntryBenchEvent(posten, starter, longSkippedRuns);
    }

    int32_t filter = 0; // all categories, as on the entry page
    PostenListe posten;
    StarterListe starter;
};

// Both walk orders, each without and with long runs of skipped patrols.
inline void EntryBenchArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"order", "skipped"})
        ->ArgsProduct(
            {{static_cast<int>(EntryOrder::ByPost), static_cast<int>(EntryOrder::ByPatrol)},
             {0, 1}})
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

// Prints each median against limit; false when one is above it.
inline bool ReportLimit(const MedianReporter& reporter, double limit) {
    bool within = true;
    for (const auto& [name, median] : reporter.medians) {
        std::printf("%s: median %.3f ms (limit %.2f ms, one frame %.1f ms)\n", name.c_str(),
                    median / 1000.0, limit / 1000.0, kFrameMicroseconds / 1000.0);
        within = within && median <= limit;
    }
    if (reporter.medians.empty()) {
        std::printf("nothing measured\n");
        return false;
    }
    return within;
}

// Runs the benchmarks the command line selects; 0 when every median stays
// inside limit, in microseconds (one frame unless given).
inline int RunWithinLimit(int argc, char** argv, double limit = kFrameMicroseconds) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return ReportLimit(reporter, limit) ? 0 : 1;
}
