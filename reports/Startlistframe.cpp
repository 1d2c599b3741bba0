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
    DropPageImage();
    ScrollToTop();
    ShowPage(1);
}

void TPrintFrame::ShowPage(int page) {
    if (!report_)
        return;
    page = std::max(page, 1);
    page = std::min(page, pageCount_);
    GoToPage(page);
}

void TPrintFrame::NextPage() {
    if (!report_)
        return;
    pageCount_ = report_->GetPageCount();
    GoToPage(std::min(page_ + 1, pageCount_));
}

void TPrintFrame::PrevPage() {
    if (!report_)
        return;
    GoToPage(std::max(page_ - 1, 1));
}

void TPrintFrame::GoToPage(int page) {
    if (page != page_)
        ScrollToTop();
    page_ = page;
    PaintBox->update();
}

void TPrintFrame::Refresh() {
    DropPageImage();
    if (!report_) {
        PaintBox->update();
        return;
    }
    pageCount_ = report_->GetPageCount();
    int page = page_;
    if (pageCount_ > 0)
        page = std::clamp(page, 1, pageCount_);
    GoToPage(page);
}

void TPrintFrame::RefreshFromTop() {
    Refresh();
    ScrollToTop();
}

void TPrintFrame::ScrollToTop() {
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

int TPrintFrame::GetPageCount() {
    return report_ ? report_->GetPageCount() : 0;
}

void TPrintFrame::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    RunGuarded([this] { FrameResize(); });
}

// Out of sight the event may change without the frame being told (results
// typed, patrols edited on other pages): the page is painted anew once it
// is shown again, and the image does not hold memory meanwhile.
void TPrintFrame::showEvent(QShowEvent* event) {
    DropPageImage();
    QScrollArea::showEvent(event);
}

void TPrintFrame::hideEvent(QHideEvent* event) {
    QScrollArea::hideEvent(event);
    DropPageImage();
    pageImage_ = QImage();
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
    canvas->Painter().drawImage(QPoint(0, 0), PageImage());
}

const QImage& TPrintFrame::PageImage() {
    const int width = PaintBox->width();
    const int height = PaintBox->height();
    const qreal ratio = PaintBox->devicePixelRatioF();
    const PageImageKey key{report_, page_, PaintBox->size(), ratio, PaintBox->palette().cacheKey()};
    if (pageImageKey_ == key)
        return pageImage_;
    // Taken before the report draws: a page that fails is told once, not
    // again on every paint event that would show it.
    pageImageKey_ = key;
    const QSize pixels = (QSizeF(width, height) * ratio).toSize();
    if (pixels.isEmpty()) {
        pageImage_ = QImage();
        return pageImage_;
    }
    if (pageImage_.size() != pixels)
        pageImage_ = QImage(pixels, QImage::Format_RGB32);
    pageImage_.setDevicePixelRatio(ratio);
    QPainter painter(&pageImage_);
    QtCanvas canvas(painter, PaintBox->palette());
    // The report sees the paint box, as it would painting there directly.
    DeviceCaps caps;
    caps.width = caps.physicalWidth = width;
    caps.height = caps.physicalHeight = height;
    caps.dpiX = PaintBox->logicalDpiX();
    caps.dpiY = PaintBox->logicalDpiY();
    canvas.SetDeviceCaps(caps);
    // Drawing ends at the page's edges: the image is the page.
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(Rect(0, 0, width, height));
    if (report_)
        report_->PrintPage(page_, width, height, &canvas);
    return pageImage_;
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
