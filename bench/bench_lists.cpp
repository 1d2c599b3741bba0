// The ranking and start lists with 2,000 patrols (half with a group name)
// and 20 posts of every mode, evaluated by rank points, details on:
// - any page painted through QtCanvas on a 1,000-pixel-wide image within
//   half a frame, so slower laptops stay inside one: a ranking page in 8 ms,
//   a start-list page in 3 ms (the slowest page, by the median of its
//   paints over all runs); the ranking page of the same ride with 100
//   posts, the most a ride has, in 8 ms too, its results all kinds of
//   values, so that a page shows thousands of different texts, as a real
//   ride's does; each page painted as a page turn paints it, after
//   another page;
// - the evaluation of the ride with 100 posts and the first ranking page
//   it shows at most 1.25 times the evaluation alone: every post's
//   results are found anew for that page;
// - the preview showing an unchanged page again (a scroll step, an expose)
//   from the image it painted, in 1 ms;
// - the Excel export at most 3 times, the HTML export at most 4 times one
//   raw write of the bytes it writes;
// - the PDF export at most 2 times zlib's compress of its page contents
//   plus one raw write of the file.
// Each export is timed against its baseline in the same loop (see
// PairedTimes.h): a raw write spends most of its time waiting for the disk.
// The program prints the figures and fails when one is above its limit.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "BenchFolder.h"
#include "Evaluation.h"
#include "Fvox.h"
#include "MedianReporter.h"
#include "PaintBox.h"
#include "PairedTimes.h"
#include "Printer.h"
#include "Printrangliste.h"
#include "Printstartliste.h"
#include "QtCanvas.h"
#include "Startlistframe.h"
#include "ValueSync.h"

namespace {

// The lists painted: the ranking and the start list of the ride with 20
// posts, the ranking of the ride with 100.
constexpr int kRanking = 0;
constexpr int kStartList = 1;
constexpr int kFullRanking = 2;
constexpr double kMaxPaintMs[] = {8.0, 3.0, 8.0};
constexpr double kMaxRepaintMs = 1.0;
constexpr double kMaxXlsRatio = 3.0;
constexpr double kMaxHtmlRatio = 4.0;
constexpr double kMaxPdfRatio = 2.0;
constexpr double kMaxFirstPageRatio = 1.25;

// How the measured results of a ride vary: a handful of values, or values
// of every size.
enum class Results { Few, Many };

struct Event {
    PostenListe posts;
    StarterListe patrols;
    int32_t filter = 0;
    Event(int postCount, Results results) {
        patrols.SetFilter(&filter);
        for (int k = 1; k <= postCount; ++k) {
            PostenData& p = *posts.Add();
            p.Titel = "Posten " + std::to_string(k);
            p.Bewertung = static_cast<uint8_t>(k % 4);
            p.Position = k;
            p.Entscheidung = k == 3;
        }
        for (int i = 1; i <= 2000; ++i) {
            StarterData& s = *patrols.Add();
            s.Id = i;
            s.StartNummer = i;
            if (i % 2)
                s.GruppenName = "Gruppe " + std::to_string(i);
            s.Reiter[0] = "Reiterin M\xFCller " + std::to_string(i);
            s.Reiter[1] = "Reiter Meier";
            s.Ort[0] = "1234 Hinterdorf";
            s.Pferd[0] = "Blitz";
            s.Rasse[0] = "Haflinger";
            s.IstStart = 8.0 / 24 + i / 1440.0;
            s.Kategorie = i % 3;
        }
        SyncAllValueLists(posts, patrols);
        for (int k = 1; k <= posts.Count(); ++k) {
            ValueListe& values = posts.At(k)->Werte;
            for (int v = 1; v <= values.Count(); ++v) {
                if (results == Results::Few) {
                    values.At(v)->Punkte = 10.5 + v % 7;
                    values.At(v)->Zeit = (60 + v % 50) / 86400.0;
                } else {
                    values.At(v)->Punkte = (v * 37 % 1000) / 10.0 + k;
                    values.At(v)->Zeit = (60 + (v * 13 + k * 7) % 600 + v % 100 / 100.0) / 86400.0;
                }
                values.At(v)->Erfasst = 1;
            }
        }
        // Ranks, scores and totals as the ranking page shows them: totals
        // of up to five digits. The evaluation leaves the results in
        // another order than by Id.
        Evaluate(kMethodRankPoints, posts, patrols);
    }
};

Event& event() {
    static Event e(20, Results::Few);
    return e;
}
Event& fullEvent() {
    static Event e(kMaxPosten, Results::Many);
    return e;
}
CPrintRangliste* newRanking(Event& e) {
    auto* report = new CPrintRangliste(&e.patrols, &e.posts);
    report->SetTitle("Herbstritt");
    return report;
}
CPrintRangliste& ranking() {
    static CPrintRangliste* r = newRanking(event());
    return *r;
}
CPrintRangliste& fullRanking() {
    static CPrintRangliste* r = newRanking(fullEvent());
    return *r;
}
CPrintStartliste& startList() {
    static CPrintStartliste s(&event().patrols);
    return s;
}
CPrintBase& report(int which) {
    switch (which) {
    case kRanking:
        return ranking();
    case kStartList:
        return startList();
    default:
        return fullRanking();
    }
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The time of each paint of each page, over all runs, per list.
std::vector<std::vector<double>>& pageTimes(int which) {
    static std::vector<std::vector<double>> times[3];
    return times[which];
}

// The median time of the slowest page; 0 before any was painted.
double slowestPage(int which) {
    double slowest = 0;
    for (const std::vector<double>& t : pageTimes(which))
        if (!t.empty())
            slowest = std::max(slowest, median(t));
    return slowest;
}

// Paints a page of r on image, as the preview does, in ms.
double paintPage(CPrintBase& r, int page, QImage& image) {
    const auto start = std::chrono::steady_clock::now();
    image.fill(Qt::white);
    QPainter painter(&image);
    QtCanvas canvas(painter);
    r.PrintPage(page, image.width(), image.height(), &canvas);
    painter.end();
    return PairedTimes::MsSince(start);
}

// A page turn: every page in turn, each after the one before it. A run is
// whole rounds of the pages, so that every page is painted as often as the
// others; it starts with the last page painted untimed, so that page 1
// too follows another page and not whatever other benchmark ran before.
void BM_PaintPage(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    CPrintBase& r = report(which);
    const int pages = r.GetPageCount();
    QImage image(1000, 1414, QImage::Format_RGB32);
    std::vector<std::vector<double>>& times = pageTimes(which);
    times.resize(pages);
    paintPage(r, pages, image);
    while (state.KeepRunningBatch(pages))
        for (int page = 1; page <= pages; ++page)
            times[page - 1].push_back(paintPage(r, page, image));
    state.counters["pages"] = pages;
}

// The ride with 100 posts once more, evaluated and shown anew: the first
// page after an evaluation finds every post's results again, since the
// evaluation sorted each post's result list.
Event& evaluatedEvent() {
    static Event e(kMaxPosten, Results::Many);
    return e;
}
CPrintRangliste& evaluatedRanking() {
    static CPrintRangliste* r = newRanking(evaluatedEvent());
    return *r;
}
PairedTimes& firstPageTimes() {
    static PairedTimes times(PairedTimes::Work::ProcessorAlone);
    return times;
}

// The evaluation and the first page it shows, timed against the
// evaluation alone, one beside the other. Each evaluation timed, with its
// page or alone, follows a page painted, as an organiser's evaluation
// follows the pages looked at before: a page painted leaves part of the
// ride's results out of the processor's cache, and here the evaluation
// after it took up to half as long again as one after another
// evaluation.
void BM_FirstPageAfterEvaluation(benchmark::State& state) {
    Event& e = evaluatedEvent();
    CPrintRangliste& r = evaluatedRanking();
    QImage image(1000, 1414, QImage::Format_RGB32);
    const auto evaluate = [&] {
        benchmark::DoNotOptimize(Evaluate(kMethodRankPoints, e.posts, e.patrols));
    };
    const auto pageBefore = [&] { paintPage(r, 1, image); };
    PairedTimes& timed = firstPageTimes();
    timed.StartRun();
    for (auto _ : state) {
        pageBefore();
        const auto start = std::chrono::steady_clock::now();
        evaluate();
        paintPage(r, 1, image);
        const double ms = PairedTimes::MsSince(start);
        state.SetIterationTime(ms / 1000);
        if (timed.AddOperation(ms))
            timed.AddBaselines(evaluate, pageBefore);
    }
}

// The preview frame on the screen, showing a page it has painted before:
// the whole visible page painted again, as after an expose.
void BM_RepaintPage(benchmark::State& state) {
    CPrintBase& r = report(static_cast<int>(state.range(0)));
    static Printer printer;
    TPrintFrame frame(nullptr, &printer);
    frame.SetReport(&r);
    frame.resize(1060, 800);
    frame.show();
    frame.ShowPage(2);
    QApplication::processEvents();
    frame.PaintBox->repaint();
    for (auto _ : state)
        frame.PaintBox->repaint();
    state.counters["width"] = frame.PaintBox->width();
}

std::vector<unsigned char> readAll(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void rawWrite(const std::vector<unsigned char>& bytes, const std::string& name) {
    FileStream out(name, FileStream::Mode::Create);
    out.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    CloseExportFile(out);
}

void exportTo(const std::string& kind, int which, const std::string& name) {
    if (kind == "xls")
        report(which).ExportExcel(name, 1);
    else if (kind == "html")
        report(which).ExportHtml(name, false);
    else
        report(which).ExportPdf(name, false);
}

// What each export wrote, once, for the raw writes to compare with.
std::vector<unsigned char>& written(const std::string& kind, int which) {
    static std::map<std::string, std::vector<unsigned char>> files;
    const std::string key = kind + std::to_string(which);
    auto& bytes = files[key];
    if (bytes.empty()) {
        const std::string name = folder().file(("first." + key).c_str());
        exportTo(kind, which, name);
        bytes = readAll(name);
    }
    return bytes;
}

// The page contents of the PDF as the writer holds them before it
// compresses them: the streams of the same document written uncompressed,
// the JPEG left out (it is embedded as it is).
const std::vector<std::vector<unsigned char>>& pageContents(int which) {
    static std::map<int, std::vector<std::vector<unsigned char>>> all;
    auto& streams = all[which];
    if (!streams.empty())
        return streams;
    CPrintBase& r = report(which);
    const int pages = r.GetPageCount();
    FvoxDocLimits limits;
    limits.maxPages = pages + 1;
    FvoxDoc* pdf = fvox_open(0, &limits);
    fvox_enableCompression(pdf, 0);
    fvox_init(pdf);
    for (int page = 1; page <= pages; ++page) {
        fvox_pageInit(pdf, page, 0, "0 0 595 842", "0 0 595 842");
        fvox_rawTranslate(pdf, 0.0f, 842.0f);
        r.PrintPdfPage(pdf, page, 595, 842);
        fvox_finalizePage(pdf, page);
    }
    fvox_finalizeAll(pdf);
    const std::string name = folder().file("plain.pdf");
    fvox_savePDFmemoryStreamToFile(pdf, name.c_str());
    fvox_close(pdf);
    const std::vector<unsigned char> file = readAll(name);
    const std::string text(file.begin(), file.end());
    for (size_t at = text.find("stream\n"); at != std::string::npos;
         at = text.find("stream\n", at)) {
        const size_t begin = at + 7;
        const size_t end = text.find("endstream", begin);
        if (end == std::string::npos)
            break;
        if (text.compare(at - 3, 3, "end") != 0 &&
            !(end - begin > 2 && file[begin] == 0xFF && file[begin + 1] == 0xD8))
            streams.emplace_back(file.begin() + begin, file.begin() + end);
        at = end + 9;
    }
    return streams;
}

// What an export cannot do without: one raw write of the bytes it wrote,
// and for a PDF zlib's compress of its page contents before.
void baseline(const std::string& kind, int which, const std::string& name) {
    if (kind == "pdf") {
        static std::vector<unsigned char> out;
        for (const auto& s : pageContents(which)) {
            uLongf size = compressBound(static_cast<uLong>(s.size()));
            out.resize(size);
            compress(out.data(), &size, s.data(), static_cast<uLong>(s.size()));
            benchmark::DoNotOptimize(out.data());
        }
    }
    rawWrite(written(kind, which), name);
}

// Each export's times and its baseline's.
PairedTimes& paired(const std::string& kind, int which) {
    static std::map<std::string, PairedTimes> all;
    return all[kind + std::to_string(which)];
}

// Waits until the file's data is on the disk.
void settle(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fdatasync(fd);
        ::close(fd);
    }
}

// The export's time is the benchmark's; after every few exports as many
// baselines run, into a file of their own, and are timed beside them.
void BM_Export(benchmark::State& state, const std::string& kind) {
    const int which = static_cast<int>(state.range(0));
    const std::string name = folder().file(("out." + kind).c_str());
    const std::string baselineName = folder().file(("raw." + kind).c_str());
    written(kind, which);
    if (kind == "pdf")
        pageContents(which);
    PairedTimes& timed = paired(kind, which);
    timed.StartRun();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        exportTo(kind, which, name);
        const double ms = PairedTimes::MsSince(start);
        state.SetIterationTime(ms / 1000);
        if (timed.AddOperation(ms))
            timed.AddBaselines([&] { baseline(kind, which, baselineName); });
    }
    // What is still on its way to the disk gets there before the next
    // benchmark starts, so that none pays for another's writes.
    settle(name);
    settle(baselineName);
    state.counters["bytes"] = static_cast<double>(written(kind, which).size());
}

void withLists(benchmark::internal::Benchmark* b) {
    b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_PaintPage)->Apply(withLists);
// A run now and then is slower as a whole, whatever it follows (the
// machine's pace drifts): the 110 pages of the ride with 100 posts are
// each painted in more runs, so that their medians are not taken from
// two or three such runs.
BENCHMARK(BM_PaintPage)
    ->Arg(kFullRanking)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstPageAfterEvaluation)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseManualTime();
BENCHMARK(BM_RepaintPage)->Apply(withLists);
BENCHMARK_CAPTURE(BM_Export, xls, std::string("xls"))->Apply(withLists)->UseManualTime();
BENCHMARK_CAPTURE(BM_Export, html, std::string("html"))->Apply(withLists)->UseManualTime();
BENCHMARK_CAPTURE(BM_Export, pdf, std::string("pdf"))->Apply(withLists)->UseManualTime();

bool check(const std::string& what, double value, double limit) {
    // The limit as it is written above: 8.0, 1.25.
    const int digits = limit * 10 == std::round(limit * 10) ? 1 : 2;
    std::printf("%s: %.2f (limit %.*f)\n", what.c_str(), value, digits, limit);
    return value <= limit;
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::map<std::string, double> m = RunInterleaved(argc, argv);
    bool ok = true;
    auto at = [&](const std::string& key) {
        const auto it = m.find(key);
        if (it == m.end() || it->second <= 0) {
            std::printf("%s was not measured\n", key.c_str());
            ok = false;
            return 1.0;
        }
        return it->second;
    };
    auto checkPaint = [&](const std::string& list, int which) {
        std::printf("%s: one page painted, ms: %.2f (every page in turn)\n", list.c_str(),
                    at("BM_PaintPage/" + std::to_string(which)));
        if (pageTimes(which).empty())
            return; // not measured, said above
        // Whole rounds of the pages: each painted as often as the others.
        size_t fewest = SIZE_MAX, most = 0;
        for (const std::vector<double>& t : pageTimes(which)) {
            fewest = std::min(fewest, t.size());
            most = std::max(most, t.size());
        }
        if (fewest != most) {
            std::printf("%s: its pages were painted from %zu to %zu times each\n", list.c_str(),
                        fewest, most);
            ok = false;
        } else {
            std::printf("%s: each of its %zu pages painted %zu times\n", list.c_str(),
                        pageTimes(which).size(), most);
        }
        ok &= check(list + ": the slowest page painted, ms (its median)", slowestPage(which),
                    kMaxPaintMs[which]);
    };
    auto checkExport = [&](const std::string& what, const std::string& kind, int which,
                           double limit) {
        const PairedTimes& timed = paired(kind, which);
        const PairedTimes::Ratio r = timed.Result();
        if (r.blocks == 0) {
            std::printf("%s was not measured\n", what.c_str());
            ok = false;
            return;
        }
        std::printf("%s: %.2f ms against %.2f ms, in %zu blocks of %zu each\n", what.c_str(),
                    r.operationMs, r.baselineMs, r.blocks, timed.BlockSize());
        ok &= check(what + " (the median of the blocks' ratios)", r.ratio, limit);
    };
    for (int which : {kRanking, kStartList}) {
        const std::string list = which == kRanking ? "ranking" : "start list";
        const std::string arg = "/" + std::to_string(which);
        checkPaint(list, which);
        ok &= check(list + ": a page shown again from the preview's image, ms",
                    at("BM_RepaintPage" + arg), kMaxRepaintMs);
        checkExport(list + ": Excel export / raw write", "xls", which, kMaxXlsRatio);
        checkExport(list + ": HTML export / raw write", "html", which, kMaxHtmlRatio);
        checkExport(list + ": PDF export / (compress of the page contents + raw write)", "pdf",
                    which, kMaxPdfRatio);
    }
    checkPaint("ranking, 100 posts", kFullRanking);
    const PairedTimes::Ratio first = firstPageTimes().Result();
    if (first.blocks == 0) {
        std::printf("the first page after an evaluation was not measured\n");
        ok = false;
    } else {
        std::printf("ranking, 100 posts: the evaluation and its first page %.2f ms against the "
                    "evaluation %.2f ms, in %zu blocks of %zu each\n",
                    first.operationMs, first.baselineMs, first.blocks,
                    firstPageTimes().BlockSize());
        ok &= check("ranking, 100 posts: the first page after an evaluation \u00F7 the "
                    "evaluation alone",
                    first.ratio, kMaxFirstPageRatio);
    }
    return ok ? 0 : 1;
}
