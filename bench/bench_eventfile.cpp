// Saving and loading an event of 2,000 patrols at 100 posts, every result
// entered, against writing and reading the same number of bytes with one
// raw write (synced to the disk like a save) and one raw read. Saving and
// loading may take at most three times as long; the program prints the
// ratio and fails when it is above that. The two are timed in the same
// loop (see PairedTimes.h): both spend much of their time waiting for the
// disk.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "Eventfile.h"
#include "MedianReporter.h"
#include "PairedTimes.h"
#include "ValueSync.h"

namespace {

constexpr int32_t kPatrols = 2000;
constexpr int32_t kPosts = 100;
constexpr double kMaxRatio = 3.0;

// A full event as organisers keep it: riders with addresses, every result
// entered.
void fill(EventData& made) {
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> points(0, 100);
    made.Titel = "Herbstritt am Waldrand";
    made.Methode = 1;
    made.Kategorien = "1=offen\r\n2=OKV\r\n3=Junioren\r\n";
    made.Zusatzinfo = "Treffpunkt 8 Uhr beim Reitstall\r\n";
    made.SponsorBild = "/home/verein/bilder/sponsor.jpg";
    made.SponsorStart = made.SponsorRang = true;
    for (int32_t i = 1; i <= kPatrols; ++i) {
        StarterData* s = made.Starter.Add();
        s->Id = s->StartNummer = i;
        s->GruppenName = "Gruppe " + std::to_string(i);
        for (int r = 0; r < 2; ++r) {
            s->Reiter[r] = "Reiterin Nummer " + std::to_string(2 * i + r);
            s->Strasse[r] = "Feldweg " + std::to_string(i % 97);
            s->Ort[r] = "1234 Hinterdorf";
            s->Pferd[r] = "Blitz vom Hof";
            s->Rasse[r] = "Haflinger";
            s->EMail[r] = "reiterin" + std::to_string(i) + "@example.org";
            s->Telefon[r] = "0123 456 78";
            s->Alter[r] = 8 + i % 10;
        }
        s->IstStart = s->WunschStart = 0.3 + i / 10000.0;
        s->Kategorie = 1 + i % 3;
    }
    for (int32_t k = 1; k <= kPosts; ++k) {
        PostenData* p = made.Posten.Add();
        p->Titel = "Posten " + std::to_string(k);
        p->Position = k;
        p->Bewertung = static_cast<uint8_t>(k % 4);
    }
    SyncAllValueLists(made.Posten, made.Starter);
    for (int32_t k = 1; k <= kPosts; ++k) {
        ValueListe& werte = made.Posten.At(k)->Werte;
        for (int32_t i = 1; i <= werte.Count(); ++i) {
            werte.At(i)->Punkte = points(random);
            werte.At(i)->Zeit = points(random) / 1440.0;
            werte.At(i)->Erfasst = 1;
        }
    }
}

const EventData& event() {
    static EventData e;
    static const bool filled = (fill(e), true);
    (void)filled;
    return e;
}

std::vector<unsigned char> eventBytes() {
    MemoryStream s;
    WriteEvent(s, event());
    return s.Data();
}

// One raw write of the bytes of the event, synced, and one raw read.
bool rawWriteAndRead(const std::vector<unsigned char>& bytes, std::vector<unsigned char>& back,
                     const std::string& name) {
    {
        FileStream out(name, FileStream::Mode::Create);
        out.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        if (!out.Sync() || !out.Close())
            return false;
    }
    FileStream in(name, FileStream::Mode::OpenRead);
    in.ReadBuffer(back.data(), static_cast<int64_t>(back.size()));
    benchmark::DoNotOptimize(back.data());
    return true;
}

PairedTimes& paired() {
    static PairedTimes times;
    return times;
}

// The save and load's time is the benchmark's; after every few of them as
// many raw writes and reads run, and are timed beside them.
void BM_SaveAndLoad(benchmark::State& state) {
    const std::string name = folder().file("Herbstritt.pat");
    const std::vector<unsigned char> bytes = eventBytes();
    const std::string rawName = folder().file("raw.pat");
    std::vector<unsigned char> back(bytes.size());
    PairedTimes& timed = paired();
    timed.StartRun();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!WriteEventFile(name, event()).Ok)
            state.SkipWithError("save failed");
        {
            EventData loaded;
            if (!ReadEventFile(name, loaded).Ok)
                state.SkipWithError("load failed");
            benchmark::DoNotOptimize(loaded.Starter.At(1));
        }
        const double ms = PairedTimes::MsSince(start);
        state.SetIterationTime(ms / 1000);
        if (timed.AddOperation(ms))
            timed.AddBaselines([&] {
                if (!rawWriteAndRead(bytes, back, rawName))
                    state.SkipWithError("raw write failed");
            });
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

// The two halves on their own, to see where the time of a save and load
// goes: making the bytes of the event, and reading them back into lists.
void BM_MakeBytes(benchmark::State& state) {
    for (auto _ : state) {
        MemoryStream s;
        WriteEvent(s, event());
        benchmark::DoNotOptimize(s.Data().data());
    }
}

void BM_ReadBytes(benchmark::State& state) {
    const std::vector<unsigned char> bytes = eventBytes();
    for (auto _ : state) {
        MemoryStream s(bytes);
        EventData loaded;
        if (!ReadEvent(s, loaded).Ok)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(loaded.Starter.At(1));
    }
}

BENCHMARK(BM_SaveAndLoad)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->UseManualTime();
BENCHMARK(BM_MakeBytes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    RunInterleaved(argc, argv);
    const PairedTimes::Ratio r = paired().Result();
    if (r.blocks == 0 || r.baselineMs <= 0) {
        std::printf("no baseline measured\n");
        return 1;
    }
    std::printf("event file save and load: %.2f ms against %.2f ms for the raw write and read, in "
                "%zu blocks of %zu each\n",
                r.operationMs, r.baselineMs, r.blocks, paired().BlockSize());
    std::printf("event file save and load / raw write and read (the median of the blocks' "
                "ratios): %.2f (limit %.1f)\n",
                r.ratio, kMaxRatio);
    return r.ratio <= kMaxRatio ? 0 : 1;
}
