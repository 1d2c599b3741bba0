// What every report shares: the page helpers on the logical page, the Excel
// records (byte for byte, and read back by xlrd and LibreOffice) and the
// HTML page frame (line for line, and loaded by Chromium).

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "Printbase.h"
#include "ReaderSupport.h"
#include "RecordingCanvas.h"
#include "RunTool.h"
#include "TempDir.h"

namespace {

// Packs each value into one char, so values from 0 to 255 become raw bytes, including zero bytes.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// ---- The logical page ------------------------------------------------------

TEST(PageHelpers, UnitsBecomePixelsByTruncationTowardZero) {
    struct Case {
        double units, scale;
        int pixels;
    };
    // Truncation, not rounding or floor: 0.9 gives 0, and -1.5 gives -1 where floor would give -2.
    const Case cases[] = {
        {540, 1.4875, 803}, // 803.25
        {10, 1.4875, 14},   // 14.875
        {1, 0.9, 0},        {-1.5, 1.0, -1}, {400, 2.5, 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnitToPixel(c.units, c.scale), c.pixels) << c.units << " x " << c.scale;
}

TEST(PageHelpers, CentredAndRightAlignedTextUseTheTruncatedWidth) {
    RecordingCanvas canvas(595, 842);
    canvas.Font.Height = 10;                         // the recording canvas: 5 pixels a character
    TextOutCentered(canvas, 1.4875, 100, 10, "abc"); // 148.75 - 7 (15 halved)
    TextOutRight(canvas, 1.4875, 390, 10, "abc");    // 580.125 - 15
    const auto texts = canvas.Find(CanvasRecord::Text);
    ASSERT_EQ(texts.size(), 2u);
    // 148.75 truncates to 148, less 7 (15 pixels halved, truncated) gives 141. The top is 10 x
    // 1.4875 = 14.875, giving 14.
    EXPECT_EQ(texts[0]->rect.Left, 141);
    EXPECT_EQ(texts[0]->rect.Top, 14);
    // 580.125 truncates to 580, less the 15-pixel width gives 565.
    EXPECT_EQ(texts[1]->rect.Left, 565);
}

TEST(PageHelpers, FooterHasRuleCreditTotalAndPage) {
    RecordingCanvas canvas(595, 842);
    // Bold is set first, so the test can see that the footer leaves the caller's style alone.
    canvas.Font.Style = fsBold;
    PrintStandardFooter(canvas, 1.4875, "Total 3 Posten", "Seite 1 von 2");
    const auto lines = canvas.Find(CanvasRecord::Line);
    ASSERT_EQ(lines.size(), 1u);
    // The rule runs from 10 units (14 px) to 390 units (580 px) at 540 units (803 px), by the
    // truncation above.
    EXPECT_EQ(lines[0]->from, (TPoint{14, 803}));
    EXPECT_EQ(lines[0]->to, (TPoint{580, 803}));
    EXPECT_EQ(lines[0]->pen.Width, 1);
    const auto texts = canvas.Find(CanvasRecord::Text);
    ASSERT_EQ(texts.size(), 3u);
    // The credit line comes first, at the left margin.
    EXPECT_EQ(texts[0]->text, kCreditLine);
    EXPECT_EQ(texts[0]->rect.Left, 14);
    EXPECT_EQ(texts[1]->text, "Total 3 Posten");
    EXPECT_EQ(texts[2]->text, "Seite 1 von 2");
    for (const CanvasRecord* t : texts) {
        EXPECT_EQ(t->rect.Top, 810);   // 545 x 1.4875 = 810.69
        EXPECT_EQ(t->font.Height, 13); // 9 units, a cell height
        EXPECT_EQ(t->font.Style, fsBold) << "the caller's style stays";
    }
    // Right end on 390 units: 580 pixels.
    EXPECT_EQ(texts[2]->rect.Right, 580);
}

// ---- Excel records ------------------------------------------------------------

// Counts the writes, to see that each record goes out in one.
class CountingStream : public MemoryStream {
public:
    int writes = 0;
    // Counts each call, then hands the bytes on unchanged.
    int64_t Write(const void* buffer, int64_t count) override {
        ++writes;
        return MemoryStream::Write(buffer, count);
    }
};

TEST(XlsRecords, BytesOfEveryRecordInOneWrite) {
    struct Case {
        const char* name;
        void (*write)(Stream&);
        std::string expected;
    };
    const std::string seven = bytes({0, 0, 0, 0, 0, 0, 0x1C, 0x40}); // 7.0
    const std::string oneAndHalf = bytes({0, 0, 0, 0, 0, 0, 0xF8, 0x3F});
    // Each case writes into a fresh counting stream and must give exactly these bytes in one
    // Write. XlsWriteInt is expected to give the same kind of number record as WriteXlsNumber,
    // ending in the bytes for 7.0.
    const Case cases[] = {
        {"BOF", [](Stream& s) { WriteXlsBof(s); },
         bytes({0x09, 0x08, 0x08, 0, 0, 0, 0x10, 0, 0, 0, 0, 0})},
        {"EOF", [](Stream& s) { WriteXlsEof(s); }, bytes({0x0A, 0, 0, 0})},
        {"integer 7 at column 2, row 0",
         [](Stream& s) {
             CPrintBase report;
             report.XlsWriteInt(&s, 2, 0, 7);
         },
         bytes({0x03, 0x02, 0x0E, 0, 0, 0, 0x02, 0, 0, 0}) + seven},
        {"1.5 at column 1, row 300", [](Stream& s) { WriteXlsNumber(s, 1, 300, 1.5); },
         bytes({0x03, 0x02, 0x0E, 0, 0x2C, 0x01, 0x01, 0, 0, 0}) + oneAndHalf},
        {"abc at column 0, row 1", [](Stream& s) { WriteXlsString(s, 0, 1, "abc"); },
         bytes({0x04, 0x02, 0x0B, 0, 0x01, 0, 0, 0, 0, 0, 0x03, 0}) + "abc"},
        {"empty text", [](Stream& s) { WriteXlsString(s, 3, 4, ""); },
         bytes({0x04, 0x02, 0x08, 0, 0x04, 0, 0x03, 0, 0, 0, 0, 0})},
        {"row 65535, column 255", [](Stream& s) { WriteXlsString(s, 255, 65535, "x"); },
         bytes({0x04, 0x02, 0x09, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x01, 0}) + "x"},
    };
    for (const Case& c : cases) {
        CountingStream stream;
        c.write(stream);
        EXPECT_EQ(stream.ToString(), c.expected) << c.name;
        EXPECT_EQ(stream.writes, 1) << c.name;
    }
}

TEST(XlsRecords, TextTooLongForTheRecordIsCutToWhatFits) {
    CountingStream stream;
    // 70000 bytes is more than one record can hold.
    WriteXlsString(stream, 0, 0, std::string(70000, 'x'));
    const std::string out = stream.ToString();
    // The record keeps its 12 header bytes plus kXlsMaxTextBytes of text. The rest is dropped.
    ASSERT_EQ(out.size(), 12u + kXlsMaxTextBytes);
    EXPECT_EQ(out.substr(2, 2), bytes({0xFF, 0xFF})); // 65527 + 8
    EXPECT_EQ(out.substr(10, 2), bytes({0xF7, 0xFF}));
    EXPECT_EQ(stream.writes, 1);
}

TEST(XlsRecords, TextsAroundTheLongestPackedOnTheStackAreWrittenWhole) {
    // A memory stream offers no room of its own: the record is packed
    // apart, up to 256 text bytes on the stack, longer ones on the heap.
    for (size_t n = 250; n <= 270; ++n) {
        SCOPED_TRACE(n);
        std::string text(n, ' ');
        for (size_t i = 0; i < n; ++i)
            text[i] = static_cast<char>('a' + i % 26);
        CountingStream stream;
        WriteXlsString(stream, 1, 2, text);
        // The record length is the text plus 8. For n = 256 it is 264, written low byte first as
        // 0x08, 0x01. The text length follows the same way.
        const int length = static_cast<int>(n) + 8;
        EXPECT_EQ(stream.ToString(),
                  bytes({0x04, 0x02, length & 0xFF, length >> 8, 2, 0, 1, 0, 0, 0,
                         static_cast<int>(n) & 0xFF, static_cast<int>(n) >> 8}) +
                      text);
        EXPECT_EQ(stream.writes, 1);
    }
}

TEST(XlsRecords, CellOutsideTheSheetIsRefusedAndNothingWritten) {
    // Row 65536 and column 70000 lie past the sheet's end, and negative values lie before its
    // start.
    const std::pair<int, int> cells[] = {{0, 65536}, {-1, 0}, {70000, 3}, {0, -5}};
    for (auto [column, row] : cells) {
        MemoryStream stream;
        EXPECT_THROW(WriteXlsNumber(stream, column, row, 1), Exception);
        EXPECT_THROW(WriteXlsString(stream, column, row, "a"), Exception);
        // Both writers throw before putting out a single byte.
        EXPECT_EQ(stream.Size(), 0) << column << "/" << row;
    }
}

TEST(XlsRecords, AFailedCloseIsAWriteError) {
    // Writes to /dev/full fail for lack of space, although the file opens.
    FileStream file("/dev/full", FileStream::Mode::Create);
    WriteXlsBof(file); // buffered: the failure shows when the file is closed
    WriteXlsEof(file);
    EXPECT_THROW(CloseExportFile(file), WriteError);
}

// A sheet with what the reports put into cells: German text, the euro
// sign, the longest stored text, and cells far down and to the right.
struct SheetCell {
    int column, row;
    bool number;
    double value;
    std::string text; // UTF-8: the text written, or the number as LibreOffice shows it
    std::string xlrd; // the number as xlrd gives it
};

// 298 ASCII bytes plus one two-byte UTF-8 sequence give 299 characters.
const std::string k299 = std::string(298, 'x') + "\xC3\xA4"; // 299 characters

// The cells at column 105 and row 6000 make the sheet 6001 rows by 106 columns, which both readers
// check.
const SheetCell kSheet[] = {
    {0, 0, false, 0, "Grüße aus Zürich: ÄÖÜ äöü ß", ""},
    {1, 0, false, 0, "€ 25,50 Startgeld", ""},
    {2, 0, true, 7, "7", "7.0"},
    {3, 0, true, 1.5, "1.5", "1.5"},
    {4, 0, true, -12, "-12", "-12.0"},
    {0, 1, false, 0, k299, ""},
    {105, 6000, false, 0, "Ende", ""},
    {104, 6000, true, 2000, "2000", "2000.0"},
};

// Texts go through Utf8ToAnsi before writing. CloseExportFile comes last, so a failed write shows
// as an exception.
std::string writeSheet(const TempDir& dir) {
    const std::string file = dir.file("Liste.xls");
    FileStream stream(file, FileStream::Mode::Create);
    WriteXlsBof(stream);
    for (const SheetCell& c : kSheet) {
        if (c.number)
            WriteXlsNumber(stream, c.column, c.row, c.value);
        else
            WriteXlsString(stream, c.column, c.row, Utf8ToAnsi(c.text));
    }
    WriteXlsEof(stream);
    CloseExportFile(stream);
    return file;
}

TEST(XlsReaders, XlrdReadsEveryCell) {
    TempDir dir;
    const std::string file = writeSheet(dir);
    // Without a code-page record xlrd would take the texts as ASCII.
    const char* script = R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], encoding_override="cp1252")
sheet = book.sheet_by_index(0)
print("size", sheet.nrows, sheet.ncols)
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_TEXT:
            print("cell", r, c, "text", cell.value)
        elif cell.ctype == xlrd.XL_CELL_NUMBER:
            print("cell", r, c, "number", repr(cell.value))
)";
    // A nonzero status means Python failed to run or open the file, and its output is shown.
    const ToolResult r = runTool({"/usr/bin/python3", "-c", script, file});
    ASSERT_EQ(r.status, 0) << r.output;
    // The cell at column 105, row 6000 makes the size 6001 rows by 106 columns.
    EXPECT_NE(r.output.find("size 6001 106\n"), std::string::npos) << r.output.substr(0, 200);
    for (const SheetCell& c : kSheet) {
        // Builds the line the script prints for the cell: its text, or xlrd's repr of its number.
        const std::string expected = "cell " + std::to_string(c.row) + " " +
                                     std::to_string(c.column) +
                                     (c.number ? " number " + c.xlrd : " text " + c.text) + "\n";
        EXPECT_NE(r.output.find(expected), std::string::npos)
            << expected << r.output.substr(0, 2000);
    }
}

TEST(XlsReaders, LibreOfficeReadsEveryCell) {
    TempDir dir;
    const std::string file = writeSheet(dir);
    // Its own profile, so no other run's settings or locks come into play;
    // a C locale, so numbers come back with a decimal point.
    const ToolResult r =
        runTool({"soffice", "-env:UserInstallation=file://" + dir.file("profile"), "--headless",
                 "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir",
                 dir.file("out"), file},
                std::chrono::seconds(180), {"LC_ALL=C.UTF-8", "HOME=" + dir.path().string()});
    // A timeout is reported with whatever output the run gave.
    ASSERT_FALSE(r.timedOut) << r.output;
    const std::string csv = readTextFile(dir.file("out/Liste.csv"));
    // An empty CSV means the conversion wrote nothing.
    ASSERT_FALSE(csv.empty()) << r.output;
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(csv);
    std::string line;
    while (std::getline(lines, line)) {
        // Drops a trailing carriage return, so CRLF and LF lines compare alike.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        rows.push_back(splitCsv(line));
    }
    ASSERT_EQ(rows.size(), 6001u);
    for (const SheetCell& c : kSheet) {
        // Short rows are refused before indexing, so a missing column fails cleanly.
        ASSERT_LT(static_cast<size_t>(c.column), rows[c.row].size()) << c.row;
        EXPECT_EQ(rows[c.row][c.column], c.text) << "row " << c.row << ", column " << c.column;
    }
}

// ---- HTML pages ----------------------------------------------------------------

TEST(HtmlFrame, HeadAndFootAppendTwentyEightLines) {
    StringList lines;
    // A line already present shows that the head is appended after it.
    lines.Add("schon da");
    AppendHtmlHead(lines);
    AppendHtmlFoot(lines);
    // 29 is the one line already there plus 28 appended.
    ASSERT_EQ(lines.Count(), 29);
    EXPECT_EQ(lines[0], "schon da") << "appending never clears";
    EXPECT_EQ(lines[1], "<html>");
    EXPECT_EQ(lines[3], "<style type=\"text/css\">");
    EXPECT_EQ(lines[5], "BODY        { font-family: arial; }");
    EXPECT_EQ(lines[7], "Table.data  { font-size: 11pt; text-align: left; padding: 0pt; "
                        "background: rgb(255,255,255); margin-bottom: 1pt; margin-top:1pt }");
    EXPECT_EQ(lines[10], ".blackback  { background: rgb(0,0,0);}");
    EXPECT_EQ(lines[19], "<script language=\"JavaScript\">");
    EXPECT_EQ(lines[22], "  theDiv.className = theClass");
    EXPECT_EQ(lines[26], "<body>");
    EXPECT_EQ(lines[27], "</body>");
    EXPECT_EQ(lines[28], "</html>");
}

TEST(HtmlFrame, EscaperTable) {
    // Ampersands are escaped even where they already start an entity, and apostrophes pass
    // unchanged. Three quotes grow to 18 bytes, six for each input byte.
    const std::pair<AnsiString, AnsiString> cases[] = {
        {"", ""},
        {"Müller & Söhne", "Müller &amp; Söhne"},
        {"<b>", "&lt;b&gt;"},
        {"\"Blitz\"", "&quot;Blitz&quot;"},
        {"&amp;", "&amp;amp;"},
        {"it's", "it's"},
        {"\xE4\x80", "\xE4\x80"}, // Windows-1252 bytes pass unchanged
        // Nothing but the longest entity: the text grows the most it can.
        {"\"\"\"", "&quot;&quot;&quot;"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(HtmlEscape(in), out) << in;
}

TEST(HtmlFrame, SavedAsCrLfLinesAndAFailedCloseIsAWriteError) {
    TempDir dir;
    StringList lines;
    lines.Add("<html>");
    lines.Add("");
    lines.Add("</html>");
    SaveLinesToFile(lines, dir.file("a.html"));
    // Every line ends in CRLF, the empty one and the last included.
    EXPECT_EQ(readTextFile(dir.file("a.html")), "<html>\r\n\r\n</html>\r\n");
    EXPECT_THROW(SaveLinesToFile(lines, "/dev/full"), WriteError);
    // A missing folder fails at creating the file, which is a different error from a failed write.
    EXPECT_THROW(SaveLinesToFile(lines, dir.file("missing/a.html")), FileCreateError);
}

TEST(HtmlFrame, PageLoadsInChromium) {
    TempDir dir;
    StringList lines;
    AppendHtmlHead(lines);
    // Quotes, angle brackets and the ampersand are escaped. Chromium must read them back as text.
    lines.Add("<h1>" + HtmlEscape(Utf8ToAnsi("Rangliste \"Grüße\" <A> & B")) + "</h1>");
    lines.Add("<table class=\"data\">");
    lines.Add("<tr class=\"gray1\" onmouseover=\"setClass(this,'attention')\" "
              "onmouseout=\"setClass(this,'gray1')\"><td>1</td><td>" +
              HtmlEscape(Utf8ToAnsi("Zoë & Max")) + "</td></tr>");
    lines.Add("</table>");
    // The row's handler runs once the page has loaded, so the script works.
    lines.Add("<script>document.querySelector('tr').onmouseover()</script>");
    AppendHtmlFoot(lines);
    SaveLinesToFile(lines, dir.file("Rangliste.html"));

    // Chromium runs with its own profile and HOME in the temp folder. --dump-dom prints the DOM
    // once the page has loaded.
    const ToolResult r =
        runTool({"chromium", "--headless", "--no-sandbox", "--disable-gpu",
                 "--disable-background-networking", "--no-first-run", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + dir.file("profile"), "--dump-dom",
                 "file://" + dir.file("Rangliste.html")},
                std::chrono::seconds(60), {"HOME=" + dir.path().string()});
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_NE(r.output.find("<h1>Rangliste \"Grüße\" &lt;A&gt; &amp; B</h1>"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("<td>Zoë &amp; Max</td>"), std::string::npos) << r.output;
    // The class "attention" can only be there if the page's setClass script ran on the row.
    EXPECT_NE(r.output.find("<tr class=\"attention\""), std::string::npos) << r.output;
}

} // namespace
