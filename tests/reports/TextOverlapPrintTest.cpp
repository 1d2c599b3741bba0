// No text of a list page, a sheet or the statistics runs into another or
// off the page with the real fonts: painted through QtCanvas at the size of a small preview, where
// the pixels of the letters add to their widths, and printed through QPrinter into a PDF file that
// poppler reads back.

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "CrowdedEvent.h"
#include "Printer.h"
#include "QtCanvas.h"
#include "Startlistframe.h"
#include "TempDir.h"
#include "TextBoxes.h"

namespace {

// A QtCanvas that also keeps the box of every line of text it draws, and
// of the lines and pictures (a line as high as the pen is wide).
class BoxedQtCanvas : public QtCanvas {
public:
    using QtCanvas::QtCanvas;
    std::vector<TextBox> boxes;
    std::vector<TextBox> drawings;

    void StretchDraw(const TRect& rect, const TBitmap& bitmap) override {
        drawings.push_back({"[picture]", double(rect.Left), double(rect.Top), double(rect.Right),
                            double(rect.Bottom)});
        QtCanvas::StretchDraw(rect, bitmap);
    }

protected:
    void DrawLine(TPoint a, TPoint b) override {
        const double width = std::max(Pen.Width, 1);
        drawings.push_back({"[line]", double(std::min(a.x, b.x)), std::min(a.y, b.y) - width / 2,
                            double(std::max(a.x, b.x)), std::max(a.y, b.y) + width / 2});
        QtCanvas::DrawLine(a, b);
    }
    void DrawTextLine(const TextLine& line, int lineHeight, const TRect* clip) override {
        if (!line.text.empty())
            boxes.push_back({line.text, double(line.x), double(line.y), double(line.x + line.width),
                             double(line.y + lineHeight)});
        QtCanvas::DrawTextLine(line, lineHeight, clip);
    }
};

} // namespace

TEST(TextOverlapPrinted, NoTextRunsIntoAnotherInASmallPreview) {
    CrowdedReports reports;
    for (const char* name : kCrowdedLists) {
        CPrintBase& list = reports.list(name);
        for (const int width : {500, 800}) {
            SCOPED_TRACE(std::string(name) + ", " + std::to_string(width) + " pixels");
            QImage image(width, width * 1414 / 1000, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            BoxedQtCanvas canvas(painter);
            list.PrintPage(1, image.width(), image.height(), &canvas);
            ASSERT_GT(canvas.boxes.size(), 20u);
            EXPECT_EQ(joined(crowdedPairs(canvas.boxes, 1.0 / 3, 1)), "");
            for (const TextBox& box : canvas.boxes)
                EXPECT_TRUE(box.left >= 0 && box.right <= width) << box.text;
        }
    }
}

// Every page of the sheets and the statistics: their texts keep clear of
// each other, the rules, the score lines and the marker.
TEST(TextOverlapPrinted, NoTextOfASheetRunsIntoAnotherInASmallPreview) {
    CrowdedSheets sheets;
    for (const char* name : kCrowdedSheets) {
        CPrintBase& sheet = sheets.sheet(name);
        const int pages = sheet.GetPageCount();
        for (const int width : {500, 800}) {
            for (int page = 1; page <= pages; ++page) {
                SCOPED_TRACE(std::string(name) + ", " + std::to_string(width) + " pixels, page " +
                             std::to_string(page));
                QImage image(width, width * 1414 / 1000, QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                BoxedQtCanvas canvas(painter);
                sheet.PrintPage(page, image.width(), image.height(), &canvas);
                ASSERT_GT(canvas.boxes.size(), 10u);
                for (const TextBox& box : canvas.boxes)
                    EXPECT_TRUE(box.left >= 0 && box.right <= width) << box.text;
                canvas.boxes.insert(canvas.boxes.end(), canvas.drawings.begin(),
                                    canvas.drawings.end());
                std::vector<std::string> pairs = crowdedPairs(canvas.boxes, 1.0 / 3, 1);
                // A score field's letter stands right where its line begins.
                std::erase_if(pairs, [](const std::string& pair) {
                    return pair == "P / [line]" || pair == "Z / [line]";
                });
                EXPECT_EQ(joined(pairs), "");
            }
        }
    }
}

TEST(TextOverlapPrinted, NoWordRunsIntoAnotherOnPaper) {
    CrowdedReports reports;
    TempDir dir;
    for (const char* name : kCrowdedLists) {
        const std::string file = dir.file(std::string(name) + ".pdf");
        SCOPED_TRACE(file);
        Printer printer;
        printer.SetOutputFileName(QString::fromStdString(file));
        TPrintFrame frame(nullptr, &printer);
        frame.SetReport(&reports.list(name));
        frame.PrintPages(1, 1, 0, 0);
        const auto pages = wordsByPage(file);
        ASSERT_FALSE(pages.empty());
        ASSERT_GT(pages[0].size(), 20u);
        // The printer's fonts give each word the whole height of its line.
        for (size_t page = 0; page < pages.size(); ++page) {
            EXPECT_EQ(joined(crowdedPairs(wordBoxes(pages[page]), 1.0 / 3, 1)), "")
                << "page " << page + 1;
            EXPECT_EQ(wordsOffThePage(pages[page]), "") << "page " << page + 1;
        }
    }
}
