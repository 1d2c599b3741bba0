// Evaluating one category of 2,000 patrols at 100 posts, every result
// entered, against the work no evaluation can avoid: sorting the 100 result
// lists by their result and the patrol list once. The evaluation may take at
// most three times as long; the program prints the ratio of each method and
// fails when one is above that.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "Dataclasses.h"
#include "Evaluation.h"
#include "MedianReporter.h"

namespace {

constexpr int32_t kPatrols = 2000;
constexpr int32_t kPosts = 100;
constexpr double kMaxRatio = 3.0;
// Times are held as fractions of a day, so one second is 1/86400; ZielZeit is then 300 seconds and
// NullZeit 700.
constexpr double kSecond = 1.0 / 86400;

// One category of 2,000 patrols, filtered the way the main window filters.
class Event {
public:
    Event() {
        // A fixed seed gives every run the same points and times, so the sorts and evaluations see
        // the same data each time.
        std::mt19937 random(20240601);
        std::uniform_int_distribution<int> points(0, 100);
        std::uniform_int_distribution<int> hundredths(20000, 60000);
        starter.SetFilter(&filter);
        for (int32_t i = 1; i <= kPatrols; ++i) {
            StarterData* p = starter.Add();
            p->Id = p->StartNummer = i;
            // Every patrol gets category 1, the value that filter holds.
            p->Kategorie = 1;
        }
        for (int32_t k = 1; k <= kPosts; ++k) {
            PostenData* post = posten.Add();
            post->Position = k;
            // Bewertung cycles 1, 2, 3, 0 over the posts, so each of the four values falls on 25
            // posts; only post 1 has Entscheidung set.
            post->Bewertung = static_cast<uint8_t>(k % 4);
            post->Entscheidung = k == 1;
            post->ZielPunkte = 100.0;
            post->ZielZeit = 300 * kSecond;
            post->NullZeit = 700 * kSecond;
            post->Werte.SetFilter(&filter);
            for (int32_t i = 1; i <= kPatrols; ++i) {
                ValueData* v = post->Werte.Add();
                v->StarterId = i;
                // At is 1-based here, and patrol i was added i-th above, so this is the patrol
                // with Id i.
                v->Starter = starter.At(i);
                v->Erfasst = 1;
                v->Punkte = points(random);
                // A draw of 34567 gives 345.67 seconds, then a fraction of a day; the range spans
                // 200 to 600 seconds.
                v->Zeit = hundredths(random) / 100.0 * kSecond;
                v->Posten = post;
            }
        }
    }

    // Declared before the lists, so it is destroyed after them while they still point at it.
    int32_t filter = 1;
    PostenListe posten;
    StarterListe starter;
};

void BM_SortingAlone(benchmark::State& state) {
    Event event;
    for (auto _ : state) {
        for (int32_t k = 1; k <= event.posten.Count(); ++k)
            event.posten.At(k)->Werte.Sort(ValueData::kByResult);
        event.starter.Sort(StarterData::kByRankPoints);
        benchmark::DoNotOptimize(event.starter.At(1));
    }
}

void BM_Evaluate(benchmark::State& state) {
    Event event;
    // The method comes from the Arg registered below, one run per method.
    const int methode = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Evaluate(methode, event.posten, event.starter));
}

BENCHMARK(BM_SortingAlone)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Evaluate)
    ->Arg(kMethodRankPoints)
    ->Arg(kMethodPercentage)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto baseline = reporter.medians.find("BM_SortingAlone");
    // Without a positive baseline median no ratio can be formed, so the program fails.
    if (baseline == reporter.medians.end() || baseline->second <= 0) {
        std::printf("no baseline measured\n");
        return 1;
    }
    bool withinLimit = true;
    const struct {
        const char* name;
        std::string run;
    } methods[] = {{"Rangpunkte", "BM_Evaluate/0"}, {"Prozentual", "BM_Evaluate/1"}};
    for (const auto& m : methods) {
        const auto found = reporter.medians.find(m.run);
        // A method whose run is absent from the medians is passed over without failing.
        if (found == reporter.medians.end())
            continue;
        // For example, 45 ms against 20 ms for sorting gives 2.25, within the limit of 3.0.
        const double ratio = found->second / baseline->second;
        std::printf("evaluation %s / sorting alone: %.2f (limit %.1f)\n", m.name, ratio, kMaxRatio);
        // One method above the limit is enough to make the program fail.
        withinLimit = withinLimit && ratio <= kMaxRatio;
    }
    return withinLimit ? 0 : 1;
}
