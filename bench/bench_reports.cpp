// The report writers and printing, against what they cannot do without:
// - a million cells (numbers and texts by turns) through the Excel record
//   writers may take at most three times one raw write of the same bytes;
// - a 100-page report printed two pages per sheet into a PDF file may take
//   at most 1.5 times as long as one page per sheet, and its file may be at
//   most 1.2 times as large: the halves stay vectors and text.
// The program prints the ratios and fails when one is above its limit.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "MedianReporter.h"
#include "Printbase.h"
#include "Printer.h"
#include "Startlistframe.h"
#include "StubReport.h"

namespace {

constexpr int kCells = 1000000;
constexpr int kPages = 100;
constexpr double kMaxCellRatio = 3.0;
constexpr double kMaxPrintTimeRatio = 1.5;
constexpr double kMaxPrintSizeRatio = 1.2;

// A start list's worth of cells, repeated: names, numbers, times.
void writeCells(Stream& stream) {
    static const AnsiString names[] = {"Reiterin M\xFCller", "Blitz vom Hof", "Haflinger",
                                       "1234 Hinterdorf"};
    WriteXlsBof(stream);
    for (int i = 0; i < kCells; ++i) {
        const int row = (i / 100) % 65536;
        const int column = i % 100;
        if (i % 2)
            WriteXlsNumber(stream, column, row, i * 0.25);
        else
            WriteXlsString(stream, column, row, names[i % 4]);
    }
    WriteXlsEof(stream);
}

const std::vector<unsigned char>& cellBytes() {
    static const std::vector<unsigned char> bytes = [] {
        MemoryStream s;
        writeCells(s);
        return s.Data();
    }();
    return bytes;
}

void BM_RawWrite(benchmark::State& state) {
    const std::vector<unsigned char>& bytes = cellBytes();
    const std::string name = folder().file("raw.xls");
    for (auto _ : state) {
        FileStream out(name, FileStream::Mode::Create);
        out.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        CloseExportFile(out);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_XlsWriters(benchmark::State& state) {
    const std::string name = folder().file("cells.xls");
    for (auto _ : state) {
        FileStream out(name, FileStream::Mode::Create);
        writeCells(out);
        CloseExportFile(out);
    }
    if (std::filesystem::file_size(name) != cellBytes().size())
        state.SkipWithError("the writers wrote other bytes");
}

double printedSize[3] = {};

void BM_Print(benchmark::State& state) {
    const int pagesPerSheet = static_cast<int>(state.range(0));
    const std::string name = folder().file(pagesPerSheet == 1 ? "one.pdf" : "two.pdf");
    Printer printer;
    printer.SetOutputFileName(QString::fromStdString(name));
    TPrintFrame frame(nullptr, &printer);
    StubReport report(kPages);
    frame.SetReport(&report);
    for (auto _ : state)
        frame.PrintPages(1, pagesPerSheet, 0, 0);
    printedSize[pagesPerSheet] = static_cast<double>(std::filesystem::file_size(name));
    state.counters["bytes"] = printedSize[pagesPerSheet];
}

BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_XlsWriters)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Print)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

bool check(const char* what, double ratio, double limit) {
    std::printf("%s: %.2f (limit %.1f)\n", what, ratio, limit);
    return ratio <= limit;
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::map<std::string, double> m = RunInterleaved(argc, argv);
    const char* needed[] = {"BM_RawWrite", "BM_XlsWriters", "BM_Print/1", "BM_Print/2"};
    for (const char* name : needed)
        if (m.find(name) == m.end() || m.at(name) <= 0) {
            std::printf("%s was not measured\n", name);
            return 1;
        }
    bool ok = check("Excel writers / raw write of the same bytes",
                    m.at("BM_XlsWriters") / m.at("BM_RawWrite"), kMaxCellRatio);
    ok &= check("printing two pages per sheet / one page per sheet, time",
                m.at("BM_Print/2") / m.at("BM_Print/1"), kMaxPrintTimeRatio);
    ok &= check("printing two pages per sheet / one page per sheet, file size",
                printedSize[2] / printedSize[1], kMaxPrintSizeRatio);
    return ok ? 0 : 1;
}
