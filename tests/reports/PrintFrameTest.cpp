// The preview frame: paging by its edge cases, the preview's shape, the
// page painted once and shown again until it changes, and printing
// through QPrinter into a PDF file that poppler reads back: sheets, their
// orientation, which page lies on which half, nothing drawn as a picture,
// and no job where nothing is to be printed.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <thread>

#include "MessageOf.h"
#include "PaintBox.h"
#include "PdfWords.h"
#include "PreviewShots.h"
#include "Printer.h"
#include "RunTool.h"
#include "Startlistframe.h"
#include "StubReport.h"
#include "TempDir.h"

namespace {

// ---- Paging -------------------------------------------------------------------

TEST(PrintFramePaging, WithoutReportNothingMoves) {
    Printer printer;
    TPrintFrame frame(nullptr, &printer);
    frame.ShowPage(3);
    frame.NextPage();
    frame.PrevPage();
    // With no report set, ShowPage, NextPage and PrevPage all leave the frame on page 0, and the
    // page count stays 0.
    EXPECT_EQ(frame.Page(), 0);
    EXPECT_EQ(frame.GetPageCount(), 0);
    // Neither print call may leave a job open without a report, so Printing() must still be false
    // afterwards.
    frame.PrintPages(1, 1, 0, 0);
    frame.PrintCurrentPage(0, 1, 1);
    EXPECT_FALSE(printer.Printing());
}

TEST(PrintFramePaging, ReportWithoutPages) {
    Printer printer;
    TPrintFrame frame(nullptr, &printer);
    StubReport report(0);
    frame.SetReport(&report);
    EXPECT_EQ(frame.Page(), 0);
    frame.NextPage();
    EXPECT_EQ(frame.Page(), 0);
    // On a report with zero pages, NextPage stays on 0 but PrevPage lands on 1, as the test
    // expects.
    frame.PrevPage();
    EXPECT_EQ(frame.Page(), 1);
}

TEST(PrintFramePaging, PagesStayInsideTheReport) {
    Printer printer;
    TPrintFrame frame(nullptr, &printer);
    StubReport report(3);
    frame.SetReport(&report);
    // SetReport on a report that has pages starts on page 1.
    EXPECT_EQ(frame.Page(), 1);
    struct Step {
        const char* what;
        void (*act)(TPrintFrame&);
        int page;
    };
    // The steps act on one frame in order, so each expected page follows from the step before. For
    // example, ShowPage(0) and ShowPage(-2) are clamped up to 1, and ShowPage(10) is clamped down
    // to the count of 3.
    const Step steps[] = {
        {"next", [](TPrintFrame& f) { f.NextPage(); }, 2},
        {"next", [](TPrintFrame& f) { f.NextPage(); }, 3},
        {"next at the end", [](TPrintFrame& f) { f.NextPage(); }, 3},
        {"show 0", [](TPrintFrame& f) { f.ShowPage(0); }, 1},
        {"prev at the start", [](TPrintFrame& f) { f.PrevPage(); }, 1},
        {"show past the end", [](TPrintFrame& f) { f.ShowPage(10); }, 3},
        {"show -2", [](TPrintFrame& f) { f.ShowPage(-2); }, 1},
    };
    for (const Step& s : steps) {
        s.act(frame);
        EXPECT_EQ(frame.Page(), s.page) << s.what;
    }
    // ShowPage keeps the count it had; NextPage reads it anew.
    report.pages = 5;
    // ShowPage still clamps against the old count of 3, so asking for 5 gives 3.
    frame.ShowPage(5);
    EXPECT_EQ(frame.Page(), 3);
    // NextPage rereads the count, now 5, so it can move on from 3 to 4.
    frame.NextPage();
    EXPECT_EQ(frame.Page(), 4);
    EXPECT_EQ(frame.GetPageCount(), 5);
}

TEST(PrintFramePreview, PageShownIsDrawnAtThePrintedShape) {
    Printer printer;
    TPrintFrame frame(nullptr, &printer);
    StubReport report(3);
    frame.SetReport(&report);
    frame.NextPage();
    // The frame must be shown and its events processed before the PaintBox gets its laid-out size.
    frame.resize(500, 400);
    frame.show();
    QApplication::processEvents();
    // The PaintBox takes the viewport width less 15 pixels. The test expects this exact width.
    const int width = frame.viewport()->width() - 15;
    EXPECT_EQ(frame.PaintBox->width(), width);
    // The printable part of an A4 sheet: a little less than 1.414.
    EXPECT_NEAR(static_cast<double>(frame.PaintBox->height()) / width,
                static_cast<double>(printer.PageHeight()) / printer.PageWidth(), 0.01);
    // Checks the printer's own ratio too, so the first comparison cannot pass against some other
    // page shape.
    EXPECT_NEAR(static_cast<double>(printer.PageHeight()) / printer.PageWidth(), 1.43, 0.02);
    // Grabbing paints the PaintBox, which makes the report draw. drawn.back() is that latest call.
    const QPixmap shot = frame.PaintBox->grab();
    ASSERT_FALSE(report.drawn.empty());
    // Page 2, because NextPage moved on from the first page that SetReport showed.
    EXPECT_EQ(report.drawn.back().page, 2);
    EXPECT_EQ(report.drawn.back().width, frame.PaintBox->width());
    EXPECT_EQ(report.drawn.back().height, frame.PaintBox->height());
    // White page, black text somewhere.
    const QImage image = shot.toImage();
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
    // The scan stops at the first pixel with lightness below 100.
    bool dark = false;
    for (int y = 0; y < image.height() && !dark; ++y)
        for (int x = 0; x < image.width() && !dark; ++x)
            dark = image.pixelColor(x, y).lightness() < 100;
    EXPECT_TRUE(dark);
}

// A frame on the screen with a three-page report, the preview taller than
// the frame.
struct ShownFrame {
    // Printer comes first, because frame is built with its address and members are built in
    // declaration order.
    Printer printer;
    TPrintFrame frame{nullptr, &printer};
    StubReport report{3};
    // Shows the frame at 500 by 400 and processes events, so the preview is laid out and the
    // scroll bar has a range before any case runs.
    ShownFrame() {
        frame.SetReport(&report);
        frame.resize(500, 400);
        frame.show();
        QApplication::processEvents();
    }
    QScrollBar& scroll() { return *frame.verticalScrollBar(); }
};

// One shown frame goes through every step, so each step starts from where the previous one left
// it.
TEST(PrintFramePreview, APageIsPaintedOnceAndShownAgainUntilItChanges) {
    ShownFrame shown;
    TPrintFrame& frame = shown.frame;
    StubReport& report = shown.report;
    struct Step {
        const char* what;
        void (*act)(ShownFrame&);
        bool paintsAnew;
    };
    const Step steps[] = {
        {"exposed again", [](ShownFrame& s) { s.frame.PaintBox->repaint(); }, false},
        {"scrolled", [](ShownFrame& s) { s.scroll().setValue(s.scroll().maximum() / 2); }, false},
        {"the page shown asked for again", [](ShownFrame& s) { s.frame.ShowPage(1); }, false},
        {"next page", [](ShownFrame& s) { s.frame.NextPage(); }, true},
        {"frame made wider", [](ShownFrame& s) { s.frame.resize(560, 400); }, true},
        {"the data changed",
         [](ShownFrame& s) {
             s.report.pages = 5; // the footer says "von 5"
             s.frame.Refresh();
         },
         true},
        {"another palette",
         [](ShownFrame& s) {
             QPalette palette = s.frame.PaintBox->palette();
             palette.setColor(QPalette::WindowText, Qt::darkBlue);
             s.frame.PaintBox->setPalette(palette);
         },
         true},
        {"hidden and shown",
         [](ShownFrame& s) {
             s.frame.hide();
             s.frame.show();
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Counts the report's draw calls before the step. A step that paints anew must add exactly
        // one, and any other step must add none.
        const size_t before = report.drawn.size();
        step.act(shown);
        QApplication::processEvents();
        const QImage onScreen = ShownPage(frame);
        // Two reads of the shown page in a row must be equal.
        const QImage again = ShownPage(frame);
        EXPECT_EQ(report.drawn.size() - before, step.paintsAnew ? 1u : 0u);
        EXPECT_TRUE(onScreen == again);
        // The shown page must also equal PaintedPage for the frame, so a kept picture never lags
        // behind the report.
        EXPECT_TRUE(onScreen == PaintedPage(frame)) << "the page shown is not the report's";
    }
}

// A fresh frame is scrolled to the bottom for each case (see below). toTop false therefore means
// the scroll stays at its maximum.
TEST(PrintFramePreview, AnotherPageOrAReportShownAnewStartsAtTheTop) {
    struct Case {
        const char* what;
        void (*act)(ShownFrame&);
        bool toTop;
    };
    const Case cases[] = {
        {"next page", [](ShownFrame& s) { s.frame.NextPage(); }, true},
        {"previous page",
         [](ShownFrame& s) {
             // ShowPage(2) itself moves to the top, so the case scrolls down again before PrevPage
             // is tested.
             s.frame.ShowPage(2);
             s.scroll().setValue(s.scroll().maximum());
             s.frame.PrevPage();
         },
         true},
        {"page chosen", [](ShownFrame& s) { s.frame.ShowPage(3); }, true},
        {"the report shown anew", [](ShownFrame& s) { s.frame.RefreshFromTop(); }, true},
        {"the report's contents changed", [](ShownFrame& s) { s.frame.Refresh(); }, false},
        {"another report", [](ShownFrame& s) { s.frame.SetReport(&s.report); }, true},
        {"the page shown asked for again", [](ShownFrame& s) { s.frame.ShowPage(1); }, false},
        {"previous page at the first", [](ShownFrame& s) { s.frame.PrevPage(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownFrame shown;
        // The preview must be taller than the viewport, or top and bottom would be the same
        // position.
        ASSERT_GT(shown.scroll().maximum(), 0);
        shown.scroll().setValue(shown.scroll().maximum());
        c.act(shown);
        QApplication::processEvents();
        EXPECT_EQ(shown.scroll().value(), c.toTop ? 0 : shown.scroll().maximum());
    }
}

// A change to the report being read paints the page anew where the reader
// is, as long as that page is still there; the page count is read anew.
TEST(PrintFramePreview, AChangedReportKeepsThePlaceWhileItsPageIsThere) {
    // pagesBefore is the count when the report is set, pageShown is the page the reader is on, and
    // pagesAfter is the count at Refresh. pageAfter and kept are the expected page and whether the
    // scroll position survives.
    struct Case {
        const char* what;
        int pagesBefore, pageShown, pagesAfter;
        int pageAfter;
        bool kept;
    };
    const Case cases[] = {
        {"as many pages", 3, 2, 3, 2, true},
        {"more pages", 3, 2, 5, 2, true},
        {"fewer pages, the page still there", 3, 2, 2, 2, true},
        {"the page shown is gone", 3, 3, 2, 2, false},
        {"the last page alone left", 3, 3, 1, 1, false},
        // Passing through a layout without pages loses no place.
        {"no pages left", 3, 2, 0, 2, true},
        {"the first pages", 0, 0, 3, 1, false},
    };
    // Traced: in "the page shown is gone", page 3 of 3 shrinks to 2 pages, so the frame falls back
    // to page 2 and scrolls to 0. In "no pages left", page 2 and the half-way place are both kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownFrame shown;
        shown.report.pages = c.pagesBefore;
        // Setting the report again makes the frame read pagesBefore as its count.
        shown.frame.SetReport(&shown.report);
        shown.frame.ShowPage(c.pageShown);
        ASSERT_EQ(shown.frame.Page(), c.pageShown);
        QApplication::processEvents();
        // Even a report without pages gives a preview taller than the viewport, so a middle place
        // exists.
        ASSERT_GT(shown.scroll().maximum(), 0);
        const int place = shown.scroll().maximum() / 2;
        shown.scroll().setValue(place);
        shown.report.pages = c.pagesAfter;
        // Only the count changes before Refresh, which must reread it.
        shown.frame.Refresh();
        QApplication::processEvents();
        EXPECT_EQ(shown.frame.Page(), c.pageAfter);
        EXPECT_EQ(shown.scroll().value(), c.kept ? place : 0);
        EXPECT_TRUE(ShownPage(shown.frame) == PaintedPage(shown.frame))
            << "the preview shows an old page";
    }
}

// ---- Printing to a PDF file ---------------------------------------------------------

struct Sheet {
    bool landscape;
    // A marker's side shows which half of the sheet holds that page, or 'F' for a sheet with one
    // page on it.
    std::vector<std::pair<std::string, char>> markers; // word and 'L', 'R' or 'F' (full)
};

struct PrintedFile {
    std::vector<Sheet> sheets;
    // Collects every mismatch found as text. An empty string means the file was as expected.
    std::string problems;
};

// Reads the sheets back: their orientation from pdfinfo, the marker words
// and their half from pdftotext; every word must lie inside one half.
PrintedFile readPrinted(const std::string& file, bool twoUp) {
    PrintedFile printed;
    // Pages 1 to 1000 make pdfinfo print one size line per page.
    const ToolResult info = runTool({"pdfinfo", "-f", "1", "-l", "1000", file});
    // Captures width and height in points. A sheet counts as landscape when it is wider than it is
    // tall.
    static const std::regex size(R"(Page +\d+ size: +([0-9.]+) x ([0-9.]+) pts)");
    std::vector<bool> landscape;
    for (auto it = std::sregex_iterator(info.output.begin(), info.output.end(), size);
         it != std::sregex_iterator(); ++it)
        landscape.push_back(std::stod((*it)[1]) > std::stod((*it)[2]));
    const auto pages = wordsByPage(file);
    // A mismatch is recorded, and the loop below then only walks the sheets both tools report.
    if (pages.size() != landscape.size())
        printed.problems += "pdfinfo and pdftotext disagree on the sheets\n";
    for (size_t i = 0; i < pages.size() && i < landscape.size(); ++i) {
        Sheet sheet{landscape[i], {}};
        // The middle is half the A4 width in points: 421 for landscape, 297.5 for portrait.
        const double middle = landscape[i] ? 842 / 2.0 : 595 / 2.0;
        for (const Word& w : pages[i]) {
            // On a two-up sheet, a word spanning the middle means a page drew into the other half.
            if (twoUp && w.xMin < middle && w.xMax > middle)
                printed.problems += "word across the middle: " + w.text + "\n";
            // rfind at position 0 tests for a prefix, so only words starting with "Marke" are
            // recorded.
            if (w.text.rfind("Marke", 0) != 0)
                continue;
            // On two-up sheets a marker ending left of the middle is 'L'; any other marker is 'R'.
            const char side = !twoUp ? 'F' : (w.xMax < middle ? 'L' : 'R');
            sheet.markers.push_back({w.text, side});
        }
        printed.sheets.push_back(sheet);
    }
    // pdfimages lists one line per picture below its heading. Any count other than 2 means
    // something was drawn as a picture.
    const ToolResult images = runTool({"pdfimages", "-list", file});
    std::istringstream lines(images.output);
    std::string line;
    int count = 0;
    while (std::getline(lines, line))
        ++count;
    if (count != 2) // the two heading lines only
        printed.problems += "pictures in the file:\n" + images.output;
    return printed;
}

// Turns sheets into one string, so a failed comparison shows both layouts in readable form.
std::string describe(const std::vector<Sheet>& sheets) {
    std::string out;
    for (const Sheet& s : sheets) {
        out += s.landscape ? "[landscape" : "[portrait";
        for (const auto& [word, side] : s.markers)
            out += std::string(" ") + word + ":" + side;
        out += "] ";
    }
    return out;
}

// One portrait sheet holding the given pages' markers, each expected as full-page.
Sheet portrait(std::initializer_list<int> pages) {
    Sheet s{false, {}};
    for (int p : pages)
        s.markers.push_back({StubReport::Marker(p), 'F'});
    return s;
}

// One landscape sheet with the left page and, unless right is 0, a right page. landscape(3) is the
// half-empty last sheet of an odd count.
Sheet landscape(int left, int right = 0) {
    Sheet s{true, {{StubReport::Marker(left), 'L'}}};
    if (right)
        s.markers.push_back({StubReport::Marker(right), 'R'});
    return s;
}

// from and to are passed unchanged to the print call. PrintCurrentPage uses only from, and from 0
// there means the page shown.
struct PrintCase {
    const char* name;
    int pages;     // of the report
    int shownPage; // 0: as SetReport left it
    bool current;  // PrintCurrentPage instead of PrintPages
    int copies, pagesPerSheet, from, to;
    std::vector<Sheet> expected; // none: no file at all
};

// A failing case is named in the test's output, not dumped as its bytes.
void PrintTo(const PrintCase& c, std::ostream* out) {
    *out << c.name;
}

class PrintToFile : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintToFile, SheetsAsTheRangeAsks) {
    const PrintCase& c = GetParam();
    TempDir dir;
    const std::string file = dir.file("druck.pdf");
    Printer printer;
    printer.SetOutputFileName(QString::fromStdString(file));
    TPrintFrame frame(nullptr, &printer);
    StubReport report(c.pages);
    frame.SetReport(&report);
    // shownPage 0 leaves the page that SetReport chose.
    if (c.shownPage)
        frame.ShowPage(c.shownPage);
    if (c.current)
        frame.PrintCurrentPage(c.from, c.copies, c.pagesPerSheet);
    else
        frame.PrintPages(c.copies, c.pagesPerSheet, c.from, c.to);
    EXPECT_FALSE(printer.Printing());
    // Two-up prints landscape sheets, yet the printer must be back in portrait afterwards.
    EXPECT_EQ(printer.Orientation(), poPortrait) << "the previews keep their shape";
    // An empty expected list means zero copies: no file may appear, and the report must never be
    // drawn.
    if (c.expected.empty()) {
        EXPECT_FALSE(std::filesystem::exists(file)) << "no job below one copy";
        EXPECT_TRUE(report.drawn.empty());
        return;
    }
    // Any count other than one page per sheet is read as two-up.
    const PrintedFile printed = readPrinted(file, c.pagesPerSheet != 1);
    EXPECT_EQ(printed.problems, "");
    EXPECT_EQ(describe(printed.sheets), describe(c.expected));
    // Each half is a page of its own to the report, with nothing it
    // cannot print on.
    for (const StubReport::Drawn& d : report.drawn) {
        EXPECT_EQ(d.caps.width, d.width);
        EXPECT_EQ(d.caps.height, d.height);
        // On two-up each half is taller than wide, as wide as its physical width, and starts at
        // offset 0.
        if (c.pagesPerSheet != 1) {
            EXPECT_GT(d.height, d.width);
            EXPECT_EQ(d.caps.physicalWidth, d.width);
            EXPECT_EQ(d.caps.offsetX, 0);
            EXPECT_EQ(d.caps.offsetY, 0);
        }
    }
}

// Traced from the cases: two copies of three pages two-up give 1|2, 3, 1|2, 3, so copies repeat
// the whole run. to 0 means to the end, to past the end is cut at the last page, and a reversed
// range 3..1 gives page 3 alone. A report with no pages still yields one sheet with marker 1. A
// current page past the end gives one sheet with no markers.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintToFile,
    ::testing::Values(
        PrintCase{"three pages two up two copies",
                  3,
                  0,
                  false,
                  2,
                  2,
                  0,
                  0,
                  {landscape(1, 2), landscape(3), landscape(1, 2), landscape(3)}},
        PrintCase{
            "all pages", 3, 0, false, 1, 1, 0, 0, {portrait({1}), portrait({2}), portrait({3})}},
        PrintCase{"to past the end", 3, 0, false, 1, 1, 2, 9, {portrait({2}), portrait({3})}},
        PrintCase{"reversed range", 3, 0, false, 1, 1, 3, 1, {portrait({3})}},
        PrintCase{"from 2 to 0", 3, 0, false, 1, 1, 2, 0, {portrait({2}), portrait({3})}},
        PrintCase{"range before the end", 3, 0, false, 1, 1, 1, 2, {portrait({1}), portrait({2})}},
        PrintCase{"two up range ends on a right half", 4, 0, false, 1, 2, 1, 2, {landscape(1, 2)}},
        PrintCase{"report without pages", 0, 0, false, 1, 1, 0, 0, {portrait({1})}},
        PrintCase{
            "current page twice two up", 3, 2, true, 2, 2, 0, 0, {landscape(2), landscape(2)}},
        PrintCase{"given page", 3, 0, true, 1, 1, 3, 0, {portrait({3})}},
        PrintCase{"page past the end draws nothing", 3, 0, true, 1, 1, 7, 0, {portrait({})}},
        PrintCase{"no copies", 3, 0, false, 0, 1, 0, 0, {}},
        PrintCase{"no copies of the current page", 3, 0, true, 0, 2, 0, 0, {}}),
    [](const ::testing::TestParamInfo<PrintCase>& info) {
        // Parameter names may hold only letters, digits and underscores, so every other character
        // becomes '_'.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(PrintFramePrinting, FailureMidJobAbortsAndTheNextJobWorks) {
    TempDir dir;
    const std::string file = dir.file("druck.pdf");
    Printer printer;
    printer.SetOutputFileName(QString::fromStdString(file));
    TPrintFrame frame(nullptr, &printer);
    StubReport report(3);
    frame.SetReport(&report);
    // The stub throws when asked for page 2. Two-up, that is the right half of the first sheet.
    report.throwOnPage = 2;
    EXPECT_THROW(frame.PrintPages(1, 2, 0, 0), Exception);
    EXPECT_FALSE(printer.Printing());
    // After the abort, the printer is neither printing nor left in landscape.
    EXPECT_EQ(printer.Orientation(), poPortrait);

    // -1 turns the failure off. The same printer and frame then print a whole job into the same
    // file.
    report.throwOnPage = -1;
    frame.PrintPages(1, 1, 0, 0);
    const PrintedFile printed = readPrinted(file, false);
    EXPECT_EQ(describe(printed.sheets), describe({portrait({1}), portrait({2}), portrait({3})}));
}

TEST(PrintFramePrinting, JobThatCannotStartSaysSoInGerman) {
    Printer printer;
    // The folder does not exist, so the job cannot start and the frame reports it in German.
    printer.SetOutputFileName(QStringLiteral("/nonexistent-folder/druck.pdf"));
    TPrintFrame frame(nullptr, &printer);
    StubReport report(1);
    frame.SetReport(&report);
    EXPECT_EQ(messageOf([&] { frame.PrintPages(1, 2, 0, 0); }),
              "Der Druckauftrag konnte nicht gestartet werden.");
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.Orientation(), poPortrait);
}

TEST(PrintFramePrinting, WithoutAnyPrinterTheJobSaysSo) {
    Printer printer;
    // The test only makes sense where no printer is set up. With no output file set, the job needs
    // one.
    if (!printer.Printers().isEmpty())
        GTEST_SKIP() << "this machine has printers";
    TPrintFrame frame(nullptr, &printer);
    StubReport report(1);
    frame.SetReport(&report);
    EXPECT_EQ(messageOf([&] { frame.PrintPages(1, 1, 0, 0); }),
              "Es ist kein Drucker eingerichtet.");
    EXPECT_FALSE(printer.Printing());
    EXPECT_TRUE(report.drawn.empty());
}

TEST(PrintFramePrinting, PreviewKeepsPortraitShapeAfterPrintingTwoUp) {
    TempDir dir;
    Printer printer;
    printer.SetOutputFileName(QString::fromStdString(dir.file("druck.pdf")));
    TPrintFrame frame(nullptr, &printer);
    StubReport report(3);
    frame.SetReport(&report);
    frame.resize(500, 400);
    frame.show();
    QApplication::processEvents();
    // Prints the current page two-up, which turns the printer to landscape for the job.
    frame.PrintCurrentPage(0, 1, 2);
    // A resize after the job lays the preview out again. It must still take the portrait shape.
    frame.resize(520, 400);
    QApplication::processEvents();
    EXPECT_GT(frame.PaintBox->height(), frame.PaintBox->width());
}

// ---- Through a CUPS queue -------------------------------------------------------------

// The queue of the cups-pdf printer driver, when the print server has one.
std::string cupsPdfQueue() {
    // lpstat -v lists each queue's device URI. The call is given at most 10 seconds.
    const ToolResult r = runTool({"lpstat", "-v"}, std::chrono::seconds(10));
    // A nonzero status, as when no print server answers, counts as no queue.
    if (r.status != 0)
        return {};
    // Captures the queue name whose device URI starts with "cups-pdf:". The first match wins.
    static const std::regex line(R"(device for ([^:]+): cups-pdf:)");
    std::smatch m;
    if (std::regex_search(r.output, m, line))
        return m[1];
    return {};
}

TEST(PrintFrameCups, TwoUpJobGivesItsSheets) {
    const std::string queue = cupsPdfQueue();
    if (queue.empty())
        GTEST_SKIP() << "no cups-pdf queue runs here (lpstat -v): the CUPS print test is skipped";
    Printer printer;
    // The queue must appear in the printer list Qt sees, or the assertion below stops the test.
    const int index = static_cast<int>(printer.Printers().indexOf(QString::fromStdString(queue)));
    ASSERT_GE(index, 0) << queue;
    printer.SetPrinterIndex(index);
    TPrintFrame frame(nullptr, &printer);
    StubReport report(3);
    frame.SetReport(&report);
    // Only files written from now on count, so PDFs from earlier runs are never taken.
    const auto started = std::filesystem::file_time_type::clock::now();
    frame.PrintPages(1, 2, 0, 0);
    // cups-pdf writes into the user's PDF folder or its spool folder.
    const char* home = std::getenv("HOME");
    const std::string folders[] = {"/var/spool/cups-pdf/ANONYMOUS",
                                   std::string(home ? home : "/root") + "/PDF"};
    std::string made;
    // Polls every 100 ms, at most 600 times, which is one minute.
    for (int wait = 0; wait < 600 && made.empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (const std::string& folder : folders) {
            std::error_code ec;
            // The error_code form makes a missing folder yield no entries instead of throwing.
            for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
                if (entry.path().extension() == ".pdf" && entry.last_write_time() >= started &&
                    runTool({"pdfinfo", entry.path().string()}).status == 0)
                    made = entry.path().string();
        }
    }
    ASSERT_FALSE(made.empty()) << "cups-pdf wrote no file";
    // Fonts come back as Type 3 from CUPS: count the sheets, do not read them.
    const ToolResult info = runTool({"pdfinfo", made});
    // Three pages two up make two sheets.
    EXPECT_NE(info.output.find("Pages:           2"), std::string::npos) << info.output;
    std::filesystem::remove(made);
}

} // namespace
