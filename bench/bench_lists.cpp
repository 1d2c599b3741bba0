// The ranking and start lists with 2,000 patrols (half with a group name)
// and 20 posts of every mode, details on:
// - any page of either list painted through QtCanvas on a 1,000-pixel-wide
//   image in under 16 ms (median), so paging the preview stays in a frame;
// - the Excel export at most 3 times, the HTML export at most 4 times one
//   raw write of the bytes it writes;
// - the PDF export at most 2 times zlib's compress of its page contents
//   plus one raw write of the file.
// The program prints the figures and fails when one is above its limit.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include <zlib.h>

#include "BenchFolder.h"
#include "Fvox.h"
#include "MedianReporter.h"
#include "Printrangliste.h"
#include "Printstartliste.h"
#include "QtCanvas.h"
#include "ValueSync.h"

namespace {

constexpr double kMaxPaintMs = 16.0;
constexpr double kMaxXlsRatio = 3.0;
constexpr double kMaxHtmlRatio = 4.0;
constexpr double kMaxPdfRatio = 2.0;

struct Event {
    PostenListe posts;
    StarterListe patrols;
    int32_t filter = 0;
    Event() {
        patrols.SetFilter(&filter);
        for (int k = 1; k <= 20; ++k) {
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
            s.Punkte = 500 + i;
            s.Rang = i;
            s.Kategorie = i % 3;
            for (int k = 1; k <= 20; ++k)
                s.Wertung[k] = (i * k) % 100;
        }
        SyncAllValueLists(posts, patrols);
        for (int k = 1; k <= posts.Count(); ++k) {
            ValueListe& values = posts.At(k)->Werte;
            for (int v = 1; v <= values.Count(); ++v) {
                values.At(v)->Punkte = 10.5 + v % 7;
                values.At(v)->Zeit = (60 + v % 50) / 86400.0;
                values.At(v)->Erfasst = 1;
            }
            // The evaluation leaves them in another order than by Id.
            values.Sort(ValueData::kByResult);
        }
    }
};

Event& event() {
    static Event e;
    return e;
}
CPrintRangliste& ranking() {
    static CPrintRangliste* r = [] {
        auto* report = new CPrintRangliste(&event().patrols, &event().posts);
        report->SetTitle("Herbstritt");
        return report;
    }();
    return *r;
}
CPrintStartliste& startList() {
    static CPrintStartliste s(&event().patrols);
    return s;
}
CPrintBase& report(int which) {
    return which == 0 ? static_cast<CPrintBase&>(ranking()) : startList();
}

void BM_PaintPage(benchmark::State& state) {
    CPrintBase& r = report(static_cast<int>(state.range(0)));
    const int pages = r.GetPageCount();
    QImage image(1000, 1414, QImage::Format_RGB32);
    int page = 0;
    for (auto _ : state) {
        page = page % pages + 1; // every page in turn
        image.fill(Qt::white);
        QPainter painter(&image);
        QtCanvas canvas(painter);
        r.PrintPage(page, image.width(), image.height(), &canvas);
    }
    state.counters["pages"] = pages;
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

void BM_Export(benchmark::State& state, const std::string& kind) {
    const int which = static_cast<int>(state.range(0));
    const std::string name = folder().file(("out." + kind).c_str());
    for (auto _ : state)
        exportTo(kind, which, name);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(name));
}

void BM_RawWrite(benchmark::State& state, const std::string& kind) {
    const std::vector<unsigned char>& bytes = written(kind, static_cast<int>(state.range(0)));
    const std::string name = folder().file(("raw." + kind).c_str());
    for (auto _ : state)
        rawWrite(bytes, name);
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

void BM_CompressAndWrite(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const auto& streams = pageContents(which);
    const std::vector<unsigned char>& pdf = written("pdf", which);
    const std::string name = folder().file("raw.pdf");
    std::vector<unsigned char> out;
    for (auto _ : state) {
        for (const auto& s : streams) {
            uLongf size = compressBound(static_cast<uLong>(s.size()));
            out.resize(size);
            compress(out.data(), &size, s.data(), static_cast<uLong>(s.size()));
            benchmark::DoNotOptimize(out.data());
        }
        rawWrite(pdf, name);
    }
    state.counters["streams"] = static_cast<double>(streams.size());
}

void withLists(benchmark::internal::Benchmark* b) {
    b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_PaintPage)->Apply(withLists);
BENCHMARK_CAPTURE(BM_Export, xls, std::string("xls"))->Apply(withLists);
BENCHMARK_CAPTURE(BM_RawWrite, xls, std::string("xls"))->Apply(withLists);
BENCHMARK_CAPTURE(BM_Export, html, std::string("html"))->Apply(withLists);
BENCHMARK_CAPTURE(BM_RawWrite, html, std::string("html"))->Apply(withLists);
BENCHMARK_CAPTURE(BM_Export, pdf, std::string("pdf"))->Apply(withLists);
BENCHMARK(BM_CompressAndWrite)->Apply(withLists);

bool check(const std::string& what, double value, double limit) {
    std::printf("%s: %.2f (limit %.1f)\n", what.c_str(), value, limit);
    return value <= limit;
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::map<std::string, double> m = RunInterleaved(argc, argv);
    bool ok = true;
    for (int which = 0; which <= 1; ++which) {
        const std::string list = which == 0 ? "ranking" : "start list";
        const std::string arg = "/" + std::to_string(which);
        auto at = [&](const std::string& name) {
            const auto it = m.find(name + arg);
            if (it == m.end() || it->second <= 0) {
                std::printf("%s%s was not measured\n", name.c_str(), arg.c_str());
                ok = false;
                return 1.0;
            }
            return it->second;
        };
        ok &= check(list + ": one page painted, ms", at("BM_PaintPage"), kMaxPaintMs);
        ok &= check(list + ": Excel export / raw write",
                    at("BM_Export/xls") / at("BM_RawWrite/xls"), kMaxXlsRatio);
        ok &= check(list + ": HTML export / raw write",
                    at("BM_Export/html") / at("BM_RawWrite/html"), kMaxHtmlRatio);
        ok &= check(list + ": PDF export / (compress of the page contents + raw write)",
                    at("BM_Export/pdf") / at("BM_CompressAndWrite"), kMaxPdfRatio);
    }
    return ok ? 0 : 1;
}
