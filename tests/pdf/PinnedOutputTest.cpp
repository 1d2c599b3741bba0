// The bytes of a small two-page report are pinned: any change in how the
// writer formats numbers, escapes and measures text, buffers contents or
// compresses them shows here as a changed file. The expected file is kept
// uncompressed in data/; with compression on, each page's contents must be
// exactly what zlib's compress() at the default level makes of them.

#include <algorithm>
#include <ctime>

#include "PdfTestSupport.h"
#include "TempDir.h"

namespace {

constexpr const char* kA4 = "0 0 595 842";
constexpr const char* kExpectedFile = KAVALKADO_TEST_DATA "/data/pinned-report.pdf";

std::time_t fixedTime() {
    return 1704164645; // 2024-01-02 03:04:05 UTC
}

// An 8 x 8 grey JPEG made by hand, so that its bytes do not depend on an
// encoder: all quantisers 1, one Huffman code per table, and one block whose
// DC difference is 0 and whose AC part ends at once.
std::string handMadeJpeg() {
    std::string jpeg("\xFF\xD8\xFF\xDB\x00\x43\x00", 7);
    jpeg.append(64, '\x01');
    jpeg.append("\xFF\xC0\x00\x0B\x08\x00\x08\x00\x08\x01\x01\x11\x00", 13);
    for (const char table : {'\x00', '\x10'}) {
        jpeg.append("\xFF\xC4\x00\x14", 4);
        jpeg += table;
        jpeg += '\x01';
        jpeg.append(15, '\x00');
        jpeg += '\x00';
    }
    jpeg.append("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    jpeg.append("\x3F\xFF\xD9", 3);
    return jpeg;
}

// Texts in every alignment and several angles, escapes, bytes above 127,
// the text state, rules and shapes, and one picture on both pages.
void drawPinnedPage(FvoxDoc* doc, int page, const std::string& jpeg) {
    ASSERT_EQ(fvox_pageInit(doc, page, 0, kA4, kA4), 0);
    fvox_rawTranslate(doc, 0.0f, 842.0f);
    fvox_beginText(doc, 0);
    fvox_setFont(doc, "Helvetica-Bold", "WinAnsiEncoding", 16);
    fvox_rawTextAligned(doc, 297.5f, -40, 0, 7, "Rangliste (Kategorie 2) \\ \xDC\x80\xDF");
    fvox_setFont(doc, "Helvetica", "WinAnsiEncoding", 9);
    const float angles[] = {0, 90, 30, -45, 180.5f};
    const char* const texts[] = {"1.",
                                 "M\xFC"
                                 "ller, Anna",
                                 "",
                                 "a\rb(c)",
                                 "12:34,5",
                                 "---"};
    int n = 0;
    for (float angle : angles)
        for (int alignment = 0; alignment < 9; ++alignment, ++n)
            fvox_rawTextAligned(doc, 40.0f + 13.25f * static_cast<float>(n),
                                -100.0f - 7.125f * static_cast<float>(n) * page, angle, alignment,
                                texts[n % 6]);
    fvox_setCharacterSpacing(doc, 0.25f);
    fvox_setWordSpacing(doc, 1.5f);
    fvox_setHorizontalScaling(doc, 90);
    fvox_rawTextAligned(doc, 555, -500, 0, 8, "Seite 1 von 2 \x96 Kavalkado");
    fvox_setCharacterSpacing(doc, 0);
    fvox_setWordSpacing(doc, 0);
    fvox_setHorizontalScaling(doc, 100);
    fvox_setTextLeading(doc, 10.5f);
    fvox_setTextRise(doc, -1.0625f);
    fvox_setTextRenderingMode(doc, 2);
    fvox_setFont(doc, page == 1 ? "Times-Roman" : "Courier-Oblique", "MacRomanEncoding", 11.5f);
    fvox_rawTextAligned(doc, 300, -600, 12.5f, 4, "\x80\x8A\xA5 Zeit");
    fvox_setFont(doc, "Palatino-Roman", "WinAnsiEncoding", 10);
    fvox_rawSetTextMatrix(doc, 1, 0, 0, 1, 100.00005f, -650.99995f);
    fvox_textShow(doc, "Palatino \xE4\xF6\xFC");
    fvox_textShowNextLine(doc, "(next)");
    fvox_rotateText(doc, 15);
    fvox_skewText(doc, 5, 0);
    fvox_rawSetTextMatrixAbs(doc, 90, -700);
    fvox_rawTextPosition(doc, 12.5f, -3.25f);
    fvox_textNextLine(doc);
    fvox_textShow(doc, "\\)");
    fvox_endText(doc);
    fvox_setlinewidth(doc, 0.5f);
    fvox_setrgbcolorStroke(doc, 0.5f, 0.5f, 0.5f);
    for (int k = 0; k < 4; ++k) {
        const float y = -(90.0f + 15.0f * static_cast<float>(k - 1));
        fvox_rawMoveto(doc, 40, y);
        fvox_rawLineto(doc, 555, y);
        fvox_stroke(doc);
    }
    fvox_setgrayFill(doc, 0.9f);
    fvox_rawRect(doc, 10.5f, -120.25f, 380, 20);
    fvox_fill(doc);
    fvox_setrgbcolor(doc, 0, 0.2f, 0.6f);
    fvox_rawCircle(doc, 300, -400, 40.0f + static_cast<float>(page));
    fvox_stroke(doc);
    float width = 200, height = 50, scale = 0;
    fvox_rawImportImage(doc, jpeg.c_str(), 0, 40, -830, 0, &width, &height, &scale, &scale, 1);
    fvox_finalizePage(doc, page);
}

// The offsets of the objects 1 to size-1 from the cross-reference table.
std::vector<size_t> objectOffsets(const std::string& pdf, size_t xref) {
    const size_t header = pdf.find('\n', xref + 5) + 1;
    const int size = std::stoi(pdf.substr(xref + 7));
    std::vector<size_t> offsets;
    for (int k = 1; k < size; ++k)
        offsets.push_back(std::stoul(pdf.substr(header + 20 * static_cast<size_t>(k), 10)));
    return offsets;
}

// The file as the writer makes it with compression on, derived from the one
// without: version 1.2, each page's contents through compress(), and the
// offsets that follow.
std::string withCompressedContents(const std::string& plain) {
    const size_t xref = std::stoul(plain.substr(plain.rfind("startxref\n") + 10));
    const std::vector<size_t> offsets = objectOffsets(plain, xref);
    std::string out = plain.substr(0, offsets.front());
    out.replace(0, 8, "%PDF-1.2");
    std::string table;
    for (size_t k = 0; k < offsets.size(); ++k) {
        const size_t end = k + 1 < offsets.size() ? offsets[k + 1] : xref;
        std::string object = plain.substr(offsets[k], end - offsets[k]);
        const size_t head = object.find(" 0 obj\n<</Length ");
        if (head != std::string::npos && head == object.find(" 0 obj\n")) {
            const size_t lengthAt = head + 17;
            const size_t length = std::stoul(object.substr(lengthAt));
            const size_t data = object.find(">>\nstream\n") + 10;
            const std::string contents = object.substr(data, length);
            uLongf packedSize = compressBound(static_cast<uLong>(length));
            std::string packed(packedSize, '\0');
            EXPECT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                               reinterpret_cast<const Bytef*>(contents.data()), length),
                      Z_OK);
            packed.resize(packedSize);
            object = object.substr(0, head) + " 0 obj\n<<\n/Length " + std::to_string(packedSize) +
                     "\n/Filter [/FlateDecode]\n>>\nstream\n" + packed +
                     object.substr(data + length);
        }
        table += fvox_format("%010ld 00000 n \n", out.size());
        out += object;
    }
    const size_t newXref = out.size();
    const size_t trailer = plain.find("trailer\n", xref);
    const size_t startxref = plain.rfind("startxref\n");
    out += plain.substr(xref, plain.find('\n', xref + 5) + 21 - xref) + table +
           plain.substr(trailer, startxref - trailer) + "startxref\n" + std::to_string(newXref) +
           "\n%%EOF\n";
    return out;
}

class PinnedOutputTest : public PdfTest {
protected:
    void SetUp() override {
        PdfTest::SetUp();
        fvox_setClock(fixedTime);
        writeBytes(jpeg_, handMadeJpeg());
    }

    // The expected file, with the creation time as this machine's time zone
    // shows the fixed clock.
    std::string expected() const {
        std::string pdf = readFile(kExpectedFile);
        const size_t at = pdf.find("/CreationDate (D:");
        if (at != std::string::npos)
            pdf.replace(at + 17, 14, fvox_timestamp(0));
        return pdf;
    }

    std::string makeReport(bool compressed, bool contentInMemory) {
        FvoxDoc* doc = fvox_open(0, nullptr);
        docs_.push_back(doc);
        fvox_setErrorHandler(doc, recordReport);
        if (!contentInMemory) {
            fvox_setOutputFilename(doc, dir_.file("direct.pdf").c_str());
            fvox_setContentMemoryMode(doc, 0);
        }
        if (compressed)
            fvox_enableCompression(doc, 1);
        fvox_init(doc);
        for (int page = 1; page <= 2; ++page)
            drawPinnedPage(doc, page, jpeg_);
        EXPECT_EQ(fvox_finalizeAll(doc), 0) << reportList();
        return contentInMemory ? finishedPdf(doc) : readFile(dir_.file("direct.pdf"));
    }

    // On a mismatch the file made is kept for a look with a PDF reader.
    void expectSameBytes(const std::string& made, const std::string& wanted) {
        if (made == wanted)
            return;
        const std::string kept = ::testing::TempDir() +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                 ".pdf";
        writeBytes(kept, made);
        ADD_FAILURE()
            << "the file differs from the pinned one from byte "
            << std::mismatch(made.begin(), made.end(), wanted.begin(), wanted.end()).first -
                   made.begin()
            << "; made: " << kept;
    }

    TempDir dir_;
    std::string jpeg_ = dir_.file("sponsor.jpg");
};

} // namespace

TEST_F(PinnedOutputTest, UncompressedFileIsPinned) {
    const std::string wanted = expected();
    ASSERT_FALSE(wanted.empty()) << kExpectedFile;
    for (bool inMemory : {true, false}) {
        SCOPED_TRACE(inMemory ? "contents in memory" : "contents in temporary files");
        expectSameBytes(makeReport(false, inMemory), wanted);
    }
    EXPECT_TRUE(reports().empty()) << reportList();
    expectValidPdf(wanted);
}

TEST_F(PinnedOutputTest, CompressedFileHoldsExactlyWhatCompressMakes) {
    const std::string plain = expected();
    ASSERT_FALSE(plain.empty()) << kExpectedFile;
    const std::string wanted = withCompressedContents(plain);
    for (bool inMemory : {true, false}) {
        SCOPED_TRACE(inMemory ? "contents in memory" : "contents in temporary files");
        expectSameBytes(makeReport(true, inMemory), wanted);
    }
    EXPECT_TRUE(reports().empty()) << reportList();
    expectValidPdf(wanted);
}

// The writer keeps one zlib stream for all pages: after a long page, a
// short and a middling one still come out exactly as compress() makes them.
TEST_F(PinnedOutputTest, PagesAfterALongerPageCompressLikeCompress) {
    auto make = [](bool compressed) {
        FvoxDoc* doc = fvox_open(0, nullptr);
        fvox_setErrorHandler(doc, recordReport);
        if (compressed)
            fvox_enableCompression(doc, 1);
        fvox_init(doc);
        int page = 1;
        for (int texts : {3000, 1, 200}) {
            fvox_pageInit(doc, page, 0, "0 0 595 842", "0 0 595 842");
            fvox_beginText(doc, 0);
            fvox_setFont(doc, "Helvetica", "WinAnsiEncoding", 9);
            for (int n = 0; n < texts; ++n)
                fvox_rawText(doc, static_cast<float>(n % 37) * 13.5f, static_cast<float>(n % 71), 0,
                             fvox_format("Patrouille %d, Seite %d", n * 7919 % 1000, page).c_str());
            fvox_endText(doc);
            fvox_finalizePage(doc, page);
            ++page;
        }
        fvox_finalizeAll(doc);
        const std::string pdf = finishedPdf(doc);
        fvox_close(doc);
        return pdf;
    };
    const std::string plain = make(false);
    expectSameBytes(make(true), withCompressedContents(plain));
    EXPECT_TRUE(reports().empty()) << reportList();
}
