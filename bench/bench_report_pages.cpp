// The last page of the statistics, the labels, the patrol sheet and the
// post sheet of a big event (2,000 patrols, 100 posts with ten first-placed
// patrols each), painted on a 1,000-pixel-wide image through QtCanvas:
// page count, the walk to the page and the painting together must stay
// within one frame, 16 ms (median). The program prints each time and
// fails when one is above.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

#include "MedianReporter.h"
#include "Printetiketten.h"
#include "Printpatrouillenblatt.h"
#include "Printpostenblatt.h"
#include "Printstatistik.h"
#include "QtCanvas.h"
#include "ReportEvent.h"

namespace {

// The event's sizes: 2,000 patrols, 100 posts, and ten winners per post.
constexpr int kPatrols = 2000;
constexpr int kPosts = 100;
constexpr int kWinners = 10;
// The limit is compared strictly, so a median of exactly 16.00 ms already fails.
constexpr double kFrameMs = 16.0;

// The event is built once, on the first call, and is never freed; main calls this before timing so
// that no benchmark pays for the build.
ReportEvent& bigEvent() {
    static ReportEvent* event = [] {
        auto* e = new ReportEvent;
        for (int i = 0; i < kPatrols; ++i) {
            // Every third patrol (i = 0, 3, 6, …) gets a group name; the others get an empty one.
            StarterData& patrol = e->AddPatrol(i % 3 ? AnsiString() : "Gruppe " + IntToStr(i));
            // Start times run from 8:00 at 120 patrols per hour, as a fraction of a day: i = 120
            // gives 9/24, that is 09:00.
            patrol.IstStart = (8 + i / 120.0) / 24;
            patrol.Rasse[0] = "Haflinger";
        }
        for (int p = 1; p <= kPosts; ++p) {
            PostenData& post = e->AddPost("Posten " + IntToStr(p), static_cast<uint8_t>(p % 4));
            post.Entscheidung = p % 10 == 0;
            // At is indexed from 1 here, so each post gets one value for each of the 2,000
            // patrols.
            for (int i = 1; i <= kPatrols; ++i) {
                ValueData& value = *post.Werte.Add();
                value.StarterId = e->patrols.At(i)->Id;
                value.Punkte = i % 50;
                // Zeit is in seconds as a fraction of a day: i = 90 gives 90/86400, ninety
                // seconds.
                value.Zeit = (i % 300) / 86400.0;
                value.Erfasst = 1;
            }
            // In ranking order, as the evaluation leaves them.
            post.Werte.Sort(ValueData::kByResult);
            // The winners are copies of patrols 7, 14, …, 70.
            for (int k = 1; k <= kWinners; ++k)
                post.Sieger.AddCopy(*e->patrols.At(k * 7));
        }
        return e;
    }();
    return *event;
}

// Each iteration clears the image and asks for the page count again, so counting the pages is
// timed together with painting the last one. The 1000 × 1414 image keeps A4's ratio of about √2.
template <typename Report> void paintLastPage(benchmark::State& state, Report& report) {
    QImage image(1000, 1414, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        QtCanvas canvas(painter);
        const int last = report.GetPageCount();
        report.PrintPage(last, image.width(), image.height(), &canvas);
    }
    state.counters["pages"] = report.GetPageCount();
}

void BM_Statistik(benchmark::State& state) {
    CPrintStatistik report(&bigEvent().posts);
    report.SetTitle("Herbstritt");
    paintLastPage(state, report);
}

void BM_Etiketten(benchmark::State& state) {
    CPrintEtiketten report(&bigEvent().patrols);
    report.SetLayout(0, 0, 7.0, 3.7, true, 5, true);
    paintLastPage(state, report);
}

void BM_Patrouillenblatt(benchmark::State& state) {
    CPrintPatrouillenblatt report(&bigEvent().patrols, &bigEvent().posts);
    paintLastPage(state, report);
}

void BM_Postenblatt(benchmark::State& state) {
    CPrintPostenblatt report(&bigEvent().patrols, &bigEvent().posts);
    report.SetNote("Treffpunkt <B>8 Uhr</B>\nBitte <I>Helm</I> tragen");
    report.SetMarkerImage(TBitmap(200, 200, clYellow));
    paintLastPage(state, report);
}

BENCHMARK(BM_Statistik)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Etiketten)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Patrouillenblatt)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Postenblatt)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // Building the event here keeps it out of every measured run.
    bigEvent();
    const std::map<std::string, double> m = RunInterleaved(argc, argv);
    bool ok = true;
    for (const char* name :
         {"BM_Statistik", "BM_Etiketten", "BM_Patrouillenblatt", "BM_Postenblatt"}) {
        const auto it = m.find(name);
        // A missing or non-positive median fails the run, but the loop goes on so that every
        // report's time is still printed.
        if (it == m.end() || it->second <= 0) {
            std::printf("%s was not measured\n", name);
            ok = false;
            continue;
        }
        std::printf("%s, last page: %.2f ms (limit %.0f)\n", name, it->second, kFrameMs);
        ok &= it->second < kFrameMs;
    }
    return ok ? 0 : 1;
}
