/*
 * Checks the life of a PDF document object: fvox_open() fixes limits and defaults in state 1,
 * fvox_init() moves it to state 2, and only then can pages be initialised, switched, drawn on and
 * finalised before fvox_finalizeAll() and a save produce the file. Problems go to the document's
 * error handler; most tests install recordReport and look for the message with hasReport(), while
 * the default handler writes to stderr and can end the process. Viewer tests replace the launcher
 * with recordLaunch, so that opening a saved file only records the argument list, and put the
 * previous launcher back afterwards.
 */
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "FailingAllocator.h"
#include "MemoryLimit.h"
#include "PdfTestSupport.h"
#include "RecordedLaunches.h"
#include "TempDir.h"

namespace {

using DocumentTest = PdfTest;

// Media and crop box of an A4 page in points, lower-left then upper-right corner; most tests use
// it for both boxes.
constexpr const char* kA4 = "0 0 595 842";

// A launcher that fails for any argument list, standing for a viewer that cannot be started.
int failLaunch(const std::vector<std::string>&) {
    return -1;
}

// Starts no viewer: the tests only see what would have been started.
class ViewerTest : public PdfTest {
protected:
    // Clears the launches left by an earlier test and installs the recorder, keeping the launcher
    // it replaces.
    void SetUp() override {
        PdfTest::SetUp();
        launches().clear();
        previous_ = fvox_setViewerLauncher(recordLaunch);
    }
    // Restores the replaced launcher before the base tear-down, so later tests see the launcher as
    // it was.
    void TearDown() override {
        fvox_setViewerLauncher(previous_);
        PdfTest::TearDown();
    }
    // Null until SetUp stores the launcher that was in place before the recorder.
    FvoxLauncher previous_ = nullptr;
};

} // namespace

// ---- Limits -----------------------------------------------------------------

TEST_F(DocumentTest, LimitsTakeDefaultsWhereNotPositive) {
    // Fields in the order pages, fonts, images, annotations, objects, as the checks below read
    // them; a null pointer or any value of 0 or less takes the default, 100 for the first four and
    // 5000 for objects. Worked: {-5, 3, 0, 7, 10} becomes {100, 3, 100, 7, 10}.
    struct Case {
        const FvoxDocLimits* asked;
        FvoxDocLimits expected;
    };
    const FvoxDocLimits zeros{0, 0, 0, 0, 0};
    const FvoxDocLimits mixed{-5, 3, 0, 7, 10};
    const FvoxDocLimits negativeObjects{1, 1, 1, 1, -3};
    const Case cases[] = {
        {nullptr, {100, 100, 100, 100, 5000}},
        {&zeros, {100, 100, 100, 100, 5000}},
        {&mixed, {100, 3, 100, 7, 10}},
        {&negativeObjects, {1, 1, 1, 1, 5000}},
    };
    for (const Case& c : cases) {
        FvoxDoc* doc = fvox_open(0, c.asked);
        EXPECT_EQ(doc->maxPages, c.expected.maxPages);
        EXPECT_EQ(doc->maxFonts, c.expected.maxFonts);
        EXPECT_EQ(doc->maxImages, c.expected.maxImages);
        EXPECT_EQ(doc->maxAnnots, c.expected.maxAnnots);
        EXPECT_EQ(doc->maxObjects, c.expected.maxObjects);
        // A document only opened, not yet initialised, is in state 1.
        EXPECT_EQ(doc->state, 1);
        fvox_close(doc);
    }
}

TEST_F(DocumentTest, GlobalLimitsChangeOnlyPositiveDefaults) {
    // Only the positive values take effect: pages become 20 and annotations 30, while 0 and -1
    // leave fonts, images and objects at their defaults.
    fvox_setGlobalDocumentLimits(20, 0, -1, 30, 0);
    FvoxDoc* doc = fvox_open(0, nullptr);
    EXPECT_EQ(doc->maxPages, 20);
    EXPECT_EQ(doc->maxFonts, 100);
    EXPECT_EQ(doc->maxImages, 100);
    EXPECT_EQ(doc->maxAnnots, 30);
    EXPECT_EQ(doc->maxObjects, 5000);
    fvox_close(doc);
    // The global defaults outlive this test, so they are put back for the tests after it.
    fvox_setGlobalDocumentLimits(100, 100, 100, 100, 5000);
}

// Without limits the document takes mode 7 as given, serial -1, version 1.1 (checked as major × 10
// + minor), rotation 270, its default info texts, filter and English month names; fvox_init() then
// moves it to state 2 and sets the author.
TEST_F(DocumentTest, OpenSetsTheDocumentDefaults) {
    FvoxDoc* doc = fvox_open(7, nullptr);
    EXPECT_EQ(doc->mode, 7);
    EXPECT_EQ(doc->serial, -1);
    EXPECT_EQ(doc->versionMajor * 10 + doc->versionMinor, 11);
    EXPECT_EQ(doc->rotation, 270);
    EXPECT_EQ(doc->creator, "A Folivox program");
    EXPECT_EQ(doc->title, "No Title");
    EXPECT_EQ(doc->subject, "None");
    EXPECT_EQ(doc->keywords, "Folivox");
    EXPECT_EQ(doc->filterName, "/FlateDecode");
    EXPECT_EQ(doc->compression, 0);
    EXPECT_EQ(doc->monthNames[11], "Dec");
    EXPECT_EQ(doc->errorHandler, fvox_defaultErrorHandler);
    fvox_init(doc);
    EXPECT_EQ(doc->state, 2);
    EXPECT_EQ(doc->author, "Windows NT/95/98 User");
    fvox_close(doc);
}

// ---- Error handler ----------------------------------------------------------

TEST_F(DocumentTest, DefaultHandlerWritesTagMessageAndFullStop) {
    testing::internal::CaptureStderr();
    // The handler writes the tag, a colon and the message, then adds a full stop; with a null tag
    // only the message is written, and the document may be null.
    fvox_defaultErrorHandler(nullptr, 1, "Folivox", "Page number must be 1 or greater");
    fvox_defaultErrorHandler(nullptr, 2, nullptr, "no tag");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Folivox: Page number must be 1 or greater.\nno tag.\n");
}

TEST_F(DocumentTest, InitTwiceIsFatalWithTheDefaultHandler) {
    // Runs in a child process: the second fvox_init() makes the default handler print its message
    // and end the process with status 255. The message already ends in a full stop, so with the
    // one added it shows two.
    EXPECT_EXIT(
        {
            FvoxDoc* doc = fvox_open(0, nullptr);
            fvox_init(doc);
            fvox_init(doc);
        },
        testing::ExitedWithCode(255), "^Folivox: fvox_open\\(\\) has not been called\\.\\.\n$");
}

TEST_F(DocumentTest, InitTwiceWithAHandlerThatReturnsChangesNothing) {
    // openDocument() gives an initialised document whose handler records reports and returns, so
    // the second fvox_init() only reports and page 1 keeps its state.
    FvoxDoc* doc = openDocument();
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    fvox_init(doc);
    EXPECT_TRUE(hasReport(-1, "fvox_open() has not been called."));
    EXPECT_TRUE(doc->pages[1].isInitialised());
}

// ---- Pages ----------------------------------------------------------------------

TEST_F(DocumentTest, PageNumbersRunFromOneBelowTheLimit) {
    // With the default limit of 100 pages, page numbers run from 1 to 99; 0, negative numbers and
    // 100 are refused with -1 and a report.
    FvoxDoc* doc = openDocument();
    struct Case {
        int page;
        int result;
        const char* message;
    };
    const Case cases[] = {
        {0, -1, "Page number must be 1 or greater"},
        {-3, -1, "Page number must be 1 or greater"},
        {100, -1, "Too many pages: 100. Increase limit by fvox_open()"},
        {99, 0, nullptr},
        {1, 0, nullptr},
    };
    for (const Case& c : cases) {
        // Cleared each time so that a case sees only its own reports, and a valid page must leave
        // none.
        reports().clear();
        EXPECT_EQ(fvox_pageInit(doc, c.page, 0, kA4, kA4), c.result) << c.page;
        if (c.message)
            EXPECT_TRUE(hasReport(1, c.message)) << reportList();
        else
            EXPECT_TRUE(reports().empty()) << reportList();
    }
    // 99 stays the highest page though page 1 came last and is current.
    EXPECT_EQ(doc->highestPage, 99);
    EXPECT_EQ(doc->currentPage, 1);
}

// A caller's limits may allow far more than a document uses: a page
// numbered near 2^31 costs one page record, and the finished file's offset
// table holds the objects numbered, not the limit. Run under a memory limit,
// so that a table sized by a limit fails at once instead of filling the
// machine.
TEST_F(DocumentTest, HugeLimitsCostOnlyWhatIsUsed) {
    TempDir dir;
    constexpr int32_t most = INT32_MAX;
    // Page INT32_MAX - 1 is the largest number below a page limit of INT32_MAX; the third case
    // sets every limit to the maximum and uses page 2^30.
    const struct {
        const char* name;
        FvoxDocLimits limits;
        int page;
    } cases[] = {
        {"pages", {most, 0, 0, 0, 0}, most - 1},
        {"objects", {0, 0, 0, 0, most}, 1},
        {"all", {most, most, most, most, most}, 1 << 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.file(std::string(c.name) + ".pdf");
        // The document is made, finished and saved inside runWithMemoryLimit, whose result is the
        // lambda's step code: 0 when all went through, otherwise the first step that failed.
        const int status = runWithMemoryLimit([&] {
            FvoxDoc* doc = openDocument(true, &c.limits);
            int step = 0;
            if (fvox_pageInit(doc, c.page, 0, kA4, kA4) != 0)
                step = 1;
            else if (fvox_setlinewidth(doc, 2) != 0 || fvox_finalizeAll(doc) != 0)
                step = 2;
            else if (fvox_savePDFmemoryStreamToFile(doc, file.c_str()) != 0)
                step = 3;
            // The reports go to stderr so that they show alongside the result of the run.
            std::fputs(reportList().c_str(), stderr);
            return step;
        });
        ASSERT_EQ(status, 0) << "failed at 1 the page, 2 the finished file, 3 the save; "
                             << kChildBadAlloc << " std::bad_alloc; 128+ a signal";
        const std::string pdf = readFile(file);
        expectValidPdf(pdf);
        // The file counts one page whatever number it had, and its cross-reference table has 8
        // entries, 0 to 7, not one per allowed object.
        EXPECT_NE(pdf.find("/Type /Pages\n/Count 1\n"), std::string::npos);
        EXPECT_NE(pdf.find("xref\n0 8\n"), std::string::npos);
    }
}

// Any allocation of a new page may fail: the call then says so and gives
// -1, never an exception, and the document stays as it was and goes on.
TEST_F(DocumentTest, APageWithoutMemoryIsAnErrorAndChangesNothing) {
    // Both ways of keeping page content are walked: in memory, and in a temporary file held by
    // tempFile.
    for (bool inMemory : {true, false}) {
        long which = 0;
        // FailingAllocation(which) sets off an allocation failure chosen by which, and failed()
        // tells whether it struck during the call; which rises until the second fvox_pageInit()
        // runs through with no failure, ending the walk.
        for (;; ++which) {
            SCOPED_TRACE(testing::Message() << (inMemory ? "memory " : "file ") << which);
            FvoxDoc* doc = openDocument();
            fvox_setContentMemoryMode(doc, inMemory);
            // Page 1 is made before the guard, so only the new page's allocations are in reach of
            // the failure.
            ASSERT_EQ(fvox_pageInit(doc, 1, 0, kA4, kA4), 0);
            FvoxPage& first = doc->pages[1];
            reports().clear();
            reports().reserve(8); // the recorder is no part of the call
            int result = 0;
            bool failed = false;
            {
                FailingAllocation failing(which);
                result = fvox_pageInit(doc, 2, 0, kA4, kA4);
                failed = failing.failed();
            }
            if (!failed) {
                EXPECT_EQ(result, 0) << reportList();
                closeDocument(doc);
                break;
            }
            // After a failure, every pointer of the current state still belongs to page 1, slot 2
            // is empty, and only one domain is registered.
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(hasReport(1, "Not enough memory for a page")) << reportList();
            EXPECT_EQ(fvox_pageSlot(doc, 2), nullptr);
            EXPECT_EQ(doc->currentPage, 1);
            EXPECT_EQ(doc->highestPage, 1);
            EXPECT_EQ(doc->currentDomain, first.defaultDomain.get());
            EXPECT_EQ(doc->content, first.content.get());
            EXPECT_EQ(doc->contentFile, first.tempFile.get());
            EXPECT_EQ(doc->domainsSet.size(), 1u);
            // The same document then makes page 2 and a finished file with a sound cross-reference
            // table, so the failure left nothing half-built.
            EXPECT_EQ(fvox_pageInit(doc, 2, 0, kA4, kA4), 0) << reportList();
            EXPECT_EQ(fvox_finalizeAll(doc), 0) << reportList();
            expectCrossReferenceSound(finishedPdf(doc));
            closeDocument(doc);
        }
        // which ends at or above 3, so at least three allocations inside the call were made to
        // fail.
        EXPECT_GE(which, 3); // the walk reached into the call
    }
}

// A second fvox_pageInit() on a page not yet finalised reports, returns 0 and makes it current
// again, and drawing goes on in its content: fill gray 0, then 1. Once the page is finalised, the
// same call returns -2 with a second report.
TEST_F(DocumentTest, InitialisingAPageAgainSwitchesBackUnlessItIsFinalised) {
    FvoxDoc* doc = openDocument();
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    fvox_setgrayFill(doc, 0);
    fvox_pageInit(doc, 2, 0, kA4, kA4);
    EXPECT_EQ(fvox_pageInit(doc, 1, 0, kA4, kA4), 0);
    EXPECT_TRUE(hasReport(1, "Page 1 is already initialized"));
    EXPECT_EQ(doc->currentPage, 1);
    fvox_setgrayFill(doc, 1);
    EXPECT_EQ(currentContent(doc), "0.0000 g\n1.0000 g\n");

    fvox_finalizePage(doc, 1);
    reports().clear();
    EXPECT_EQ(fvox_pageInit(doc, 1, 0, kA4, kA4), -2);
    EXPECT_TRUE(hasReport(1, "Page 1 is already initialized"));
    EXPECT_TRUE(hasReport(2, "Cannot switch to page 1 because it has already been finalized"));
}

TEST_F(DocumentTest, SwitchingPages) {
    FvoxDoc* doc = openDocument();
    // Switching needs an initialised page; 5000, beyond the page limit, gets the same -1 and
    // message as a free slot.
    EXPECT_EQ(fvox_setCurrentPage(doc, 1), -1);
    EXPECT_TRUE(hasReport(2, "Cannot switch to page 1 because it has not been initialized"));
    EXPECT_EQ(fvox_setCurrentPage(doc, 5000), -1);
    EXPECT_TRUE(hasReport(2, "Cannot switch to page 5000 because it has not been initialized"));

    fvox_pageInit(doc, 1, 0, kA4, kA4);
    fvox_pageInit(doc, 2, 0, "0 0 100 200", "0 0 100 200");
    // Page 2 is current after its fvox_pageInit(), so the moveto goes there.
    fvox_rawMoveto(doc, 1, 2);
    EXPECT_EQ(fvox_setCurrentPage(doc, 1), 0);
    // Switching brings back the page's own media box.
    EXPECT_EQ(doc->mediaBox, kA4);
    fvox_rawLineto(doc, 3, 4);
    EXPECT_EQ(fvox_setCurrentPage(doc, 2), 0);
    // Page 2 holds only its moveto; the lineto went to page 1.
    EXPECT_EQ(currentContent(doc), "1.000 2.000 m\n");
    // The page's own default domain comes back with it.
    EXPECT_FLOAT_EQ(fvox_yDomain2Points(doc, 1), 72);
    EXPECT_EQ(doc->currentDomain, doc->pages[2].defaultDomain.get());
}

TEST_F(DocumentTest, FinalisedPageIsNoLongerDrawnOn) {
    FvoxDoc* doc = openDocument();
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    fvox_setlinewidth(doc, 2);
    // Finalising again returns 0 and leaves the page as it was.
    EXPECT_EQ(fvox_finalizePage(doc, 1), 0);
    EXPECT_EQ(fvox_finalizePage(doc, 1), 0); // no further effect
    EXPECT_EQ(doc->pages[1].flags, kFvoxPageFinalized);
    // With no current content, drawing calls report that there is no current page.
    EXPECT_EQ(doc->content, nullptr);

    reports().clear();
    EXPECT_EQ(fvox_stroke(doc), -1);
    EXPECT_TRUE(hasReport(2, "No current page: call fvox_pageInit() first")) << reportList();
    // Switching to a finalised page gives -2, unlike -1 for an uninitialised one, and its duration
    // can no longer be set; the finalised content is kept as drawn.
    EXPECT_EQ(fvox_setCurrentPage(doc, 1), -2);
    EXPECT_EQ(fvox_setPageDuration(doc, 3), -1);
    EXPECT_EQ(std::string(doc->pages[1].content->buffer), "2.0000 w\n");

    // A page that was never initialised cannot be finalised.
    EXPECT_EQ(fvox_finalizePage(doc, 7), -1);
    EXPECT_TRUE(hasReport(2, "Cannot finalize page 7 because it has not been initialized"));
}

TEST_F(DocumentTest, DrawingBeforeAnyPageIsReportedAndDropped) {
    FvoxDoc* doc = openDocument();
    // openDocument() makes no page, so drawing is refused with -1.
    EXPECT_EQ(fvox_rawMoveto(doc, 1, 1), -1);
    EXPECT_TRUE(hasReport(2, "No current page: call fvox_pageInit() first"));
    // Opened but not initialised, with the recording handler installed by hand; both the page and
    // the finalising call give -1.
    FvoxDoc* notInitialised = fvox_open(0, nullptr);
    fvox_setErrorHandler(notInitialised, recordReport);
    EXPECT_EQ(fvox_pageInit(notInitialised, 1, 0, kA4, kA4), -1);
    EXPECT_TRUE(hasReport(1, "fvox_init() has not been called."));
    EXPECT_EQ(fvox_finalizeAll(notInitialised), -1);
    fvox_close(notInitialised);
}

TEST_F(DocumentTest, BoxesMustBeFourNumbers) {
    FvoxDoc* doc = openDocument();
    struct Case {
        const char* media;
        const char* crop;
        int result;
        const char* storedCrop;
    };
    // A media box must be four numbers, in forms such as ' -1', '+2', '.5' and '3.', and is stored
    // as written, or the page is refused with -1; a crop box that is missing, has three or five
    // numbers, an exponent or a comma gives way to the media box.
    const Case cases[] = {
        {"0 0 595 842", "10 10 585.5 832", 0, "10 10 585.5 832"},
        {"0 0 595 842", "0 0 595", 0, "0 0 595 842"},
        {"0 0 595 842", nullptr, 0, "0 0 595 842"},
        {"0 0 595 842", "0 0 1e3 842", 0, "0 0 595 842"},
        {"0 0 595 842", "0 0 595 842 7", 0, "0 0 595 842"},
        {" -1 +2 .5 3. ", "0,0 595 842 0", 0, " -1 +2 .5 3. "},
        {"0 0 595", kA4, -1, nullptr},
        {"A4", kA4, -1, nullptr},
    };
    // Page numbers advance only after a page was made, so a refused case tries the next free
    // number and leaves it empty.
    int page = 1;
    for (const Case& c : cases) {
        EXPECT_EQ(fvox_pageInit(doc, page, 0, c.media, c.crop), c.result) << c.media;
        if (c.result == 0) {
            EXPECT_EQ(doc->pages[static_cast<size_t>(page)].cropBox, c.storedCrop);
            ++page;
        }
    }
    EXPECT_TRUE(hasReport(1, "Crop box \"0 0 595\" is not four numbers; the media box is used"));
    EXPECT_TRUE(hasReport(1, "Media box \"A4\" is not four numbers"));
    EXPECT_EQ(fvox_pageSlot(doc, page), nullptr);
}

TEST_F(DocumentTest, RotationCodes) {
    FvoxDoc* doc = openDocument();
    // Rotation codes 1 and 2 give 270 and 90 degrees; 0, 3 and 4 give 0. Both the document and the
    // new page take the value, replacing the 270 set by fvox_open().
    const int expected[] = {0, 270, 90, 0, 0};
    for (int code = 0; code < 5; ++code) {
        fvox_pageInit(doc, code + 1, code, kA4, kA4);
        EXPECT_EQ(doc->rotation, expected[code]);
        EXPECT_EQ(doc->pages[static_cast<size_t>(code + 1)].rotation, expected[code]);
    }
}

TEST_F(DocumentTest, PageTransitions) {
    FvoxDoc* doc = openDocument();
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    struct Case {
        int effect;
        int horizontal;
        int inward;
        const char* text;
    };
    // Each effect gives its /S name and a duration with three decimals; Split takes /Dm from
    // horizontal and /M from inward, Blinds only /Dm, Box only /M, Wipe and Glitter the direction
    // /Di. Codes 7 and 0 both give /S /R with no duration.
    const Case cases[] = {
        {1, 1, 1, "/S /Split /D 1.500 /Dm /H /M /I"},
        {1, 0, 0, "/S /Split /D 1.500 /Dm /V /M /O"},
        {2, 1, 0, "/S /Blinds /D 1.500 /Dm /H"},
        {3, 0, 1, "/S /Box /D 1.500 /M /I"},
        {4, 0, 0, "/S /Wipe /D 1.500 /Di 90.25"},
        {5, 0, 0, "/S /Dissolve /D 1.500"},
        {6, 0, 0, "/S /Glitter /D 1.500 /Di 90.25"},
        {7, 0, 0, "/S /R"},
        {0, 0, 0, "/S /R"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fvox_setPageTransition(doc, c.effect, 1.5f, 90.25f, c.horizontal, c.inward), 0);
        EXPECT_EQ(doc->pages[1].transition, c.text);
    }
    // A NaN direction or an infinite duration is refused with -1, and the earlier transition and
    // the unset duration -1 remain.
    EXPECT_EQ(fvox_setPageTransition(doc, 4, 1.5f, NAN, 0, 0), -1);
    EXPECT_EQ(doc->pages[1].transition, "/S /R");
    EXPECT_EQ(fvox_setPageDuration(doc, INFINITY), -1);
    EXPECT_EQ(doc->pages[1].duration, -1.0f);
}

// ---- Settings -------------------------------------------------------------------

TEST_F(DocumentTest, VersionIsOnlyEverRaised) {
    FvoxDoc* doc = openDocument();
    struct Step {
        int major, minor;
        int expected; // major * 10 + minor
    };
    // Worked: 1.0 is below the starting 1.1 and 1.2 below 1.3, so nothing changes; 1.4 after 2.0
    // also keeps 20, since the major number decides first.
    const Step steps[] = {{1, 0, 11}, {1, 3, 13}, {1, 2, 13}, {2, 0, 20}, {1, 4, 20}, {2, 1, 21}};
    for (const Step& s : steps) {
        fvox_requirePDFVersion(doc, s.major, s.minor);
        EXPECT_EQ(doc->versionMajor * 10 + doc->versionMinor, s.expected);
    }
}

TEST_F(DocumentTest, CompressionNeedsAFlateFilter) {
    FvoxDoc* doc = fvox_open(0, nullptr);
    fvox_setErrorHandler(doc, recordReport);
    // Turning compression on also raises the minor version to 2.
    fvox_enableCompression(doc, 1);
    EXPECT_EQ(doc->compression, 1);
    EXPECT_EQ(doc->versionMinor, 2);
    fvox_enableCompression(doc, 0);
    EXPECT_EQ(doc->compression, 0);

    // An external compressor with any filter but /FlateDecode keeps compression off, with a
    // report.
    fvox_setExternalCompressor(doc, "/usr/bin/lzw", "/LZWDecode");
    fvox_enableCompression(doc, 1);
    EXPECT_EQ(doc->compression, 0);
    EXPECT_TRUE(hasReport(1, "Compression needs the filter /FlateDecode, not /LZWDecode"));
    // With the external compressor removed, compression still stays off, now with no report.
    fvox_setExternalCompressor(doc, nullptr, nullptr);
    reports().clear();
    fvox_enableCompression(doc, 1);
    EXPECT_EQ(doc->compression, 0);
    EXPECT_TRUE(reports().empty());
    fvox_close(doc);
}

TEST_F(DocumentTest, InfoTextsKeepTheirLengths) {
    FvoxDoc* doc = fvox_open(0, nullptr);
    // Texts are cut to fixed lengths: 62 characters for title and creator, 126 for keywords; a
    // null subject becomes empty.
    const std::string longText(300, 'x');
    fvox_setTitle(doc, longText.c_str());
    fvox_setCreator(doc, longText.c_str());
    fvox_setSubject(doc, nullptr);
    fvox_setKeywords(doc, longText.c_str());
    EXPECT_EQ(doc->title.size(), 62u);
    EXPECT_EQ(doc->creator.size(), 62u);
    EXPECT_EQ(doc->subject, "");
    EXPECT_EQ(doc->keywords.size(), 126u);
    // The output name is never shortened: that would write somewhere else.
    const std::string longName = "/tmp/" + std::string(1100, 'n') + ".pdf";
    fvox_setOutputFilename(doc, longName.c_str());
    EXPECT_EQ(std::string(fvox_getOutputFileName(doc)), longName);
    // Setting an output name switches off output to memory.
    EXPECT_FALSE(doc->outputInMemory);
    EXPECT_STREQ(fvox_libraryVersion(), "2.02-r1-2");
    EXPECT_STREQ(fvox_platform(), "Windows 9x/NT");
    fvox_close(doc);
}

TEST_F(DocumentTest, DocumentIdsCountUpOnce) {
    // A record at 0 or at -1 gets the next number, the first at least 1; a record that already
    // holds an id keeps it on a second call.
    int first = 0;
    fvox_assignDocumentId(&first);
    int second = -1;
    fvox_assignDocumentId(&second);
    EXPECT_GE(first, 1);
    EXPECT_EQ(second, first + 1);
    fvox_assignDocumentId(&second);
    EXPECT_EQ(second, first + 1);
}

// ---- Viewer ----------------------------------------------------------------------

TEST_F(ViewerTest, OpensTheSavedFileWithXdgOpenAndAnAbsolutePath) {
    // fvox_launchPreview() opens the file last saved; fvox_shellOpen() turns the relative '-x.pdf'
    // into a path under the working directory, so the argument does not begin with a dash. Each
    // launch is recorded as xdg-open and one path.
    FvoxDoc* doc = openDocument();
    fvox_finalizeAll(doc);
    TempDir dir;
    fvox_savePDFmemoryStreamToFile(doc, dir.file("Rangliste.pdf").c_str());
    EXPECT_EQ(fvox_launchPreview(doc), 0);
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(fvox_shellOpen(doc, "-x.pdf"), 0);
    ASSERT_EQ(launches().size(), 2u);
    EXPECT_EQ(launches()[0], (std::vector<std::string>{"xdg-open", dir.file("Rangliste.pdf")}));
    EXPECT_EQ(launches()[1], (std::vector<std::string>{"xdg-open", cwd + "/-x.pdf"}));
}

TEST_F(ViewerTest, NothingIsStartedWithoutAFile) {
    FvoxDoc* doc = openDocument();
    fvox_finalizeAll(doc);
    // An empty name, output to stdout by '-', and stdout output switched on after a name all leave
    // no file to show, so each preview gives -1 and nothing is launched.
    fvox_savePDFmemoryStreamToFile(doc, "");
    EXPECT_EQ(fvox_launchPreview(doc), -1);
    testing::internal::CaptureStdout();
    fvox_savePDFmemoryStreamToFile(doc, "-");
    // Takes the PDF written to stdout so that it does not mix with the test output.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(fvox_launchPreview(doc), -1);
    fvox_setOutputFilename(doc, "report.pdf");
    fvox_setStdoutOutput(doc, 1);
    EXPECT_EQ(fvox_launchPreview(doc), -1);
    EXPECT_TRUE(launches().empty());
}

// A save that failed leaves nothing worth showing: no file, a broken one,
// or an older export under the same name.
TEST_F(ViewerTest, NothingIsShownAfterAFailedSave) {
    TempDir dir;
    const std::string file = dir.file("Rangliste.pdf");
    FvoxDoc* doc = openDocument();
    fvox_finalizeAll(doc);
    // A directory that does not exist and /dev/full, which fails every write, make the save fail
    // and the preview refused.
    for (const std::string& name : {dir.file("missing/Rangliste.pdf"), std::string("/dev/full")}) {
        EXPECT_EQ(fvox_savePDFmemoryStreamToFile(doc, name.c_str()), -1);
        EXPECT_EQ(fvox_launchPreview(doc), -1) << name;
    }
    ASSERT_EQ(fvox_savePDFmemoryStreamToFile(doc, file.c_str()), 0);
    EXPECT_EQ(fvox_launchPreview(doc), 0);
    // A failed save also withdraws the file saved before it.
    EXPECT_EQ(fvox_savePDFmemoryStreamToFile(doc, "/dev/full"), -1);
    EXPECT_EQ(fvox_launchPreview(doc), -1);
    ASSERT_EQ(fvox_savePDFmemoryStreamToFile(doc, file.c_str()), 0);
    // After a new output name, the saved file is no longer the one named, so the preview is
    // refused; only the first good save was ever launched.
    fvox_setOutputFilename(doc, dir.file("other.pdf").c_str());
    EXPECT_EQ(fvox_launchPreview(doc), -1);
    EXPECT_EQ(launches(), (std::vector<std::vector<std::string>>{{"xdg-open", file}}));

    // The same when the document writes its file itself.
    const struct {
        std::string name;
        int result;
    } direct[] = {{"/dev/full", -1}, {dir.file("direct.pdf"), 0}};
    // Here fvox_finalizeAll() writes the named file itself, and the preview follows its result: -1
    // for /dev/full, 0 with a launch for direct.pdf.
    for (const auto& c : direct) {
        FvoxDoc* own = fvox_open(0, nullptr);
        docs_.push_back(own);
        fvox_setErrorHandler(own, recordReport);
        fvox_setOutputFilename(own, c.name.c_str());
        fvox_init(own);
        EXPECT_EQ(fvox_finalizeAll(own), c.result) << c.name;
        EXPECT_EQ(fvox_launchPreview(own), c.result) << c.name;
    }
    EXPECT_EQ(launches().size(), 2u);
    EXPECT_EQ(launches().back(), (std::vector<std::string>{"xdg-open", dir.file("direct.pdf")}));
}

TEST_F(ViewerTest, AViewerThatCannotStartIsReported) {
    FvoxDoc* doc = openDocument();
    // The recorder is replaced by a launcher that fails; TearDown still restores the launcher from
    // before SetUp.
    fvox_setViewerLauncher(failLaunch);
    // A failing launch gives -1 and a report naming the file.
    EXPECT_EQ(fvox_shellOpen(doc, "/tmp/a.pdf"), -1);
    EXPECT_TRUE(hasReport(2, "Cannot open /tmp/a.pdf in the viewer"));
}

TEST(Spawn, StartsAProgramWithAnArgumentListAndNoShell) {
    TempDir dir;
    // A shell would expand the "*" and the "$"; touch takes them as they are.
    const std::string name = dir.file("made by $USER *");
    // The program and each argument go as separate entries; the call starts the program and
    // returns, and the file may appear later, so the loop polls for up to 500 × 10 ms = 5 seconds.
    ASSERT_EQ(fvox_spawnDetached({"touch", name}), 0);
    for (int i = 0; i < 500 && !std::filesystem::exists(name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(name));
    // An unknown program and an empty argument list both give -1.
    EXPECT_EQ(fvox_spawnDetached({"kavalkado-no-such-program"}), -1);
    EXPECT_EQ(fvox_spawnDetached({}), -1);
}
