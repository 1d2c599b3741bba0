/*
 * Checks the text that each fvox drawing call appends to a page's content stream, and the current
 * point that the path calls leave behind. GraphicsTest opens a document with one A4 page, and
 * drawn() empties the content stream before one call so that the call's output alone is compared.
 * count() and lastPoint() pick apart the written path text to count curves and find where an arc
 * ends. Other tests cover how arcs are split into Bézier segments and where they sit on the
 * circle, how non-finite arguments are refused, long operator lines, and fvox_rotateXY.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include "PdfTestSupport.h"

namespace {

constexpr const char* kA4 = "0 0 595 842";
const float kNaN = std::numeric_limits<float>::quiet_NaN();

class GraphicsTest : public PdfTest {
protected:
    void SetUp() override {
        PdfTest::SetUp();
        doc = openDocument();
        // Page 1 gets the same "0 0 595 842" box for both box arguments, so each test starts
        // drawing on an open page.
        fvox_pageInit(doc, 1, 0, kA4, kA4);
    }

    // What one call appends to the page.
    std::string drawn(const std::function<void(FvoxDoc*)>& call) {
        // Only the stream is reset; doc->currentX and currentY carry over from one call to the
        // next, which PathOperatorsKeepTheCurrentPoint relies on.
        fvox_resetMemoryStream(doc->content);
        call(doc);
        return currentContent(doc);
    }

    FvoxDoc* doc = nullptr;
};

// The search restarts one character after each hit, so overlapping occurrences are also counted.
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The last point of the last line of a path: its two final numbers.
std::pair<double, double> lastPoint(const std::string& path) {
    // The trailing newline is dropped first, so rfind finds the break before the last line and not
    // the one ending it.
    std::string line = path.substr(0, path.size() - 1);
    line = line.substr(line.rfind('\n') + 1);
    std::istringstream words(line);
    std::vector<double> numbers;
    double v;
    // Reading stops at the operator word ("c" or "m"), so only the numbers in front of it are
    // collected; the line must hold at least two of them.
    while (words >> v)
        numbers.push_back(v);
    return {numbers[numbers.size() - 2], numbers[numbers.size() - 1]};
}

} // namespace

// Colour and matrix numbers are written with four decimals and path numbers with three. The
// non-raw forms multiply by 72: fvox_translate(1, 11) gives 72 and 792. gsave writes a leading
// blank line before "q". setMeshMode and a null comment write nothing, and a comment is written as
// given, with no newline added.
TEST_F(GraphicsTest, OperatorsWriteTheirExactLines) {
    struct Case {
        const char* name;
        std::function<void(FvoxDoc*)> call;
        const char* expected;
    };
    // The relative moves add to the point left by the previous path call: 10,20 plus 5,0 gives
    // 15,20, and 1,1 plus -0.5,2 gives 0.5,3. The circle's control offsets are 0.552 of the
    // radius, giving 5.52 for r = 10 and 19.872 for 0.5 inch = 36 points. rawQuickCircle uses two
    // curves of height 4/3 r, which is 4 for r = 3. rawRotatedRect turns the corners about the
    // first one.
    const Case cases[] = {
        {"setgrayFill", [](FvoxDoc* d) { fvox_setgrayFill(d, 0.25f); }, "0.2500 g\n"},
        {"setgrayStroke", [](FvoxDoc* d) { fvox_setgrayStroke(d, 1); }, "1.0000 G\n"},
        {"setgray", [](FvoxDoc* d) { fvox_setgray(d, 0); }, "0.0000 g\n0.0000 G\n"},
        {"setrgbcolorFill", [](FvoxDoc* d) { fvox_setrgbcolorFill(d, 1, 0, 0.5f); },
         "1.0000 0.0000 0.5000 rg\n"},
        {"setrgbcolorStroke", [](FvoxDoc* d) { fvox_setrgbcolorStroke(d, 0.5f, 0.5f, 0.5f); },
         "0.5000 0.5000 0.5000 RG\n"},
        {"setrgbcolor", [](FvoxDoc* d) { fvox_setrgbcolor(d, 0.1f, 0.2f, 0.3f); },
         "0.1000 0.2000 0.3000 rg\n0.1000 0.2000 0.3000 RG\n"},
        {"setcmykcolorFill", [](FvoxDoc* d) { fvox_setcmykcolorFill(d, 0, 0.1f, 0.2f, 1); },
         "0.0000 0.1000 0.2000 1.0000 k\n"},
        {"setcmykcolorStroke", [](FvoxDoc* d) { fvox_setcmykcolorStroke(d, 1, 1, 0, 0); },
         "1.0000 1.0000 0.0000 0.0000 K\n"},
        {"setcmykcolor", [](FvoxDoc* d) { fvox_setcmykcolor(d, 0, 0, 0, 0.5f); },
         "0.0000 0.0000 0.0000 0.5000 k\n0.0000 0.0000 0.0000 0.5000 K\n"},
        {"unclamped colour", [](FvoxDoc* d) { fvox_setgrayFill(d, 1.5f); }, "1.5000 g\n"},
        {"gsave", [](FvoxDoc* d) { fvox_gsave(d); }, "\nq\n"},
        {"grestore", [](FvoxDoc* d) { fvox_grestore(d); }, "Q\n"},
        {"rawConcat", [](FvoxDoc* d) { fvox_rawConcat(d, 1, 2, 3, 4, 5.5f, -6); },
         "1.0000 2.0000 3.0000 4.0000 5.5000 -6.0000 cm\n"},
        {"rawTranslate", [](FvoxDoc* d) { fvox_rawTranslate(d, 0, 842); },
         "1.0000 0.0000 0.0000 1.0000 0.0000 842.0000 cm\n"},
        {"scale", [](FvoxDoc* d) { fvox_scale(d, 2, 0.5f); },
         "2.0000 0.0000 0.0000 0.5000 0.0000 0.0000 cm\n"},
        {"rotate", [](FvoxDoc* d) { fvox_rotate(d, 90); },
         "-0.0000 1.0000 -1.0000 -0.0000 0.0000 0.0000 cm\n"},
        {"rotate 30", [](FvoxDoc* d) { fvox_rotate(d, 30); },
         "0.8660 0.5000 -0.5000 0.8660 0.0000 0.0000 cm\n"},
        {"translate in inches", [](FvoxDoc* d) { fvox_translate(d, 1, 11); },
         "1.0000 0.0000 0.0000 1.0000 72.0000 792.0000 cm\n"},
        {"concat in inches", [](FvoxDoc* d) { fvox_concat(d, 1, 0, 0, 1, 2, 0.5f); },
         "1.0000 0.0000 0.0000 1.0000 144.0000 36.0000 cm\n"},
        {"setlinewidth", [](FvoxDoc* d) { fvox_setlinewidth(d, 0.75f); }, "0.7500 w\n"},
        {"setlinecap", [](FvoxDoc* d) { fvox_setlinecap(d, 1); }, "1 J\n"},
        {"setlinejoin", [](FvoxDoc* d) { fvox_setlinejoin(d, 2); }, "2 j\n"},
        {"setmiterlimit", [](FvoxDoc* d) { fvox_setmiterlimit(d, 10); }, "10.0000 M\n"},
        {"setflat", [](FvoxDoc* d) { fvox_setflat(d, 3); }, "3 i\n"},
        {"setdash", [](FvoxDoc* d) { fvox_setdash(d, "[2 3] 0"); }, "[2 3] 0 d\n"},
        {"nodash", [](FvoxDoc* d) { fvox_nodash(d); }, "[] 0 d\n"},
        {"setMeshMode", [](FvoxDoc* d) { fvox_setMeshMode(d, 1); }, ""},
        {"comment", [](FvoxDoc* d) { fvox_comment(d, "% note"); }, "% note"},
        {"null comment", [](FvoxDoc* d) { fvox_comment(d, nullptr); }, ""},
        {"rawMoveto", [](FvoxDoc* d) { fvox_rawMoveto(d, 10, 20); }, "10.000 20.000 m\n"},
        {"moveto then rlineto",
         [](FvoxDoc* d) {
             fvox_rawMoveto(d, 10, 20);
             fvox_rlineto(d, 5, 0);
         },
         "10.000 20.000 m\n15.000 20.000 l\n"},
        {"rmoveto",
         [](FvoxDoc* d) {
             fvox_rawLineto(d, 1, 1);
             fvox_rmoveto(d, -0.5f, 2);
         },
         "1.000 1.000 l\n0.500 3.000 m\n"},
        {"rawCurveto", [](FvoxDoc* d) { fvox_rawCurveto(d, 1, 2, 3, 4, 5, 6); },
         "1.000 2.000 3.000 4.000 5.000 6.000 c\n"},
        {"rawRect", [](FvoxDoc* d) { fvox_rawRect(d, 10.5f, -120.25f, 380, 20); },
         "10.500 -120.250 380.000 20.000 re\n"},
        {"rawRotatedRect", [](FvoxDoc* d) { fvox_rawRotatedRect(d, 10, 10, 20, 10, 90); },
         "10.000 10.000 m\n10.000 30.000 l\n-0.000 30.000 l\n0.000 10.000 l\nh\n"},
        {"rawCircle", [](FvoxDoc* d) { fvox_rawCircle(d, 100, 200, 10); },
         "110.000 200.000 m\n110.000 205.520 105.520 210.000 100.000 210.000 c\n"
         "94.480 210.000 90.000 205.520 90.000 200.000 c\n"
         "90.000 194.480 94.480 190.000 100.000 190.000 c\n"
         "105.520 190.000 110.000 194.480 110.000 200.000 c\nh\n"},
        {"circle in inches", [](FvoxDoc* d) { fvox_circle(d, 1, 1, 0.5f); },
         "108.000 72.000 m\n108.000 91.872 91.872 108.000 72.000 108.000 c\n"
         "52.128 108.000 36.000 91.872 36.000 72.000 c\n"
         "36.000 52.128 52.128 36.000 72.000 36.000 c\n"
         "91.872 36.000 108.000 52.128 108.000 72.000 c\nh\n"},
        {"rawQuickCircle", [](FvoxDoc* d) { fvox_rawQuickCircle(d, 0, 0, 3); },
         "-3.000 0.000 m\n-3.000 4.000 3.000 4.000 3.000 0.000 c\n"
         "3.000 -4.000 -3.000 -4.000 -3.000 0.000 c\nh\n"},
        {"closepath", [](FvoxDoc* d) { fvox_closepath(d); }, "h\n"},
        {"stroke", [](FvoxDoc* d) { fvox_stroke(d); }, "S\n"},
        {"fill", [](FvoxDoc* d) { fvox_fill(d); }, "f\n"},
        {"eofill", [](FvoxDoc* d) { fvox_eofill(d); }, "f*\n"},
        {"fillAndStroke", [](FvoxDoc* d) { fvox_fillAndStroke(d); }, "B\n"},
        {"eofillAndStroke", [](FvoxDoc* d) { fvox_eofillAndStroke(d); }, "B*\n"},
        {"clip", [](FvoxDoc* d) { fvox_clip(d); }, "W\n"},
        {"eoclip", [](FvoxDoc* d) { fvox_eoclip(d); }, "W*\n"},
        {"newpath", [](FvoxDoc* d) { fvox_newpath(d); }, "n\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawn(c.call), c.expected) << c.name;
    // Any report raised by an operator here counts as a failure, even when the written text
    // matched.
    EXPECT_TRUE(reports().empty()) << reportList();
}

TEST_F(GraphicsTest, PathOperatorsKeepTheCurrentPoint) {
    struct Case {
        std::function<void(FvoxDoc*)> call;
        float x, y;
    };
    // The cases run in order on one document without resetting the point. A rectangle leaves its
    // x,y corner, a quick circle its centre and a full circle its start at x + r. The rotated
    // rectangle leaves its last corner, 0,10. closepath keeps the arc's end point 0,10.
    const Case cases[] = {
        {[](FvoxDoc* d) { fvox_rawCurveto(d, 1, 2, 3, 4, 5, 6); }, 5, 6},
        {[](FvoxDoc* d) { fvox_rawRect(d, 7, 8, 9, 10); }, 7, 8},
        {[](FvoxDoc* d) { fvox_rawRotatedRect(d, 10, 10, 20, 10, 90); }, 0, 10},
        {[](FvoxDoc* d) { fvox_rawQuickCircle(d, 4, 5, 3); }, 4, 5},
        {[](FvoxDoc* d) { fvox_rawCircle(d, 4, 5, 3); }, 7, 5},
        {[](FvoxDoc* d) { fvox_rawArc(d, 0, 0, 10, 0, 90, 1); }, 0, 10},
        {[](FvoxDoc* d) { fvox_closepath(d); }, 0, 10},
    };
    for (const Case& c : cases) {
        c.call(doc);
        EXPECT_NEAR(doc->currentX, c.x, 1e-4);
        EXPECT_NEAR(doc->currentY, c.y, 1e-4);
    }
}

// The segment count of an arc: the smallest n with |span| / n below 90.
// Beyond two turns only one turn and the remainder are drawn.
TEST_F(GraphicsTest, ArcsAreCutIntoSegmentsBelowNinetyDegrees) {
    struct Case {
        float from, to;
        int curves;
    };
    // Worked through: 0 to 180 needs 3 curves, because 180/2 is exactly 90 and not below it. 0 to
    // 720 needs 9. 0 to 721 is beyond two turns and becomes 360 + 1 = 361 degrees, so 5 curves. 0
    // to 1e9 leaves a remainder of 280, giving 640 degrees and 8 curves.
    const Case cases[] = {{0, 180, 3}, {0, 90, 2},  {0, 89, 1},   {90, 0, 2},
                          {0, 270, 4}, {0, 360, 5}, {-45, 45, 2}, {10, 10.5f, 1},
                          {0, 720, 9}, {0, 721, 5}, {0, 1e9f, 8}, {0, -1e30f, 6}};
    for (const Case& c : cases) {
        const std::string path =
            drawn([&](FvoxDoc* d) { fvox_rawArc(d, 0, 0, 10, c.from, c.to, 1); });
        EXPECT_EQ(count(path, " c\n"), c.curves) << c.from << " to " << c.to;
        EXPECT_EQ(count(path, " m\n"), 1);
        // Every arc ends on the circle at its end angle.
        const auto [x, y] = lastPoint(path);
        // The end angle is taken modulo 360 to match the reduced sweep that is drawn; the 0.01
        // tolerance absorbs the three-decimal output.
        const double end = std::fmod(static_cast<double>(c.to), 360.0) * 3.141592654 / 180;
        EXPECT_NEAR(x, 10 * std::cos(end), 0.01) << c.to;
        EXPECT_NEAR(y, 10 * std::sin(end), 0.01) << c.to;
    }
}

// Each curve of an arc starts, passes its middle and ends on the circle, and
// turns the way the angles go.
TEST_F(GraphicsTest, ArcCurvesFollowTheCircle) {
    struct Case {
        float from, to;
    };
    // The cases cover a quarter turn, a long counter-clockwise sweep, a clockwise sweep and a
    // small one that crosses zero.
    const Case cases[] = {{0, 90}, {30, 300}, {90, -45}, {-10, 5}};
    for (const Case& c : cases) {
        const std::string path =
            drawn([&](FvoxDoc* d) { fvox_rawArc(d, 100, 200, 50, c.from, c.to, 1); });
        std::istringstream lines(path);
        std::string line;
        // The first line is the moveto of the arc's start, and its point becomes the start of the
        // first curve.
        std::getline(lines, line);
        double px, py;
        std::istringstream(line) >> px >> py;
        const double a0 = c.from * 3.141592654 / 180;
        EXPECT_NEAR(px, 100 + 50 * std::cos(a0), 0.002);
        EXPECT_NEAR(py, 200 + 50 * std::sin(a0), 0.002);
        while (std::getline(lines, line)) {
            double x1, y1, x2, y2, x3, y3;
            std::istringstream(line) >> x1 >> y1 >> x2 >> y2 >> x3 >> y3;
            // A cubic Bézier at t = 0.5 sits at (P0 + 3P1 + 3P2 + P3) / 8, so this checks that
            // each segment's middle lies on the radius-50 circle as well as its end.
            const double mx = (px + 3 * x1 + 3 * x2 + x3) / 8 - 100;
            const double my = (py + 3 * y1 + 3 * y2 + y3) / 8 - 200;
            EXPECT_NEAR(std::hypot(mx, my), 50, 0.005) << line;
            EXPECT_NEAR(std::hypot(x3 - 100, y3 - 200), 50, 0.002) << line;
            // The cross product of the start and end radii is positive for a counter-clockwise
            // step. Each segment is below 90 degrees, so its sign gives the turning direction.
            const double turn = (px - 100) * (y3 - 200) - (py - 200) * (x3 - 100);
            EXPECT_EQ(turn > 0, c.to > c.from) << line;
            px = x3;
            py = y3;
        }
    }
}

TEST_F(GraphicsTest, ArcStartAndEmptyArcs) {
    // A last argument of 0 joins the arc to the existing path with "l" instead of starting a new
    // one with "m"; 90 degrees on radius 10 about 100,100 starts at 100,110.
    const std::string joined = drawn([](FvoxDoc* d) { fvox_rawArc(d, 100, 100, 10, 90, 180, 0); });
    EXPECT_EQ(joined.substr(0, joined.find('\n') + 1), "100.000 110.000 l\n");
    // No curve for an empty arc, only its start point.
    EXPECT_EQ(drawn([](FvoxDoc* d) { fvox_rawArc(d, 100, 100, 10, 90, 90, 1); }),
              "100.000 110.000 m\n");
    EXPECT_EQ(drawn([](FvoxDoc* d) { fvox_rawArc(d, 100, 100, 10, 0, 0, 0); }),
              "110.000 100.000 l\n");
    // In the domain form the radius is measured along the x axis.
    EXPECT_EQ(drawn([](FvoxDoc* d) { fvox_arc(d, 1, 1, 1, 90, 90, 1); }), "72.000 144.000 m\n");
}

TEST_F(GraphicsTest, NonFiniteNumbersAreRefusedWholeOperatorsAtATime) {
    // The moveto sets the current point to 1,2, which every refused call below must leave in
    // place.
    fvox_rawMoveto(doc, 1, 2);
    reports().clear();
    EXPECT_EQ(fvox_rawLineto(doc, kNaN, 5), -1);
    EXPECT_EQ(fvox_rawCircle(doc, 0, 0, std::numeric_limits<float>::infinity()), -1);
    EXPECT_EQ(fvox_setrgbcolor(doc, 0, 0, kNaN), -1);
    EXPECT_EQ(fvox_rawArc(doc, 0, 0, 1, 0, kNaN, 1), -1);
    EXPECT_EQ(fvox_rotate(doc, kNaN), -1);
    // Only the moveto remains, so no refused call wrote even part of its output; the circle's
    // report names its opening "m" line.
    EXPECT_EQ(currentContent(doc), "1.000 2.000 m\n");
    EXPECT_EQ(doc->currentX, 1);
    EXPECT_EQ(doc->currentY, 2);
    EXPECT_TRUE(hasReport(1, "Cannot write a non-finite number: %.3f %.3f l")) << reportList();
    EXPECT_TRUE(hasReport(1, "Cannot write a non-finite number: %.3f %.3f m"));
    EXPECT_TRUE(hasReport(1, "Cannot write a non-finite number: %.4f %.4f %.4f rg"));
    EXPECT_TRUE(hasReport(1, "Cannot draw an arc through a non-finite number"));
    // There is one report per refused call, five in all; the rotate report's text is not checked.
    EXPECT_EQ(reports().size(), 5u);
}

// Lines are built in a growing buffer: nothing is cut or overrun.
TEST_F(GraphicsTest, LongLinesAreWrittenWhole) {
    // The dash pattern grows past 20000 characters, well beyond any small fixed line buffer, and
    // must come back byte for byte.
    std::string dash = "[";
    while (dash.size() < 20000)
        dash += "1 2 ";
    dash += "] 0";
    EXPECT_EQ(drawn([&](FvoxDoc* d) { fvox_setdash(d, dash.c_str()); }), dash + " d\n");
}

TEST(RotateXY, TurnsCounterClockwiseInDegrees) {
    struct Case {
        float x, y, angle, xOut, yOut;
    };
    // Counter-clockwise by degrees: 1,0 at 90 gives 0,1, and 2,1 at -90 gives 1,-2. The 1e-6
    // tolerance covers float sine and cosine at right angles not being exactly 0.
    const Case cases[] = {
        {1, 0, 90, 0, 1}, {1, 0, 180, -1, 0}, {2, 1, -90, 1, -2}, {3, 4, 0, 3, 4}};
    for (const Case& c : cases) {
        float x = 0, y = 0;
        fvox_rotateXY(c.x, c.y, c.angle, &x, &y);
        EXPECT_NEAR(x, c.xOut, 1e-6);
        EXPECT_NEAR(y, c.yOut, 1e-6);
    }
}
