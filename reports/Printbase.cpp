/*
 * Holds the helpers that every report shares: aligned texts and the footer on a Canvas, the
 * message sink, Excel records, HTML pages, export files, and the PDF export over the empty
 * defaults of the report interface. Text and footer helpers turn unit coordinates into pixels with
 * UnitToPixel and leave the pen and font they set on the caller's canvas. Excel records are packed
 * straight into the stream's buffer when it offers room, otherwise into a local buffer written in
 * one call. The PDF export sends the writer's messages into a list for this run through a
 * file-level pointer, installs and restores the handlers around the run, and shows the last
 * collected message when a step fails.
 */
#include "Printbase.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "Fvox.h"

namespace {

// Built on first use and shared by every report; an empty sink means messages go to standard
// error.
ReportMessageSink& messageSink() {
    static ReportMessageSink sink;
    return sink;
}

// Returns the byte after the written pair so the fields of a record can be chained.
unsigned char* putU16(unsigned char* at, uint16_t value) {
    PutLittleEndian<uint16_t>(at, value);
    return at + 2;
}

// Rejects anything outside 0..65535 before the cast: 65536 would otherwise become 0 and land on
// the first row, so an Exception naming the value is raised instead.
uint16_t cellIndex(int value) {
    if (value < 0 || value > std::numeric_limits<uint16_t>::max())
        throw Exception(Utf8ToAnsi("Zeile oder Spalte " + std::to_string(value) +
                                   " passt nicht in eine Excel-Tabelle."));
    return static_cast<uint16_t>(value);
}

// The messages the PDF writer reports while one export runs. Its handler
// is a plain function, so the export in progress is found through this
// pointer; everything runs on the one window thread.
std::vector<std::string>* pdfMessages = nullptr;

// The writer's messages name files in the file system's bytes.
void collectPdfMessage(FvoxDoc*, int, const char*, const char* message) {
    // Outside an export the pointer is null and the message is dropped.
    if (pdfMessages)
        pdfMessages->push_back(Utf8ToAnsi(message ? message : ""));
}

// The writer's own words for what went wrong last, else the fallback.
void showPdfFailure(const std::vector<std::string>& messages, const char* fallback) {
    ShowReportMessage("Fehler: " + (messages.empty() ? std::string(fallback) : messages.back()));
}

} // namespace

// ---- The logical page --------------------------------------------------------

void TextOutCentered(Canvas& canvas, double scale, double x, double y, const AnsiString& text) {
    // The half width is truncated by integer division before the shift: a 51-pixel text at x 200
    // and scale 2 starts at 400 - 25 = 375.
    const int half = canvas.TextWidth(text) / 2;
    canvas.TextOut(static_cast<int>(x * scale - half), UnitToPixel(y, scale), text);
}

void TextOutRight(Canvas& canvas, double scale, double x, double y, const AnsiString& text) {
    // The text starts its full measured width left of x, in the current font, so its end lands on
    // x.
    const int width = canvas.TextWidth(text);
    canvas.TextOut(static_cast<int>(x * scale - width), UnitToPixel(y, scale), text);
}

void PrintStandardFooter(Canvas& canvas, double scale, const AnsiString& total,
                         const AnsiString& pageText) {
    // Pen width and font height stay set on the canvas afterwards; at a scale below 1 the one-unit
    // pen truncates to 0 pixels.
    canvas.Pen.Width = UnitToPixel(1, scale);
    canvas.MoveTo(UnitToPixel(10, scale), UnitToPixel(540, scale));
    canvas.LineTo(UnitToPixel(390, scale), UnitToPixel(540, scale));
    canvas.Font.Height = UnitToPixel(9, scale);
    canvas.TextOut(UnitToPixel(10, scale), UnitToPixel(545, scale), kCreditLine);
    // Total and page text are measured in the 9-unit font set above, so the height must be set
    // before these calls.
    TextOutCentered(canvas, scale, 200, 545, total);
    TextOutRight(canvas, scale, 390, 545, pageText);
}

// ---- Messages ----------------------------------------------------------------------

ReportMessageSink SetReportMessageSink(ReportMessageSink sink) {
    // The previous sink is moved out and returned so a caller can put it back when done.
    ReportMessageSink previous = std::move(messageSink());
    messageSink() = std::move(sink);
    return previous;
}

void ShowReportMessage(const AnsiString& text) {
    // Text stays in the program's encoding for the sink and is converted to UTF-8 only for the
    // console.
    if (messageSink())
        messageSink()(text);
    else
        std::cerr << AnsiToUtf8(text) << '\n';
}

// ---- Excel records -------------------------------------------------------------------

void WriteXlsBof(Stream& stream) {
    static constexpr unsigned char bof[12] = {0x09, 0x08, 8, 0, 0, 0, 0x10, 0, 0, 0, 0, 0};
    stream.WriteBuffer(bof, sizeof bof);
}

void WriteXlsEof(Stream& stream) {
    static constexpr unsigned char eof[4] = {0x0A, 0x00, 0, 0};
    stream.WriteBuffer(eof, sizeof eof);
}

void WriteXlsNumber(Stream& stream, int column, int row, double value) {
    // Both indices are checked before anything is written, so an out-of-range cell leaves the
    // stream untouched.
    const uint16_t r = cellIndex(row), c = cellIndex(column);
    auto pack = [&](unsigned char* record) {
        unsigned char* at = putU16(record, 0x0203);
        // The length word counts the 14 bytes after the four-byte head: row, column and the zero
        // word (6) plus the 8-byte double, 18 bytes in all.
        at = putU16(at, 14);
        at = putU16(at, r);
        at = putU16(at, c);
        at = putU16(at, 0);
        PutLittleEndian<double>(at, value);
    };
    constexpr size_t size = 18;
    // When the stream offers room in its buffer, the record is packed there and committed without
    // a copy; otherwise it is packed on the stack and written in one call.
    if (unsigned char* room = stream.WriteRoom(size)) {
        pack(room);
        stream.CommitRoom(size);
        return;
    }
    unsigned char record[size];
    pack(record);
    stream.WriteBuffer(record, size);
}

void WriteXlsString(Stream& stream, int column, int row, const AnsiString& text) {
    const uint16_t r = cellIndex(row), c = cellIndex(column);
    // The cap keeps the length word within 16 bits: 65527 text bytes plus the 8 bytes of row,
    // column, zero word and length give 65535.
    const size_t n = std::min(text.size(), kXlsMaxTextBytes);
    auto pack = [&](unsigned char* record) {
        unsigned char* at = putU16(record, 0x0204);
        // For example, a 5-byte text gives a length word of 13 and a record of 17 bytes.
        at = putU16(at, static_cast<uint16_t>(n + 8));
        at = putU16(at, r);
        at = putU16(at, c);
        at = putU16(at, 0);
        at = putU16(at, static_cast<uint16_t>(n));
        CopyFewBytes(at, text.data(), n);
    };
    const size_t size = 12 + n;
    if (unsigned char* room = stream.WriteRoom(size)) {
        pack(room);
        stream.CommitRoom(size);
        return;
    }
    // Short texts, the usual case, are packed on the stack.
    unsigned char small[12 + 256];
    std::vector<unsigned char> large;
    unsigned char* record = small;
    // The stack buffer holds 256 text bytes after the 12 head bytes; only longer texts allocate.
    if (n > 256) {
        large.resize(size);
        record = large.data();
    }
    pack(record);
    stream.WriteBuffer(record, static_cast<int64_t>(size));
}

// ---- HTML pages ------------------------------------------------------------------------

void AppendHtmlHead(StringList& lines) {
    static constexpr const char* head[] = {
        "<html>",
        "<head>",
        "<style type=\"text/css\">",
        "<!--",
        "BODY        { font-family: arial; }",
        ".attention  { background: rgb(255,255,180); color: rgb(0,0,180); }",
        "Table.data  { font-size: 11pt; text-align: left; padding: 0pt; background: "
        "rgb(255,255,255); margin-bottom: 1pt; margin-top:1pt }",
        ".gray1      { background: rgb(245,245,245); }",
        ".grayback   { background: rgb(230,230,230); }",
        ".blackback  { background: rgb(0,0,0);}",
        ".theader    { background: rgb(0,0,0); color: rgb(255,255,255); }",
        ".mark       { color: rgb(180,0,0); font-weight: bold; }",
        ".small      { font-size: 7pt; }",
        ".fett       { font-weight: bold; }",
        ".center     { text-align: center; }",
        ".centerb    { text-align: center; font-weight: bold; }",
        "-->",
        "</style>",
        "<script language=\"JavaScript\">",
        "function setClass(theDiv,theClass)",
        "{",
        "  theDiv.className = theClass",
        "}",
        "</script>",
        "</head>",
        "<body>",
    };
    // Lines are appended in order, so the head must go in before any body line.
    for (const char* line : head)
        lines.Add(line);
}

void AppendHtmlFoot(StringList& lines) {
    lines.Add("</body>");
    lines.Add("</html>");
}

AnsiString HtmlEscape(const AnsiString& text) {
    // Sized for the worst case of every byte becoming the six bytes of &quot;, then cut to what
    // was written: "a<b" reserves 18 bytes and ends as the 6 of "a&lt;b"; an empty text gives an
    // empty result.
    AnsiString out(text.size() * kHtmlEscapeGrowth, '\0');
    out.resize(static_cast<size_t>(WriteHtmlEscaped(out.data(), text) - out.data()));
    return out;
}

char* WriteHtmlEscaped(char* out, std::string_view text) {
    // Each byte is looked at alone; bytes other than the four listed are copied unchanged.
    for (char c : text) {
        switch (c) {
        case '&':
            out = std::copy_n("&amp;", 5, out);
            break;
        case '<':
            out = std::copy_n("&lt;", 4, out);
            break;
        case '>':
            out = std::copy_n("&gt;", 4, out);
            break;
        case '"':
            out = std::copy_n("&quot;", 6, out);
            break;
        default:
            *out++ = c;
        }
    }
    return out;
}

// ---- Files of the exports ---------------------------------------------------------------

FileStream CreateExportFile(const AnsiString& fileName) {
    try {
        // The program's name is turned into a system path only for opening.
        return FileStream(SystemPath(fileName), FileStream::Mode::Create);
    } catch (const FileCreateError&) {
        // Raised again with the name as the program holds it, so the message shows that name
        // rather than the system path.
        throw FileCreateError(fileName);
    }
}

void CloseExportFile(FileStream& file) {
    if (!file.Close())
        throw WriteError();
}

void SaveLinesToFile(const StringList& lines, const AnsiString& fileName) {
    // The file is created, or an existing one emptied, before the text is built.
    FileStream file = CreateExportFile(fileName);
    const AnsiString text = lines.Text();
    file.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    CloseExportFile(file);
}

// ---- The report interface ------------------------------------------------------------------

double CPrintBase::GetScale(int) {
    // These defaults describe a report with no pages and no exports; a report overrides what it
    // offers.
    return 0.0;
}
int CPrintBase::GetPageCount() {
    return 0;
}
void CPrintBase::PrintPage(int, int, int, Canvas*) {}
bool CPrintBase::CanExportExcel() {
    return false;
}
void CPrintBase::ExportExcel(const AnsiString&, int) {}
bool CPrintBase::CanExportHtml() {
    return false;
}
void CPrintBase::ExportHtml(const AnsiString&, bool) {}
bool CPrintBase::CanExportPdf() {
    return false;
}
void CPrintBase::PrintPdfPage(FvoxDoc*, int, int, int) {}

bool CPrintBase::ExportPdf(const AnsiString& fileName, bool openViewer) {
    // Collects the writer's messages for this run only; the last one becomes the failure text.
    std::vector<std::string> messages;
    struct Collecting {
        std::vector<std::string>* previous;
        // Saves the pointer found on entry and restores it on every exit, exceptions included, so
        // an export run inside another hands the outer list back.
        explicit Collecting(std::vector<std::string>& now) : previous(pdfMessages) {
            pdfMessages = &now;
        }
        ~Collecting() { pdfMessages = previous; }
    } collecting(messages);
    // The default handler would end the program on the fatal levels.
    const FvoxErrorHandler previousGlobal = fvox_setGlobalErrorHandler(collectPdfMessage);
    // Puts the earlier global handler back on every exit.
    struct RestoreGlobal {
        FvoxErrorHandler handler;
        ~RestoreGlobal() { fvox_setGlobalErrorHandler(handler); }
    } restoreGlobal{previousGlobal};

    const int pages = GetPageCount();
    // One page beyond the count: the writer's pages run to maxPages - 1, and
    // its default would drop every page past 99.
    FvoxDocLimits limits;
    // A negative count is treated as 0: three pages give a limit of 4, no pages a limit of 1.
    limits.maxPages = std::max(pages, 0) + 1;
    FvoxDoc* pdf = fvox_open(0, &limits);
    bool ok = pdf != nullptr;
    if (pdf) {
        // Closes the document at the end of this block, before the handlers above are restored, so
        // messages reported while closing are still collected.
        struct Close {
            FvoxDoc* doc;
            ~Close() { fvox_close(doc); }
        } close{pdf};
        fvox_setErrorHandler(pdf, collectPdfMessage);
        fvox_enableCompression(pdf, 1);
        fvox_init(pdf);
        // Stops at the first page the writer refuses; with no pages only finalizing and saving
        // run.
        for (int page = 1; page <= pages && ok; ++page) {
            // Each page is A4 in points, 595 by 842.
            ok = fvox_pageInit(pdf, page, 0, "0 0 595 842", "0 0 595 842") == 0;
            if (!ok)
                break;
            // Moves the origin up by the page's 842-point height to its top edge before the report
            // draws.
            fvox_rawTranslate(pdf, 0.0f, 842.0f);
            PrintPdfPage(pdf, page, 595, 842);
            fvox_finalizePage(pdf, page);
        }
        // Each later step runs only while every earlier one succeeded.
        ok = ok && fvox_finalizeAll(pdf) == 0;
        // The viewer is started on the name the file was written under.
        ok = ok && fvox_savePDFmemoryStreamToFile(pdf, SystemPath(fileName).c_str()) == 0;
        // The file is written either way; a viewer that does not start is
        // told, but the export still counts as done.
        if (ok && openViewer && fvox_launchPreview(pdf) != 0)
            showPdfFailure(messages, "Der PDF-Betrachter konnte nicht gestartet werden");
    } else {
        // With no document there is no writer to report anything, so the failure text is supplied
        // here.
        messages.push_back("Nicht genug Speicher");
    }
    if (!ok) {
        // The last collected message is shown, being the writer's most recent report.
        const std::string reason = messages.empty()
                                       ? std::string("Die PDF-Datei wurde nicht geschrieben")
                                       : messages.back();
        ShowReportMessage("Fehler: " + reason);
    }
    return ok;
}
