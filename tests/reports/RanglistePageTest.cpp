// The ranking list's pages on a recording canvas: pagination, header,
// rows, details, legend and the sponsor picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Evaluation.h"
#include "JpegFixtures.h"
#include "ListFixture.h"
#include "PageTestSupport.h"
#include "Printrangliste.h"
#include "TempDir.h"

TEST(PaginateRows, ARowEndingExactlyOnTheBottomMovesOn) {
    struct Case {
        const char* name;
        std::vector<int> heights;
        int top, bottom;
        std::vector<int> firstRows;
    } cases[] = {
        {"none", {}, 50, 540, {1}},
        {"fits with a unit to spare", {489}, 50, 540, {1}},
        {"ends on the bottom", {490}, 50, 540, {1, 1}},
        {"second row ends on the bottom", {30, 460, 22}, 50, 540, {1, 2}},
        {"third page", {300, 300, 300}, 50, 540, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PaginateRows(c.heights, c.top, c.bottom), c.firstRows);
    }
}

TEST(Rangliste, NamedRowsTakeThirtyUnitsOthersTwentyTwo) {
    ListEvent event;
    event.AddPost("Start");
    // 9 x 30 + 10 x 22 = 490: the 19th row would end on 540 exactly.
    for (int i = 0; i < 9; ++i)
        event.AddPatrol("Gruppe", "A");
    for (int i = 0; i < 11; ++i)
        event.AddPatrol("", "B");
    CPrintRangliste report(&event.patrols, &event.posts);
    EXPECT_EQ(report.GetPageCount(), 2);
    EXPECT_EQ(report.GetFirstRowOfPage(1), 1);
    EXPECT_EQ(report.GetFirstRowOfPage(2), 19);
    EXPECT_EQ(report.GetFirstRowOfPage(3), 0);

    const auto page1 = drawPage(report, 1);
    std::vector<int> rankTops;
    for (int r = 1; r <= 18; ++r)
        rankTops.push_back(textOf(page1, std::to_string(r) + ".").top);
    EXPECT_EQ(rankTops.front(), 50);
    EXPECT_EQ(rankTops[1], 80);
    EXPECT_EQ(rankTops[9], 50 + 9 * 30);
    EXPECT_EQ(rankTops[17], 50 + 9 * 30 + 8 * 22);
    EXPECT_TRUE(textsOf(page1, "19.").empty());
    EXPECT_EQ(textOf(drawPage(report, 2), "19.").top, 50);
    EXPECT_EQ(textOf(page1, "Seite 1 von 2").right, 390);
    EXPECT_EQ(textOf(page1, "Total 20 Patrouillen").top, 545);
}

TEST(Rangliste, SubtitleMovesHeadingsRuleAndRowsDown) {
    ListEvent event;
    event.AddPost("Start", kJudgePoints, 1.0, true);
    event.AddPost("Ziel");
    event.AddPatrol("", "A");
    for (const bool withSubTitle : {false, true}) {
        SCOPED_TRACE(withSubTitle);
        CPrintRangliste report(&event.patrols, &event.posts);
        report.SetTitle("Herbstritt");
        report.SetSubTitle(withSubTitle ? "Kategorie Junioren" : "");
        const int d = withSubTitle ? 15 : 0;
        RecordingCanvas canvas(kPageWidth, 565);
        report.PrintPage(1, kPageWidth, 565, &canvas);
        const auto drawn = drawPage(report, 1);
        const DrawnText title = textOf(drawn, "Rangliste Herbstritt");
        EXPECT_EQ(title.top, 10);
        EXPECT_EQ(title.height, 16);
        EXPECT_EQ(textsOf(drawn, "Kategorie Junioren").size(), withSubTitle ? 1u : 0u);
        for (const char* heading : {"Rang", "Nr.", "Patrouille", "Total", "P1", "P2"})
            EXPECT_EQ(textOf(drawn, heading).top, 35 + d) << heading;
        EXPECT_EQ(textOf(drawn, "P1").style, unsigned(fsBold)); // the deciding post
        EXPECT_EQ(textOf(drawn, "P2").style, 0u);
        EXPECT_EQ(textOf(drawn, "1.").top, 50 + d);
        const auto lines = canvas.Find(CanvasRecord::Line);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0]->from, (TPoint{10, 45 + d}));
        EXPECT_EQ(lines[1]->from, (TPoint{10, 540}));
    }
}

TEST(Rangliste, RowTextsPositionsAndStates) {
    ListEvent event;
    event.AddPost("Start");
    event.AddPost("Ziel");
    event.AddPatrol("Blitz", "Anna", "Ben");
    StarterData& noTotal = event.AddPatrol("", "Cleo");
    noTotal.Punkte = kNoScoreRankPoints;
    noTotal.Wertung[2] = kNoScorePercentage;
    event.AddPatrol("", "Dora").Abgemeldet = 1;
    event.AddPatrol("", "Emil").Warteliste = 1;
    StarterData& both = event.AddPatrol("", "Fritz");
    both.Abgemeldet = both.Warteliste = 1;
    event.SyncResults();
    CPrintRangliste report(&event.patrols, &event.posts);
    const auto drawn = drawPage(report, 1);

    // Row 1 at 50 with a name: riders 10 lower.
    EXPECT_EQ(textOf(drawn, "1.").right, 28);
    EXPECT_EQ(textOf(drawn, "1.").style, unsigned(fsBold));
    EXPECT_EQ(textOf(drawn, "101").right, 385);
    EXPECT_EQ(textOf(drawn, "Blitz").left, 60);
    EXPECT_EQ(textOf(drawn, "Blitz").top, 50);
    EXPECT_EQ(textOf(drawn, "Anna").top, 60);
    EXPECT_EQ(textOf(drawn, "Ben").top, 69); // 50 + 10 + 9.5, truncated
    // Row 2 at 80 without a name: its total and one score print "---", and
    // the missing score has no detail.
    EXPECT_EQ(textOf(drawn, "Cleo").top, 80);
    std::vector<DrawnText> dashes = textsOf(drawn, "---");
    ASSERT_EQ(dashes.size(), 3u); // rank, total, score of post 2
    for (const DrawnText& d : dashes)
        EXPECT_EQ(d.top, 80);
    // Withdrawn and waiting list: the note where the scores would be, no
    // scores; both flags show "abgemeldet".
    const auto withdrawn = textsOf(drawn, "abgemeldet");
    ASSERT_EQ(withdrawn.size(), 2u);
    EXPECT_EQ(withdrawn[0].left, 170);
    EXPECT_EQ(withdrawn[0].top, 102);
    EXPECT_EQ(withdrawn[0].style, unsigned(fsItalic));
    EXPECT_EQ(withdrawn[1].top, 146);
    EXPECT_EQ(textOf(drawn, "Warteliste").top, 124);
    // Scores 10 and 20 centred on the columns at 170 and 275 only for the
    // two scored patrols; post 2's column has Cleo's "---".
    EXPECT_EQ(textsOf(drawn, "10").size(), 2u);
    EXPECT_EQ(textsOf(drawn, "20").size(), 1u);
    const DrawnText score = textsOf(drawn, "20").front();
    EXPECT_EQ(score.left, 275 - (score.right - score.left) / 2);
}

namespace {

// Ten posts weighted 1000 % and 101 patrols, evaluated: patrol n (start
// number n, rider "Reiter n") comes n-th from the end at every post, and
// patrol 50 lacks its result at post 3.
struct LargeTotalsRide : ListEvent {
    explicit LargeTotalsRide(int methode) {
        for (int k = 1; k <= 10; ++k)
            AddPost("Posten " + std::to_string(k), kJudgePoints, 10.0);
        for (int n = 1; n <= 101; ++n)
            AddPatrol("", "Reiter " + std::to_string(n));
        SyncResults();
        Result(3, *patrols.At(50))->Erfasst = 0;
        Evaluate(methode, posts, patrols);
    }
};

// The texts of the row of the patrol with the rider on a page's layout,
// which the canvas and the PDF draw alike (a text shrunk to its room moves
// its top on the canvas); its y in units.
std::vector<std::string> rowOf(const PageLayout& layout, const std::string& rider,
                               double* top = nullptr) {
    double y = -1;
    for (const PageText& t : layout.body)
        if (t.text == rider)
            y = t.y;
    EXPECT_GE(y, 0) << rider;
    if (top)
        *top = y;
    std::vector<std::string> row;
    for (const PageText& t : layout.body)
        if (t.y == y)
            row.push_back(t.text);
    return row;
}

bool holds(const std::vector<std::string>& row, const std::string& text) {
    return std::find(row.begin(), row.end(), text) != row.end();
}

} // namespace

// Every total is shown and ranked, however large; the patrol that lacks a
// result shows "---" for rank, total and that post, and comes last.
TEST(Rangliste, LargeTotalsAreRankedAndAPatrolLackingAResultComesLast) {
    {
        SCOPED_TRACE("Rangpunkte");
        LargeTotalsRide ride(kMethodRankPoints);
        CPrintRangliste report(&ride.patrols, &ride.posts);
        const PageLayout last = report.LayoutPage(report.GetPageCount());
        double completeTop = 0, lackingTop = 0;
        // Rank 101 at nine posts and 100 at post 3: 10 x (9 x 101 + 100).
        const auto complete = rowOf(last, "Reiter 1", &completeTop);
        EXPECT_TRUE(holds(complete, "100.")) << ::testing::PrintToString(complete);
        EXPECT_TRUE(holds(complete, "10090")) << ::testing::PrintToString(complete);
        EXPECT_FALSE(holds(complete, "---"));
        const auto lacking = rowOf(last, "Reiter 50", &lackingTop);
        EXPECT_EQ(std::count(lacking.begin(), lacking.end(), "---"), 3) // rank, total, post 3
            << ::testing::PrintToString(lacking);
        EXPECT_GT(lackingTop, completeTop);
        for (const PageText& t : last.body)
            EXPECT_FALSE(t.y > lackingTop && t.text.rfind("Reiter ", 0) == 0)
                << t.text << " after the patrol without a total";
        // The canvas draws them so.
        const auto drawn = drawPage(report, report.GetPageCount());
        EXPECT_EQ(textsOf(drawn, "10090").size(), 1u);
        EXPECT_EQ(textsOf(drawn, "---").size(), 3u);
    }
    {
        SCOPED_TRACE("Prozentual");
        LargeTotalsRide ride(kMethodPercentage);
        CPrintRangliste report(&ride.patrols, &ride.posts);
        // The winner: 100 % of 1000 at every post.
        const auto winner = rowOf(report.LayoutPage(1), "Reiter 101");
        EXPECT_TRUE(holds(winner, "1.")) << ::testing::PrintToString(winner);
        EXPECT_TRUE(holds(winner, "10000")) << ::testing::PrintToString(winner);
        const PageLayout last = report.LayoutPage(report.GetPageCount());
        double lackingTop = 0, completeTop = 0;
        const auto lacking = rowOf(last, "Reiter 50", &lackingTop);
        EXPECT_EQ(std::count(lacking.begin(), lacking.end(), "---"), 3)
            << ::testing::PrintToString(lacking);
        rowOf(last, "Reiter 1", &completeTop);
        EXPECT_GT(lackingTop, completeTop);
    }
}

TEST(Rangliste, DetailsByModeFoundByIdWithoutSortingTheResults) {
    ListEvent event;
    event.AddPost("Punkte", kJudgePoints);
    event.AddPost("Zeit", kJudgeTime);
    event.AddPost("PZ", kJudgePointsThenTime);
    event.AddPost("ZP", kJudgeTimeThenPoints);
    event.AddPatrol("Blitz", "Anna"); // Id 101, y 50, f = 1
    event.AddPatrol("", "Cleo");      // Id 102, y 80, f = 0
    event.SyncResults();
    std::vector<int32_t> before;
    for (int k = 1; k <= 4; ++k)
        for (int v = 1; v <= 2; ++v)
            before.push_back(event.posts.At(k)->Werte.At(v)->StarterId);
    ASSERT_EQ(before[0], 102); // the evaluation's order: not by Id

    struct Case {
        const char* text;
        int column, top;
    } cases[] = {
        {"151.5", 170, 61}, {"1:41", 222, 61},  {"151.5", 274, 61}, {"1:41", 274, 67},
        {"1:41", 326, 61},  {"151.5", 326, 67}, {"153", 170, 91},   {"1:42", 222, 91},
        {"153", 274, 90},   {"1:42", 274, 96},  {"1:42", 326, 90},  {"153", 326, 96},
    };
    CPrintRangliste report(&event.patrols, &event.posts);
    const auto drawn = drawPage(report, 1);
    for (const Case& c : cases) {
        bool found = false;
        for (const DrawnText& d : textsOf(drawn, c.text))
            if (d.top == c.top && std::abs((d.left + d.right) / 2 - c.column) <= 1) {
                found = true;
                EXPECT_EQ(d.height, 5);
                EXPECT_EQ(d.style, unsigned(fsItalic));
            }
        EXPECT_TRUE(found) << c.text << " at " << c.column << ", " << c.top;
    }
    std::vector<int32_t> after;
    for (int k = 1; k <= 4; ++k)
        for (int v = 1; v <= 2; ++v)
            after.push_back(event.posts.At(k)->Werte.At(v)->StarterId);
    EXPECT_EQ(after, before);

    report.SetOptions(false, false);
    const auto plain = drawPage(report, 1);
    for (const char* detail : {"151.5", "1:41", "153", "1:42"})
        EXPECT_TRUE(textsOf(plain, detail).empty()) << detail;
}

TEST(Rangliste, APatrolMissingFromAResultListHasNoDetailThere) {
    ListEvent event;
    event.AddPost("Punkte");
    event.AddPatrol("", "Anna");
    // No results synchronised: the list is empty.
    CPrintRangliste report(&event.patrols, &event.posts);
    const auto drawn = drawPage(report, 1);
    EXPECT_EQ(textsOf(drawn, "10").size(), 1u);
    for (const DrawnText& d : drawn) // the legend is 5 high too, at the bottom
        EXPECT_FALSE(d.height == 5 && d.top < 500) << d.text;
}

TEST(Rangliste, LegendLinesAndRoom) {
    struct Case {
        int posts, patrols;
        std::vector<int> lineTops;
    } cases[] = {
        {5, 1, {534}},
        {7, 1, {529, 534}},
        {1, 22, {534}}, // rows end at 534: 6 units left, 5 needed
        {6, 22, {}},    // 10 needed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.posts) + " posts, " + std::to_string(c.patrols));
        ListEvent event;
        for (int k = 1; k <= c.posts; ++k)
            event.AddPost("Posten " + std::to_string(k), kJudgePoints, k == 1 ? 0.9 : 1.0);
        for (int i = 0; i < c.patrols; ++i)
            event.AddPatrol("", "R");
        CPrintRangliste report(&event.patrols, &event.posts);
        const auto drawn = drawPage(report, 1);
        std::vector<int> tops;
        for (const DrawnText& d : drawn)
            if (d.text.starts_with("P") && d.text.find(" : ") != std::string::npos && d.left == 20)
                tops.push_back(d.top);
        EXPECT_EQ(tops, c.lineTops);
        if (!c.lineTops.empty()) {
            EXPECT_EQ(textOf(drawn, "P1 : Posten 1  (90%)").height, 5);
            if (c.posts == 7) {
                EXPECT_EQ(textOf(drawn, "P7 : Posten 7  (100%)").left, 95);
            }
        }
    }
}

// An entry too long for its slot of 75 units takes the next ones as well,
// and starts a new line when its line has too few left; one longer than a
// whole line loses its end. Short entries stay in their slots.
TEST(Rangliste, LongLegendEntriesTakeMoreSlots) {
    ListEvent event;
    const std::string longTitle = "Geschicklichkeit im Gelände";
    for (const std::string& title :
         {std::string("Start"), longTitle, std::string("Ziel"), std::string("Wasser"),
          std::string("Tor"), std::string(200, 'x'), std::string("Brücke")})
        event.AddPost(Utf8ToAnsi(title));
    event.AddPatrol("", "R");
    CPrintRangliste report(&event.patrols, &event.posts);
    const auto drawn = drawPage(report, 1);
    struct Entry {
        int k, left, top;
    } entries[] = {
        {1, 20, 519}, {2, 95, 519}, {3, 245, 519}, {4, 320, 519}, // 1 + 2 + 1 + 1 slots
        {5, 20, 524},                                             // its line is full
        {6, 20, 529},                                             // needs the whole line
        {7, 20, 534},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.k);
        const std::string label = "P" + std::to_string(e.k) + " : ";
        std::vector<DrawnText> found;
        for (const DrawnText& d : drawn)
            if (d.text.starts_with(label))
                found.push_back(d);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].left, e.left);
        EXPECT_EQ(found[0].top, e.top);
        EXPECT_EQ(found[0].height, 5);
    }
    for (const DrawnText& d : drawn)
        if (d.text.starts_with("P6 : ")) {
            EXPECT_TRUE(d.text.ends_with("\x85")) << d.text;
            EXPECT_LE(d.right, 20 + 5 * 75);
        }
}

TEST(Rangliste, WithoutPostsPagesAreBlankButCounted) {
    ListEvent event;
    for (int i = 0; i < 30; ++i)
        event.AddPatrol("", "R");
    CPrintRangliste report(&event.patrols, &event.posts);
    EXPECT_EQ(report.GetPageCount(), 2);
    RecordingCanvas canvas(kPageWidth, 565);
    report.PrintPage(1, kPageWidth, 565, &canvas);
    EXPECT_TRUE(canvas.Records.empty());
}

TEST(Rangliste, CategoryNameOnlyForANamedCategory) {
    ListEvent event;
    event.AddPost("Start");
    event.AddPatrol("", "A").Kategorie = 1;
    event.AddPatrol("", "B").Kategorie = 7; // beyond the names
    event.AddPatrol("", "C").Kategorie = -3;
    CPrintRangliste report(&event.patrols, &event.posts);
    report.SetOptions(true, true);
    EXPECT_TRUE(textsOf(drawPage(report, 1), "Junioren").empty()); // no names yet
    StringList names;
    names.Add("<keine Kategorie>");
    names.Add("Junioren");
    names.Add("Senioren");
    report.SetCategoryNames(names);
    names.Clear(); // the report keeps its copy
    const auto drawn = drawPage(report, 1);
    const DrawnText junior = textOf(drawn, "Junioren");
    EXPECT_EQ(junior.right, 50);
    EXPECT_EQ(junior.top, 59);
    EXPECT_EQ(junior.style, unsigned(fsItalic));
    EXPECT_TRUE(textsOf(drawn, "Senioren").empty());
    report.SetOptions(true, false);
    EXPECT_TRUE(textsOf(drawPage(report, 1), "Junioren").empty());
}

TEST(Rangliste, SponsorPictureFitsTheBandAndEndsTheRows) {
    TempDir dir;
    struct Case {
        int width, height;
        SponsorFit fit;
    } cases[] = {
        // 380 units wide, trunc(h x 380 / w) high; above 100 it becomes
        // 100 high and trunc(100 / that height x 380) wide, so it keeps its
        // proportions. x = (380 - width) / 2 + 10, y = 540 - height.
        {380, 200, {105, 440, 190, 100, 435}},   // 200 high: 100 / 200 x 380 = 190
        {760, 150, {10, 465, 380, 75, 460}},     // 75 high, fits as it is
        {640, 200, {39, 440, 322, 100, 435}},    // 118.75: 100 / 118 x 380 = 322.03
        {2000, 1000, {100, 440, 200, 100, 435}}, // 190: 100 / 190 x 380 = 200
        {1, 1, {150, 440, 100, 100, 435}},       // 380: 100 / 380 x 380 = 100
        {4000, 100, {10, 531, 380, 9, 526}},     // 9.5 high, fits as it is
        {624, 156, {10, 445, 380, 95, 440}},     // 156 x 380 / 624 = 95 exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::string file = dir.file(std::to_string(c.width) + ".jpg");
        WriteBytes(file, MakeJpeg({c.width, c.height}));
        ListEvent event;
        event.AddPost("Start");
        CPrintRangliste report(&event.patrols, &event.posts);
        report.SetSponsorImage(file);
        const SponsorFit& f = report.Sponsor().Fit();
        EXPECT_EQ(f.x, c.fit.x);
        EXPECT_EQ(f.y, c.fit.y);
        EXPECT_EQ(f.width, c.fit.width);
        EXPECT_EQ(f.height, c.fit.height);
        EXPECT_EQ(report.Bottom(), c.fit.bottom);
        RecordingCanvas canvas(kPageWidth, 565);
        report.PrintPage(1, kPageWidth, 565, &canvas);
        const auto pictures = canvas.Find(CanvasRecord::StretchDraw);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0]->rect, (TRect{c.fit.x, c.fit.y, c.fit.x + c.fit.width, 540}));
        // Drawn as a copy of the preview's size, made once.
        EXPECT_EQ(pictures[0]->bitmap.Width(), c.fit.width);
        report.SetSponsorImage("");
        EXPECT_EQ(report.Bottom(), 540);
        EXPECT_FALSE(report.Sponsor().HasPicture());
    }
}

// A sheet less high than A4 ends inside the picture's band or above it:
// only the part on the page is scaled and drawn, nothing below the page's
// edge.
TEST(Rangliste, OnlyThePartOfThePictureOnThePageIsScaled) {
    TempDir dir;
    const std::string file = dir.file("sponsor.jpg");
    WriteBytes(file, MakeJpeg({380, 200})); // 190 x 100 at (105, 440)
    ListEvent event;
    event.AddPost("Start");
    CPrintRangliste report(&event.patrols, &event.posts);
    report.SetSponsorImage(file);
    const struct {
        int pageHeight;
        TRect shown;
    } cases[] = {
        {565, {105, 440, 295, 540}},
        {500, {105, 440, 295, 500}},
        {441, {105, 440, 295, 441}},
        {440, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageHeight);
        RecordingCanvas canvas(kPageWidth, c.pageHeight);
        report.PrintPage(1, kPageWidth, c.pageHeight, &canvas);
        const auto pictures = canvas.Find(CanvasRecord::StretchDraw);
        if (c.shown.IsEmpty()) {
            EXPECT_TRUE(pictures.empty());
            continue;
        }
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0]->rect, c.shown);
        EXPECT_EQ(pictures[0]->bitmap.Width(), c.shown.Width());
        EXPECT_EQ(pictures[0]->bitmap.Height(), c.shown.Height());
    }
}

// A part of a scaled picture is that part of the whole scaled picture.
TEST(ScaleBitmap, APartIsCutFromTheWholeScaledPicture) {
    TBitmap source(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            source.SetPixel(x, y, RgbColor(40 * x, 100 * y, 7));
    const TBitmap whole = ScaleBitmap(source, 12, 7);
    for (const TRect part : {TRect{0, 0, 12, 7}, TRect{3, 2, 9, 5}, TRect{11, 6, 12, 7}}) {
        const TBitmap cut = ScaleBitmap(source, 12, 7, part);
        ASSERT_EQ(cut.Width(), part.Width());
        ASSERT_EQ(cut.Height(), part.Height());
        for (int y = 0; y < cut.Height(); ++y)
            for (int x = 0; x < cut.Width(); ++x)
                EXPECT_EQ(cut.Pixel(x, y), whole.Pixel(part.Left + x, part.Top + y))
                    << part.Left + x << "," << part.Top + y;
    }
}

TEST(Rangliste, ADamagedPictureIsToldOnceAndCountsAsNone) {
    TempDir dir;
    const std::string file = dir.file("kaputt.jpg");
    auto bytes = MakeJpeg({380, 200});
    bytes.resize(bytes.size() / 2);
    WriteBytes(file, bytes);
    std::vector<AnsiString> messages;
    const ReportMessageSink previous =
        SetReportMessageSink([&](const AnsiString& text) { messages.push_back(text); });
    ListEvent event;
    event.AddPost("Start");
    CPrintRangliste report(&event.patrols, &event.posts);
    report.SetSponsorImage(file);
    report.SetSponsorImage(file); // shown again: the same file is not told twice
    SetReportMessageSink(previous);
    EXPECT_EQ(messages, std::vector<AnsiString>{"Bild kann nicht geladen werden."});
    EXPECT_FALSE(report.Sponsor().HasPicture());
    EXPECT_TRUE(report.Sponsor().File().empty());
    EXPECT_EQ(report.Bottom(), 540);
    RecordingCanvas canvas(kPageWidth, 565);
    report.PrintPage(1, kPageWidth, 565, &canvas);
    EXPECT_TRUE(canvas.Find(CanvasRecord::StretchDraw).empty());
}
