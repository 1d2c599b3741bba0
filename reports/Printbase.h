#pragma once
// The interface every report offers the preview, the printer and the
// export commands, and what all reports share: the logical page (400 units
// wide, footer at 540..545), the Excel record writers, the frame of every
// HTML page and the PDF export. No Qt here: reports draw on Canvas.

#include <functional>

#include "Ansi.h"
#include "Canvas.h"
#include "Streams.h"
#include "StringList.h"

struct FvoxDoc;

// ---- The logical page --------------------------------------------------------

// The left text of every footer.
inline constexpr const char* kCreditLine = "Kavalkado - www.kavalkado.example";

// Device pixels of a unit coordinate: truncated toward zero, so every
// report places its lines on the same pixels on screen and paper.
inline int UnitToPixel(double units, double scale) {
    return static_cast<int>(units * scale);
}

// Text centred on x (units); its width is halved toward zero first.
void TextOutCentered(Canvas& canvas, double scale, double x, double y, const AnsiString& text);
// Text whose right end lies on x (units).
void TextOutRight(Canvas& canvas, double scale, double x, double y, const AnsiString& text);

// The footer of a page: the rule at 540 one unit wide, then, 9 units high
// in the caller's face and style, the credit line at the left, total in
// the middle and pageText at the right, all at 545.
void PrintStandardFooter(Canvas& canvas, double scale, const AnsiString& total,
                         const AnsiString& pageText);

// ---- Messages of the exports ---------------------------------------------------

// Shows a message of an export to the user. The window layer installs the
// message box; without one the message goes to standard error.
using ReportMessageSink = std::function<void(const AnsiString& text)>;
ReportMessageSink SetReportMessageSink(ReportMessageSink sink);
void ShowReportMessage(const AnsiString& text);

// ---- Excel records (BIFF) --------------------------------------------------------

// Each record is packed and handed to the stream in one write; a failed
// write raises the stream's WriteError. Rows and columns count from 0 and
// must fit the record's 16 bits (else an Exception). A text longer than a
// record can hold is cut at 65527 bytes.
void WriteXlsBof(Stream& stream);
void WriteXlsEof(Stream& stream);
void WriteXlsNumber(Stream& stream, int column, int row, double value);
void WriteXlsString(Stream& stream, int column, int row, const AnsiString& text);
inline constexpr size_t kXlsMaxTextBytes = 65527;

// ---- HTML pages --------------------------------------------------------------------

// The 26 head lines (style sheet and row script) and the two foot lines.
void AppendHtmlHead(StringList& lines);
void AppendHtmlFoot(StringList& lines);
// Data text made safe inside an element or an attribute: & < > ".
AnsiString HtmlEscape(const AnsiString& text);
// HtmlEscape's text written to out, which has room for kHtmlEscapeGrowth
// bytes per byte of text; returns its end.
inline constexpr size_t kHtmlEscapeGrowth = 6; // "&quot;"
char* WriteHtmlEscaped(char* out, std::string_view text);

// ---- Files of the exports ---------------------------------------------------------

// Creates (or empties) the file of an export, named as the program holds
// names; a failure names it so.
FileStream CreateExportFile(const AnsiString& fileName);
// Closes an export's file; a close that loses written data raises
// WriteError, so a full disk never counts as a written file.
void CloseExportFile(FileStream& file);
// Replaces fileName with the lines, each ended by CR LF.
void SaveLinesToFile(const StringList& lines, const AnsiString& fileName);

// ---- The report interface ------------------------------------------------------------

class CPrintBase {
public:
    virtual ~CPrintBase() = default;

    // Device units per logical unit for a page width devices wide.
    virtual double GetScale(int width);
    // The number of pages, computed anew on every call.
    virtual int GetPageCount();
    // Draws page (from 1) on a canvas cleared to white.
    virtual void PrintPage(int page, int width, int height, Canvas* canvas);
    virtual bool CanExportExcel();
    virtual void ExportExcel(const AnsiString& fileName, int layout);
    virtual bool CanExportHtml();
    virtual void ExportHtml(const AnsiString& fileName, bool open);
    virtual bool CanExportPdf();
    // Writes every page into a PDF file of A4 pages. A failure is shown as
    // "Fehler: " + the writer's message and returns false; no viewer is
    // started then.
    virtual bool ExportPdf(const AnsiString& fileName, bool openViewer);
    // Draws page into the current page of pdf, origin at its top-left.
    virtual void PrintPdfPage(FvoxDoc* pdf, int page, int width, int height);

    // The shared writers; column before row, as every export calls them.
    void XlsWriteBof(Stream* stream) { WriteXlsBof(*stream); }
    void XlsWriteEof(Stream* stream) { WriteXlsEof(*stream); }
    void XlsWriteInt(Stream* stream, int column, int row, int value) {
        XlsWriteNumber(stream, column, row, value);
    }
    void XlsWriteNumber(Stream* stream, int column, int row, double value) {
        WriteXlsNumber(*stream, column, row, value);
    }
    void XlsWriteString(Stream* stream, int column, int row, const AnsiString& text) {
        WriteXlsString(*stream, column, row, text);
    }
    void HtmlWriteHead(StringList* lines) { AppendHtmlHead(*lines); }
    void HtmlWriteFoot(StringList* lines) { AppendHtmlFoot(*lines); }
};
