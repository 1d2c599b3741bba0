// No text of a list page, a sheet or the statistics runs into another or
// off the page, on the recording canvas (whose letters are wider than
// Arial's) and in the PDF as poppler reads it: a long event title, long
// category names, long post titles and 20 posts, whose headings, scores,
// details and totals get a smaller size and whose legend entries take as
// many slots as they need, and long group, rider and horse names.

#include <cctype>
#include <gtest/gtest.h>

#include "CrowdedEvent.h"
#include "Fvox.h"
#include "PageTestSupport.h"
#include "TempDir.h"
#include "TextBoxes.h"

namespace {

int noViewer(const std::vector<std::string>&) {
    return 0;
}

// The words of a page's title line: above y 30 units, where a category
// line would begin.
std::string titleLine(const std::vector<Word>& words) {
    std::string title;
    for (const Word& w : words)
        if (w.yMax < 30 * 595.0 / 400)
            title += (title.empty() ? "" : " ") + w.text;
    return title;
}

} // namespace

TEST(TextOverlap, NoTextRunsIntoAnotherOnTheCanvas) {
    // From 21 posts on the last column reaches past where "Total" stood.
    for (const int posts : {1, 5, 20, 21, 30}) {
        CrowdedReports reports(posts);
        for (const char* name : kCrowdedLists) {
            SCOPED_TRACE(std::string(name) + ", " + std::to_string(posts) + " posts");
            CPrintBase& list = reports.list(name);
            for (int page = 1; page <= list.GetPageCount(); ++page) {
                RecordingCanvas canvas(kPageWidth, 565);
                list.PrintPage(page, kPageWidth, 565, &canvas);
                EXPECT_EQ(joined(crowdedOnCanvas(canvas, 1)), "") << "page " << page;
                for (const TextBox& box : canvasBoxes(canvas))
                    EXPECT_TRUE(box.left >= 0 && box.right <= kPageWidth) << box.text;
            }
        }
    }
    CrowdedReports reports;
    // What was fitted is still there, smaller or shortened: the title whole
    // inside the margins, every heading, the legend, and the category names
    // with their start.
    for (const char* name : kCrowdedLists) {
        SCOPED_TRACE(name);
        RecordingCanvas canvas(kPageWidth, 565);
        reports.list(name).PrintPage(1, kPageWidth, 565, &canvas);
        const CanvasRecord* title = canvas.Find(CanvasRecord::Text).front();
        EXPECT_TRUE(title->text.ends_with(" " + kLongEventTitle)) << title->text;
        EXPECT_GE(title->rect.Left, 10);
        EXPECT_LE(title->rect.Right, 390);
    }
    RecordingCanvas canvas(kPageWidth, 565);
    reports.list("Rangliste").PrintPage(1, kPageWidth, 565, &canvas);
    const AnsiString all = canvas.AllText();
    for (int k = 1; k <= 20; ++k) {
        EXPECT_NE(all.find("|P" + std::to_string(k) + "|"), AnsiString::npos) << k;
        EXPECT_NE(all.find("|P" + std::to_string(k) + " : Geschicklichkeit"), AnsiString::npos)
            << k;
    }
    EXPECT_NE(all.find("|Fortge"), AnsiString::npos);
    EXPECT_NE(all.find("\x85|"), AnsiString::npos);
}

TEST(TextOverlap, NoWordRunsIntoAnotherInThePdf) {
    const FvoxLauncher previous = fvox_setViewerLauncher(noViewer);
    TempDir dir;
    CrowdedReports reports;
    for (const char* name : kCrowdedLists) {
        SCOPED_TRACE(name);
        const std::string file = dir.file(std::string(name) + ".pdf");
        ASSERT_TRUE(reports.list(name).ExportPdf(file, false));
        const auto pages = wordsByPage(file);
        ASSERT_FALSE(pages.empty());
        for (size_t page = 0; page < pages.size(); ++page) {
            EXPECT_EQ(joined(crowdedInPdf(pages[page])), "") << "page " << page + 1;
            EXPECT_EQ(wordsOffThePage(pages[page]), "") << "page " << page + 1;
        }
        // The title whole on its line, smaller.
        EXPECT_EQ(titleLine(pages[0]),
                  (name == std::string("Rangliste") ? "Rangliste " : "Startliste ") +
                      AnsiToUtf8(kLongEventTitle));
        if (std::string(name) != "Rangliste") {
            // A category name too long for its room ends in the ellipsis,
            // which the fonts' encoding prints.
            bool ellipsis = false;
            for (const Word& w : pages[0])
                ellipsis |= w.text.starts_with("Fortge") && w.text.ends_with("\u2026");
            EXPECT_TRUE(ellipsis);
            continue;
        }
        // Texts that touch become one word to poppler: each heading and
        // each legend entry's number and percentage stand alone.
        int percentages = 0;
        std::vector<int> labels(21);
        // Smaller headings stand on the line of the others: Helvetica's
        // baseline lies 718 of the 925 thousandths of a word's box down.
        auto baseline = [](const Word& w) { return w.yMin + (w.yMax - w.yMin) * 718 / 925; };
        double headings = 0;
        for (const Word& w : pages[0])
            if (w.text == "Rang")
                headings = baseline(w);
        for (const Word& w : pages[0]) {
            if (w.text.size() > 1 && w.text[0] == 'P' &&
                std::isdigit(static_cast<unsigned char>(w.text[1])) && w.yMax < 100) {
                EXPECT_NEAR(baseline(w), headings, 0.1) << w.text;
            }
            if (w.text.find("%)") != std::string::npos) {
                EXPECT_TRUE(w.text.ends_with("%)")) << w.text;
                ++percentages;
            }
            for (int k = 1; k <= 20; ++k)
                labels[static_cast<size_t>(k)] += w.text == "P" + std::to_string(k);
        }
        EXPECT_EQ(percentages, 20);
        for (int k = 1; k <= 20; ++k)
            EXPECT_EQ(labels[static_cast<size_t>(k)], 2) << "P" << k; // heading and legend
    }
    fvox_setViewerLauncher(previous);
}

// The sheets' and the statistics' texts keep clear of each other, of the
// rules, the score lines and the deciding post's marker too, at one and at
// two and a half pixels a unit.
TEST(TextOverlap, NoTextOfASheetRunsIntoAnotherOnTheCanvas) {
    CrowdedSheets sheets;
    for (const char* name : kCrowdedSheets) {
        CPrintBase& sheet = sheets.sheet(name);
        const int pages = sheet.GetPageCount();
        ASSERT_GT(pages, 1) << name;
        for (const int width : {kPageWidth, 1000}) {
            const int height = width * 565 / 400;
            for (int page = 1; page <= pages; ++page) {
                SCOPED_TRACE(std::string(name) + ", " + std::to_string(width) + " pixels, page " +
                             std::to_string(page));
                RecordingCanvas canvas(width, height);
                sheet.PrintPage(page, width, height, &canvas);
                EXPECT_EQ(joined(crowdedPairs(drawnBoxes(canvas), 1.0 / 3, width / 400.0)), "");
                for (const TextBox& box : canvasBoxes(canvas))
                    EXPECT_TRUE(box.left >= 0 && box.right <= width) << box.text;
            }
        }
    }
    // What was fitted still shows its start: the titles of the posts, the
    // names, and the event's title whole inside the margins.
    auto drawn = [&](const char* name, int page) {
        RecordingCanvas canvas(kPageWidth, 565);
        sheets.sheet(name).PrintPage(page, kPageWidth, 565, &canvas);
        return canvas.AllText();
    };
    const AnsiString posten = drawn("Postenblatt", 1);
    for (int k = 1; k <= 18; ++k)
        EXPECT_NE(posten.find("|" + std::to_string(k) + "|Geschicklichkeit"), AnsiString::npos)
            << k << " in " << posten;
    // Patrol 4's sheet, two pages on.
    const AnsiString group = drawn("Postenblatt", 7);
    EXPECT_NE(group.find("Postenblatt|Die wilden"), AnsiString::npos) << group;
    const AnsiString patrouillen = drawn("Patrouillenblatt", 1);
    EXPECT_NE(patrouillen.find("|Posten 1|Geschicklichkeit"), AnsiString::npos) << patrouillen;
    EXPECT_NE(patrouillen.find("|Anna-Kath"), AnsiString::npos) << patrouillen;
    RecordingCanvas canvas(kPageWidth, 565);
    sheets.statistik.PrintPage(1, kPageWidth, 565, &canvas);
    const CanvasRecord* title = canvas.Find(CanvasRecord::Text).front();
    EXPECT_EQ(title->text, "Statistik " + kLongEventTitle);
    EXPECT_GE(title->rect.Left, 10);
    EXPECT_LE(title->rect.Right, 390);
    EXPECT_NE(canvas.AllText().find("|1. Geschicklichkeit"), AnsiString::npos);
}

TEST(TextOverlap, NoWordOfTheStatisticsRunsIntoAnotherInThePdf) {
    const FvoxLauncher previous = fvox_setViewerLauncher(noViewer);
    TempDir dir;
    CrowdedSheets sheets;
    const std::string file = dir.file("Statistik.pdf");
    ASSERT_TRUE(sheets.statistik.ExportPdf(file, false));
    const auto pages = wordsByPage(file);
    ASSERT_EQ(static_cast<int>(pages.size()), sheets.statistik.GetPageCount());
    for (size_t page = 0; page < pages.size(); ++page) {
        EXPECT_EQ(joined(crowdedInPdf(pages[page])), "") << "page " << page + 1;
        EXPECT_EQ(wordsOffThePage(pages[page]), "") << "page " << page + 1;
    }
    EXPECT_EQ(titleLine(pages[0]), "Statistik " + AnsiToUtf8(kLongEventTitle));
    fvox_setViewerLauncher(previous);
}
