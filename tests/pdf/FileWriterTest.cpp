/*
 * Tests the step that turns drawn pages into a finished PDF, either in memory or straight into a
 * file, by comparing whole files byte by byte, checking cross-reference tables, running qpdf and
 * pdfinfo on the result, and forcing allocation failures. FileWriterTest fixes the library clock
 * and sets TZ to UTC, so the info dictionary's date is the same on every run. TearDown restores
 * TZ, and restores TMPDIR if setTempFolder changed it. drawReportPages and makeReportPdf build
 * documents the way the reports do. Every test calls fvox_finalizeAll before it reads, saves or
 * inspects the output.
 */
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FailingAllocator.h"
#include "GermanLocale.h"
#include "PdfTestSupport.h"
#include "TempDir.h"

namespace {

// Used as both the media box and the crop box in fvox_pageInit: an A4 sheet in points, 595 wide
// and 842 high.
constexpr const char* kA4 = "0 0 595 842";

// timegm reads the fields as UTC, so the result does not depend on the local zone. tm_year counts
// from 1900 and tm_mon counts from 0.
std::time_t fixedTime() {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 2;
    t.tm_hour = 3;
    t.tm_min = 4;
    t.tm_sec = 5;
    return timegm(&t);
}

// Returns only the file names, not full paths, in the directory iterator's order. That order is
// unspecified, so callers check a count or a single name.
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// A fixed clock in UTC, so that whole files can be compared.
class FileWriterTest : public PdfTest {
protected:
    // The old TZ value is saved before it is overwritten so that TearDown can put it back.
    // fvox_setClock makes the library read fixedTime for its creation date.
    void SetUp() override {
        PdfTest::SetUp();
        const char* tz = std::getenv("TZ");
        savedTz_ = tz ? tz : "";
        // A separate flag is needed because savedTz_ alone cannot tell an unset TZ from an empty
        // one.
        hadTz_ = tz != nullptr;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        fvox_setClock(fixedTime);
    }
    void TearDown() override {
        PdfTest::TearDown();
        if (hadTz_)
            ::setenv("TZ", savedTz_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        // hadTmpdir_ is only set inside setTempFolder, so TMPDIR is left alone in tests that never
        // moved it.
        if (hadTmpdir_)
            ::setenv("TMPDIR", savedTmpdir_.c_str(), 1);
        else if (changedTmpdir_)
            ::unsetenv("TMPDIR");
    }

    void setTempFolder(const std::string& folder) {
        // Only the first call saves the original value. A second call in the same test therefore
        // does not record the folder set by the first call as the one to restore.
        if (!changedTmpdir_) {
            const char* old = std::getenv("TMPDIR");
            hadTmpdir_ = old != nullptr;
            savedTmpdir_ = old ? old : "";
            changedTmpdir_ = true;
        }
        ::setenv("TMPDIR", folder.c_str(), 1);
    }

    // Pages drawn the way the reports draw them: origin to the top-left
    // corner, a rule, a grey box and a frame.
    void drawReportPages(FvoxDoc* doc, int pages) {
        for (int p = 1; p <= pages; ++p) {
            ASSERT_EQ(fvox_pageInit(doc, p, 0, kA4, kA4), 0);
            // Moving the origin up by 842 puts it at the top edge, so the negative y values below
            // count downward. For example, -45 is 45 points below the top.
            fvox_rawTranslate(doc, 0.0f, 842.0f);
            fvox_setrgbcolorStroke(doc, 0.5f, 0.5f, 0.5f);
            fvox_setlinewidth(doc, 0.75f);
            fvox_rawMoveto(doc, 10, -45);
            fvox_rawLineto(doc, 390, -45);
            fvox_closepath(doc);
            fvox_stroke(doc);
            fvox_setgrayFill(doc, 0.9f);
            fvox_rawRect(doc, 10.5f, -120.25f, 380, 20);
            fvox_fill(doc);
            fvox_setrgbcolor(doc, 0, 0.2f, 0.6f);
            // The radius is 40 plus the page number, so each page's stream is different. On page 2
            // the radius is 42, so the path starts at x = 300 + 42 = 342.
            fvox_rawCircle(doc, 300, -400, 40 + p);
            fvox_stroke(doc);
            fvox_finalizePage(doc, p);
        }
    }

    // Uses EXPECT rather than ASSERT because a fatal assertion cannot return a value here. The
    // bytes are returned even if finishing failed.
    std::string makeReportPdf(int pages, bool compressed = true) {
        FvoxDoc* doc = openDocument(compressed);
        drawReportPages(doc, pages);
        EXPECT_EQ(fvox_finalizeAll(doc), 0) << reportList();
        return finishedPdf(doc);
    }

private:
    std::string savedTz_, savedTmpdir_;
    bool hadTz_ = false, hadTmpdir_ = false, changedTmpdir_ = false;
};

} // namespace

// The whole file, byte by byte, for one page without compression.
TEST_F(FileWriterTest, OnePageDocumentLayout) {
    FvoxDoc* doc = openDocument();
    // The page is never finalised by hand; fvox_finalizeAll does it.
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    // This writes "0.5000 g" plus a newline, which is 9 bytes and matches /Length 9 below. The
    // stream keyword adds its own newline before endstream.
    fvox_setgrayFill(doc, 0.5f);
    ASSERT_EQ(fvox_finalizeAll(doc), 0);

    std::string expected = "%PDF-1.1\n%\xC6\xEF\xEC\xE9\xF6\xEF\xF8\xA0\xD0\xC4\xC6\xA0\xF7\xF2"
                           "\xE9\xF4\xE5\xF2\xA0\xB2\xAE\xB0\n";
    // The bodies of objects 1 to 7, in numbering order: catalog, outlines, page tree, procedure
    // set, page, contents and info.
    const std::string bodies[] = {
        "<<\n/Type /Catalog\n/Pages 3 0 R\n/Outlines 2 0 R\n>>\n",
        "<<\n/Type /Outlines\n/Count 0\n>>\n",
        "<<\n/Type /Pages\n/Count 1\n/Kids [ 5 0 R ]\n>>\n",
        "[/PDF /Text]\n",
        "<<\n/Type /Page\n/Parent 3 0 R\n/Resources <<\n/ProcSet 4 0 R >>\n"
        "/MediaBox [0 0 595 842]\n/CropBox [0 0 595 842]\n/Rotate 0\n/Contents 6 0 R\n>>\n",
        "<</Length 9>>\nstream\n0.5000 g\n\nendstream\n",
        "<<\n/Creator (A Folivox program)\n/CreationDate (D:20240102030405)\n"
        "/Producer ([Folivox Library 2.02-r1-2] Windows 9x/NT)\n"
        "/Author (User: Windows NT/95/98 User)\n/Title (No Title)\n/Subject (None)\n"
        "/Keywords (Folivox)\n>>\n",
    };
    // Eight entries: the free entry 0 plus the seven objects. Each entry line is 20 bytes.
    std::string xref = "xref\n0 8\n0000000000 65535 f \n";
    int number = 1;
    for (const std::string& body : bodies) {
        // Each object's offset is the length of the file so far, taken before the object is
        // appended. It is padded to ten digits.
        xref += fvox_format("%010ld 00000 n \n", expected.size());
        expected += std::to_string(number++) + " 0 obj\n" + body + "endobj\n";
    }
    // startxref holds the offset of the xref keyword, which comes right after the last endobj.
    const size_t xrefOffset = expected.size();
    expected += xref + "trailer\n<<\n/Size 8\n/Root 1 0 R\n/Info 7 0 R\n>>\nstartxref\n" +
                std::to_string(xrefOffset) + "\n%%EOF\n";
    EXPECT_EQ(finishedPdf(doc), expected);
    expectValidPdf(finishedPdf(doc));
}

TEST_F(FileWriterTest, DocumentWithoutPages) {
    FvoxDoc* doc = openDocument(true);
    ASSERT_EQ(fvox_finalizeAll(doc), 0);
    const std::string pdf = finishedPdf(doc);
    // With no page there are no page or contents objects, so the info dictionary becomes object 5.
    // The table then has six entries: the free one and objects 1 to 5.
    EXPECT_NE(pdf.find("3 0 obj\n<<\n/Type /Pages\n/Count 0\n/Kids [ ]\n>>\n"), std::string::npos);
    EXPECT_NE(pdf.find("5 0 obj\n<<\n/Creator"), std::string::npos);
    EXPECT_NE(pdf.find("xref\n0 6\n"), std::string::npos);
    expectValidPdf(pdf);
}

// What real readers make of a document as the reports write it.
TEST_F(FileWriterTest, RealReadersAcceptTheReportDocument) {
    TempDir dir;
    FvoxDoc* doc = openDocument(true);
    fvox_setTitle(doc, "Rangliste Kategorie A");
    fvox_setSubject(doc, "Ergebnisse");
    fvox_setCreator(doc, "Kavalkado");
    fvox_setKeywords(doc, "Patrouillenritt");
    drawReportPages(doc, 3);
    ASSERT_EQ(fvox_finalizeAll(doc), 0) << reportList();
    const std::string file = dir.file("Rangliste.pdf");
    ASSERT_EQ(fvox_savePDFmemoryStreamToFile(doc, file.c_str()), 0);
    // The cross-reference table is checked on the bytes read back from disk, not on the memory
    // stream.
    expectCrossReferenceSound(readFile(file));

    const ToolResult check = runTool({"qpdf", "--check", file});
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos)
        << check.output;

    const ToolResult info = runTool({"pdfinfo", "-isodates", file});
    ASSERT_EQ(info.status, 0) << info.output;
    // The CreationDate line is matched without its line end, so whatever pdfinfo prints after the
    // time does not matter. The Author line keeps the default because no author is set. This
    // compressed document is expected to report version 1.2.
    for (const char* line :
         {"Title:           Rangliste Kategorie A\n", "Subject:         Ergebnisse\n",
          "Keywords:        Patrouillenritt\n", "Author:          User: Windows NT/95/98 User\n",
          "Creator:         Kavalkado\n",
          "Producer:        [Folivox Library 2.02-r1-2] Windows 9x/NT\n",
          "CreationDate:    2024-01-02T03:04:05", "Pages:           3\n",
          "Page size:       595 x 842 pts (A4)\n", "PDF version:     1.2\n"})
        EXPECT_NE(info.output.find(line), std::string::npos) << line << "\n" << info.output;
}

TEST_F(FileWriterTest, CompressedContentsInflateToTheOperators) {
    const std::string pdf = makeReportPdf(2);
    EXPECT_NE(pdf.find("6 0 obj\n<<\n/Length "), std::string::npos);
    EXPECT_NE(pdf.find("\n/Filter [/FlateDecode]\n>>\nstream\n"), std::string::npos);
    // With two pages, page 2's contents are expected in object 8.
    const std::string page2 = inflateBytes(streamOf(pdf, 8));
    // Colours and the line width are written with four decimals, and coordinates with three. The
    // cm matrix comes from rawTranslate.
    const std::string start =
        "1.0000 0.0000 0.0000 1.0000 0.0000 842.0000 cm\n"
        "0.5000 0.5000 0.5000 RG\n0.7500 w\n10.000 -45.000 m\n"
        "390.000 -45.000 l\nh\nS\n0.9000 g\n10.500 -120.250 380.000 20.000 re\n";
    EXPECT_EQ(page2.substr(0, start.size()), start);
    EXPECT_NE(page2.find("342.000 -400.000 m\n"), std::string::npos); // radius 42 on page 2
    expectValidPdf(pdf);
}

// Contents that do not compress need zlib's own bound, not a guess.
TEST_F(FileWriterTest, IncompressibleContentsSurviveCompression) {
    FvoxDoc* doc = openDocument(true);
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    std::string noise;
    // A linear congruential generator with a fixed seed, so the noise is the same on every run.
    // Each byte is taken from bits 16 to 23 of the state.
    uint32_t state = 12345;
    for (int i = 0; i < 300000; ++i) {
        state = state * 1103515245u + 12345u;
        const char byte = static_cast<char>(state >> 16);
        // Line breaks and NUL bytes become spaces. This keeps the text on one comment line and
        // stops the C string from ending early.
        noise += byte == '\n' || byte == '\r' || byte == 0 ? ' ' : byte;
    }
    // The leading % and the final newline make the noise a single comment line. The inflated
    // stream must equal exactly these bytes.
    noise = "%" + noise + "\n";
    fvox_comment(doc, noise.c_str());
    ASSERT_EQ(fvox_finalizeAll(doc), 0);
    const std::string pdf = finishedPdf(doc);
    EXPECT_EQ(inflateBytes(streamOf(pdf, 6)), noise);
    expectValidPdf(pdf);
}

TEST_F(FileWriterTest, EmptyPageStillGetsAZlibStream) {
    FvoxDoc* doc = openDocument(true);
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    ASSERT_EQ(fvox_finalizeAll(doc), 0); // never finalised by the caller
    const std::string pdf = finishedPdf(doc);
    // Pages are indexed by their number. fvox_finalizeAll sets both flags itself, even though the
    // caller never finalised the page.
    EXPECT_EQ(doc->pages[1].flags, kFvoxPageFinalized | kFvoxPageCompressed);
    // Deflating empty input still gives an 8-byte zlib stream: a 2-byte header, an empty final
    // block and the 4-byte Adler-32 checksum.
    EXPECT_NE(pdf.find("6 0 obj\n<<\n/Length 8\n/Filter [/FlateDecode]\n>>\nstream\n"),
              std::string::npos);
    EXPECT_EQ(inflateBytes(streamOf(pdf, 6)), "");
    expectValidPdf(pdf);
    // The page was current when it was finalised: nothing may reach it now.
    EXPECT_EQ(fvox_stroke(doc), -1);
    EXPECT_TRUE(hasReport(2, "No current page: call fvox_pageInit() first"));
}

TEST_F(FileWriterTest, PageExtrasAndViewerPreferences) {
    struct Case {
        FvoxViewerPreferences preferences;
        const char* catalog;
    };
    // The fields are positional. Each expected text runs up to the catalog's closing >>, so any
    // extra key would break the match. The all-zero case must add neither a page mode nor a
    // ViewerPreferences dictionary.
    const Case cases[] = {
        {{}, "/Outlines 2 0 R\n>>\n"},
        {{1, 0, 0, 0, 0, 0, 2, 0},
         "/Outlines 2 0 R\n/PageMode /UseOutlines\n"
         "/PageLayout /TwoColumnLeft\n>>\n"},
        {{3, 1, 0, 0, 0, 1, 0, 7},
         "/PageMode /FullScreen\n/ViewerPreferences <<\n"
         "/HideToolbar true\n/CenterWindow true\n"
         "/NonFullScreenPageMode /UseNone\n>>\n>>\n"},
        {{0, 0, 1, 1, 1, 0, 0, 0},
         "/Outlines 2 0 R\n/ViewerPreferences <<\n/HideMenubar true\n"
         "/HideWindowUI true\n/FitWindow true\n>>\n>>\n"},
    };
    for (const Case& c : cases) {
        FvoxDoc* doc = openDocument(true);
        fvox_setViewerPreferences(doc, &c.preferences);
        // The rotation argument 2 is expected to come out as /Rotate 90 in the page dictionary.
        fvox_pageInit(doc, 1, 2, kA4, kA4);
        fvox_setPageDuration(doc, 2.5f);
        // Transition style 5 with duration 1 is expected as /Dissolve with /D 1.000. The
        // 2.5-second display time is expected as /Dur 2.500.
        fvox_setPageTransition(doc, 5, 1, 0, 0, 0);
        ASSERT_EQ(fvox_finalizeAll(doc), 0);
        const std::string pdf = finishedPdf(doc);
        EXPECT_NE(pdf.find(c.catalog), std::string::npos) << pdf.substr(0, 300);
        EXPECT_NE(pdf.find("/Rotate 90\n/Contents 6 0 R\n/Dur 2.500\n"
                           "/Trans << /S /Dissolve /D 1.000 >>\n>>\n"),
                  std::string::npos);
        expectValidPdf(pdf);
    }
}

TEST_F(FileWriterTest, ASecondFinalizeIsRefused) {
    FvoxDoc* doc = openDocument(true);
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    ASSERT_EQ(fvox_finalizeAll(doc), 0);
    const std::string first = finishedPdf(doc);
    // The second call must fail with a level-1 report and must leave the finished bytes unchanged.
    EXPECT_EQ(fvox_finalizeAll(doc), -1);
    EXPECT_TRUE(hasReport(1, "fvox_finalizeAll() has already been called"));
    EXPECT_EQ(finishedPdf(doc), first);
    // Clearing the reports means the check below can only match a report raised by pageInit.
    reports().clear();
    EXPECT_EQ(fvox_pageInit(doc, 2, 0, kA4, kA4), -1);
    EXPECT_TRUE(hasReport(1, "fvox_finalizeAll() has already been called"));
}

// The offset table grows past its limit instead of running over.
TEST_F(FileWriterTest, MoreObjectsThanTheLimit) {
    // The last limit is 10, but 12 pages need 29 objects: a page and a contents object each, plus
    // catalog, outlines, page tree, procedure set and info. The table must therefore grow to 30
    // entries.
    const FvoxDocLimits limits{0, 0, 0, 0, 10};
    FvoxDoc* doc = openDocument(true, &limits);
    drawReportPages(doc, 12);
    ASSERT_EQ(fvox_finalizeAll(doc), 0);
    const std::string pdf = finishedPdf(doc);
    EXPECT_NE(pdf.find("xref\n0 30\n"), std::string::npos);
    expectValidPdf(pdf);
}

// Any allocation of the finishing pass may fail: the call then fails with
// an error, never with an exception. Where only a page's compression found
// no memory, the page goes in uncompressed and the file is still whole.
TEST_F(FileWriterTest, AFinishedFileWithoutMemoryFailsWithAnError) {
    long which = 0;
    int refused = 0;
    // which counts allocations from the start of fvox_finalizeAll. The walk ends at the first
    // value the call never reaches, which means every allocation before it has been made to fail
    // once.
    for (;; ++which) {
        SCOPED_TRACE(which);
        FvoxDoc* doc = openDocument(true);
        drawReportPages(doc, 2);
        // Page 3 carries text and is left open, so fonts and the closing of an unfinished page
        // also go through the failing pass.
        ASSERT_EQ(fvox_pageInit(doc, 3, 0, kA4, kA4), 0);
        fvox_beginText(doc, 0);
        fvox_setFont(doc, "Helvetica", "WinAnsiEncoding", 12);
        fvox_rawText(doc, 40, 800, 0, "Rangliste");
        fvox_endText(doc);
        reports().clear();
        reports().reserve(8); // the recorder is no part of the call
        int result = 0;
        bool failed = false;
        {
            FailingAllocation failing(which);
            result = fvox_finalizeAll(doc);
            failed = failing.failed();
        }
        const std::string pdf = finishedPdf(doc);
        if (!failed) {
            EXPECT_EQ(result, 0) << reportList();
            expectValidPdf(pdf);
            break;
        }
        // A success despite a failed allocation means only compression ran short. The page then
        // goes in uncompressed, and its offsets must still be right.
        if (result == 0) {
            expectCrossReferenceSound(pdf);
        } else {
            EXPECT_FALSE(reports().empty());
            refused += hasReport(1, "Not enough memory for the finished file") ? 1 : 0;
            // What was finished is no whole file: saving it is refused and
            // an older file of that name stays.
            TempDir dir;
            const std::string older = dir.file("Rangliste.pdf");
            std::ofstream(older) << "older";
            EXPECT_EQ(fvox_savePDFmemoryStreamToFile(doc, older.c_str()), -1);
            EXPECT_TRUE(hasReport(2, "The PDF is incomplete and is not saved as " + older));
            EXPECT_EQ(readFile(older), "older");
        }
        // Each pass opens a fresh document, so each pass closes its own.
        closeDocument(doc);
    }
    // At least five allocations inside the call must have been made to fail, and at least one of
    // them must have been reported as the finished file's memory error.
    EXPECT_GE(which, 5); // the walk reached into the call
    EXPECT_GT(refused, 0);
}

TEST_F(FileWriterTest, FailedSavesAreReportedThroughTheDocument) {
    FvoxDoc* doc = openDocument(true);
    EXPECT_EQ(fvox_savePDFmemoryStreamToFile(doc, "/tmp/early.pdf"), -1);
    // Saving before finishing is refused with a level-2 report.
    EXPECT_TRUE(hasReport(2, "fvox_finalizeAll() has not been called"));
    fvox_finalizeAll(doc);
    TempDir dir;
    const std::string missing = dir.file("missing/a.pdf");
    EXPECT_EQ(fvox_savePDFmemoryStreamToFile(doc, missing.c_str()), -1);
    EXPECT_TRUE(hasReport(1, "Cannot open output file: " + missing)) << reportList();
    // /dev/full opens without trouble but every write fails with ENOSPC. This tells the write
    // error apart from the open error above.
    EXPECT_EQ(fvox_savePDFmemoryStreamToFile(doc, "/dev/full"), -1);
    EXPECT_TRUE(hasReport(1, "Cannot write output file: /dev/full (No space left on device)"));
}

TEST_F(FileWriterTest, SavingToStandardOutputFlushesAndKeepsItOpen) {
    FvoxDoc* doc = openDocument(true);
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    fvox_finalizeAll(doc);
    testing::internal::CaptureStdout();
    // "-" means standard output. Writing "next" afterwards must follow the PDF directly, which
    // shows the stream was flushed and left open.
    EXPECT_EQ(fvox_savePDFmemoryStreamToFile(doc, "-"), 0);
    std::fputs("next", stdout);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), finishedPdf(doc) + "next");
    // In memory mode, saving to "-" does not set stdoutOutput. In file mode, naming "-" as the
    // output does set it, as FileModeToStandardOutput checks.
    EXPECT_FALSE(doc->stdoutOutput);
}

// File mode: the PDF goes straight to its file, page contents through
// temporary files; the bytes are the same as in memory.
TEST_F(FileWriterTest, FileModesWriteTheSameBytes) {
    const std::string inMemory = makeReportPdf(2);
    TempDir dir;
    setTempFolder(dir.path().string());
    const std::string file = dir.file("direct.pdf");
    FvoxDoc* doc = fvox_open(0, nullptr);
    docs_.push_back(doc);
    fvox_setErrorHandler(doc, recordReport);
    fvox_setOutputFilename(doc, file.c_str());
    // Mode 0 keeps page contents in temporary files instead of memory.
    fvox_setContentMemoryMode(doc, 0);
    fvox_enableCompression(doc, 1);
    fvox_init(doc);
    drawReportPages(doc, 2);
    // Counted after drawing but before finishing: the output file plus one temporary file for each
    // of the two pages.
    const auto temporaries = filesIn(dir.path());
    EXPECT_EQ(temporaries.size(), 3u); // the output and one file per page
    for (const std::string& name : temporaries)
        EXPECT_TRUE(name == "direct.pdf" || name.rfind("_fvox123--1-", 0) == 0) << name;
    ASSERT_EQ(fvox_finalizeAll(doc), 0) << reportList();
    // Finishing removes the temporary files, leaving only the PDF.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"direct.pdf"});
    EXPECT_EQ(readFile(file), inMemory);
    // In file mode the PDF is already written, so saving it again is refused.
    EXPECT_EQ(fvox_savePDFmemoryStreamToFile(doc, file.c_str()), -1);
    expectValidPdf(readFile(file));
}

TEST_F(FileWriterTest, FileModeWithoutANameWritesATemporaryPdf) {
    TempDir dir;
    setTempFolder(dir.path().string());
    FvoxDoc* doc = fvox_open(0, nullptr);
    docs_.push_back(doc);
    // Setting the flag directly, without an output name, makes finishing create a temporary PDF in
    // TMPDIR with the same prefix and a .pdf suffix.
    doc->outputInMemory = false;
    fvox_init(doc);
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    ASSERT_EQ(fvox_finalizeAll(doc), 0);
    const std::string name = fvox_getOutputFileName(doc);
    EXPECT_EQ(name.rfind(dir.path().string() + "/_fvox123--1-", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".pdf");
    expectValidPdf(readFile(name));
    std::filesystem::remove(name);
}

TEST_F(FileWriterTest, TemporaryContentFilesThatCannotBeMadeOrAreLeftOver) {
    TempDir dir;
    // TMPDIR points to a missing folder, so the temporary file built from the XXXXXX template
    // cannot be created.
    setTempFolder(dir.file("no-such-folder"));
    FvoxDoc* doc = fvox_open(0, nullptr);
    fvox_setErrorHandler(doc, recordReport);
    fvox_setContentMemoryMode(doc, 0);
    fvox_init(doc);
    EXPECT_EQ(fvox_pageInit(doc, 1, 0, kA4, kA4), -2);
    EXPECT_TRUE(hasReport(2, "Cannot open " + dir.file("no-such-folder") +
                                 "/_fvox123--1-1-XXXXXX as temporary content file"))
        << reportList();
    // After the failure the page slot stays empty, so the same page number can be started again.
    EXPECT_EQ(fvox_pageSlot(doc, 1), nullptr);

    // Closing a document that was never written removes its temporaries.
    setTempFolder(dir.path().string());
    // Retrying the same page succeeds once TMPDIR points to a real folder.
    EXPECT_EQ(fvox_pageInit(doc, 1, 0, kA4, kA4), 0);
    fvox_stroke(doc);
    EXPECT_EQ(filesIn(dir.path()).size(), 1u);
    // This document is not put on docs_ because it is closed here. Closing it unfinished must
    // delete its temporary contents file.
    EXPECT_EQ(fvox_close(doc), 0);
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

TEST_F(FileWriterTest, WriteFailuresInFileModeFailTheDocument) {
    FvoxDoc* doc = fvox_open(0, nullptr);
    docs_.push_back(doc);
    fvox_setErrorHandler(doc, recordReport);
    fvox_setOutputFilename(doc, "/dev/full");
    fvox_init(doc);
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    // In file mode the write error comes out of fvox_finalizeAll itself, with a level-2 report.
    EXPECT_EQ(fvox_finalizeAll(doc), -1);
    EXPECT_TRUE(hasReport(2, "Cannot write /dev/full (No space left on device)")) << reportList();
}

TEST_F(FileWriterTest, FileModeToStandardOutput) {
    FvoxDoc* doc = fvox_open(0, nullptr);
    docs_.push_back(doc);
    fvox_setOutputFilename(doc, "-");
    fvox_init(doc);
    // Capture starts before pageInit because file mode may write to standard output as soon as
    // pages begin.
    testing::internal::CaptureStdout();
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    EXPECT_EQ(fvox_finalizeAll(doc), 0);
    std::fputs("next", stdout);
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("%PDF-1.1\n", 0), 0u);
    // The last ten bytes are the six of %%EOF and its newline, followed by the four of "next".
    EXPECT_EQ(out.substr(out.size() - 10), "%%EOF\nnext");
    expectValidPdf(out.substr(0, out.size() - 4));
    EXPECT_TRUE(doc->stdoutOutput);
    // A PDF sent to standard output has no file to preview, so the preview is refused.
    EXPECT_EQ(fvox_launchPreview(doc), -1);
}

// A German desktop writes decimal commas with printf; the file must not
// notice.
TEST_F(FileWriterTest, GermanLocaleWritesTheSameBytes) {
    // Uncompressed, so the decimal numbers appear as plain text in the compared bytes.
    const std::string underC = makeReportPdf(2, false);
    std::string underGerman;
    {
        const GermanLocale german;
        ASSERT_TRUE(german.Active()) << GermanLocale::kMissing;
        underGerman = makeReportPdf(2, false);
    }
    EXPECT_EQ(underGerman, underC);
    expectValidPdf(underGerman);
    // The media box text is checked directly because the two files would also match if both were
    // wrong in the same way.
    EXPECT_NE(underC.find("/MediaBox [0 0 595 842]"), std::string::npos);
}
