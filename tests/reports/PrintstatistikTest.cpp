// The statistics on the recording canvas: page walk, block layout by
// evaluation mode, the first-placed patrols with their pixel offsets.

#include <gtest/gtest.h>

#include "CanvasTexts.h"
#include "Evaluation.h"
#include "Printstatistik.h"
#include "RecordingCanvas.h"
#include "ReportEvent.h"
#include "ValueSync.h"

namespace {

// 1000 pixels wide: 2.5 pixels a unit.
constexpr int kWidth = 1000;
constexpr int kHeight = 1414;

struct Drawn {
    ReportEvent event;
    CPrintStatistik report{&event.posts};
    RecordingCanvas canvas{kWidth, kHeight};

    void Print(int page) {
        canvas.Records.clear();
        report.GetPageCount();
        report.PrintPage(page, kWidth, kHeight, &canvas);
    }
};

TEST(Statistik, NoPostsGivesOnePageWithHeaderAndFooter) {
    Drawn d;
    EXPECT_EQ(d.report.GetPageCount(), 1);
    d.Print(1);
    EXPECT_EQ(d.canvas.AllText(),
              AnsiString("Statistik|") + kCreditLine + "|Total 0 Posten|Seite 1 von 1");
    const CanvasRecord* header = findText(d.canvas, "Statistik");
    EXPECT_EQ(header->font.Name, "Arial");
    EXPECT_EQ(header->font.Height, 45);
    EXPECT_EQ(header->rect.Top, 25);
    // The header rule and the footer rule.
    const auto lines = d.canvas.Find(CanvasRecord::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->from, TPoint(25, 75));
    EXPECT_EQ(lines[1]->from, TPoint(25, 1350));

    d.report.SetTitle("Herbstritt");
    d.Print(1);
    EXPECT_NE(findText(d.canvas, "Statistik Herbstritt"), nullptr);
}

TEST(Statistik, BlockHeightsAndPageWalk) {
    EXPECT_EQ(StatistikBlockHeight(0), 40);
    EXPECT_EQ(StatistikBlockHeight(1), 75);
    EXPECT_EQ(StatistikBlockHeight(10), 390);
    EXPECT_EQ(StatistikBlockHeight(11), 56);

    // Blocks of 390, 75, 75, 390, 390: 35 + 390 + 75 = 500, + 75 = 575
    // breaks before post 3; 110 + 390 = 500 fits, + 390 breaks before 5.
    ReportEvent event;
    const int winners[] = {10, 1, 1, 10, 10};
    StarterData& patrol = event.AddPatrol();
    for (int n : winners) {
        PostenData& post = event.AddPost("Posten");
        for (int k = 0; k < n; ++k)
            event.AddWinner(post, patrol, 10, 0.01);
    }
    EXPECT_EQ(StatistikPageStarts(event.posts), (std::vector<int32_t>{1, 3, 5}));
}

TEST(Statistik, BlockThatWouldReach540OpensTheNextPage) {
    // Blocks of ten winners: each opens a page of its own.
    Drawn d;
    StarterData& patrol = d.event.AddPatrol();
    for (int i = 1; i <= 3; ++i) {
        PostenData& post = d.event.AddPost("Posten " + IntToStr(i));
        for (int k = 0; k < 10; ++k)
            d.event.AddWinner(post, patrol, 10, 0.01);
    }
    EXPECT_EQ(d.report.GetPageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
        d.Print(page);
        const AnsiString title = IntToStr(page) + ". Posten " + IntToStr(page);
        const CanvasRecord* line = findText(d.canvas, title);
        ASSERT_NE(line, nullptr) << page;
        EXPECT_EQ(line->rect.Top, 87); // trunc(35 x 2.5)
        EXPECT_NE(findText(d.canvas, "Seite " + IntToStr(page) + " von 3"), nullptr);
    }
}

// What the targets read by mode, and where the letters and rows go.
TEST(Statistik, TargetsAndRowsByMode) {
    struct Case {
        uint8_t mode;
        double punkte, zeit;
        std::vector<std::pair<AnsiString, TPoint>> texts; // text, top-left (pixels)
    };
    // Block at y 35: y + 15 = 50 -> 125 px, y + 21 = 56 -> 140, y + 12 = 47 -> 117,
    // y + 22 = 57 -> 142.
    const Case cases[] = {
        {kJudgePoints, 9999.99, 0, {{"P", {75, 125}}, {"max", {100, 140}}, {"Punkte", {500, 117}}}},
        {kJudgePoints, 12.5, 0, {{"12.5", {100, 140}}}},
        {kJudgeTime, 0, 0, {{"Z", {75, 125}}, {"min", {100, 140}}, {"Zeit", {500, 117}}}},
        // Mode 1 on the canvas: the full time, from an hour on too.
        {kJudgeTime, 0, 65.0 / 1440, {{"1:05:00", {100, 140}}}},
        {kJudgeTime, 0, 90.0 / 86400, {{"1:30", {100, 140}}}},
        {kJudgePointsThenTime,
         20,
         5.0 / 1440,
         {{"P", {75, 125}},
          {"20", {100, 140}},
          {"Z", {150, 125}},
          {"05:00", {175, 140}},
          {"Punkte", {500, 117}},
          {"Zeit", {500, 142}}}},
        // An hour and more is never cut to its minutes and seconds.
        {kJudgePointsThenTime, 20, 65.0 / 1440, {{"1:05:00", {175, 140}}}},
        {kJudgeTimeThenPoints,
         9999.99,
         0,
         {{"Z", {75, 125}},
          {"min", {100, 140}},
          {"P", {150, 125}},
          {"max", {175, 140}},
          {"Zeit", {500, 117}},
          {"Punkte", {500, 142}}}},
        {kJudgeTimeThenPoints, 7, 2.0 / 24, {{"2:00:00", {100, 140}}, {"7", {175, 140}}}},
    };
    for (const Case& c : cases) {
        Drawn d;
        PostenData& post = d.event.AddPost("Graben", c.mode);
        post.ZielPunkte = c.punkte;
        post.ZielZeit = c.zeit;
        d.Print(1);
        for (const auto& [text, at] : c.texts) {
            const CanvasRecord* r = findText(d.canvas, text);
            ASSERT_NE(r, nullptr) << int(c.mode) << " " << text << " in " << d.canvas.AllText();
            EXPECT_EQ(r->rect.Left, at.x) << text;
            EXPECT_EQ(r->rect.Top, at.y) << text;
        }
    }
    // Another mode draws neither letters nor rows.
    Drawn d;
    d.event.AddPost("Seltsam", 7);
    d.Print(1);
    EXPECT_EQ(findText(d.canvas, "Punkte"), nullptr);
    EXPECT_EQ(findText(d.canvas, "Zeit"), nullptr);
    EXPECT_NE(findText(d.canvas, "Mittelwert"), nullptr);
}

TEST(Statistik, TimeTargetText) {
    const std::pair<double, AnsiString> cases[] = {
        {0, "min"},
        {1.0 / 86400, "00:01"},
        {59.0 / 1440 + 59.0 / 86400, "59:59"},
        {3599.9996 / 86400, "1:00:00"}, // rounds up to the hour
        {1.0 / 24, "1:00:00"},
        {65.0 / 1440, "1:05:00"},
        {-5.0 / 1440, "-5:00"},
    };
    for (const auto& [zeit, text] : cases)
        EXPECT_EQ(StatistikTimeTarget(zeit), text) << zeit;
    EXPECT_EQ(StatistikPointsTarget(9999.99), "max");
    EXPECT_EQ(StatistikPointsTarget(0.5), "0.5");
}

TEST(Statistik, ElevenWinnersAreCountedInOneLine) {
    Drawn d;
    PostenData& post = d.event.AddPost("Graben");
    for (int k = 0; k < 11; ++k)
        d.event.AddWinner(post, d.event.AddPatrol(), 10, 0.01);
    d.Print(1);
    const CanvasRecord* r = findText(d.canvas, "11 Starter auf Position 1");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->rect.Left, 200);
    EXPECT_EQ(r->rect.Top, 175); // (35 + 35) x 2.5
    EXPECT_EQ(findText(d.canvas, "Rang 1"), nullptr);
}

TEST(Statistik, WinnersWithAndWithoutGroupName) {
    Drawn d;
    PostenData& post = d.event.AddPost("Graben", kJudgePointsThenTime);
    StarterData& plain = d.event.AddPatrol();
    plain.IstStart = 8.5 / 24;
    StarterData& group = d.event.AddPatrol("Team Nord");
    group.Reiter[1] = "";
    d.event.AddWinner(post, plain, 12.5, 95.0 / 86400);
    d.event.AddWinner(post, group, 12.5, 95.0 / 86400);
    // Results in ranking order, as the evaluation leaves them: found all
    // the same, and left in that order.
    post.Werte.Sort(ValueData::kByResult);
    d.Print(1);

    // y = 35 units = 87.5 px. Patrol 1 without group name: o = trunc(35 x 2.5) = 87,
    // then trunc(87 + 5) = 92: its lines at trunc(87.5 + 92) = 179.
    const std::pair<AnsiString, TPoint> texts[] = {
        {"Rang 1", {50, 179}},
        {"08:30", {232, 179}},
        {"Reiter 1 mit Pferd 1", {300, 179}},
        {"Zweiter 1 mit Ross 1", {300, 202}}, // trunc(87.5 + 22.5 + 92)
        // Patrol 2 with group name: o = trunc(70 x 2.5) = 175, e = 25.
        {"Team Nord", {300, 262}},
        {"Reiter 2 mit Pferd 2", {300, 287}},
    };
    for (const auto& [text, at] : texts) {
        const CanvasRecord* r = findText(d.canvas, text);
        ASSERT_NE(r, nullptr) << text << " in " << d.canvas.AllText();
        EXPECT_EQ(r->rect.Left, at.x) << text;
        EXPECT_EQ(r->rect.Top, at.y) << text;
    }
    EXPECT_EQ(findText(d.canvas, "Team Nord")->font.Style, unsigned(fsBold));
    EXPECT_EQ(findText(d.canvas, "Nr. 2")->rect.Right, 200); // right-aligned on 80
    EXPECT_EQ(findText(d.canvas, " mit Ross 2"), nullptr) << "no empty second rider";
    // Mode 2: points in the rider line, the time 9 units lower.
    const auto all = d.canvas.Find(CanvasRecord::Text);
    int points = 0, times = 0;
    for (const CanvasRecord* r : all) {
        points += r->text == "12.5" && r->rect.Left == 875;
        times += r->text == "1:35" && r->rect.Left == 875;
    }
    EXPECT_EQ(points, 2);
    EXPECT_EQ(times, 2);
    EXPECT_FALSE(post.Werte.IsSortedBy(ValueData::kByStarterId));
}

// A post judged by time where nobody has a result, and one where the two
// results entered were cleared again: neither shows a minimum, maximum or
// mean. The post that keeps its two results shows theirs.
TEST(Statistik, APostWithoutEnteredResultsShowsNoMinimumMaximumOrMean) {
    Drawn d;
    d.event.AddPost("Graben", kJudgeTime);
    d.event.AddPost("Tor");
    d.event.AddPost("Seil");
    d.event.AddPatrols(2);
    SyncAllValueLists(d.event.posts, d.event.patrols);
    for (int k = 2; k <= 3; ++k) {
        ValueListe& werte = d.event.posts.At(k)->Werte;
        for (int j = 1; j <= werte.Count(); ++j) {
            werte.At(j)->Punkte = j == 1 ? 50 : 70;
            werte.At(j)->Erfasst = 1;
        }
    }
    Evaluate(kMethodRankPoints, d.event.posts, d.event.patrols);
    ValueListe& tor = d.event.posts.At(2)->Werte;
    for (int j = 1; j <= tor.Count(); ++j)
        tor.At(j)->Erfasst = 0; // "Löschen"
    Evaluate(kMethodRankPoints, d.event.posts, d.event.patrols);
    d.Print(1);

    auto count = [&](const AnsiString& text) {
        int n = 0;
        for (const CanvasRecord* r : d.canvas.Find(CanvasRecord::Text))
            n += r->text == text;
        return n;
    };
    EXPECT_EQ(count("---"), 6) << d.canvas.AllText();
    EXPECT_EQ(count("24:00:00"), 0);
    EXPECT_EQ(count("0:00"), 0);
    // Seil: 50 as its minimum, 60 as its mean; 70 its maximum and its
    // winner's result.
    EXPECT_EQ(count("50"), 1) << d.canvas.AllText();
    EXPECT_EQ(count("60"), 1);
    EXPECT_EQ(count("70"), 2);
    // The dashes stand where the values would, on the rows of Graben and Tor.
    const CanvasRecord* zeit = findText(d.canvas, "Zeit");
    ASSERT_NE(zeit, nullptr);
    int onGrabensRow = 0;
    for (const CanvasRecord* r : d.canvas.Find(CanvasRecord::Text))
        onGrabensRow += r->text == "---" && r->rect.Top == zeit->rect.Top;
    EXPECT_EQ(onGrabensRow, 3);
}

TEST(Statistik, WinnerWithoutResultShowsNoValue) {
    Drawn d;
    PostenData& post = d.event.AddPost("Graben");
    post.Sieger.AddCopy(d.event.AddPatrol());
    d.Print(1);
    EXPECT_NE(findText(d.canvas, "Rang 1"), nullptr);
    int labels = 0;
    for (const CanvasRecord* r : d.canvas.Find(CanvasRecord::Text))
        labels += r->text == "Punkte";
    EXPECT_EQ(labels, 1);
}

} // namespace
