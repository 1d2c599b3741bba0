// Axes and drawing on plot domains: the axis's own lines, tick positions,
// numbers in the caller's format, date labels, fills, clips and meshes, and
// a rendered page whose ticks land on the expected pixels.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <regex>

#include "PdfTestSupport.h"
#include "TempDir.h"

namespace {

// A4 in points, given as both boxes of the page.
constexpr const char* kA4 = "0 0 595 842";

class AxisTest : public PdfTest {
protected:
    // TZ is set to UTC, so the dates made by date() and the labels of time axes come out the same
    // on every machine.
    void SetUp() override {
        PdfTest::SetUp();
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    // Everything made through axis() and domain() is freed here, so a test that stops at a failed
    // assertion still releases it.
    void TearDown() override {
        for (FvoxAxis* axis : axes_)
            fvox_freeAxis(axis);
        for (FvoxPlotDomain* domain : domains_)
            fvox_freePlotDomain(domain);
        PdfTest::TearDown();
    }

    // A domain set on the document; freed at the end.
    FvoxPlotDomain* domain(FvoxDoc* doc, FvoxPlotDomain* made) {
        // The domain is kept for TearDown and made the document's current one, which fills and
        // drawing on the domain require, as the unset domain at the end of
        // DomainFillsClipsAndMeshes shows.
        EXPECT_NE(made, nullptr);
        domains_.push_back(made);
        fvox_setPlotDomain(doc, made);
        return made;
    }

    FvoxAxis* axis(FvoxAxis* made, FvoxPlotDomain* on = nullptr) {
        EXPECT_NE(made, nullptr);
        axes_.push_back(made);
        if (on) {
            // An axis given a domain is attached at once, while a loose one stays unattached, as
            // RefusedWithoutDomainOrRange needs.
            EXPECT_EQ(fvox_attachAxisToDomain(made, on, 0, 0), 0);
        }
        return made;
    }

    // What the call adds to the current page.
    std::string written(FvoxDoc* doc, const std::function<void()>& call) {
        // Content only grows, so whatever lies past its old length is what the call wrote, and a
        // refused call yields an empty string.
        const std::string before = currentContent(doc);
        call();
        return currentContent(doc).substr(before.size());
    }

    std::vector<FvoxAxis*> axes_;
    std::vector<FvoxPlotDomain*> domains_;
};

std::tm date(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    // tm_year counts from 1900 and tm_mon from 0, and tm_isdst -1 leaves daylight saving to the
    // normalization.
    t.tm_isdst = -1;
    fvox_normalizeCalendar(&t);
    return t;
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    // Each search restarts one character past the last hit, so overlapping occurrences count too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The texts shown, in order.
std::vector<std::string> shownTexts(const std::string& content) {
    std::vector<std::string> texts;
    // '.' does not cross a newline, so each match stays on its line, and the captured text keeps
    // its escapes, such as \( for a parenthesis.
    static const std::regex shown(R"(\((.*)\) Tj)");
    for (std::sregex_iterator it(content.begin(), content.end(), shown), end; it != end; ++it)
        texts.push_back((*it)[1]);
    return texts;
}

TEST_F(AxisTest, DrawsLineTicksAndNumbersInItsFrame) {
    FvoxDoc* doc = pageDocument();
    FvoxPlotDomain* d =
        domain(doc, fvox_createPlotDomain(100, 200, 100, 100, 0, 10, 0, 10, 0, 0, 0));
    FvoxAxis* a = axis(fvox_createAxis(0, 100, kFvoxLinearAxis, 0, 10), d);
    const std::string content = written(doc, [&] { EXPECT_EQ(fvox_drawAxis(doc, a), 0); });
    // Nice steps for 0 to 10: numbers every 5, minor ticks every 1.
    const std::string start = "\n% Axis starts here \n\nq\n"
                              "1.0000 0.0000 -0.0000 1.0000 100.0000 200.0000 cm\n"
                              "1.0000 w\n-1.000 0.000 m\n101.000 0.000 l\nS\n"
                              "1.0000 w\n0.000 0.000 m\n0.000 5.000 l\n"
                              "10.000 0.000 m\n10.000 5.000 l\n";
    // The frame moves to the domain's corner (100, 200), the axis line runs one point past each
    // end, from -1 to 101, and minor ticks are 5 points high.
    EXPECT_EQ(content.substr(0, start.size()), start);
    // 0 to 10 over 100 points puts a minor tick every 10 points, which makes 11 with 0 and 10
    // included.
    EXPECT_EQ(occurrences(content, " 5.000 l\n"), 11u);
    // The major ticks at 0, 5 and 10 units (0, 50 and 100 points) are 10 points high and drawn 2
    // points wide.
    EXPECT_NE(content.find("2.0000 w\n0.000 0.000 m\n0.000 10.000 l\n50.000 0.000 m\n"
                           "50.000 10.000 l\n100.000 0.000 m\n100.000 10.000 l\nS\n"),
              std::string::npos);
    // "0" in Helvetica 12 is 6.672 wide with a cap height of 8.616: centred
    // on its tick, its top 7 points below the axis line.
    EXPECT_NE(content.find("\nBT\n/Ffvox0 12.000 Tf\n"
                           "1.0000 0.0000 -0.0000 1.0000 -3.3360 -15.6160 Tm\n(0) Tj\n"),
              std::string::npos);
    EXPECT_EQ(shownTexts(content), (std::vector<std::string>{"0", "5", "10"}));
    // The last number closes the text object, and Q restores the graphics state saved at the
    // start.
    EXPECT_EQ(content.substr(content.size() - 13), "(10) Tj\nET\nQ\n");
    EXPECT_TRUE(reports().empty()) << reportList();
}

// The caller's format is never a format of the C library: a conversion that
// does not fit prints empty or 0, an unknown one as written.
TEST_F(AxisTest, NumbersTakeTheCallersFormatSafely) {
    // Each case expects one text, the one at the single numbered tick, 5. %s has nothing to print
    // and gives empty, %d still gets 5, %n is written as it stands, a second conversion gets 0,
    // and parentheses come back escaped. A width of 999999999 is held to a text of 4096
    // characters, "5.0" included.
    const struct {
        const char* format;
        std::string shown;
    } cases[] = {
        {"%g", "5"},
        {"%.2f mm", "5.00 mm"},
        {"%s", ""},
        {"%d", "5"},
        {"%n%x", "%n5"},
        {"%%%g", "%5"},
        {"%g %g", "5 0"},
        {"(%g)", "\\(5\\)"},
        // Widths are bounded: no format makes an endless line.
        {"%999999999.1f", std::string(4096 - 3, ' ') + "5.0"},
    };
    FvoxDoc* doc = pageDocument();
    FvoxPlotDomain* d =
        domain(doc, fvox_createPlotDomain(100, 100, 100, 100, 0, 10, 0, 10, 0, 0, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        FvoxAxis* a = axis(fvox_createAxis(0, 100, kFvoxLinearAxis, 0, 10), d);
        // These steps leave 5 as the only numbered value on 0 to 10.
        fvox_setAxisTickSteps(a, 5, 100, 0, 1);
        fvox_setAxisNumberFont(a, c.format, "Helvetica", 10);
        const std::string content = written(doc, [&] { fvox_drawAxis(doc, a); });
        EXPECT_EQ(shownTexts(content), std::vector<std::string>{c.shown});
    }
}

// Logarithmic axes number their decades; trailing zeros after the point go,
// also before an exponent.
TEST_F(AxisTest, LogarithmicNumbersLoseTrailingZeros) {
    // %.3f and %.2e lose their zeros after the point, so 0.100 shows as 0.1 and 1.00e-01 as 1e-01;
    // over 2 to 8 every integer gets a number.
    const struct {
        float low, high;
        const char* format;
        std::vector<std::string> shown;
    } cases[] = {
        {0.1f, 100, "%.3f", {"0.1", "1", "10", "100"}},
        {0.1f, 10, "%.2e", {"1e-01", "1e+00", "1e+01"}},
        {1, 1000, "%g", {"1", "10", "100", "1000"}},
        {10, 1000, "%.1f kg", {"10 kg", "100 kg", "1000 kg"}},
        // Less than two decades: the minor ticks are numbered too.
        {2, 8, "%.2f", {"2", "3", "4", "5", "6", "7", "8"}},
    };
    FvoxDoc* doc = pageDocument();
    FvoxPlotDomain* d =
        domain(doc, fvox_createPlotDomain(100, 100, 300, 300, 1, 10, 1, 10, 1, 1, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        FvoxAxis* a = axis(fvox_createAxis(0, 300, kFvoxLogAxis, c.low, c.high), d);
        fvox_setAxisNumberFont(a, c.format, "Helvetica", 10);
        const std::string content = written(doc, [&] { EXPECT_EQ(fvox_drawAxis(doc, a), 0); });
        EXPECT_EQ(shownTexts(content), c.shown);
    }
}

TEST(AxisTicks, PositionsStayWithinTheRange) {
    const struct {
        double start, step, low, high;
        std::vector<double> values;
    } cases[] = {
        {-20, 2, -10, -2, {-10, -8, -6, -4, -2}},
        {0, 0.1, 0, 0.3, {0, 0.1, 0.2, 0.30000000000000004}},
        {1000, 0.25, 1000, 1001, {1000, 1000.25, 1000.5, 1000.75, 1001}},
        {-1, 0.5, -1, 1, {-1, -0.5, 0, 0.5, 1}},
        {5, 1, 0, 3, {}},
    };
    // Ticks only run upward from start: a start below the range skips to the first value inside
    // it, and one above it gives none. The third step of 0.1 lands on 0.30000000000000004 and is
    // still taken for the end 0.3.
    for (const auto& c : cases) {
        std::vector<double> values;
        EXPECT_TRUE(fvox_linearTicks(c.start, c.step, c.low, c.high, values));
        EXPECT_EQ(values, c.values) << c.start << " " << c.step;
    }
    std::vector<double> values{1};
    // A zero step, or one too fine for the range, fails, and the vector, which held 1, is left
    // empty.
    EXPECT_FALSE(fvox_linearTicks(0, 0, 0, 1, values));
    EXPECT_FALSE(fvox_linearTicks(0, 1e-9, 0, 1, values));
    EXPECT_TRUE(values.empty());
    // With true, logTicks gives the decades from 0.1 to 100, and with false the whole multiples
    // from 20 to 50; a low end of 0 fails.
    EXPECT_TRUE(fvox_logTicks(0.1, 100, true, values));
    EXPECT_EQ(values, (std::vector<double>{0.1, 1, 10, 100}));
    EXPECT_TRUE(fvox_logTicks(20, 50, false, values));
    EXPECT_EQ(values, (std::vector<double>{20, 30, 40, 50}));
    EXPECT_FALSE(fvox_logTicks(0, 10, true, values));
}

// A time axis steps through the calendar and labels its major ticks with
// the document's month names.
TEST_F(AxisTest, TimeAxisLabelsItsDays) {
    FvoxDoc* doc = pageDocument();
    const char* const german[12] = {"Jan", "Feb", "M\xE4r", "Apr", "Mai", "Jun",
                                    "Jul", "Aug", "Sep",    "Okt", "Nov", "Dez"};
    fvox_setMonthNames(doc, german);
    const std::tm start = date(2002, 3, 1);
    const std::tm end = date(2002, 3, 31);
    FvoxPlotDomain* d =
        domain(doc, fvox_createTimePlotDomain(100, 100, 300, 200, &start, &end, 0, 1, 0, 0, 0));
    // March 1 to 31 is 30 days over 300 points from x 100, so day 15 lands at 250.
    EXPECT_FLOAT_EQ(fvox_xDomain2Points(doc, 15), 250);
    FvoxAxis* a = axis(fvox_createTimeAxis(0, 300, kFvoxTimeAxis, &start, &end), d);
    fvox_setTimeAxisLabelFontEnc(a, "Helvetica", "WinAnsiEncoding", 9);
    const std::string content = written(doc, [&] { EXPECT_EQ(fvox_drawAxis(doc, a), 0); });
    // Only the first label carries the month name with day 1; the majors at days 10, 20 and 30
    // show the day alone.
    EXPECT_EQ(shownTexts(content), (std::vector<std::string>{"M\xE4r 1", "10", "20", "30"}));
    // A minor tick every day, 30 days over 300 points.
    EXPECT_EQ(occurrences(content, " 5.000 l\n"), 31u);
    // March 10 is 9 days in, so its major tick stands at 90 points and March 20's at 190.
    EXPECT_NE(content.find("90.000 0.000 m\n90.000 10.000 l\n190.000 0.000 m\n"),
              std::string::npos);
    EXPECT_TRUE(reports().empty()) << reportList();
}

TEST_F(AxisTest, RefusedWithoutDomainOrRange) {
    FvoxDoc* doc = pageDocument();
    FvoxAxis* loose = axis(fvox_createAxis(0, 100, kFvoxLinearAxis, 0, 10));
    // An unattached axis fails with a level 1 report and writes nothing.
    EXPECT_EQ(written(doc, [&] { EXPECT_EQ(fvox_drawAxis(doc, loose), -1); }), "");
    EXPECT_TRUE(hasReport(1, "Axis is not attached to a plot domain"));

    // A freed domain lets go of its axes.
    FvoxPlotDomain* gone = fvox_createPlotDomain(0, 0, 10, 10, 0, 1, 0, 1, 0, 0, 0);
    FvoxAxis* orphan = axis(fvox_createAxis(0, 100, kFvoxLinearAxis, 0, 10), gone);
    fvox_freePlotDomain(gone);
    EXPECT_EQ(fvox_drawAxis(doc, orphan), -1);

    FvoxPlotDomain* d = domain(doc, fvox_createPlotDomain(0, 0, 10, 10, 0, 1, 0, 1, 0, 0, 0));
    // Equal ends, a logarithmic axis starting at 0 and a zero length each fail without drawing.
    for (FvoxAxis* bad : {fvox_createAxis(0, 100, kFvoxLinearAxis, 5, 5),
                          fvox_createAxis(0, 100, kFvoxLogAxis, 0, 10),
                          fvox_createAxis(0, 0, kFvoxLinearAxis, 0, 1)}) {
        axis(bad, d);
        EXPECT_EQ(written(doc, [&] { EXPECT_EQ(fvox_drawAxis(doc, bad), -1); }), "");
    }
    EXPECT_TRUE(hasReport(1, "Axis from 5 to 5 over 100 points cannot be drawn")) << reportList();
    // An infinite length is refused when the axis is made.
    EXPECT_EQ(fvox_createAxis(0, std::numeric_limits<float>::infinity(), 0, 0, 1), nullptr);
}

// The axis's font and texts are the axis's own: its numbers are no hex
// digits, and afterwards the caller's font is current again, as the
// restored graphics state has it.
TEST_F(AxisTest, CallersTextStateComesBack) {
    FvoxDoc* doc = pageDocument();
    fvox_setFont(doc, "Times-Roman", "WinAnsiEncoding", 10);
    fvox_setHexTextMode(doc, 1);
    FvoxPlotDomain* d =
        domain(doc, fvox_createPlotDomain(100, 100, 100, 100, 0, 10, 0, 10, 0, 0, 0));
    FvoxAxis* a = axis(fvox_createAxis(0, 100, kFvoxLinearAxis, 0, 10), d);
    fvox_setAxisTitle(a, "Punkte", "Helvetica-Bold", "WinAnsiEncoding", 14);
    const std::string content = written(doc, [&] { EXPECT_EQ(fvox_drawAxis(doc, a), 0); });
    // Despite hex mode, the numbers and the title show as text, not as hex digits.
    EXPECT_EQ(shownTexts(content), (std::vector<std::string>{"0", "5", "10", "Punkte"}));
    EXPECT_TRUE(doc->hexTextMode);
    // Index 0 is Times-Roman, the first font set, and its "A" at size 10 is 7.22 wide. The axis's
    // number and title fonts are registered as well, three fonts in all.
    EXPECT_EQ(doc->currentFont, 0);
    EXPECT_FLOAT_EQ(doc->fontSize, 10);
    EXPECT_FLOAT_EQ(fvox_stringWidth(doc, "A"), 7.22f);
    EXPECT_EQ(doc->fonts.size(), 3u);
}

TEST_F(AxisTest, DomainFillsClipsAndMeshes) {
    FvoxDoc* doc = pageDocument();
    FvoxPlotDomain* d = domain(doc, fvox_createPlotDomain(100, 50, 300, 200, 0, 10, 0, 4, 0, 0, 0));
    // The fills are wrapped in q and Q, so their colour ends with them, while the clip is not, so
    // it stays in force for what follows.
    EXPECT_EQ(written(doc, [&] { fvox_fillDomainWithGray(d, 0.9f); }),
              "\nq\n100.000 50.000 300.000 200.000 re\n0.9000 g\nf\nQ\n");
    EXPECT_EQ(written(doc, [&] { fvox_fillDomainWithRGBcolor(d, 0.1f, 0.2f, 0.3f); }),
              "\nq\n100.000 50.000 300.000 200.000 re\n0.1000 0.2000 0.3000 rg\nf\nQ\n");
    EXPECT_EQ(written(doc, [&] { fvox_clipDomain(d); }),
              "n\n100.000 50.000 300.000 200.000 re\nW\nn\n");

    fvox_setLinearMeshParams(d, 0, 0, 5, 0, 2.5f);
    fvox_setLinearMeshParams(d, 1, 0, 4, 0, 2);
    fvox_setMeshColor(d, 1, 0, 0, 0, 0, 1);
    // x 0 to 10 over 300 points is 30 points a unit: blue lines every 2.5 units (75 points), then
    // red every 5 (150 points). y 0 to 4 over 200 points gives blue every 2 units (100 points) and
    // red only at both ends, each set dashed [2 3] and 0.15 wide.
    EXPECT_EQ(written(doc, [&] { EXPECT_EQ(fvox_drawMeshForDomain(d), 0); }),
              "\nq\n"
              "[2 3] 0 d\n0.1500 w\n0.0000 0.0000 1.0000 RG\n"
              "100.000 50.000 m\n100.000 250.000 l\n175.000 50.000 m\n175.000 250.000 l\n"
              "250.000 50.000 m\n250.000 250.000 l\n325.000 50.000 m\n325.000 250.000 l\n"
              "400.000 50.000 m\n400.000 250.000 l\nS\n"
              "[2 3] 0 d\n0.1500 w\n1.0000 0.0000 0.0000 RG\n"
              "100.000 50.000 m\n100.000 250.000 l\n250.000 50.000 m\n250.000 250.000 l\n"
              "400.000 50.000 m\n400.000 250.000 l\nS\n"
              "[2 3] 0 d\n0.1500 w\n0.0000 0.0000 1.0000 RG\n"
              "100.000 50.000 m\n400.000 50.000 l\n100.000 150.000 m\n400.000 150.000 l\n"
              "100.000 250.000 m\n400.000 250.000 l\nS\n"
              "[2 3] 0 d\n0.1500 w\n1.0000 0.0000 0.0000 RG\n"
              "100.000 50.000 m\n400.000 50.000 l\n100.000 250.000 m\n400.000 250.000 l\nS\n"
              "Q\n");

    // Logarithmic axes at their decades and multiples; time domains at
    // calendar steps with their own line widths.
    FvoxPlotDomain* log =
        domain(doc, fvox_createPlotDomain(0, 0, 300, 200, 1, 1000, 1, 10, 1, 1, 0));
    const std::string logMesh = written(doc, [&] { fvox_drawMeshForDomain(log); });
    // Over 300 points for three decades, 10 and 100 land at 100 and 200.
    EXPECT_NE(logMesh.find("100.000 0.000 m\n100.000 200.000 l\n200.000 0.000 m\n"),
              std::string::npos);
    // x spans three decades, each with lines at its multiples 2 to 9, plus four decade lines; y
    // spans one decade with 8 multiples and its two ends, so 3*8+4+8+2 moves in all.
    EXPECT_EQ(occurrences(logMesh, " m\n"), 3u * 8 + 4 + 8 + 2);
    const std::tm start = date(2002, 3, 1);
    const std::tm end = date(2002, 3, 31);
    FvoxPlotDomain* time =
        domain(doc, fvox_createTimePlotDomain(100, 100, 300, 200, &start, &end, 0, 1, 0, 0, 0));
    const std::string timeMesh = written(doc, [&] { fvox_drawMeshForDomain(time); });
    // Time meshes use widths of their own: 0.1 for some lines, and 0.16 in black for those at
    // March 1 (x 100) and March 10 (x 190).
    EXPECT_NE(timeMesh.find("0.1000 w\n"), std::string::npos);
    EXPECT_NE(timeMesh.find("0.1600 w\n0.0000 0.0000 0.0000 RG\n100.000 100.000 m\n"
                            "100.000 300.000 l\n190.000 100.000 m\n"),
              std::string::npos);

    FvoxPlotDomain* unset = fvox_createPlotDomain(0, 0, 10, 10, 0, 1, 0, 1, 0, 0, 0);
    domains_.push_back(unset);
    // A domain that is made but never set on a document cannot be filled.
    EXPECT_EQ(fvox_fillDomainWithGray(unset, 0.5f), -1);
    EXPECT_TRUE(hasReport(1, "Plot domain has not been set. See fvox_setPlotDomain()"));
}

// ---- Real readers ----------------------------------------------------------------

struct Gray {
    int width = 0, height = 0;
    std::string pixels;
    // The byte is read unsigned, so a dark pixel is a low value rather than a negative one.
    int at(int x, int y) const {
        return static_cast<unsigned char>(pixels[static_cast<size_t>(y * width + x)]);
    }
};

// The page as pdftoppm renders it at 72 dpi, one pixel per point.
Gray rendered(const std::string& file, const TempDir& dir) {
    const std::string prefix = dir.file("page");
    // Antialiasing is off, so a line covers whole pixels at full darkness, and -singlefile names
    // the output prefix.pgm with no page number.
    const ToolResult r = runTool({"pdftoppm", "-r", "72", "-gray", "-aa", "no", "-aaVector", "no",
                                  "-singlefile", file, prefix});
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string pgm = readFile(prefix + ".pgm");
    Gray image;
    std::istringstream header(pgm);
    std::string magic;
    int maxValue = 0;
    header >> magic >> image.width >> image.height >> maxValue;
    EXPECT_EQ(magic, "P5");
    // One whitespace byte separates the header from the pixels, hence the +1; with a maximum value
    // under 256, each pixel is one byte.
    const size_t data = static_cast<size_t>(header.tellg()) + 1;
    image.pixels = pgm.substr(data);
    EXPECT_EQ(image.pixels.size(), static_cast<size_t>(image.width * image.height));
    return image;
}

// An x axis from (100, 100) over 400 points for 0 to 10 and a y axis up
// from there over 600 points for 0 to 30, their ticks where the values are.
TEST_F(AxisTest, RenderedTicksAndNumbersLandOnTheirPlaces) {
    FvoxDoc* doc = openDocument(true);
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    FvoxPlotDomain* d =
        domain(doc, fvox_createPlotDomain(100, 100, 400, 600, 0, 10, 0, 30, 0, 0, 0));
    FvoxAxis* x = axis(fvox_createAxis(0, 400, kFvoxLinearAxis, 0, 10), d);
    fvox_setAxisTickSteps(x, 0, 1, 0, 0.5f);
    fvox_setAxisTitle(x, "Zeit", "Helvetica", "WinAnsiEncoding", 18);
    FvoxAxis* y = axis(fvox_createAxis(90, 600, kFvoxLinearAxis, 0, 30), d);
    fvox_setAxisTickSteps(y, 0, 5, 0, 1);
    ASSERT_EQ(fvox_drawAxis(doc, x), 0);
    ASSERT_EQ(fvox_drawAxis(doc, y), 0);
    ASSERT_EQ(fvox_finalizeAll(doc), 0) << reportList();
    TempDir dir;
    const std::string file = dir.file("axes.pdf");
    writeBytes(file, finishedPdf(doc));
    expectValidPdf(readFile(file));

    const Gray page = rendered(file, dir);
    ASSERT_EQ(page.width, 595);
    ASSERT_EQ(page.height, 842);
    // PDF y grows upward from the bottom, while image rows count down from the top.
    auto row = [](double pdfY) { return 842 - static_cast<int>(pdfY); };
    auto dark = [](int v) { return v < 128; };
    // Major ticks of x reach 10 points up, minor ones 5: at 8 points only
    // the majors, 2 points wide about their value.
    for (int k = 0; k <= 10; ++k) {
        // x runs 40 points a unit, so the major ticks stand at 100 + 40k and the half-unit minor
        // ticks 20 points after them.
        const int px = 100 + 40 * k;
        SCOPED_TRACE(px);
        // A 2-point tick centred on its value covers pixels px-1 and px, and min takes whichever
        // of them is darker.
        EXPECT_TRUE(dark(std::min(page.at(px - 1, row(108)), page.at(px, row(108)))));
        if (k < 10) {
            EXPECT_FALSE(dark(page.at(px + 10, row(108))));
            EXPECT_FALSE(dark(page.at(px + 20, row(108))));
            const int minor = px + 20;
            EXPECT_TRUE(dark(std::min(page.at(minor - 1, row(103)), page.at(minor, row(103)))));
            EXPECT_FALSE(dark(page.at(minor + 10, row(103))));
        }
    }
    // The y axis ticks to the right, at every 5 units = 100 points.
    for (int k = 0; k <= 6; ++k) {
        // y runs 600 points for 0 to 30, 20 a unit, so every 5 units is 100 points, and its ticks
        // reach from x 100 to 110.
        const int py = 100 + 100 * k;
        SCOPED_TRACE(py);
        EXPECT_TRUE(dark(std::min(page.at(108, row(py) - 1), page.at(108, row(py)))));
        EXPECT_FALSE(dark(page.at(108, row(py + 10))));
    }

    // pdftotext finds each x number centred under its tick, the y numbers
    // level and 7 points left of the ticks, and the title below the numbers.
    const ToolResult text = runTool({"pdftotext", "-bbox", file, "-"});
    // pdftotext -bbox gives each word's box, with y measured from the top of the page.
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">(.*)</word>)re");
    std::map<std::string, std::vector<std::array<double, 4>>> found;
    for (std::sregex_iterator it(text.output.begin(), text.output.end(), word), end; it != end;
         ++it)
        found[(*it)[5]].push_back(
            {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    double numbersBottom = 0;
    for (int k = 0; k <= 10; ++k) {
        const std::string number = std::to_string(k);
        SCOPED_TRACE(number);
        const auto& boxes = found[number];
        // Some numbers, 0 among them, are shown by both axes; the x number is the one below y 100,
        // its yMin past 742 from the top.
        const auto below = std::find_if(boxes.begin(), boxes.end(),
                                        [](const auto& b) { return b[1] > 842 - 100; });
        ASSERT_NE(below, boxes.end());
        EXPECT_NEAR(((*below)[0] + (*below)[2]) / 2, 100 + 40 * k, 0.1);
        numbersBottom = std::max(numbersBottom, (*below)[3]);
    }
    for (int k = 0; k <= 6; ++k) {
        const std::string number = std::to_string(5 * k);
        SCOPED_TRACE(number);
        const auto& boxes = found[number];
        // The y number is the one whose box ends left of x 100; its right edge stands 7 points
        // short, and its box straddles the tick's level.
        const auto left =
            std::find_if(boxes.begin(), boxes.end(), [](const auto& b) { return b[2] < 100; });
        ASSERT_NE(left, boxes.end());
        EXPECT_NEAR((*left)[2], 100 - 7, 0.1);
        EXPECT_LT((*left)[1], 842 - (100 + 100 * k));
        EXPECT_GT((*left)[3], 842 - (100 + 100 * k));
    }
    ASSERT_EQ(found["Zeit"].size(), 1u);
    const auto& title = found["Zeit"][0];
    // The title is centred under the middle of the axis, 100 + 400 / 2, and starts below the
    // lowest x number.
    EXPECT_NEAR((title[0] + title[2]) / 2, 300, 0.1);
    EXPECT_GT(title[1], numbersBottom);
}

} // namespace
