// One Enter on the results entry page without the window: reading the
// typed values, storing them and finding the next result, on an event of
// 2,000 patrols at 100 posts, in both walk orders, with and without long
// runs of withdrawn patrols to pass over. Each step must stay inside half a
// frame; the program prints the medians and fails above that.

#include <benchmark/benchmark.h>

#include "EntryBench.h"
#include "MedianReporter.h"

namespace {

void BM_StoreAndAdvance(benchmark::State& state) {
    const auto order = static_cast<EntryOrder>(state.range(0));
    EntryBenchEvent event(state.range(1) != 0);
    // The entry page shows every category, through the filter as the main
    // window sets it.
    const EntryPosition start{0, 0};
    EntryPosition at = start;
    for (auto _ : state) {
        const EntryWalk walk{
            event.posten.GetCount(), event.starter.GetCount(), order,
            [&](int32_t row) { return IsSkippedInEntry(*event.starter.At(row + 1)); }};
        const EntryStep step = StoreAndAdvance(
            *event.posten.At(at.Post + 1), *event.starter.At(at.Patrol + 1), "12", "34", walk, at);
        at = step.Next ? *step.Next : start;
    }
}

BENCHMARK(BM_StoreAndAdvance)->Apply(EntryBenchArgs);

} // namespace

int main(int argc, char** argv) {
    return RunWithinLimit(argc, argv, kEntryLimitMicroseconds);
}
