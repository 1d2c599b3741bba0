#pragma once
// The preview of one report on its page of the main window: the page shown
// at the printed page's proportions, paging, and printing of a page range
// or the page shown, one or two pages per sheet. The frame never owns its
// report.

#include <QScrollArea>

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

    void ShowPage(int page);
    void NextPage();
    void PrevPage();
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

private:
    // Draws page through painter into the rectangle (x, 0, width, height)
    // of the sheet, clipped to it; caps are what the report sees.
    void DrawOnSheet(int page, int x, int width, int height, const DeviceCaps& caps);
    template <typename Body> void RunJob(int pagesPerSheet, Body body);

    Printer& printer_;
    CPrintBase* report_ = nullptr;
    int page_ = 0;
    int pageCount_ = 0;
};
