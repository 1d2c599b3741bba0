// Address labels on the recording canvas: the grid, the pages, which
// rider goes on which label and where, measured from the paper's edge,
// and addresses too wide for their label kept on it.

#include <gtest/gtest.h>

#include "LongAddresses.h"
#include "Printetiketten.h"
#include "RecordingCanvas.h"
#include "ReportEvent.h"
#include "ShortenedText.h"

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
    // The lines of the first page of the usual sheet with the long
    // addresses on it: six labels of three lines.
    std::vector<const CanvasRecord*> LongAddressLines() {
        AddLongAddresses(event, 3);
        Print(1);
        return canvas.Find(CanvasRecord::Text);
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

// Whatever the sheet, every line of every label, long or short, lies
// between its own label's left and right edge: none reaches a neighbour
// or off the paper.
TEST(Etiketten, EveryLineStaysOnItsOwnLabel) {
    struct Sheet {
        double offsetX, offsetY, sizeX, sizeY;
        int firstLabel;
        int margin; // pixels the printer cannot print on
    };
    const Sheet sheets[] = {
        {0, 0, 7.0, 3.7, 1, 0},  // the usual sheet, from the paper's edge
        {0, 0, 7.0, 3.7, 1, 40}, // on a printer with margins
        {0, 0, 7.0, 3.7, 2, 0},  // the long lines one column further right
        {0, 0, 7.0, 3.7, 23, 0}, // at the end of the first sheet and on the next
        {1.0, 2.0, 6.3, 3.8, 5, 40}, {0.5, 0.5, 4.8, 2.5, 1, 0},
        {0.2, 0, 10.5, 4.2, 3, 0},   {0, 0, 1.0, 1.0, 7, 0}, // the smallest label there is
        {0, 0, 21.0, 2.0, 1, 0},
    };
    for (const Sheet& s : sheets) {
        Labels l;
        l.canvas.SetDeviceCaps(paper(s.margin));
        AddLongAddresses(l.event, 3);
        l.report.SetLayout(s.offsetX, s.offsetY, s.sizeX, s.sizeY, true, s.firstLabel, true);
        const int pages = l.report.GetPageCount();
        ASSERT_GE(pages, 1);
        int labels = 0;
        for (int page = 1; page <= pages; ++page) {
            l.Print(page);
            // Each label is its frame, then its three lines.
            TRect label;
            for (const CanvasRecord& r : l.canvas.Records) {
                if (r.kind == CanvasRecord::Rectangle) {
                    label = r.rect;
                    ++labels;
                } else if (r.kind == CanvasRecord::Text) {
                    EXPECT_GE(r.rect.Left, label.Left) << r.text << " size " << s.sizeX;
                    EXPECT_LE(r.rect.Right, label.Right) << r.text << " size " << s.sizeX;
                }
            }
        }
        EXPECT_EQ(labels, 6) << "size " << s.sizeX;
    }
}

// On the usual label a line too wide for it is made smaller until it
// fits, so a name a little too long is shown whole; only at 60 % of the
// labels' font it gives up its end for the ellipsis. It keeps the
// baseline of its place in the block, and the block stays centred.
TEST(Etiketten, LineTooWideIsMadeSmallerThenShortened) {
    Labels l;
    const auto texts = l.LongAddressLines();
    ASSERT_EQ(texts.size(), 18u);
    // Labels of 7 cm are 333 pixels wide at 2.5 pixels a unit, less 5
    // pixels either side for a line that has to be fitted.
    const int room = 333 - 2 * 5;
    struct Long {
        size_t line; // from 0, three to a label
        const AnsiString* text;
        bool whole;
    };
    const Long cases[] = {
        {0, &kWiderName, true}, {3, &kFarWiderName, false}, {8, &kFarWiderTown, false}};
    for (const Long& c : cases) {
        const CanvasRecord& r = *texts[c.line];
        EXPECT_LE(r.rect.Right - r.rect.Left, room) << *c.text;
        EXPECT_LT(r.font.Height, 25) << *c.text;
        if (c.whole) {
            EXPECT_EQ(r.text, *c.text);
        } else {
            EXPECT_EQ(r.font.Height, 15) << *c.text;
            ASSERT_GT(r.text.size(), 10u) << *c.text;
            EXPECT_EQ(r.text.substr(0, 10), c.text->substr(0, 10));
            EXPECT_EQ(r.text.back(), kEllipsis) << r.text;
        }
        // The label's other lines are as high as ever and start where it
        // starts; on Arial's baseline (ascent 0.81 of a cell) with them.
        const size_t first = c.line / 3 * 3;
        const CanvasRecord& street = *texts[first + 1];
        EXPECT_EQ(street.font.Height, 25);
        EXPECT_EQ(r.rect.Left, street.rect.Left);
        const int place = static_cast<int>(c.line - first) - 1; // from the street's line
        const double baseline = street.rect.Top + 25 * place + 25 * 0.81;
        EXPECT_NEAR(r.rect.Top + r.font.Height * 0.81, baseline, 1.0) << *c.text;
    }
    // The first label's block, now as wide as the fitted name, is centred
    // on the label (0 to 333).
    EXPECT_NEAR((texts[0]->rect.Left + texts[0]->rect.Right) / 2.0, 333 / 2.0, 1.0);
}

// A label whose lines fit is drawn as it always was, also beside one that
// had to be fitted: font 10 units high, lines 10 units apart, the block
// centred on the label by its widest line.
TEST(Etiketten, LabelsThatFitAreDrawnAsBefore) {
    Labels l;
    const auto texts = l.LongAddressLines();
    ASSERT_EQ(texts.size(), 18u);
    // Label 4, the first of the second row, holds "Zweiter 2", "Gasse 2",
    // "2000 Stadt": the widest is 10 characters of 12 pixels. The label
    // starts at trunc(3.7 cm) = 70 units, its centre is at 3.5 cm = 66.67
    // units, and its block of 30 units starts (70.48 - 30) / 2 units down.
    const int centre = 166; // trunc(66.67 x 2.5)
    const int top = 225;    // trunc((70 + 20.24) x 2.5)
    for (size_t i = 0; i < 3; ++i) {
        const CanvasRecord& r = *texts[9 + i];
        EXPECT_EQ(r.font.Height, 25);
        EXPECT_EQ(r.rect.Left, centre - 60) << r.text;
        EXPECT_EQ(r.rect.Top, top + 25 * static_cast<int>(i)) << r.text;
    }
    EXPECT_EQ(texts[11]->text, "2000 Stadt");
    // The lines that fit on the label of the long town keep its left edge
    // and their size: only the town is smaller.
    EXPECT_EQ(texts[6]->font.Height, 25);
    EXPECT_EQ(texts[7]->font.Height, 25);
}

} // namespace
