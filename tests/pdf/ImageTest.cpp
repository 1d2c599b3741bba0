// JPEG pictures on pages: the placement, the one XObject per file, the
// header reader's refusals, and what pdfimages takes out of the file.

#include <regex>

#include "JpegFixture.h"
#include "PdfTestSupport.h"
#include "TempDir.h"

namespace {

constexpr const char* kA4 = "0 0 595 842";

class ImageTest : public PdfTest {
protected:
    std::string jpegFile(const std::string& name, int width, int height, int components,
                         bool progressive = false) {
        // Each test gets its own temporary directory, and the JPEG is generated with the requested
        // size, component count and progressive flag.
        const std::string file = dir_.file(name);
        writeBytes(file, makeJpeg(width, height, components, progressive));
        return file;
    }

    // Places an image the way the reports do: size in points, no scales,
    // inside a saved graphics state.
    int place(FvoxDoc* doc, const std::string& file, float width, float height) {
        float scale = 0;
        // x 40, y -800 and no rotation. Both scale pointers point to the same zero variable, so
        // the given width and height decide the size, and the last argument 1 wraps the drawing in
        // q/Q.
        return fvox_rawImportImage(doc, file.c_str(), 0, 40, -800, 0, &width, &height, &scale,
                                   &scale, 1);
    }

    std::string save(FvoxDoc* doc, const std::string& name) {
        // Finalizing must succeed before the memory stream is written out to the file.
        EXPECT_EQ(fvox_finalizeAll(doc), 0) << reportList();
        const std::string file = dir_.file(name);
        EXPECT_EQ(fvox_savePDFmemoryStreamToFile(doc, file.c_str()), 0);
        return file;
    }

    TempDir dir_;
};

TEST_F(ImageTest, SponsorPictureIsPlacedInASavedState) {
    FvoxDoc* doc = pageDocument();
    const std::string file = jpegFile("sponsor.jpg", 120, 40, 3);
    ASSERT_EQ(place(doc, file, 150, 50), 0) << reportList();
    // The placement is a translation to the given point, then a scale to the width and height in
    // points, then the image by name; the first image in the document is named IMfvox0.
    EXPECT_EQ(currentContent(doc), "\nq\n1.0000 0.0000 0.0000 1.0000 40.0000 -800.0000 cm\n"
                                   "150.0000 0.0000 0.0000 50.0000 0.0000 0.0000 cm\n"
                                   "/IMfvox0 Do\nQ\n");
    // Turned and without the saved state.
    float w = 0, h = 0, sx = 0, sy = 0;
    const std::string before = currentContent(doc);
    // Zero sizes and scales give the natural pixel size 120 by 40, the rotation adds its own cm
    // line, and the last argument 0 leaves out q/Q. The same file reuses the name IMfvox0.
    ASSERT_EQ(fvox_rawImportImage(doc, file.c_str(), 0, 1, 2, 90, &w, &h, &sx, &sy, 0), 0);
    EXPECT_EQ(currentContent(doc).substr(before.size()),
              "1.0000 0.0000 0.0000 1.0000 1.0000 2.0000 cm\n"
              "-0.0000 1.0000 -1.0000 -0.0000 0.0000 0.0000 cm\n"
              "120.0000 0.0000 0.0000 40.0000 0.0000 0.0000 cm\n/IMfvox0 Do\n");
}

TEST_F(ImageTest, SizeFollowsTheFirstValueGiven) {
    FvoxDoc* doc = pageDocument();
    const std::string file = jpegFile("wide.jpg", 200, 50, 3);
    const struct {
        float width, height, xScale, yScale;
        float outWidth, outHeight, outXScale, outYScale;
    } cases[] = {
        {0, 0, 0, 0, 200, 50, 1, 1},       {100, 0, 0, 0, 100, 25, 0.5f, 0.5f},
        {0, 10, 0, 0, 40, 10, 0.2f, 0.2f}, {0, 0, 2, 0, 400, 100, 2, 2},
        {0, 0, 0, 3, 600, 150, 3, 3},      {100, 100, 0, 0, 100, 100, 0.5f, 2},
        {0, 0, 1e-6f, 0, 200, 50, 1, 1},   {-100, 0, 0, 0, -100, -25, -0.5f, -0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << " " << c.height << " " << c.xScale << " " << c.yScale);
        float w = c.width, h = c.height, sx = c.xScale, sy = c.yScale;
        ASSERT_EQ(fvox_rawImportImage(doc, file.c_str(), 0, 0, 0, 0, &w, &h, &sx, &sy, 0), 0);
        EXPECT_FLOAT_EQ(w, c.outWidth);
        EXPECT_FLOAT_EQ(h, c.outHeight);
        EXPECT_FLOAT_EQ(sx, c.outXScale);
        EXPECT_FLOAT_EQ(sy, c.outYScale);
    }
}

TEST_F(ImageTest, OneObjectPerFileHoweverManyPagesUseIt) {
    // The colour picture goes on every page and the gray one only on page 2, so the document
    // should hold exactly two image objects.
    FvoxDoc* doc = openDocument(true);
    const std::string colour = jpegFile("colour.jpg", 64, 32, 3);
    const std::string gray = jpegFile("gray.jpg", 16, 16, 1);
    for (int p = 1; p <= 3; ++p) {
        ASSERT_EQ(fvox_pageInit(doc, p, 0, kA4, kA4), 0);
        ASSERT_EQ(place(doc, colour, 64, 32), 0);
        if (p == 2) {
            ASSERT_EQ(place(doc, gray, 16, 16), 0);
        }
        fvox_finalizePage(doc, p);
    }
    const std::string file = save(doc, "three.pdf");
    const std::string pdf = readFile(file);
    expectValidPdf(pdf);
    EXPECT_EQ(doc->images.size(), 2u);
    // The shared resource dictionary names objects 11 and 12. The procedure set lists both ImageB
    // and ImageC because one gray and one colour picture are used.
    EXPECT_NE(pdf.find("/XObject <<\n/IMfvox0 11 0 R\n/IMfvox1 12 0 R\n>>\n"), std::string::npos);
    EXPECT_NE(pdf.find("4 0 obj\n[/PDF /Text /ImageB /ImageC ]\nendobj\n"), std::string::npos);
    // The stream length equals the JPEG file's size, since the bytes are embedded as they are,
    // under DCTDecode with the header's width, height and colour space.
    EXPECT_NE(pdf.find("11 0 obj\n<<\n/Type /XObject\n/Subtype /Image\n/Name /IMfvox0\n"
                       "/Width 64\n/Height 32\n/Filter /DCTDecode\n/BitsPerComponent 8\n"
                       "/ColorSpace /DeviceRGB\n/Length " +
                       std::to_string(readFile(colour).size()) + "\n>>\nstream\n"),
              std::string::npos);
    EXPECT_NE(pdf.find("/ColorSpace /DeviceGray\n"), std::string::npos);

    // Every use on every page refers to the same object, which pdfimages
    // takes out byte for byte.
    const ToolResult list = runTool({"pdfimages", "-list", file});
    std::smatch m;
    std::string rest = list.output;
    std::vector<std::string> objects;
    // The regex takes the page number (one digit, which is enough for three pages) in group 1 and
    // the object number in group 5; the other groups only anchor the row.
    static const std::regex row(
        R"(\n +(\d) +\d+ image +(\d+) +(\d+) +(\w+) +\d+ +8 +jpeg +no +(\d+) +0)");
    while (std::regex_search(rest, m, row)) {
        objects.push_back(m[1].str() + ":" + m[5].str());
        rest = m.suffix();
    }
    // All three pages refer to object 11, and only page 2 also refers to object 12.
    EXPECT_EQ(objects, (std::vector<std::string>{"1:11", "2:11", "2:12", "3:11"})) << list.output;
    // Extracting page 2 with -j writes the two JPEG streams, which must match the source files
    // byte for byte.
    ASSERT_EQ(runTool({"pdfimages", "-j", "-f", "2", "-l", "2", file, dir_.file("out")}).status, 0);
    EXPECT_EQ(readFile(dir_.file("out-000.jpg")), readFile(colour));
    EXPECT_EQ(readFile(dir_.file("out-001.jpg")), readFile(gray));
}

TEST_F(ImageTest, ProgressiveJpegNeedsVersionOnePointThree) {
    FvoxDoc* doc = pageDocument();
    ASSERT_EQ(place(doc, jpegFile("progressive.jpg", 8, 8, 3, true), 8, 8), 0);
    ASSERT_EQ(fvox_finalizeAll(doc), 0);
    // Placing a progressive JPEG raises the header from the default to version 1.3.
    EXPECT_EQ(finishedPdf(doc).substr(0, 9), "%PDF-1.3\n");
}

TEST_F(ImageTest, InvertedImageGetsADecodeArray) {
    FvoxDoc* doc = pageDocument();
    float w = 0, h = 0, sx = 0, sy = 0;
    const std::string file = jpegFile("invert.jpg", 8, 8, 3);
    // An import flag of 4 asks for inversion, which appears as a Decode array of 1 0 per component
    // for the three colour components.
    ASSERT_EQ(fvox_rawImportImage(doc, file.c_str(), 0, 0, 0, 0, &w, &h, &sx, &sy, 4), 0);
    ASSERT_EQ(fvox_finalizeAll(doc), 0);
    EXPECT_NE(finishedPdf(doc).find("/Decode [1 0 1 0 1 0]\n"), std::string::npos);
}

// A header with bytes between two markers: the warning, and still the size.
TEST_F(ImageTest, GarbageBetweenMarkersIsReportedAndSkipped) {
    std::string jpeg = makeJpeg(30, 20, 1);
    // The three bytes go at offset 20: two for the start marker, two for the APP0 marker and the
    // 16 counted by its length field.
    jpeg.insert(2 + 2 + 16, "\x12\x34\x56"); // after the 18-byte APP0 segment
    const std::string file = dir_.file("garbage.jpg");
    writeBytes(file, jpeg);
    FvoxImage image;
    // The reader warns about the stray bytes but still returns the same result as for a good file
    // and fills in the width, height and components.
    EXPECT_EQ(read_JPEG_header(file.c_str(), image), 0xDA);
    EXPECT_EQ(image.width, 30);
    EXPECT_EQ(image.height, 20);
    EXPECT_EQ(image.components, 1);
    EXPECT_TRUE(hasReport(1, "Warning: garbage data found in JPEG file")) << reportList();
}

// A size that works out beyond the float range (a height of 3e38 makes the
// width infinite) refuses the whole call: nothing on the page, no table
// entry, no raised version, and the sizes handed in stay as they were.
TEST_F(ImageTest, ASizeThatIsNotFiniteRefusesTheWholeCall) {
    FvoxDoc* doc = pageDocument();
    const std::string placed = jpegFile("placed.jpg", 120, 40, 3);
    // The first successful placement fixes the baseline: one table entry, one use on page 1 and
    // version minor 1.
    ASSERT_EQ(place(doc, placed, 120, 40), 0);
    const std::string progressive = jpegFile("progressive.jpg", 120, 40, 3, true);
    const std::string before = currentContent(doc);
    const struct {
        float width, height, xScale, yScale;
    } sizes[] = {
        {0, 3e38f, 0, 0},
        {0, -3e38f, 0, 0},
        {0, 0, 3e38f, 0},
        {0, 0, 0, 3e38f},
    };
    // The progressive file would raise the version to 1.3, so checking versionMinor after each
    // refusal shows that nothing was changed before the refusal.
    for (const std::string& file : {placed, progressive}) {
        for (const auto& c : sizes) {
            SCOPED_TRACE(testing::Message() << file << " " << c.width << " " << c.height << " "
                                            << c.xScale << " " << c.yScale);
            reports().clear();
            float w = c.width, h = c.height, sx = c.xScale, sy = c.yScale;
            EXPECT_EQ(fvox_rawImportImage(doc, file.c_str(), 0, 10, 10, 0, &w, &h, &sx, &sy, 1),
                      -1);
            EXPECT_TRUE(
                hasReport(1, "Cannot place image " + file + " at a size that is not finite"))
                << reportList();
            EXPECT_EQ(currentContent(doc), before);
            EXPECT_EQ(doc->images.size(), 1u);
            EXPECT_EQ(doc->pages[1].imagesUsed.size(), 1u);
            EXPECT_EQ(doc->versionMinor, 1);
            // The in/out sizes are compared to what was passed in, proving that a refused call
            // writes nothing back.
            EXPECT_EQ((std::array<float, 4>{w, h, sx, sy}),
                      (std::array<float, 4>{c.width, c.height, c.xScale, c.yScale}));
        }
    }
    // The page goes on, and the file holds the two pictures placed.
    ASSERT_EQ(place(doc, progressive, 60, 20), 0) << reportList();
    EXPECT_EQ(doc->versionMinor, 3);
    const std::string pdf = finishChecked(doc);
    const std::string object = "/Subtype /Image";
    size_t objects = 0;
    for (size_t at = pdf.find(object); at != std::string::npos; at = pdf.find(object, at + 1))
        ++objects;
    EXPECT_EQ(objects, 2u);
}

// Files that are no usable JPEG are refused at once; nothing reaches the
// page or the image table.
TEST_F(ImageTest, UnusableFilesAreRefused) {
    const std::string good = makeJpeg(16, 16, 3);
    const size_t sof = good.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    std::string zeroWidth = good;
    // Offset 7 from the frame marker skips the marker, the length and one precision byte and the
    // two height bytes, so this zeroes the width field.
    zeroWidth[sof + 7] = zeroWidth[sof + 8] = 0;
    // The frame segment is cut out up to the next FF C4 marker, leaving a header with no frame.
    std::string noFrame = good.substr(0, sof) + good.substr(good.find("\xFF\xC4"));
    // Bytes 4 and 5 are the length field of the first segment after the start marker; a length of
    // 1 cannot even cover the field itself.
    std::string badLength = good.substr(0, 4) + std::string("\x00\x01", 2) + good.substr(6);
    const struct {
        const char* name;
        std::string bytes;
        int type;
        int result;
        const char* report;
    } cases[] = {
        {"picture.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 0, -2, "Not a JPEG file"},
        {"empty.jpg", "", 0, -2, "Not a JPEG file"},
        {"cut.jpg", good.substr(0, 30), 0, -3, "Premature EOF in JPEG file"},
        {"cut-in-frame.jpg", good.substr(0, sof + 6), 0, -3, "Premature EOF in JPEG file"},
        {"zero.jpg", zeroWidth, 0, -3, "JPEG frame has no size"},
        {"noframe.jpg", noFrame, 0, -3, "No frame header in JPEG file"},
        {"length.jpg", badLength, 0, -3, "Erroneous JPEG marker length"},
        {"tiff.tif", good, 3, -1, "LIBTIFF library support is not compiled in."},
        {"other.img", good, 5, -1, "PDFIMG support is not compiled in."},
        {"raw.img", good, 4, -1, "Image type 4 cannot be embedded: "},
        {"unknown.img", good, 9, -4, ""},
    };
    // The results fall into groups: -2 for files that are not JPEG, -3 for a broken header, -1 for
    // an unsupported type and -4 for an unknown type, which gives no report. Each case uses a new
    // document, so the empty content and table are checked from scratch.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FvoxDoc* doc = pageDocument();
        reports().clear();
        const std::string file = dir_.file(c.name);
        writeBytes(file, c.bytes);
        float w = 0, h = 0, sx = 0, sy = 0;
        EXPECT_EQ(fvox_rawImportImage(doc, file.c_str(), c.type, 0, 0, 0, &w, &h, &sx, &sy, 1),
                  c.result);
        EXPECT_EQ(currentContent(doc), "");
        EXPECT_EQ(doc->images.size(), 0u);
        if (*c.report) {
            EXPECT_NE(reportList().find(c.report), std::string::npos) << reportList();
        }
        closeDocument(doc);
    }
    FvoxDoc* doc = pageDocument();
    const std::string missing = dir_.file("missing.jpg");
    // A file that cannot be opened gives -1, while an existing file that is not a JPEG gives -2
    // with a different report.
    EXPECT_EQ(place(doc, missing, 10, 10), -1);
    EXPECT_TRUE(hasReport(1, "Can't open image file: " + missing)) << reportList();
    const std::string png = dir_.file("picture.png");
    EXPECT_EQ(place(doc, png, 10, 10), -2);
    EXPECT_TRUE(hasReport(1, "Not a JPEG file?: " + png)) << reportList();
}

// A program that installs only the document's handler still hears of a
// picture that is not there; the page stays without it.
TEST_F(ImageTest, AMissingPictureIsReportedThroughTheDocument) {
    FvoxDoc* doc = pageDocument();
    // With no global handler installed, the report reaches the recorder through the document's own
    // handler, at level 1 under the document's tag.
    fvox_setGlobalErrorHandler(nullptr);
    const std::string missing = dir_.file("sponsor.jpg");
    EXPECT_EQ(place(doc, missing, 10, 10), -1);
    ASSERT_EQ(reports().size(), 1u) << reportList();
    EXPECT_EQ(reports()[0].level, 1);
    EXPECT_EQ(reports()[0].tag, "Folivox");
    EXPECT_EQ(reports()[0].message, "Cannot open image file: " + missing);
    EXPECT_EQ(currentContent(doc), "");
    EXPECT_EQ(doc->images.size(), 0u);
}

TEST_F(ImageTest, FullImageTableAndMissingPageAreReported) {
    // The third limit caps the image table at one entry, as the report's count shows.
    const FvoxDocLimits limits{0, 0, 1, 0, 0};
    FvoxDoc* doc = pageDocument(&limits);
    ASSERT_EQ(place(doc, jpegFile("a.jpg", 8, 8, 3), 8, 8), 0);
    // A second, different file is refused with 1 and a report, not with a negative result.
    EXPECT_EQ(place(doc, jpegFile("b.jpg", 8, 8, 3), 8, 8), 1);
    EXPECT_TRUE(hasReport(1, "Too many images in this PDF: 1. Increase limits by fvox_open()"))
        << reportList();
    // The first one can still be placed again.
    EXPECT_EQ(place(doc, dir_.file("a.jpg"), 8, 8), 0);
    fvox_finalizePage(doc, 1);
    // After the page is finalized there is no current page, which gives -1 and a level-2 report.
    EXPECT_EQ(place(doc, dir_.file("a.jpg"), 8, 8), -1);
    EXPECT_TRUE(hasReport(2, "No current page: call fvox_pageInit() first")) << reportList();
}

// The bytes are read when the file is written: a picture that vanished or
// changed meanwhile still gives a whole object, and the save fails.
TEST_F(ImageTest, ChangedOrVanishedFileGivesAWholeObjectAndAnError) {
    for (const bool vanish : {true, false}) {
        SCOPED_TRACE(vanish);
        FvoxDoc* doc = pageDocument();
        const std::string file = jpegFile("later.jpg", 8, 8, 3);
        ASSERT_EQ(place(doc, file, 8, 8), 0);
        // Changing or removing the file happens between placement and finalization, because the
        // bytes are only read when the file is written.
        if (vanish)
            std::remove(file.c_str());
        else
            writeBytes(file, makeJpeg(16, 16, 3));
        EXPECT_EQ(fvox_finalizeAll(doc), -1);
        const std::string pdf = finishedPdf(doc);
        expectValidPdf(pdf);
        // Object 7 is the image stream. If the file vanished its data is empty; if it changed, the
        // data is the new file's bytes. Either way the Length matches, so the PDF stays well
        // formed while finalizeAll returns -1.
        const std::string data = streamOf(pdf, 7);
        EXPECT_EQ(data, vanish ? std::string() : readFile(file));
        EXPECT_NE(pdf.find("/Length " + std::to_string(data.size()) + "\n>>\nstream\n"),
                  std::string::npos);
        EXPECT_TRUE(
            hasReport(2, vanish ? "Cannot read image file " + file + " (No such file or directory)"
                                : "Image file " + file + " changed after it was placed"))
            << reportList();
        closeDocument(doc);
        reports().clear();
    }
}

TEST_F(ImageTest, FrameIndexAndLookup) {
    FvoxDoc* doc = pageDocument();
    const std::string file = jpegFile("find.jpg", 8, 8, 1);
    // The setter returns the previous frame index: 0 at first, then 3. Passing -1 returns 3
    // without the import of a new frame value being tested.
    EXPECT_EQ(fvox_setImageFrameIndex(doc, 3), 0);
    EXPECT_EQ(fvox_setImageFrameIndex(doc, -1), 3);
    ASSERT_EQ(place(doc, file, 8, 8), 0);
    // Importing a JPEG resets the frame index to 0 even though 3 was set.
    EXPECT_EQ(doc->frameIndex, 0); // every JPEG import starts at frame 0
    int index = -1;
    EXPECT_EQ(fvox_findImage(doc, file.c_str(), 0, &index), 0);
    EXPECT_EQ(index, 0);
    // Frame 1 of the same file was never placed, so the lookup returns 1 and sets index to 1, one
    // past the only entry.
    EXPECT_EQ(fvox_findImage(doc, file.c_str(), 1, &index), 1);
    EXPECT_EQ(index, 1);
}

} // namespace
