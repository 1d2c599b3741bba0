/*
 * Wraps one QPrinter fixed to A4 and runs print jobs on it through a QPainter and a QtCanvas that
 * exist only between BeginDoc and EndDoc or Abort. The printable area is cached in portrait
 * whenever the printer, output file or margins change, and PageWidth and PageHeight swap it for
 * landscape. Failures surface as Exceptions carrying German messages, and each throwing path ends
 * with the job either fully running or fully torn down.
 */
#include "Printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "Exceptions.h"
#include "QtAnsi.h"
#include "QtCanvas.h"

namespace {

// Marked noreturn so callers such as Painter need no return after it.
[[noreturn]] void fail(const char* utf8) {
    throw Exception(Utf8ToAnsi(utf8));
}

} // namespace

Printer::Printer() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    printer_->setPageSize(QPageSize(QPageSize::A4));
    ReadPageSize();
}

Printer::~Printer() {
    Abort();
}

QStringList Printer::Printers() const {
    return QPrinterInfo::availablePrinterNames();
}

int Printer::PrinterIndex() const {
    if (printer_->outputFormat() != QPrinter::NativeFormat)
        return -1;
    // indexOf also gives -1 when the chosen printer's name is no longer among the installed ones.
    return static_cast<int>(Printers().indexOf(printer_->printerName()));
}

void Printer::SetPrinterIndex(int index) {
    const QStringList names = Printers();
    if (index < 0 || index >= names.size())
        fail("Dieser Drucker ist nicht vorhanden.");
    // Clearing the file name sends output to the chosen printer instead of a file.
    printer_->setOutputFileName(QString());
    printer_->setPrinterName(names.at(index));
    // A printer's own default paper may be Letter.
    printer_->setPageSize(QPageSize(QPageSize::A4));
    ReadPageSize();
}

void Printer::SetOutputFileName(const QString& fileName) {
    printer_->setOutputFileName(fileName);
    printer_->setPageSize(QPageSize(QPageSize::A4));
    ReadPageSize();
}

void Printer::SetMarginsMillimetres(double margin) {
    printer_->setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
    ReadPageSize();
}

void Printer::SetOrientation(TPrinterOrientation orientation) {
    // The cached sizes stay in portrait, so turning the page needs no new read; PageWidth and
    // PageHeight swap them.
    orientation_ = orientation;
    printer_->setPageOrientation(orientation == poPortrait ? QPageLayout::Portrait
                                                           : QPageLayout::Landscape);
}

void Printer::ReadPageSize() {
    QPageLayout layout = printer_->pageLayout();
    // The copy is forced to portrait so the cache does not depend on the orientation. A portrait
    // area of 100 by 140 gives PageWidth 140 and PageHeight 100 in landscape.
    layout.setOrientation(QPageLayout::Portrait);
    const QRect area = layout.paintRectPixels(printer_->resolution());
    portraitWidth_ = area.width();
    portraitHeight_ = area.height();
}

int Printer::PageWidth() const {
    return orientation_ == poPortrait ? portraitWidth_ : portraitHeight_;
}

int Printer::PageHeight() const {
    return orientation_ == poPortrait ? portraitHeight_ : portraitWidth_;
}

void Printer::CheckState(const char* step) const {
    if (printer_->printerState() == QPrinter::Error)
        fail(step);
}

void Printer::BeginDoc() {
    if (printing_)
        fail("Es läuft schon ein Druckauftrag.");
    // Without any printer Qt quietly falls back to a PDF file without a name.
    if (printer_->outputFormat() != QPrinter::NativeFormat && printer_->outputFileName().isEmpty())
        fail("Es ist kein Drucker eingerichtet.");
    printer_->setDocName(ToQString(title_));
    painter_ = std::make_unique<QPainter>();
    // On failure the painter is dropped before throwing, and printing_ stays false.
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        fail("Der Druckauftrag konnte nicht gestartet werden.");
    }
    printing_ = true;
    const QRect page = printer_->pageLayout().paintRectPixels(printer_->resolution());
    const QRect paper = printer_->pageLayout().fullRectPixels(printer_->resolution());
    caps_.width = page.width();
    caps_.height = page.height();
    caps_.dpiX = printer_->resolution();
    caps_.dpiY = printer_->resolution();
    caps_.physicalWidth = paper.width();
    caps_.physicalHeight = paper.height();
    // The printable area's distance from the paper's edge, for a canvas that places things on the
    // sheet.
    caps_.offsetX = page.left() - paper.left();
    caps_.offsetY = page.top() - paper.top();
    canvas_ = std::make_unique<QtCanvas>(*painter_);
    canvas_->SetDeviceCaps(caps_);
    // Abort tears down the painter and canvas just set up before the exception leaves.
    if (printer_->printerState() == QPrinter::Error) {
        Abort();
        fail("Der Druckauftrag konnte nicht gestartet werden.");
    }
}

void Printer::NewPage() {
    if (!printing_)
        fail("Es läuft kein Druckauftrag.");
    if (!printer_->newPage())
        fail("Der Drucker hat kein neues Blatt angenommen.");
    CheckState("Der Drucker meldet einen Fehler.");
}

void Printer::EndDoc() {
    if (!printing_)
        return;
    // The canvas refers to the painter, so it goes first.
    canvas_.reset();
    const bool ended = painter_->end();
    painter_.reset();
    // Cleared before the possible throw, so a failed end still counts as ended and a new BeginDoc
    // is allowed.
    printing_ = false;
    if (!ended || printer_->printerState() == QPrinter::Error)
        fail("Der Druckauftrag konnte nicht abgeschlossen werden.");
}

void Printer::Abort() {
    if (!printing_)
        return;
    // The canvas goes before the printer is aborted and the painter ends, since it draws through
    // that painter.
    canvas_.reset();
    printer_->abort();
    if (painter_->isActive())
        painter_->end();
    painter_.reset();
    printing_ = false;
}

QPainter& Printer::Painter() {
    if (!printing_)
        fail("Es läuft kein Druckauftrag.");
    return *painter_;
}

QtCanvas& Printer::Canvas() {
    if (!printing_)
        fail("Es läuft kein Druckauftrag.");
    return *canvas_;
}

Printer& ApplicationPrinter() {
    // Never deleted: a printer torn down after the application object is
    // not safe, and the system takes it back when the program ends.
    static Printer* printer = new Printer;
    return *printer;
}
