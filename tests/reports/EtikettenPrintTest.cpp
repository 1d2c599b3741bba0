// Address labels printed through QPrinter into a PDF file and rendered by
// poppler at 72 dpi: the label grid sits where the sheet of labels has
// it, counted from the paper's edge whatever the printer cannot print
// on, and on two pages per sheet every label stays inside its half. Read
// back by pdftotext, long addresses stay on their own labels.

#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include "LongAddresses.h"
#include "PdfWords.h"
#include "Printer.h"
#include "Printetiketten.h"
#include "ReportEvent.h"
#include "RunTool.h"
#include "Startlistframe.h"
#include "TempDir.h"

namespace {

// The first page of a PDF file as poppler renders it at 72 dpi: one pixel
// a point.
QImage render(const std::string& pdf, const std::string& prefix) {
    const ToolResult r =
        runTool({"pdftoppm", "-r", "72", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, prefix});
    EXPECT_EQ(r.status, 0) << r.output;
    return QImage(QString::fromStdString(prefix + ".png"));
}

// The labels' first pages, pagesPerSheet of them on a sheet, printed
// into the PDF file name.pdf on a printer with margin millimetres it
// cannot print on; the file's name.
std::string printToPdf(CPrintEtiketten& report, const TempDir& dir, const std::string& name,
                       double margin, int pagesPerSheet) {
    const std::string file = dir.file(name + ".pdf");
    Printer printer;
    printer.SetOutputFileName(QString::fromStdString(file));
    printer.SetMarginsMillimetres(margin);
    TPrintFrame frame(nullptr, &printer);
    frame.SetReport(&report);
    frame.PrintPages(1, pagesPerSheet, 1, 2);
    return file;
}

// The first sheet of the labels so printed, rendered.
QImage printedSheet(CPrintEtiketten& report, const TempDir& dir, double margin, int pagesPerSheet) {
    const std::string name = std::to_string(pagesPerSheet) + "-" + std::to_string(int(margin));
    return render(printToPdf(report, dir, name, margin, pagesPerSheet), dir.file(name));
}

bool isInk(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// A label 1 cm from the left and 2 cm from the top edge of the paper.
constexpr double kOffsetX = 1.0;
constexpr double kOffsetY = 2.0;

TEST(EtikettenPrint, FirstFrameSitsAtItsOffsetFromThePapersEdge) {
    ReportEvent event;
    event.AddPatrols(4);
    CPrintEtiketten report(&event.patrols);
    report.SetLayout(kOffsetX, kOffsetY, 7.0, 3.7, true, 1, true);
    // Units as the report places them, then points on A4 (400 units are
    // the paper's 595.28 points).
    const double pointsPerUnit = 595.28 / 400;
    const double left = std::trunc(kOffsetX * kUnitsPerCm) * pointsPerUnit;
    const double top = std::trunc(kOffsetY * kUnitsPerCm) * pointsPerUnit;
    TempDir dir;
    for (double margin : {0.0, 10.0}) {
        const QImage page = printedSheet(report, dir, margin, 1);
        ASSERT_EQ(page.width(), 595);

        // Down the middle of the first label to its top edge, then along a
        // row just below it to its left edge.
        const int middle = static_cast<int>(left + 3.5 * kUnitsPerCm * pointsPerUnit);
        int frameTop = -1;
        for (int y = 0; y < page.height() && frameTop < 0; ++y)
            if (isInk(page, middle, y))
                frameTop = y;
        int frameLeft = -1;
        for (int x = 0; x < page.width() && frameLeft < 0; ++x)
            if (isInk(page, x, frameTop + 4))
                frameLeft = x;
        EXPECT_NEAR(frameTop, top, 1.0) << "margin " << margin;
        EXPECT_NEAR(frameLeft, left, 1.0) << "margin " << margin;
    }
}

TEST(EtikettenPrint, TwoPagesPerSheetKeepEveryLabelInItsHalf) {
    ReportEvent event;
    event.AddPatrols(30);
    CPrintEtiketten report(&event.patrols);
    // Three columns of 6 cm from 0.5 cm end at 352 of the 400 units, four
    // rows at 466 units: each half has room to spare on the right.
    report.SetLayout(0.5, 0.5, 6.0, 6.0, true, 1, true);
    ASSERT_EQ(report.Grid().PerSheet(), 12);
    TempDir dir;
    for (double margin : {0.0, 10.0}) {
        const QImage sheet = printedSheet(report, dir, margin, 2);
        ASSERT_EQ(sheet.width(), 842);
        const double m = margin / 25.4 * 72;
        const double half = (842 - 2 * m) / 2;
        // Each half's labels run from its own left edge over 352 of its
        // 400 units and no further.
        for (int side = 0; side < 2; ++side) {
            const double from = m + side * half;
            int first = -1, last = -1;
            const int begin = std::max(0, static_cast<int>(from) - 2);
            const int end = std::min(sheet.width(), static_cast<int>(from + half) + 2);
            for (int x = begin; x < end; ++x)
                for (int y = 0; y < sheet.height(); ++y)
                    if (isInk(sheet, x, y)) {
                        if (first < 0)
                            first = x;
                        last = x;
                        break;
                    }
            EXPECT_NEAR(first, from + std::trunc(0.5 * kUnitsPerCm) * half / 400, 1.5)
                << "margin " << margin << " side " << side;
            EXPECT_LT(last, from + 360 * half / 400) << "margin " << margin << " side " << side;
        }
    }
}

// The long addresses on the usual labels (7.0 x 3.7 cm from the paper's
// edge, both riders, frame), as poppler reads the printed page: every word
// inside one label of the grid, the name a little too wide whole on its
// own label, the far longer ones each beginning on theirs.
TEST(EtikettenPrint, LongAddressesStayOnTheirOwnLabels) {
    ReportEvent event;
    AddLongAddresses(event, 3);
    CPrintEtiketten report(&event.patrols);
    report.SetLayout(0, 0, 7.0, 3.7, true, 1, true);
    const double pointsPerUnit = 595.28 / 400;
    const double width = 7.0 * kUnitsPerCm * pointsPerUnit;
    const double height = 3.7 * kUnitsPerCm * pointsPerUnit;
    TempDir dir;
    for (double margin : {0.0, 10.0}) {
        const std::string file =
            printToPdf(report, dir, "long-" + std::to_string(int(margin)), margin, 1);
        const std::vector<std::vector<Word>> pages = wordsByPage(file);
        ASSERT_EQ(pages.size(), 1u) << "margin " << margin;
        // The label each word lies on, 1 to 6 by rows of three, or 0 for a
        // word that crosses a label's edge or the paper's.
        auto labelOf = [&](const Word& w) {
            const int row = static_cast<int>((w.yMin + w.yMax) / 2 / height);
            for (int column = 0; column < 3; ++column) {
                const double left = std::trunc(column * 7.0 * kUnitsPerCm) * pointsPerUnit;
                if (w.xMin >= left && w.xMax <= left + width)
                    return row * 3 + column + 1;
            }
            return 0;
        };
        // The labels each word is found on.
        std::map<std::string, std::set<int>> labels;
        for (const Word& w : pages[0]) {
            labels[w.text].insert(labelOf(w));
            EXPECT_NE(labelOf(w), 0)
                << w.text << " " << w.xMin << ".." << w.xMax << " margin " << margin;
        }
        for (const char* word : {"Françoise", "Schnyder", "von", "Wartensee", "Hauptstrasse", "104",
                                 "9100", "Herisau"})
            EXPECT_TRUE(labels[word].count(1)) << word << " margin " << margin;
        EXPECT_TRUE(labels["Maximiliane-Charlotte"].count(2)) << "margin " << margin;
        EXPECT_TRUE(labels["Schlossgasse"].count(2)) << "margin " << margin;
        EXPECT_TRUE(labels["3800"].count(3)) << "margin " << margin;
        EXPECT_TRUE(labels["Interlaken-Unterseen-Matten"].count(3)) << "margin " << margin;
        EXPECT_TRUE(labels["Zweiter"].count(4)) << "margin " << margin;
    }
}

} // namespace
