// The bar graph: statistics, the automatic value range and what it
// paints.

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "Bargraph.h"
#include "RecordingCanvas.h"

namespace {

// Sets the bar count first and then each value at its index, so an empty list leaves a graph with
// no bars.
void SetValues(TBarGraph& graph, const std::vector<double>& values) {
    graph.SetBarCount(static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        graph.SetData(static_cast<int>(i), values[i]);
}

// A graph with no bars gives 0 for both. For {3, 5, 7} the mean is 5 and the deviations are -2, 0
// and 2, so the sample deviation is sqrt(8 / (3 - 1)) = 2. A single value has no spread and must
// give 0.
TEST(TBarGraph, MeanAndSampleStandardDeviation) {
    TBarGraph graph;
    EXPECT_EQ(graph.CalculateMean(), 0.0);
    EXPECT_EQ(graph.CalculateStdDev(), 0.0);
    SetValues(graph, {3, 5, 7});
    EXPECT_DOUBLE_EQ(graph.Mean(), 5.0);
    EXPECT_DOUBLE_EQ(graph.StdDev(), 2.0);
    SetValues(graph, {42});
    EXPECT_DOUBLE_EQ(graph.Mean(), 42.0);
    EXPECT_EQ(graph.StdDev(), 0.0);
}

// Bars 2 and -1 do not exist in a two-bar graph. Writes there must change nothing and reads must
// give 0, 0 or "". The mean stays (1 + 2) / 2 = 1.5, so no stray value was counted.
TEST(TBarGraph, IndicesOutsideTheBarsReadNothingAndWriteNothing) {
    TBarGraph graph;
    SetValues(graph, {1, 2});
    graph.SetData(2, 99);
    graph.SetData(-1, 99);
    graph.SetColorData(5, clRed);
    graph.SetBarLabel(2, "x");
    EXPECT_EQ(graph.GetData(2), 0.0);
    EXPECT_EQ(graph.GetData(-1), 0.0);
    EXPECT_EQ(graph.GetColorData(5), 0u);
    EXPECT_EQ(graph.GetBarLabel(2), "");
    EXPECT_DOUBLE_EQ(graph.Mean(), 1.5);
}

// Min and seed are set before SetBarCount, which is where these bars get their values. Equal
// settings must give equal values and colours. Values must lie in [Min, Min + 100) = [10, 110).
// Default labels count from 1.
TEST(TBarGraph, DemoValuesComeFromTheSeededGenerator) {
    TBarGraph a;
    TBarGraph b;
    a.SetMin(10);
    b.SetMin(10);
    a.SeedDemoValues(7);
    b.SeedDemoValues(7);
    a.SetBarCount(20);
    b.SetBarCount(20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(a.GetData(i), b.GetData(i));
        EXPECT_EQ(a.GetColorData(i), b.GetColorData(i));
        EXPECT_GE(a.GetData(i), 10.0);
        EXPECT_LT(a.GetData(i), 110.0);
        EXPECT_LT(a.GetColorData(i), 65000u);
    }
    EXPECT_EQ(a.GetBarLabel(0), "1");
    EXPECT_EQ(a.GetBarLabel(19), "20");
    // A negative count is ignored and 20 bars stay, while 0 empties the graph, leaving a mean of
    // 0.
    a.SetBarCount(-3);
    EXPECT_EQ(a.BarCount(), 20);
    a.SetBarCount(0);
    EXPECT_EQ(a.BarCount(), 0);
    EXPECT_EQ(a.Mean(), 0.0);
}

TEST(TBarGraph, YStepsBelowTwoAreStoredAsTwo) {
    TBarGraph graph;
    for (auto [given, kept] : std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {-5, 2}, {3, 3}}) {
        graph.SetYSteps(given);
        EXPECT_EQ(graph.YSteps(), kept) << given;
    }
}

// Every case must end; those marked as looping did not before.
TEST(TBarGraph, AutoScaleChoosesARangeAndAlwaysEnds) {
    // The values, Min, Zoom and YSteps given here are applied before DoAutoScale, and the wanted
    // range is checked after it.
    struct Case {
        const char* name;
        std::vector<double> values;
        double min;
        bool zoom;
        int steps;
        double wantMin, wantMax; // NaN: any range with Max above Min
    };
    // NaN in wantMin or wantMax skips that check; the range still has to be finite with Max above
    // Min.
    const double any = std::nan("");
    // For example, values up to 73 from Min 0 in two steps scale to 0 to 100, values up to 3 scale
    // to 0 to 5, and zooming on 0 to 100 gives -50 to 150.
    const std::vector<Case> cases = {
        {"up to 73 from 0", {12, 73, 40}, 0, false, 2, 0, 100},
        {"up to 3 from 0", {1, 3}, 0, false, 2, 0, 5},
        {"all zero", {0, 0}, 0, false, 2, 0, 1e-10},
        {"no bars, zoomed", {}, 0, true, 2, 0, 1e-10},
        {"zoom fits exactly", {40, 50, 60}, 0, true, 2, 40, 60},
        {"zoom widens by ten", {0, 50, 100}, 0, true, 2, -50, 150},
        {"looping: Min above every value", {3, 5, 7}, 50, false, 2, 50, 52},
        {"looping: Min far above", {3, 5, 7}, 1e6, false, 4, 1e6, any},
        {"looping: equal values put the mean outside", {0.1, 0.1, 0.1}, 0, true, 2, any, any},
        {"equal values", {5, 5, 5}, 0, true, 2, 5, 100},
        {"Min above 100 and no data above 1e-10", {0}, 500, false, 2, 500, any},
    };
    // Each case builds a fresh graph, so no range carries over from the case before.
    for (const Case& c : cases) {
        TBarGraph graph;
        SetValues(graph, c.values);
        graph.SetMin(c.min);
        graph.SetYSteps(c.steps);
        graph.SetZoom(c.zoom);
        graph.DoAutoScale();
        EXPECT_GT(graph.Max(), graph.Min()) << c.name;
        EXPECT_TRUE(std::isfinite(graph.Min()) && std::isfinite(graph.Max())) << c.name;
        if (!std::isnan(c.wantMin)) {
            EXPECT_DOUBLE_EQ(graph.Min(), c.wantMin) << c.name;
        }
        if (!std::isnan(c.wantMax)) {
            EXPECT_DOUBLE_EQ(graph.Max(), c.wantMax) << c.name;
        }
        // With zoom on, a positive first value must lie inside the chosen range.
        if (c.zoom && !c.values.empty() && c.values[0] > 0) {
            EXPECT_LE(graph.Min(), c.values[0]) << c.name;
            EXPECT_GE(graph.Max(), c.values[0]) << c.name;
        }
    }
}

// With auto scale on, SetData rescales at once: 1 and 3 give Max 5, and 73 gives Max 100. While
// updates are locked, the range stays at 100 even though the data drop to 1.
TEST(TBarGraph, AutoScaleFollowsEveryChange) {
    TBarGraph graph;
    SetValues(graph, {1, 3});
    graph.SetAutoScale(true);
    EXPECT_DOUBLE_EQ(graph.Max(), 5.0);
    graph.SetData(0, 73);
    EXPECT_DOUBLE_EQ(graph.Max(), 100.0);
    graph.SetUpdateLocked(true);
    graph.SetData(0, 1);
    EXPECT_DOUBLE_EQ(graph.Max(), 100.0);
}

TEST(FloatToStrGeneral, ShortestOfFixedAndScientific) {
    struct Case {
        double value;
        int precision, digits;
        const char* text;
    } const cases[] = {
        {0, 4, 2, "0"},
        {100, 4, 2, "100"},
        {0.5, 4, 2, "0.5"},
        {-2.5, 4, 0, "-2.5"},
        {1234, 4, 2, "1234"},
        {12346, 4, 2, "1.235E+04"},
        {0.000001, 4, 2, "1E-06"},
        {0.00001234, 4, 2, "0.00001234"},
        {1e20, 15, 4, "1E+0020"},
        {2.0 / 3.0, 4, 2, "0.6667"},
        {1e-10, 4, 2, "1E-10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStrGeneral(c.value, c.precision, c.digits), c.text) << c.value;
}

// A 200 by 130 graph painted onto a recording canvas of the same size. Rectangles lists the
// rectangles in paint order, and HorizontalLinesAt lists the y of every line whose two ends share
// it.
struct PaintedGraph {
    PaintedGraph() { graph.resize(200, 130); }
    std::vector<TRect> Rectangles() const {
        std::vector<TRect> out;
        for (const CanvasRecord* r : canvas.Find(CanvasRecord::Rectangle))
            out.push_back(r->rect);
        return out;
    }
    std::vector<int> HorizontalLinesAt() const {
        std::vector<int> out;
        for (const CanvasRecord* r : canvas.Find(CanvasRecord::Line))
            if (r->from.y == r->to.y)
                out.push_back(r->from.y);
        return out;
    }
    TBarGraph graph;
    RecordingCanvas canvas{200, 130};
};

// The first rectangle is the frame, followed by one bar per slot, 5 pixels in from the slot's left
// and 36 wide. The 100 bar reaching y 10 shows a top of 100. So the bar for 25 rises 90 * 25 / 100
// = 22.5, truncated to 22, and tops at 78.
TEST(TBarGraph, PaintsBarsLabelsAndLines) {
    PaintedGraph p;
    SetValues(p.graph, {25, 50, 100});
    p.graph.SetShowMean(true);
    p.graph.SetShowStdDev(true);
    p.graph.PaintTo(p.canvas);
    // Plot 90 pixels high over the baseline at 100; slots 46 wide from 30.
    std::vector<TRect> expected = {
        {0, 0, 200, 130}, {35, 78, 71, 100}, {81, 55, 117, 100}, {127, 10, 163, 100}};
    EXPECT_EQ(p.Rectangles(), expected);
    EXPECT_EQ(p.canvas.AllText(), "1|2|3");
    // Baseline, mean (58.33 -> 52 pixels up), mean +- s (38.19 -> 34.37).
    std::vector<int> lines = {100, 48, 82, 13};
    EXPECT_EQ(p.HorizontalLinesAt(), lines);
}

// 1e300 is clipped to the plot's top at y 10, while -50 and NaN are clipped to the baseline at
// 100. The four rectangles are the frame and three bars.
TEST(TBarGraph, BarsOutsideTheRangeAreClippedToThePlot) {
    PaintedGraph p;
    SetValues(p.graph, {1e300, -50, std::nan("")});
    p.graph.PaintTo(p.canvas);
    std::vector<TRect> r = p.Rectangles();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[1].Top, 10);
    EXPECT_EQ(r[2].Top, 100);
    EXPECT_EQ(r[3].Top, 100);
}

// A Max of 0 or -5 must yield exactly the frame and one line, even with mean and y axis switched
// on: no bars, no labels and no axis text.
TEST(TBarGraph, WithoutARangeOnlyFrameAndBaselineAreDrawn) {
    for (double max : {0.0, -5.0}) {
        PaintedGraph p;
        SetValues(p.graph, {1, 2});
        p.graph.SetShowMean(true);
        p.graph.SetShowYAxis(true);
        p.graph.SetMax(max);
        p.graph.PaintTo(p.canvas);
        ASSERT_EQ(p.canvas.Records.size(), 2u) << max;
        EXPECT_EQ(p.canvas.Records[0].kind, CanvasRecord::Rectangle);
        EXPECT_EQ(p.canvas.Records[1].kind, CanvasRecord::Line);
    }
}

// Max 0.5 in four steps labels every 0.125. Label 1 sits 0.125 / 0.5 * 90 = 22.5, truncated to 22
// pixels, above the baseline.
TEST(TBarGraph, YAxisIsLabelledInTheGeneralFormat) {
    PaintedGraph p;
    p.graph.SetBarCount(0);
    p.graph.SetMax(0.5);
    p.graph.SetYSteps(4);
    p.graph.SetShowYAxis(true);
    p.graph.PaintTo(p.canvas);
    EXPECT_EQ(p.canvas.AllText(), "0|0.125|0.25|0.375|0.5");
    auto texts = p.canvas.Find(CanvasRecord::Text);
    ASSERT_EQ(texts.size(), 5u);
    // Right-aligned five pixels left of the axis, raised by three.
    EXPECT_EQ(texts[1]->rect.Right, 15);
    EXPECT_EQ(texts[1]->rect.Top, 100 - 22 - 3);
}

// The slots shrink to 0 pixels, and a margin of a billion would leave no bar. The bar must still
// be 2 pixels wide, centred on x 30.
TEST(TBarGraph, AGapWiderThanTheSlotShrinksToLeaveABar) {
    PaintedGraph p;
    p.graph.resize(60, 130); // slots of (60 - 60) / 2 = 0 pixels
    SetValues(p.graph, {50, 50});
    p.graph.SetBarMargin(1000000000);
    p.graph.PaintTo(p.canvas);
    std::vector<TRect> r = p.Rectangles();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[1].Left, 30 - 1);
    EXPECT_EQ(r[1].Right, 30 + 1);
}

// grab paints through the widget's own paint event. (100, 90) lies inside the single red bar and
// (100, 20) lies above it on the white background.
TEST(TBarGraph, PaintsOnItsWindow) {
    TBarGraph graph;
    graph.resize(200, 130);
    SetValues(graph, {50});
    QImage image = graph.grab().toImage();
    EXPECT_EQ(image.pixelColor(100, 90), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(100, 20), QColor(Qt::white));
}

} // namespace
