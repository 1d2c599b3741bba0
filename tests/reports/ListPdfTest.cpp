// The PDF files of the ranking and start lists through the export driver,
// read by qpdf and poppler: valid files, text in the order of the page,
// right-aligned totals on their edge, every page of a long list, and the
// sponsor picture embedded once (or not at all when it did not load).

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>

#include "Fvox.h"
#include "JpegFixtures.h"
#include "ListFixture.h"
#include "PdfWords.h"
#include "Printrangliste.h"
#include "Printstartliste.h"
#include "RunTool.h"
#include "TempDir.h"

namespace {

constexpr double kScale = 595 * 0.0025;

int noViewer(const std::vector<std::string>&) {
    return 0;
}

class ListPdf : public ::testing::Test {
protected:
    void SetUp() override { previous_ = fvox_setViewerLauncher(noViewer); }
    void TearDown() override { fvox_setViewerLauncher(previous_); }

    void expectValid(const std::string& file) {
        const ToolResult check = runTool({"qpdf", "--check", file});
        EXPECT_EQ(check.status, 0) << check.output;
    }
    // The lines of pdftotext -layout for one page.
    std::string layoutText(const std::string& file, int page = 1) {
        return runTool({"pdftotext", "-layout", "-f", std::to_string(page), "-l",
                        std::to_string(page), file, "-"})
            .output;
    }
    int imageCount(const std::string& file, std::string* list) {
        *list = runTool({"pdfimages", "-list", file}).output;
        int n = 0;
        std::istringstream lines(*list);
        std::string line;
        while (std::getline(lines, line))
            if (line.find(" image ") != std::string::npos)
                ++n;
        return n;
    }

    TempDir dir_;

private:
    FvoxLauncher previous_ = nullptr;
};

// The ranking and the start list of an event, both showing the picture.
struct BothLists {
    BothLists(ListEvent& event, const std::string& picture)
        : ranking(&event.patrols, &event.posts), start(&event.patrols) {
        ranking.SetSponsorImage(picture);
        start.SetSponsorImage(picture);
    }
    std::vector<CPrintBase*> reports() { return {&ranking, &start}; }

    CPrintRangliste ranking;
    CPrintStartliste start;
};

void expectInOrder(const std::string& text, const std::vector<std::string>& parts) {
    size_t at = 0;
    for (const std::string& part : parts) {
        const size_t found = text.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << " after " << at << " in\n" << text;
        at = found + part.size();
    }
}

} // namespace

TEST_F(ListPdf, RankingPageReadsInOrderWithTotalsOnTheirEdge) {
    ListEvent event;
    event.AddPost("Start");
    event.AddPost("Ziel", kJudgeTime);
    // A total of 10000 and more is a total like any other.
    event.AddPatrol("Blitz", "Anna", "Ben").Punkte = 12345;
    event.AddPatrol("", "Cleo").Punkte = kNoScoreRankPoints;
    event.SyncResults();
    CPrintRangliste report(&event.patrols, &event.posts);
    report.SetTitle(Utf8ToAnsi("Herbstritt Zürich"));
    const std::string file = dir_.file("Rangliste.pdf");
    ASSERT_TRUE(report.ExportPdf(file, false));
    expectValid(file);
    expectInOrder(layoutText(file),
                  {"Rangliste Herbstritt Zürich", "Rang", "Patrouille", "P1", "Total", "1.",
                   "Blitz", "12345", "Anna", "Ben", "---", "Cleo", "P1 : Start", "Kavalkado",
                   "Total 2 Patrouillen", "Seite 1 von 1"});
    const auto pages = wordsByPage(file);
    ASSERT_EQ(pages.size(), 1u);
    int totals = 0;
    for (const Word& w : pages[0]) {
        if (w.text == "12345" || w.text == "---") {
            if (w.xMax > 500) {
                EXPECT_NEAR(w.xMax, 385 * kScale, 0.5) << w.text;
                ++totals;
            }
        }
        if (w.text == "Anna" || w.text == "Cleo") {
            EXPECT_NEAR(w.xMin, 60 * kScale, 0.5);
        }
        if (w.text == "Seite") {
            EXPECT_GT(w.yMin, 545 * kScale - 1);
        }
    }
    EXPECT_EQ(totals, 2);
}

TEST_F(ListPdf, StartListPageReadsInOrder) {
    ListEvent event;
    StarterData& a = event.AddPatrol("Blitz", "Anna", "Ben");
    a.IstStart = 8.5 / 24;
    a.Pferd[0] = "Max";
    a.Rasse[0] = "Haflinger";
    event.AddPatrol("", "Cleo").Abgemeldet = 1;
    CPrintStartliste report(&event.patrols);
    report.SetTitle("Herbstritt");
    const std::string file = dir_.file("Startliste.pdf");
    ASSERT_TRUE(report.ExportPdf(file, false));
    expectValid(file);
    expectInOrder(layoutText(file),
                  {"Startliste Herbstritt", "Nr.", "Startzeit", "Patrouille", "Pferde", "1",
                   "08:30", "Blitz", "Anna,", "Max / Haflinger", "Ben,", "abgemeldet", "Cleo,",
                   "Total 2 Patrouillen", "Seite 1 von 1"});
    const auto pages = wordsByPage(file);
    ASSERT_EQ(pages.size(), 1u);
    for (const Word& w : pages[0])
        if (w.text == "1" && w.xMax < 100) { // not the page numbers
            EXPECT_NEAR(w.xMax, 30 * kScale, 0.5);
        }
}

TEST_F(ListPdf, LongListsGiveEveryPageAndThePictureOnce) {
    const std::string picture = dir_.file("sponsor.jpg");
    WriteBytes(picture, MakeJpeg({760, 150, 0x2040C0, 0xFFFFFF}));
    ListEvent event;
    for (int k = 1; k <= 20; ++k)
        event.AddPost("Posten " + std::to_string(k), static_cast<uint8_t>(k % 4));
    for (int i = 0; i < 2000; ++i)
        event.AddPatrol(i % 2 ? "Gruppe " + std::to_string(i) : "", "Reiter " + std::to_string(i),
                        "Zweiter");
    event.SyncResults();
    BothLists lists(event, picture);
    for (CPrintBase* report : lists.reports()) {
        const int pages = report->GetPageCount();
        SCOPED_TRACE(pages);
        ASSERT_GT(pages, 99);
        const std::string file = dir_.file("lang.pdf");
        ASSERT_TRUE(report->ExportPdf(file, false));
        expectValid(file);
        const ToolResult n = runTool({"qpdf", "--show-npages", file});
        EXPECT_EQ(std::stoi(n.output), pages);
        EXPECT_NE(layoutText(file, pages)
                      .find("Seite " + std::to_string(pages) + " von " + std::to_string(pages)),
                  std::string::npos);
        // One line per page placing it, all of them the same object.
        std::string list;
        EXPECT_EQ(imageCount(file, &list), pages);
        std::regex objectOfLine(R"(\bimage\s+\d+\s+\d+\s+\w+\s+\d+\s+\d+\s+\w+\s+\w+\s+(\d+))");
        std::set<std::string> objects;
        for (std::sregex_iterator it(list.begin(), list.end(), objectOfLine), end; it != end; ++it)
            objects.insert((*it)[1]);
        EXPECT_EQ(objects.size(), 1u) << list.substr(0, 600);
    }
}

// Where poppler draws the sponsor picture on the first page, in points
// from the page's top left corner: the pixels of its colour at 72 dpi.
struct Drawn {
    int left = -1, top = -1, right = -1, bottom = -1;
};

Drawn pictureOnPage(const std::string& pdf, const std::string& prefix, std::uint32_t colour) {
    const ToolResult r =
        runTool({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-singlefile", pdf, prefix});
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(prefix + ".ppm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    EXPECT_EQ(magic, "P6");
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    const auto near = [](int a, std::uint32_t b) { return std::abs(a - static_cast<int>(b)) < 40; };
    Drawn d;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            if (!near(p[0], colour >> 16 & 0xFF) || !near(p[1], colour >> 8 & 0xFF) ||
                !near(p[2], colour & 0xFF))
                continue;
            if (d.left < 0 || x < d.left)
                d.left = x;
            if (d.top < 0)
                d.top = y;
            d.right = std::max(d.right, x + 1);
            d.bottom = y + 1;
        }
    return d;
}

// The picture keeps its proportions in the PDF too, inside the band from
// x 10 to 390 and standing on y 540 (units of 595 x 0.0025 points). One so
// flat that it is no unit high at the band's full width shows nowhere:
// neither on the pages nor in the PDF, where it would be drawn with a
// height of nothing.
TEST_F(ListPdf, ThePictureKeepsItsProportionsInsideTheBand) {
    const struct {
        int width, height;
        int x, y, w, h; // units; h 0: left out
    } cases[] = {
        {380, 200, 105, 440, 190, 100},   {640, 200, 39, 440, 322, 100},
        {2000, 1000, 100, 440, 200, 100}, {1, 1, 150, 440, 100, 100},
        {4000, 100, 10, 531, 380, 9},     {4000, 1, 0, 0, 0, 0},
    };
    constexpr std::uint32_t kBlue = 0x2040C0;
    for (const auto& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        const std::string picture = dir_.file(size + ".jpg");
        WriteBytes(picture, MakeJpeg({c.width, c.height, kBlue, kBlue}));
        ListEvent event;
        event.AddPost("Start");
        event.AddPatrol("Blitz", "Anna");
        event.SyncResults();
        BothLists lists(event, picture);
        for (CPrintBase* report : lists.reports()) {
            SCOPED_TRACE(size + (report == &lists.ranking ? " Rangliste" : " Startliste"));
            const std::string file = dir_.file(size + ".pdf");
            ASSERT_TRUE(report->ExportPdf(file, false));
            std::string list;
            EXPECT_EQ(imageCount(file, &list), c.h > 0 ? 1 : 0) << list;
            const Drawn d = pictureOnPage(file, dir_.file(size), kBlue);
            if (c.h == 0) {
                EXPECT_EQ(d.left, -1) << "drawn at " << d.left << "," << d.top;
                continue;
            }
            EXPECT_NEAR(d.left, c.x * kScale, 1.5);
            EXPECT_NEAR(d.right, (c.x + c.w) * kScale, 1.5);
            EXPECT_NEAR(d.top, c.y * kScale, 1.5);
            EXPECT_NEAR(d.bottom, (c.y + c.h) * kScale, 1.5);
        }
    }
}

TEST_F(ListPdf, ADamagedPictureIsLeftOutOfThePdfAsOfThePage) {
    const std::string picture = dir_.file("kaputt.jpg");
    auto bytes = MakeJpeg({380, 200});
    bytes.resize(bytes.size() / 2);
    WriteBytes(picture, bytes);
    const ReportMessageSink previous = SetReportMessageSink([](const AnsiString&) {});
    ListEvent event;
    event.AddPost("Start");
    event.AddPatrol("", "Anna");
    CPrintRangliste report(&event.patrols, &event.posts);
    report.SetSponsorImage(picture);
    SetReportMessageSink(previous);
    const std::string file = dir_.file("ohne.pdf");
    ASSERT_TRUE(report.ExportPdf(file, false));
    std::string list;
    EXPECT_EQ(imageCount(file, &list), 0) << list;
}

// The rows' texts are written font by font, each font chosen once: fonts by
// face and size, each font's texts in the order the page lays them out.
TEST_F(ListPdf, BodyTextsAreWrittenFontByFont) {
    // The same face from another string: faces are told apart by name.
    const std::string bold = "Helvetica-Bold";
    const PageFont big{10, 0, "Helvetica", 9};
    const PageFont small{10, 0, "Helvetica", 8};
    const PageFont strong{10, fsBold, "Helvetica-Bold", 9};
    const PageFont strongToo{10, fsBold, bold.c_str(), 9};
    PageLayout layout;
    const std::pair<PageFont, const char*> texts[] = {
        {strong, "s1"}, {big, "b1"},   {small, "k1"},  {strongToo, "s2"},
        {big, "b2"},    {small, "k2"}, {strong, "s3"},
    };
    double y = 50;
    for (const auto& [font, text] : texts)
        layout.body.push_back({20, y += 10, 0, font, PageAlign::Left, text});
    FvoxDoc* pdf = fvox_open(0, nullptr);
    fvox_init(pdf);
    fvox_pageInit(pdf, 1, 0, "0 0 595 842", "0 0 595 842");
    DrawPageOnPdf(pdf, 1, layout, SponsorPicture());
    fvox_finalizePage(pdf, 1);
    fvox_finalizeAll(pdf);
    int length = 0;
    const char* bytes = fvox_getBufferForPDF(pdf, &length);
    const std::string file(bytes, static_cast<size_t>(length));
    fvox_close(pdf);
    // The last text object holds the body: its font sizes and texts.
    const size_t body = file.rfind("BT\n");
    ASSERT_NE(body, std::string::npos);
    const std::string object = file.substr(body, file.find("ET\n", body) - body);
    std::string order;
    std::vector<std::string> faces;
    const std::regex piece(R"((/\w+) ([0-9.]+) Tf|\((\w+)\) Tj)");
    for (std::sregex_iterator it(object.begin(), object.end(), piece), end; it != end; ++it) {
        if ((*it)[3].matched) {
            order += (*it)[3].str() + " ";
        } else {
            order += "[" + (*it)[2].str() + "] ";
            faces.push_back((*it)[1].str());
        }
    }
    EXPECT_EQ(order, "[8.000] k1 k2 [9.000] b1 b2 [9.000] s1 s2 s3 ") << object;
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_EQ(faces[0], faces[1]);
    EXPECT_NE(faces[1], faces[2]);
}

// Limited to the category the ranking page showed, the start list's PDF
// names it below the title, where the ranking names its category.
TEST_F(ListPdf, AStartListOfOneCategoryNamesItBelowTheTitle) {
    ListEvent event;
    event.AddPatrol("Blitz", "Anna").Kategorie = 2;
    event.AddPatrol("", "Cleo").Kategorie = 1;
    event.AddPatrol("", "Dora").Kategorie = 2;
    StringList names;
    names.Add("<keine Kategorie>");
    names.Add("Junioren");
    names.Add(Utf8ToAnsi("Könner"));
    CPrintStartliste report(&event.patrols);
    report.SetTitle("Herbstritt");
    report.SetCategoryNames(names);
    event.filter = 2;
    const std::string file = dir_.file("Startliste.pdf");
    ASSERT_TRUE(report.ExportPdf(file, false));
    expectValid(file);
    const std::string text = layoutText(file);
    expectInOrder(text, {"Startliste Herbstritt", "Kategorie Könner", "Nr.", "Blitz", "Anna,",
                         "Dora,", "Total 2 Patrouillen"});
    EXPECT_EQ(text.find("Cleo"), std::string::npos);
    const auto pages = wordsByPage(file);
    ASSERT_EQ(pages.size(), 1u);
    double titleBottom = 0, lineTop = 0, headingTop = 0;
    for (const Word& w : pages[0]) {
        if (w.text == "Startliste")
            titleBottom = w.yMax;
        else if (w.text == "Kategorie")
            lineTop = w.yMin;
        else if (w.text == "Nr.")
            headingTop = w.yMin;
    }
    EXPECT_NEAR(lineTop, 30 * kScale, 0.5);
    EXPECT_GT(lineTop, titleBottom);
    EXPECT_NEAR(headingTop, 50 * kScale, 0.5);
}
