// Address labels on the recording canvas: the grid, the pages, which
// rider goes on which label and where, measured from the paper's edge.

#include <gtest/gtest.h>

#include "Printetiketten.h"
#include "RecordingCanvas.h"
#include "ReportEvent.h"

namespace {

// An A4 sheet at 100 dpi would be 827 px; this one is 1000 px wide with
// the printer's unprintable margins.
DeviceCaps paper(int offset) {
    DeviceCaps caps;
    caps.width = 1000 - 2 * offset;
    caps.height = 1414 - 2 * offset;
    caps.physicalWidth = 1000;
    caps.physicalHeight = 1414;
    caps.offsetX = offset;
    caps.offsetY = offset;
    return caps;
}

struct Labels {
    ReportEvent event;
    CPrintEtiketten report{&event.patrols};
    RecordingCanvas canvas{1000, 1414};

    // The label texts drawn on page, in order: the first line of each.
    std::vector<AnsiString> Firsts(int page) {
        Print(page);
        std::vector<AnsiString> names;
        const auto texts = canvas.Find(CanvasRecord::Text);
        for (size_t i = 0; i < texts.size(); i += 3)
            names.push_back(texts[i]->text);
        return names;
    }
    void Print(int page) {
        canvas.Records.clear();
        const DeviceCaps caps = canvas.GetDeviceCaps();
        report.PrintPage(page, caps.width ? caps.width : 1000, 1414, &canvas);
    }
};

TEST(Etiketten, DefaultGridIsThreeByEight) {
    Labels l;
    EXPECT_EQ(l.report.Grid().Columns, 3);
    EXPECT_EQ(l.report.Grid().Rows, 8);
    EXPECT_EQ(l.report.GetPageCount(), 0) << "no patrols";
    l.event.AddPatrols(12);
    EXPECT_EQ(l.report.GetPageCount(), 1);
    l.event.AddPatrol();
    EXPECT_EQ(l.report.GetPageCount(), 2);
}

TEST(Etiketten, ThirtyPatrolsBothRidersFromLabelTen) {
    Labels l;
    l.event.AddPatrols(30);
    l.report.SetLayout(0, 0, 7.0, 3.7, true, 10, true);
    EXPECT_EQ(l.report.GetPageCount(), 3); // ceil(69 / 24)

    std::vector<AnsiString> page1 = l.Firsts(1);
    ASSERT_EQ(page1.size(), 15u);
    EXPECT_EQ(page1.front(), "Reiter 1");
    EXPECT_EQ(page1[1], "Zweiter 1");
    EXPECT_EQ(page1.back(), "Reiter 8");
    // Label 1 in slot 10: row 3, column 0.
    const auto frames = l.canvas.Find(CanvasRecord::Rectangle);
    ASSERT_EQ(frames.size(), 15u);
    const double k = kUnitsPerCm;
    const int y = static_cast<int>(static_cast<int>(3 * 3.7 * k) * 2.5);
    EXPECT_EQ(frames[0]->rect.Left, 0);
    EXPECT_EQ(frames[0]->rect.Top, y);
    EXPECT_EQ(frames[0]->rect.Right, static_cast<int>(2.5 * 7.0 * k));
    EXPECT_EQ(frames[0]->pen.Width, 2);

    std::vector<AnsiString> page2 = l.Firsts(2);
    ASSERT_EQ(page2.size(), 24u);
    EXPECT_EQ(page2.front(), "Zweiter 8"); // label 16 in slot 1
    EXPECT_EQ(l.canvas.Find(CanvasRecord::Rectangle)[0]->rect.Top, 0);
    EXPECT_EQ(l.Firsts(3).size(), 60u - 15 - 24);
    EXPECT_TRUE(l.Firsts(4).empty());
}

TEST(Etiketten, OnePerPatrolTakesTheFirstRider) {
    Labels l;
    l.event.AddPatrols(3);
    l.report.SetLayout(0, 0, 7.0, 3.7, false, 1, false);
    EXPECT_EQ(l.Firsts(1), (std::vector<AnsiString>{"Reiter 1", "Reiter 2", "Reiter 3"}));
    EXPECT_TRUE(l.canvas.Find(CanvasRecord::Rectangle).empty()) << "no frame";
}

TEST(Etiketten, EmptySecondRiderGetsAnEmptyLabel) {
    Labels l;
    StarterData& patrol = l.event.AddPatrol();
    patrol.Reiter[1] = patrol.Strasse[1] = patrol.Ort[1] = "";
    l.Print(1);
    const auto texts = l.canvas.Find(CanvasRecord::Text);
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[3]->text, "");
}

TEST(Etiketten, LayoutIsClamped) {
    Labels l;
    l.report.SetLayout(0, 0, 0.5, 0.2, true, 0, false);
    EXPECT_EQ(l.report.SizeX(), 1.0);
    EXPECT_EQ(l.report.SizeY(), 1.0);
    EXPECT_EQ(l.report.FirstLabel(), 1);
    l.report.SetLayout(0, 0, 7.0, 3.7, true, 99, false);
    EXPECT_EQ(l.report.FirstLabel(), 24);
}

// Typing "99.9" digit by digit passes through sizes larger than the
// sheet: no label fits, so there are no pages and nothing is drawn.
TEST(Etiketten, GridWithoutColumnsOrRowsHasNoPages) {
    Labels l;
    l.event.AddPatrols(5);
    const std::pair<double, double> sizes[] = {{99.9, 3.7}, {7.0, 99.9}, {21.5, 3.7}};
    for (const auto& [x, y] : sizes) {
        l.report.SetLayout(0, 0, x, y, true, 5, true);
        EXPECT_EQ(l.report.Grid().PerSheet(), 0) << x << " " << y;
        EXPECT_EQ(l.report.FirstLabel(), 1);
        EXPECT_EQ(l.report.GetPageCount(), 0);
        l.Print(1);
        EXPECT_TRUE(l.canvas.Records.empty());
    }
    // An offset beyond the sheet leaves none either.
    l.report.SetLayout(25, 0, 7.0, 3.7, true, 1, true);
    EXPECT_EQ(l.report.GetPageCount(), 0);
}

TEST(Etiketten, PositionsCountFromThePapersEdge) {
    for (int offset : {0, 40}) {
        Labels l;
        l.canvas.SetDeviceCaps(paper(offset));
        l.event.AddPatrols(1);
        l.report.SetLayout(1.0, 2.0, 7.0, 3.7, true, 1, true);
        l.Print(1);
        const double k = kUnitsPerCm;
        const auto frames = l.canvas.Find(CanvasRecord::Rectangle);
        ASSERT_EQ(frames.size(), 2u);
        // Scale from the paper's width, 1000 px, whatever the printable width.
        EXPECT_EQ(frames[0]->rect.Left, static_cast<int>(static_cast<int>(k) * 2.5 - offset));
        EXPECT_EQ(frames[0]->rect.Top, static_cast<int>(static_cast<int>(2 * k) * 2.5 - offset));
        // The three lines centred on the label as a block (the widest is
        // the third), 10 units apart.
        const auto texts = l.canvas.Find(CanvasRecord::Text);
        ASSERT_EQ(texts.size(), 6u);
        EXPECT_EQ(texts[0]->font.Height, 25);
        EXPECT_EQ(texts[1]->rect.Top - texts[0]->rect.Top, 25);
        const int centre = (frames[0]->rect.Left + frames[0]->rect.Right) / 2;
        EXPECT_NEAR((texts[2]->rect.Left + texts[2]->rect.Right) / 2.0, centre, 2);
        EXPECT_EQ(texts[1]->rect.Left, texts[2]->rect.Left);
    }
}

} // namespace
