// Our PDF writer against libharu on the same 99-page A4 list: per page a
// bold title, 45 rows of 8 measured and aligned cells in Helvetica 9, 47
// rules, a footer and the same JPEG, compressed in both.
//
// Our text call places every text by a full text matrix, so the comparison
// that counts has libharu do the same (SetTextMatrix and ShowText, measured
// with its own widths and cap height): both content streams then hold the
// same operators. Against it, ours may take at most libharu's time and its
// file may be at most 1.1 times as large; the program prints both ratios and
// fails when one is above its limit. libharu's natural TextOut path, which
// writes short relative moves instead, is measured too and its ratios are
// printed for information only.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <hpdf.h>
#include <jpeglib.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "Fvox.h"
#include "MedianReporter.h"

namespace {

constexpr int kPages = 99;
constexpr int kRows = 45;
constexpr int kColumns = 8;
constexpr int kRules = 47;
constexpr double kMaxTimeRatio = 1.0;
constexpr double kMaxSizeRatio = 1.1;
constexpr float kPageHeight = 842;
constexpr float kRowHeight = 15;
constexpr float kTop = 90;
constexpr float kColumnX[kColumns + 1] = {40, 75, 200, 300, 360, 420, 470, 515, 555};

// Cells hang below their row line; odd columns are right-aligned.
bool rightAligned(int column) {
    return column % 2 == 1;
}

float cellX(int column) {
    return rightAligned(column) ? kColumnX[column + 1] - 3 : kColumnX[column] + 3;
}

float rowY(int row) {
    return kTop + 4 + kRowHeight * static_cast<float>(row);
}

// The texts of one page, Windows-1252 as the reports give them.
struct PageTexts {
    std::string title;
    std::vector<std::string> cells;
    std::string footer;
};

std::vector<PageTexts> makeTexts() {
    static const char* names[] = {"M\xFCller",
                                  "Schr\xF6"
                                  "der",
                                  "Wei\xDF",
                                  "Bauer",
                                  "K\xF6hler",
                                  "Fu\xDF",
                                  "Zimmermann",
                                  "Ha\xDF"
                                  "e"};
    std::vector<PageTexts> pages;
    for (int p = 1; p <= kPages; ++p) {
        PageTexts t;
        t.title = "Rangliste Kategorie " + std::to_string(p % 5 + 1) + " (Patrouillenritt)";
        for (int r = 0; r < kRows; ++r) {
            const int n = p * kRows + r;
            t.cells.push_back(std::to_string(r + 1) + ".");
            t.cells.push_back(std::to_string(100 + n % 900));
            t.cells.push_back(std::string(names[n % 8]) + ", Anna");
            t.cells.push_back(names[(n + 3) % 8]);
            t.cells.push_back(std::to_string(n % 60) + ":" + std::to_string(10 + n % 50));
            t.cells.push_back(std::to_string(n % 97) + "," + std::to_string(n % 10));
            t.cells.push_back(n % 7 == 0 ? "---" : "Pferd " + std::to_string(n % 13));
            t.cells.push_back(std::to_string(1000 - n % 1000));
        }
        t.footer =
            "Seite " + std::to_string(p) + " von " + std::to_string(kPages) + " \x96 Kavalkado";
        pages.push_back(std::move(t));
    }
    return pages;
}

std::string writeSponsorJpeg() {
    char name[] = "/tmp/kavalkado-bench-XXXXXX.jpg";
    const int fd = ::mkstemps(name, 4);
    if (fd < 0)
        return {};
    ::close(fd);
    std::FILE* file = std::fopen(name, "wb");
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = 400;
    info.image_height = 100;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(400 * 3);
    while (info.next_scanline < info.image_height) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<unsigned char>((i / 3 + info.next_scanline * 2) & 0xFF);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
    return name;
}

struct Fixture {
    std::vector<PageTexts> texts = makeTexts();
    std::string jpeg = writeSponsorJpeg();
    ~Fixture() { std::remove(jpeg.c_str()); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void quietHandler(FvoxDoc*, int, const char*, const char*) {}

// ---- Ours ------------------------------------------------------------------------

size_t buildOurs() {
    const Fixture& f = fixture();
    FvoxDoc* doc = fvox_open(0, nullptr);
    fvox_setErrorHandler(doc, quietHandler);
    fvox_enableCompression(doc, 1);
    fvox_init(doc);
    for (int p = 1; p <= kPages; ++p) {
        const PageTexts& t = f.texts[static_cast<size_t>(p - 1)];
        fvox_pageInit(doc, p, 0, "0 0 595 842", "0 0 595 842");
        fvox_rawTranslate(doc, 0.0f, kPageHeight);
        fvox_beginText(doc, 0);
        fvox_setFont(doc, "Helvetica-Bold", "WinAnsiEncoding", 16);
        fvox_rawTextAligned(doc, 297.5f, -40, 0, 7, t.title.c_str());
        fvox_setFont(doc, "Helvetica", "WinAnsiEncoding", 9);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                fvox_rawTextAligned(doc, cellX(c), -rowY(r), 0, rightAligned(c) ? 8 : 6,
                                    t.cells[static_cast<size_t>(r * kColumns + c)].c_str());
        fvox_setFont(doc, "Helvetica-Oblique", "WinAnsiEncoding", 8);
        fvox_rawTextAligned(doc, 555, -805, 0, 8, t.footer.c_str());
        fvox_endText(doc);
        fvox_setlinewidth(doc, 0.5f);
        fvox_setrgbcolorStroke(doc, 0.5f, 0.5f, 0.5f);
        for (int k = 0; k < kRules; ++k) {
            const float y = -(kTop + kRowHeight * static_cast<float>(k - 1));
            fvox_rawMoveto(doc, 40, y);
            fvox_rawLineto(doc, 555, y);
            fvox_stroke(doc);
        }
        float width = 200, height = 50, scale = 0;
        fvox_rawImportImage(doc, f.jpeg.c_str(), 0, 40, -830, 0, &width, &height, &scale, &scale,
                            1);
        fvox_finalizePage(doc, p);
    }
    fvox_finalizeAll(doc);
    int length = 0;
    fvox_getBufferForPDF(doc, &length);
    fvox_close(doc);
    return static_cast<size_t>(length);
}

// ---- libharu -----------------------------------------------------------------------

void haruError(HPDF_STATUS, HPDF_STATUS, void*) {}

// How libharu places each text: by a text matrix per text, as ours must
// (the fair comparison), or by its own TextOut, which writes short
// relative moves (shown for information).
enum class Placement { TextMatrix, TextOut };

// The aligned text call of ours, with libharu's measuring: the column moves
// the text left by none, half or all of its width, the row hangs it below
// the point by none, half or all of the cap height.
void haruTextAligned(HPDF_Page page, Placement placement, float x, float y, float angle,
                     int alignment, const char* text) {
    const double radians = 3.141592654 * angle / 180;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const int column = alignment % 3;
    const int row = alignment / 3;
    const double w = column == 0 ? 0 : HPDF_Page_TextWidth(page, text);
    const double h = row == 0 ? 0
                              : HPDF_Font_GetCapHeight(HPDF_Page_GetCurrentFont(page)) *
                                    HPDF_Page_GetCurrentFontSize(page) / 1000.0;
    const double dx = column * 0.5 * w;
    const double dy = row * 0.5 * h;
    const auto e = static_cast<float>(x - (dx * c - dy * s));
    const auto f = static_cast<float>(y - (dx * s + dy * c));
    if (placement == Placement::TextOut) {
        HPDF_Page_TextOut(page, e, f, text); // unrotated only, as on our pages
        return;
    }
    HPDF_Page_SetTextMatrix(page, static_cast<float>(c), static_cast<float>(s),
                            static_cast<float>(-s), static_cast<float>(c), e, f);
    HPDF_Page_ShowText(page, text);
}

// The same pages as buildOurs, call for call.
size_t buildLibharu(Placement placement) {
    const Fixture& f = fixture();
    HPDF_Doc pdf = HPDF_New(haruError, nullptr);
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    HPDF_Font bold = HPDF_GetFont(pdf, "Helvetica-Bold", "WinAnsiEncoding");
    HPDF_Font regular = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
    HPDF_Font oblique = HPDF_GetFont(pdf, "Helvetica-Oblique", "WinAnsiEncoding");
    HPDF_Image sponsor = HPDF_LoadJpegImageFromFile(pdf, f.jpeg.c_str());
    for (int p = 1; p <= kPages; ++p) {
        const PageTexts& t = f.texts[static_cast<size_t>(p - 1)];
        HPDF_Page page = HPDF_AddPage(pdf);
        HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
        HPDF_Page_Concat(page, 1, 0, 0, 1, 0, kPageHeight);
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, bold, 16);
        haruTextAligned(page, placement, 297.5f, -40, 0, 7, t.title.c_str());
        HPDF_Page_SetFontAndSize(page, regular, 9);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                haruTextAligned(page, placement, cellX(c), -rowY(r), 0, rightAligned(c) ? 8 : 6,
                                t.cells[static_cast<size_t>(r * kColumns + c)].c_str());
        HPDF_Page_SetFontAndSize(page, oblique, 8);
        haruTextAligned(page, placement, 555, -805, 0, 8, t.footer.c_str());
        HPDF_Page_EndText(page);
        HPDF_Page_SetLineWidth(page, 0.5f);
        HPDF_Page_SetRGBStroke(page, 0.5f, 0.5f, 0.5f);
        for (int k = 0; k < kRules; ++k) {
            const float y = -(kTop + kRowHeight * static_cast<float>(k - 1));
            HPDF_Page_MoveTo(page, 40, y);
            HPDF_Page_LineTo(page, 555, y);
            HPDF_Page_Stroke(page);
        }
        HPDF_Page_GSave(page);
        HPDF_Page_DrawImage(page, sponsor, 40, -830, 200, 50);
        HPDF_Page_GRestore(page);
    }
    HPDF_SaveToStream(pdf);
    const size_t size = HPDF_GetStreamSize(pdf);
    HPDF_Free(pdf);
    return size;
}

size_t ourSize = 0;
size_t libharuMatrixSize = 0;
size_t libharuTextOutSize = 0;

void BM_OurWriter(benchmark::State& state) {
    for (auto _ : state)
        ourSize = buildOurs();
    state.counters["bytes"] = static_cast<double>(ourSize);
}

void BM_LibharuTextMatrix(benchmark::State& state) {
    for (auto _ : state)
        libharuMatrixSize = buildLibharu(Placement::TextMatrix);
    state.counters["bytes"] = static_cast<double>(libharuMatrixSize);
}

void BM_LibharuTextOut(benchmark::State& state) {
    for (auto _ : state)
        libharuTextOutSize = buildLibharu(Placement::TextOut);
    state.counters["bytes"] = static_cast<double>(libharuTextOutSize);
}

constexpr int kRepetitions = 9;

BENCHMARK(BM_OurWriter)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LibharuTextMatrix)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LibharuTextOut)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    // The three take turns, so that a change in the machine's load during
    // the run falls on all of them alike; flags given to the program come
    // after this one and win.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (fixture().jpeg.empty()) {
        std::printf("cannot write the sponsor picture\n");
        return 1;
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto ours = reporter.medians.find("BM_OurWriter");
    const auto matrix = reporter.medians.find("BM_LibharuTextMatrix");
    const auto textOut = reporter.medians.find("BM_LibharuTextOut");
    const auto end = reporter.medians.end();
    if (ours == end || matrix == end || textOut == end || matrix->second <= 0 ||
        textOut->second <= 0 || libharuMatrixSize == 0 || libharuTextOutSize == 0) {
        std::printf("not all measured\n");
        return 1;
    }
    const double timeRatio = ours->second / matrix->second;
    const double sizeRatio = static_cast<double>(ourSize) / static_cast<double>(libharuMatrixSize);
    std::printf("PDF time ours / libharu, a text matrix per text in both: %.2f (limit %.1f)\n",
                timeRatio, kMaxTimeRatio);
    std::printf("PDF size ours / libharu, a text matrix per text in both: %.3f (%zu / %zu bytes, "
                "limit %.1f)\n",
                sizeRatio, ourSize, libharuMatrixSize, kMaxSizeRatio);
    std::printf("For information, against libharu's own TextOut moves (no limit): time %.2f, "
                "size %.3f (%zu / %zu bytes)\n",
                ours->second / textOut->second,
                static_cast<double>(ourSize) / static_cast<double>(libharuTextOutSize), ourSize,
                libharuTextOutSize);
    return timeRatio <= kMaxTimeRatio && sizeRatio <= kMaxSizeRatio ? 0 : 1;
}
