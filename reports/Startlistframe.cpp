#include "Startlistframe.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

#include "PaintBox.h"
#include "Printer.h"
#include "QtCanvas.h"

namespace {

const AnsiString kJobTitle = "Patrouillenritt";

} // namespace

TPrintFrame::TPrintFrame(QWidget* parent, Printer* printer)
    : QScrollArea(parent), printer_(printer ? *printer : ApplicationPrinter()) {
    setObjectName(QStringLiteral("PrintFrame"));
    resize(783, 706);
    setBackgroundRole(QPalette::Button);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setTracking(true);
    PaintBox = new TPaintBox;
    PaintBox->setObjectName(QStringLiteral("PaintBox"));
    PaintBox->resize(641, 665);
    PaintBox->OnPaint = Guard([this](QObject* sender) { PaintBoxPaint(sender); });
    setWidget(PaintBox);
    setWidgetResizable(false);
}

void TPrintFrame::SetReport(CPrintBase* report) {
    report_ = report;
    pageCount_ = report_ ? report_->GetPageCount() : 0;
    ShowPage(1);
}

void TPrintFrame::ShowPage(int page) {
    if (!report_)
        return;
    page = std::max(page, 1);
    page = std::min(page, pageCount_);
    page_ = page;
    PaintBox->update();
}

void TPrintFrame::NextPage() {
    if (!report_)
        return;
    pageCount_ = report_->GetPageCount();
    page_ = std::min(page_ + 1, pageCount_);
    PaintBox->update();
}

void TPrintFrame::PrevPage() {
    if (!report_)
        return;
    page_ = std::max(page_ - 1, 1);
    PaintBox->update();
}

int TPrintFrame::GetPageCount() {
    return report_ ? report_->GetPageCount() : 0;
}

void TPrintFrame::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    RunGuarded([this] { FrameResize(); });
}

void TPrintFrame::FrameResize() {
    const int width = std::max(viewport()->width() - 15, 0);
    const int pageWidth = printer_.PageWidth();
    const int pageHeight = printer_.PageHeight();
    if (pageWidth <= 0 || pageHeight <= 0)
        return;
    const auto height = static_cast<int>(static_cast<long long>(width) * pageHeight / pageWidth);
    PaintBox->resize(width, height);
}

void TPrintFrame::PaintBoxPaint(QObject*) {
    QtCanvas* canvas = PaintBox->Canvas();
    if (!canvas)
        return;
    canvas->Brush.Color = clWhite;
    canvas->Brush.Style = bsSolid;
    canvas->FillRect(Rect(0, 0, PaintBox->width(), PaintBox->height()));
    if (report_)
        report_->PrintPage(page_, PaintBox->width(), PaintBox->height(), canvas);
}

void TPrintFrame::DrawOnSheet(int page, int x, int width, int height, const DeviceCaps& caps) {
    QPainter& painter = printer_.Painter();
    painter.save();
    struct Restore {
        QPainter& p;
        ~Restore() { p.restore(); }
    } restore{painter};
    painter.translate(x, 0);
    painter.setClipRect(0, 0, width, height);
    QtCanvas canvas(painter);
    canvas.SetDeviceCaps(caps);
    report_->PrintPage(page, width, height, &canvas);
}

// Begins a job in the orientation pagesPerSheet asks for, runs body and
// ends the job. Whatever happens, the printer is left portrait, the shape
// the previews are drawn in, and a job that failed is aborted, so the next
// one starts clean.
template <typename Body> void TPrintFrame::RunJob(int pagesPerSheet, Body body) {
    struct Job {
        Printer& printer;
        ~Job() {
            printer.Abort();
            printer.SetOrientation(poPortrait);
        }
    } job{printer_};
    printer_.SetTitle(kJobTitle);
    printer_.SetOrientation(pagesPerSheet == 1 ? poPortrait : poLandscape);
    printer_.BeginDoc();
    const DeviceCaps sheet = printer_.Caps();
    // Each half of a landscape sheet is a page of its own to the report:
    // half as wide, with nothing it cannot print on.
    DeviceCaps half = sheet;
    half.width = sheet.width / 2;
    half.physicalWidth = half.width;
    half.physicalHeight = sheet.height;
    half.offsetX = 0;
    half.offsetY = 0;
    auto drawFull = [&](int page) { DrawOnSheet(page, 0, sheet.width, sheet.height, sheet); };
    auto drawHalf = [&](int page, int side) {
        DrawOnSheet(page, side * half.width, half.width, half.height, half);
    };
    body(drawFull, drawHalf);
    printer_.EndDoc();
}

void TPrintFrame::PrintPages(int copies, int pagesPerSheet, int from, int to) {
    if (!report_)
        return;
    // A job without pages would still come out as a blank sheet.
    if (copies < 1)
        return;
    pageCount_ = report_->GetPageCount();
    if (from < 1)
        from = 1;
    if (to > pageCount_ || to == 0)
        to = pageCount_;
    if (to < from)
        to = from;
    RunJob(pagesPerSheet, [&](auto drawFull, auto drawHalf) {
        for (int copy = 1; copy <= copies; ++copy) {
            if (pagesPerSheet == 1) {
                for (int page = from; page <= to; ++page) {
                    drawFull(page);
                    if (page != to)
                        printer_.NewPage();
                }
            } else {
                int side = 0;
                for (int page = from; page <= to; ++page) {
                    drawHalf(page, side);
                    if (side == 1 && page != to)
                        printer_.NewPage();
                    side = 1 - side;
                }
            }
            if (copy != copies)
                printer_.NewPage();
        }
    });
}

void TPrintFrame::PrintCurrentPage(int page, int copies, int pagesPerSheet) {
    if (!report_)
        return;
    if (copies < 1)
        return;
    RunJob(pagesPerSheet, [&](auto drawFull, auto drawHalf) {
        for (int copy = 1; copy <= copies; ++copy) {
            int chosen = -1;
            if (page == 0) {
                chosen = page_;
            } else {
                pageCount_ = report_->GetPageCount();
                if (page >= 1 && page <= pageCount_)
                    chosen = page;
            }
            if (chosen >= 0) {
                if (pagesPerSheet == 1)
                    drawFull(chosen);
                else
                    drawHalf(chosen, 0);
            }
            if (copy != copies)
                printer_.NewPage();
        }
    });
}
