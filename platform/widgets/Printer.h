#pragma once
// The application's printer: the installed printers, the chosen one, and
// print jobs drawn on a QtCanvas. Paper is always A4, the size every
// report is laid out for (on Letter the footer would fall off the sheet).
//
// The page size is read from the system only when a printer is chosen:
// asking a print server can block, and the preview asks on every resize.

#include <QString>
#include <QStringList>
#include <memory>

#include "Ansi.h"
#include "Canvas.h"

class QPainter;
class QPrinter;
class QtCanvas;

enum TPrinterOrientation { poPortrait, poLandscape };

class Printer {
public:
    Printer();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // The installed printers by name, as the system lists them now.
    QStringList Printers() const;
    // The chosen printer's place in Printers(); -1 while printing goes to
    // a file or no printer is installed.
    int PrinterIndex() const;
    // Chooses a printer by its place in Printers(); an index outside the
    // list raises an Exception.
    void SetPrinterIndex(int index);
    // Prints into a PDF file instead of on a printer (tests do).
    void SetOutputFileName(const QString& fileName);
    // The sheet's unprintable margin on every side, as a printer has it.
    void SetMarginsMillimetres(double margin);

    TPrinterOrientation Orientation() const { return orientation_; }
    void SetOrientation(TPrinterOrientation orientation);
    void SetTitle(const AnsiString& title) { title_ = title; }

    // The printable area of a sheet in the present orientation, device
    // pixels, as last read.
    int PageWidth() const;
    int PageHeight() const;

    // A job: BeginDoc, pages separated by NewPage, EndDoc. Each raises an
    // Exception with a German text when the printer fails; Abort drops
    // the job and never raises.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    void Abort();
    bool Printing() const { return printing_; }

    // While a job runs: the painter on the sheet, the canvas over it and
    // what the canvas knows of the sheet (size, paper, printable offsets).
    QPainter& Painter();
    QtCanvas& Canvas();
    DeviceCaps Caps() const { return caps_; }

private:
    void ReadPageSize();
    void CheckState(const char* step) const;

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<QtCanvas> canvas_;
    TPrinterOrientation orientation_ = poPortrait;
    AnsiString title_;
    bool printing_ = false;
    DeviceCaps caps_;       // of the job under way
    int portraitWidth_ = 0; // printable area in portrait, device pixels
    int portraitHeight_ = 0;
};

// The printer object of the whole program, made when first asked for.
Printer& ApplicationPrinter();
