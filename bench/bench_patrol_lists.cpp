// The patrol lists with 2,000 patrols, a quarter of them with names too
// long for their columns: filling both lists anew (as every
// edit and every showing of the patrol and entry pages does) and painting
// a screenful of rows. Both must stay well under one frame; the program
// prints their medians against half a frame (8 ms, as the preview's page)
// and fails when one passes it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ListBox.h"
#include "Main.h"
#include "MedianReporter.h"

namespace {

constexpr int32_t kPatrols = 2000;
constexpr double kFrameMs = 1000.0 / 60;
constexpr double kLimitMs = 8.0; // half a frame, so slower laptops stay inside one

class Window {
public:
    Window() : form(nullptr, dir.filePath("kavalkado.ini").toStdString()) {
        for (int32_t i = 1; i <= kPatrols; ++i) {
            StarterData* p = form.Starter->Add();
            p->Id = p->StartNummer = i;
            p->Reiter[0] = "Reiterin " + std::to_string(i);
            p->Reiter[1] = "Reiter " + std::to_string(i);
            p->Pferd[0] = "Blitz";
            p->Pferd[1] = "Donner";
            // Every fourth with names that must be shortened to their columns.
            if (i % 4 == 0) {
                p->Reiter[0] = "Anna-Barbara Sch\xF6nenberger-Bl\xE4ttler " + std::to_string(i);
                p->Pferd[0] = "Blitz \xFC"
                              "ber Stock und Stein";
                p->Pferd[1] = "Mondschein \xFC"
                              "ber dem Zugersee";
            }
            p->IstStart = (8 * 60 + i % 600) / 1440.0;
            p->Kategorie = i % 3;
            p->GruppenName = i % 5 == 0 ? "Gruppe" : "";
            p->Anhaenger = i % 7 == 0;
            p->Startgeld = i % 11 != 0;
            p->Warteliste = i % 13 == 0;
            p->Abgemeldet = i % 17 == 0;
        }
        form.resize(1000, 800);
        form.RefreshStarterLists();
    }
    QTemporaryDir dir;
    TMainForm form;
};

void BM_RefillBothPatrolLists(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        w.form.RefreshStarterLists();
        // Laid out as the next paint would, every row's height included.
        for (TListBox* list : {w.form.lstStarter, w.form.lstEingabePatrouille})
            list->doItemsLayout();
        benchmark::DoNotOptimize(w.form.lstStarter->count());
    }
}

// The rows in the middle of the list, after the whole list was sorted
// under them (as every synchronisation does), on a screen of 800 pixels.
void BM_PaintScreenfulOfRows(benchmark::State& state) {
    Window w;
    TListBox* list = w.form.lstStarter;
    list->resize(520, 800);
    list->scrollToItem(list->item(kPatrols / 2));
    w.form.Starter->Sort(StarterData::kById);
    QImage image(list->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        list->viewport()->render(&painter);
    }
}

BENCHMARK(BM_RefillBothPatrolLists)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PaintScreenfulOfRows)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool withinLimit = true;
    const struct {
        const char* what;
        const char* run;
    } measures[] = {{"refilling both patrol lists", "BM_RefillBothPatrolLists"},
                    {"painting a screenful of rows", "BM_PaintScreenfulOfRows"}};
    for (const auto& m : measures) {
        const auto found = reporter.medians.find(m.run);
        if (found == reporter.medians.end())
            continue;
        std::printf("%s, %d patrols: %.2f ms (limit %.1f ms, one frame %.1f ms)\n", m.what,
                    kPatrols, found->second, kLimitMs, kFrameMs);
        withinLimit = withinLimit && found->second <= kLimitMs;
    }
    return withinLimit ? 0 : 1;
}
