// The start list's pages on a recording canvas: row heights, the offsets
// of patrols with and without a name, start times, states and horses.

#include <gtest/gtest.h>

#include "ListFixture.h"
#include "PageTestSupport.h"
#include "Printstartliste.h"
#include "Utils.h"

namespace {

StringList categoryNames() {
    StringList names;
    names.Add("<keine Kategorie>");
    names.Add("Elite"); // fits its room as it stands
    return names;
}

} // namespace

TEST(Startliste, RowHeights) {
    struct Case {
        const char* name;
        std::string group, rider2;
        int32_t category;
        bool namesSet;
        int height;
    } cases[] = {
        {"named", "Blitz", "", 0, true, 29},
        {"two riders", "", "Ben", 0, true, 21},
        {"one rider", "", "", 0, true, 11},
        // Its category line (y + 10, 9 high) would cover the next patrol.
        {"one rider with a category", "", "", 1, true, 21},
        {"category without names set", "", "", 1, false, 11},
        {"category without a name", "", "", 5, true, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListEvent event;
        StarterData& p = event.AddPatrol(c.group, "Anna", c.rider2);
        p.Kategorie = c.category;
        event.AddPatrol("", "Zora");
        CPrintStartliste report(&event.patrols);
        if (c.namesSet)
            report.SetCategoryNames(categoryNames());
        EXPECT_EQ(report.GetRowHeight(p), c.height);
        // The next patrol starts that much lower.
        const auto drawn = drawPage(report, 1);
        EXPECT_EQ(textOf(drawn, "2").top, 50 + c.height + 2);
    }
}

TEST(Startliste, OffsetsWithAndWithoutAName) {
    ListEvent event;
    StarterData& named = event.AddPatrol("Blitz", "Anna", "Ben");
    named.Ort[0] = "Bern";
    named.Pferd[0] = "Max";
    named.Rasse[0] = "Haflinger";
    named.Pferd[1] = "Moritz";
    named.IstStart = 8.5 / 24;
    named.Kategorie = 1;
    StarterData& single = event.AddPatrol("", "Cleo");
    single.Pferd[0] = "Fee";
    single.Pferd[1] = "Hidden";
    single.IstStart = 0;
    CPrintStartliste report(&event.patrols);
    report.SetTitle("Herbstritt");
    report.SetCategoryNames(categoryNames());
    const auto drawn = drawPage(report, 1);

    EXPECT_EQ(textOf(drawn, "Startliste Herbstritt").height, 18);
    for (const auto& [heading, x] : std::vector<std::pair<std::string, int>>{
             {"Nr.", 22}, {"Startzeit", 40}, {"Patrouille", 75}, {"Pferde", 280}}) {
        EXPECT_EQ(textOf(drawn, heading).left, x);
        // The recording canvas's letters are wider than Arial's: there
        // "Startzeit" needs more than its room up to "Patrouille" and is
        // drawn smaller, on the same baseline.
        if (heading == "Startzeit") {
            const DrawnText smaller = textOf(drawn, heading);
            EXPECT_LT(smaller.right, 75);
            EXPECT_LT(smaller.height, 9);
            // Arial's baseline lies at 81 % of its cell.
            EXPECT_NEAR(smaller.top + 0.81 * smaller.height, 35 + 0.81 * 9, 1);
        } else {
            EXPECT_EQ(textOf(drawn, heading).top, 35);
        }
    }
    // Named patrol at 50: number and time on the name's line, riders 10 lower.
    EXPECT_EQ(textOf(drawn, "Blitz").left, 75);
    EXPECT_EQ(textOf(drawn, "1").right, 30);
    EXPECT_EQ(textOf(drawn, "1").top, 50);
    EXPECT_EQ(textOf(drawn, "08:30").left, 43);
    EXPECT_EQ(textOf(drawn, "08:30").style, unsigned(fsBold));
    EXPECT_EQ(textOf(drawn, "Elite").top, 60);
    EXPECT_EQ(textOf(drawn, "Elite").style, unsigned(fsItalic));
    EXPECT_EQ(textOf(drawn, "Anna,   Bern").top, 60);
    EXPECT_EQ(textOf(drawn, "Ben,   ").top, 69);
    EXPECT_EQ(textOf(drawn, "Max / Haflinger").left, 280);
    EXPECT_EQ(textOf(drawn, "Moritz").top, 69);
    // The single rider at 79: number and rider 2 units lower, no time for
    // a start time of 0, no second lines.
    EXPECT_EQ(textOf(drawn, "2").top, 81);
    EXPECT_EQ(textOf(drawn, "Cleo,   ").top, 81);
    EXPECT_EQ(textOf(drawn, "Fee").top, 81);
    EXPECT_TRUE(textsOf(drawn, "00:00").empty());
    EXPECT_TRUE(textsOf(drawn, "Hidden").empty());
    EXPECT_EQ(textOf(drawn, "Total 2 Patrouillen").top, 545);
}

TEST(Startliste, WithdrawnAndWaitingListShowTheirStateInsteadOfNumberAndTime) {
    ListEvent event;
    StarterData& gone = event.AddPatrol("", "Anna", "Ben");
    gone.Abgemeldet = 1;
    gone.Warteliste = 1;
    gone.IstStart = 9.0 / 24;
    StarterData& waiting = event.AddPatrol("Blitz", "Cleo");
    waiting.Warteliste = 1;
    CPrintStartliste report(&event.patrols);
    const auto drawn = drawPage(report, 1);
    EXPECT_EQ(textOf(drawn, "abgemeldet").left, 22);
    EXPECT_EQ(textOf(drawn, "abgemeldet").top, 52);
    EXPECT_EQ(textOf(drawn, "abgemeldet").style, 0u);
    EXPECT_EQ(textOf(drawn, "Warteliste").top, 71);
    EXPECT_TRUE(textsOf(drawn, "09:00").empty());
    EXPECT_TRUE(textsOf(drawn, "1").empty());
    EXPECT_EQ(textOf(drawn, "Ben,   ").top, 61);
    EXPECT_EQ(textOf(drawn, "Cleo,   ").top, 81);
}

TEST(Startliste, PagesBreakAtTheBottomAndFollowTheFilter) {
    ListEvent event;
    for (int i = 0; i < 60; ++i)
        event.AddPatrol("", "R", "S").Kategorie = i % 2 + 1; // 21 units each
    CPrintStartliste report(&event.patrols);
    // (540 - 50) / 21 = 23.3: 23 rows a page.
    EXPECT_EQ(report.GetPageCount(), 3);
    EXPECT_EQ(report.GetFirstRowOfPage(2), 24);
    event.filter = 2;
    EXPECT_EQ(report.GetPageCount(), 2);
    const auto drawn = drawPage(report, 2);
    EXPECT_EQ(textOf(drawn, "Seite 2 von 2").right, 390);
    EXPECT_EQ(textOf(drawn, "Total 30 Patrouillen").top, 545);
    const auto beyond = drawPage(report, 5);
    EXPECT_TRUE(textsOf(beyond, "R,   ").empty());
    EXPECT_EQ(textsOf(beyond, "Seite 5 von 2").size(), 1u);
}

// A start list the ranking page's category filter has limited says so below
// its title, and its rows, headings and rule make room for the line.
TEST(Startliste, ACategoryFilterIsNamedBelowTheTitle) {
    struct Case {
        const char* name;
        int32_t filter;
        bool namesSet;
        std::string line; // empty: none
        int listed, pages;
    } cases[] = {
        {"all categories", 0, true, "", 60, 3},
        {"a named category", 1, true, "Kategorie Elite", 30, 2},
        // A filter past the names (a file may hold any number) or before
        // the names are handed over still limits the list.
        {"a category without a name", 7, true, "Kategorie 7", 0, 1},
        {"names not set yet", 2, false, "Kategorie 2", 30, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListEvent event;
        for (int i = 0; i < 60; ++i)
            event.AddPatrol("", "R", "S").Kategorie = i % 2 + 1; // 21 units each
        CPrintStartliste report(&event.patrols);
        report.SetTitle("Herbstritt");
        if (c.namesSet)
            report.SetCategoryNames(categoryNames());
        event.filter = c.filter;
        EXPECT_EQ(report.CategoryLine(), c.line);
        // From 65 there is room for 22 rows of 21 units, from 50 for 23.
        EXPECT_EQ(report.GetPageCount(), c.pages);
        const int d = c.line.empty() ? 0 : 15;
        RecordingCanvas canvas(kPageWidth, 565);
        report.PrintPage(1, kPageWidth, 565, &canvas);
        const auto drawn = drawPage(report, 1);
        EXPECT_EQ(textOf(drawn, "Startliste Herbstritt").top, 10);
        if (!c.line.empty()) {
            const DrawnText line = textOf(drawn, c.line);
            EXPECT_EQ(line.top, 30);
            EXPECT_EQ(line.height, 12);
            EXPECT_EQ(line.left + line.right, 400); // centred on 200
        }
        EXPECT_EQ(textOf(drawn, "Nr.").top, 35 + d);
        EXPECT_EQ(textOf(drawn, "Pferde").top, 35 + d);
        const auto rules = canvas.Find(CanvasRecord::Line);
        ASSERT_GE(rules.size(), 1u);
        EXPECT_EQ(rules[0]->from, (TPoint{10, 45 + d}));
        if (c.listed > 0) {
            EXPECT_EQ(textsOf(drawn, "R,   ").front().top, 52 + d);
            EXPECT_EQ(textsOf(drawn, "R,   ").size(), c.line.empty() ? 23u : 22u);
        }
        EXPECT_EQ(textsOf(drawn, "Total " + std::to_string(c.listed) + " Patrouillen").size(), 1u);
    }
}
