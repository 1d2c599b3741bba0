#pragma once
// The preview of one report on its page of the main window: the page shown
// at the printed page's proportions, paging, and printing of a page range
// or the page shown, one or two pages per sheet. The frame never owns its
// report.
//
// The page is painted once into an image, which every paint event (each
// scroll step, each expose) shows again. The image is painted anew when
// the page, the report, the preview's size, resolution or colours change,
// when the frame is shown again, and after Refresh: whoever changes what
// a shown report holds calls Refresh (a bare PaintBox->update() shows the
// page as it was painted).
//
// Where the reader is: another page, another report or a report shown
// anew starts at the top of its page; a change to the page being read
// (a setting typed, an option ticked) leaves the reader where they are.

#include <QImage>
#include <QScrollArea>
#include <optional>

#include "Printbase.h"

class Printer;
class QPainter;
class TPaintBox;

class TPrintFrame : public QScrollArea {
    Q_OBJECT
public:
    // Prints on printer, the application's printer when none is given.
    explicit TPrintFrame(QWidget* parent = nullptr, Printer* printer = nullptr);

    TPaintBox* PaintBox = nullptr;

    void SetReport(CPrintBase* report);
    CPrintBase* Report() const { return report_; }
    // The page shown, from 1; 0 while nothing is shown.
    int Page() const { return page_; }

    // Showing another page starts at its top; the page shown, asked for
    // again, stays where it is.
    void ShowPage(int page);
    void NextPage();
    void PrevPage();
    // The report's contents changed (its data, options or layout): the
    // page is painted anew where the reader is. The page count is read
    // anew: when the page shown is gone the last one there is takes its
    // place, and a report that had no pages shows its first, each from
    // its top. A report left without any pages keeps the page number, so
    // that the reader is back on it once there are pages again (a label
    // size typed digit by digit passes through sizes that fit no sheet).
    void Refresh();
    // The report shown anew (its page opened again, another part of its
    // data chosen): as Refresh, from the top of the page.
    void RefreshFromTop();
    // The report's page count read anew; 0 without a report.
    int GetPageCount();

    // Prints pages from..to (0 and values past the end as the Part's
    // clamping) copies times. Nothing is printed below one copy. A failure
    // mid-job aborts the job and raises the printer's message.
    void PrintPages(int copies, int pagesPerSheet, int from, int to);
    // Prints one page, the one shown when page is 0.
    void PrintCurrentPage(int page, int copies, int pagesPerSheet);

    void FrameResize();
    void PaintBoxPaint(QObject* sender);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // What the page image was painted for.
    struct PageImageKey {
        CPrintBase* report;
        int page;
        QSize size;
        qreal pixelRatio;
        qint64 palette;
        bool operator==(const PageImageKey&) const = default;
    };
    // The page shown, painted when it is out of date.
    const QImage& PageImage();
    void DropPageImage() { pageImageKey_.reset(); }
    // Moves to page and, when that is another page, to its top.
    void GoToPage(int page);
    void ScrollToTop();

    // Draws page through painter into the rectangle (x, 0, width, height)
    // of the sheet, clipped to it; caps are what the report sees.
    void DrawOnSheet(int page, int x, int width, int height, const DeviceCaps& caps);
    template <typename Body> void RunJob(int pagesPerSheet, Body body);

    Printer& printer_;
    CPrintBase* report_ = nullptr;
    int page_ = 0;
    int pageCount_ = 0;
    QImage pageImage_;
    std::optional<PageImageKey> pageImageKey_;
};
