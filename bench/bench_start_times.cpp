// "OK, Startzeiten zuweisen" without the window: numbering 2,000 patrols
// and giving them their start times, every other one with a wish spread
// over the whole schedule and every thirteenth on the waiting list, with
// one start a time and with two. With half of them wishing, patrols
// without a wish keep moving in front of wishing ones, and placing the
// wishes two a time weighs a thousand of them against a thousand spare
// times. It must stay inside half a frame; the program prints the medians
// and fails above that.

#include <benchmark/benchmark.h>

#include "EntryBench.h"
#include "StartTimes.h"

namespace {

constexpr int32_t kPatrols = 2000;

void BM_AssignStartTimes(benchmark::State& state) {
    const bool twoPerSlot = state.range(0) != 0;
    // Two thousand patrols from 06:00 every 00:01 stay before midnight
    // only two a time; every 30 seconds they fit both ways.
    const double first = 6.0 / 24;
    const double interval = 0.5 / 1440;
    StarterListe starter;
    for (int32_t i = 1; i <= kPatrols; ++i) {
        StarterData* p = starter.Add();
        p->Id = (i * 7919) % 10007;
        p->Warteliste = i % 13 == 0;
        // Wishes from the first start to well past the last.
        if (i % 2 == 0)
            p->WunschStart = first + (i * 37 % kPatrols) * interval;
    }
    for (auto _ : state) {
        const StartTimeResult r = AssignStartTimes(starter, first, interval, twoPerSlot);
        if (!r.Ok)
            state.SkipWithError("refused");
        benchmark::DoNotOptimize(starter.At(1)->IstStart);
    }
}

BENCHMARK(BM_AssignStartTimes)
    ->ArgName("twoPerSlot")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    return RunWithinLimit(argc, argv, kFrameMicroseconds / 2);
}
