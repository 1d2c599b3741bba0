// The statistics as a PDF file through the export driver, read back by
// qpdf and poppler: header, the post blocks in order, then the footer.

#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

#include "Fvox.h"
#include "Printstatistik.h"
#include "ReportEvent.h"
#include "RunTool.h"
#include "TempDir.h"

namespace {

// The non-empty lines of the text pdftotext -layout finds, page by page.
std::vector<std::vector<std::string>> layoutLines(const std::string& file) {
    const ToolResult text = runTool({"pdftotext", "-layout", file, "-"});
    EXPECT_EQ(text.status, 0) << text.output;
    std::vector<std::vector<std::string>> pages(1);
    std::istringstream in(text.output);
    std::string line;
    while (std::getline(in, line)) {
        for (size_t at; (at = line.find('\f')) != std::string::npos;) {
            line.erase(at, 1);
            pages.emplace_back();
        }
        if (line.find_first_not_of(' ') != std::string::npos)
            pages.back().push_back(line);
    }
    while (!pages.empty() && pages.back().empty())
        pages.pop_back();
    return pages;
}

bool contains(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

TEST(StatistikPdf, HeaderBlocksAndFooterInOrder) {
    ReportEvent event;
    PostenData& graben = event.AddPost("Graben", kJudgeTime);
    graben.ZielZeit = 65.0 / 1440; // 1:05:00
    graben.MinZeit = 70.0 / 1440;
    graben.MaxZeit = 80.0 / 1440;
    graben.MittelZeit = 75.0 / 1440;
    PostenData& tor = event.AddPost("Tor", kJudgePointsThenTime);
    tor.ZielPunkte = 9999.99;
    tor.ZielZeit = 5.0 / 1440;
    StarterData& nord = event.AddPatrol("Team Nord");
    nord.IstStart = 9.25 / 24;
    event.AddWinner(graben, nord, 0, 70.0 / 1440);
    event.AddWinner(tor, event.AddPatrol(), 17, 200.0 / 86400);
    // Eleven more posts of ten winners each: a page per post from the third.
    for (int i = 0; i < 11; ++i) {
        PostenData& post = event.AddPost("Voll " + IntToStr(i + 3));
        for (int k = 0; k < 10; ++k)
            event.AddWinner(post, nord, 1, 0.01);
    }
    CPrintStatistik report(&event.posts);
    report.SetTitle("Herbstritt");
    ASSERT_EQ(report.GetPageCount(), 12);

    TempDir dir;
    const std::string file = dir.file("Statistik.pdf");
    ASSERT_TRUE(report.ExportPdf(file, false));
    const ToolResult check = runTool({"qpdf", "--check", file});
    EXPECT_EQ(check.status, 0) << check.output;

    const auto pages = layoutLines(file);
    ASSERT_EQ(pages.size(), 12u);
    const std::vector<std::string>& first = pages[0];
    ASSERT_GE(first.size(), 8u);
    EXPECT_TRUE(contains(first.front(), "Statistik Herbstritt")) << first.front();
    // The footer is the last line: credit, total and page from left to right.
    const std::string& footer = first.back();
    EXPECT_LT(footer.find("Kavalkado"), footer.find("Total 13 Posten"));
    EXPECT_LT(footer.find("Total 13 Posten"), footer.find("Seite 1 von 12"));

    // The blocks in order, each with what its mode shows.
    const std::vector<std::string> expected = {
        // Mode 1 on the PDF: the target as minutes and seconds, and from
        // an hour on as the full time.
        "1. Graben",     "Min",     "Max",       "Mittelwert",
        "Zeit",          "1:10:00", "Z 1:05:00", "Rang 1",
        "Nr. 1",         "09:15",   "Team Nord", "Reiter 1 mit Pferd 1",
        "Zeit",          "1:10:00", "2. Tor",    "Punkte",
        "P max Z 05:00", "Zeit",    "Nr. 2",     "Reiter 2 mit Pferd 2",
        "Punkte 17",     "3:20",
    };
    std::string joined;
    for (const std::string& line : first)
        joined += line + "\n";
    size_t at = 0;
    for (const std::string& part : expected) {
        const size_t found = joined.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << " after " << at << " in\n" << joined;
        at = found + part.size();
    }

    EXPECT_TRUE(contains(pages[1].front(), "Statistik Herbstritt"));
    EXPECT_TRUE(contains(pages[1][1], "3. Voll 3")) << pages[1][1];
    EXPECT_TRUE(contains(pages[11].back(), "Seite 12 von 12"));
}

// A post nobody has a result at: dashes where its statistics would stand.
TEST(StatistikPdf, APostWithoutResultsReadsAsDashes) {
    ReportEvent event;
    event.AddPost("Graben", kJudgeTime); // statistics as a new post has them
    CPrintStatistik report(&event.posts);
    report.GetPageCount();
    TempDir dir;
    const std::string file = dir.file("Statistik.pdf");
    ASSERT_TRUE(report.ExportPdf(file, false));
    const auto pages = layoutLines(file);
    ASSERT_EQ(pages.size(), 1u);
    bool row = false;
    for (const std::string& line : pages[0]) {
        EXPECT_FALSE(contains(line, "24:00:00")) << line;
        if (contains(line, "Zeit")) {
            std::istringstream words(line);
            std::vector<std::string> all{std::istream_iterator<std::string>(words), {}};
            row = all == std::vector<std::string>{"Zeit", "---", "---", "---"};
        }
    }
    EXPECT_TRUE(row);
}

} // namespace
