// Type 1 fonts from PFM and PFB files: where they are found, what is
// embedded, and files whose lengths and offsets cannot be trusted. The
// fixtures are built byte by byte below.

#include <filesystem>
#include <unistd.h>

#include "PdfTestSupport.h"
#include "TempDir.h"

namespace {

// Writes the low 16 bits of v at b[at], low byte first; it only overwrites, so b must already
// reach at + 1.
void put16(std::string& b, size_t at, int v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Overwrites four bytes at b[at], least significant first, the byte order every length and offset
// field in these fixtures uses.
void put32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A PFM file: the 117-byte header and its 30-byte extension, 52 bytes of
// extended metrics, the width table and the PostScript name.
struct Pfm {
    // With the defaults the width table covers codes 32 to 255, so it holds 255 - 32 + 1 = 224
    // entries.
    int first = 32, last = 255;
    std::string name = "TestPS";

    std::string bytes() const {
        // 147 is the 117-byte header plus its 30-byte extension. With the defaults, the width
        // table starts at 199 and the name at 199 + 2 * 224 = 647.
        const uint32_t extMetrics = 147, extentTable = 147 + 52;
        const uint32_t driverInfo = extentTable + 2 * static_cast<uint32_t>(last - first + 1);
        // The zero fill leaves every field that is not set to zero and ends the name with a NUL.
        // With "TestPS" the file is 647 + 6 + 1 = 654 bytes.
        std::string b(driverInfo + name.size() + 1, '\0');
        put16(b, 0, 0x100);
        // The total size is stored at offset 2. The damaged-file cases patch other fields but
        // reuse this value, so it stays true for them.
        put32(b, 2, static_cast<uint32_t>(b.size()));
        put16(b, 74, 700); // ascent
        b[90] = 1;         // variable pitch
        put16(b, 91, 500); // average width
        put16(b, 93, 900); // maximum width
        b[95] = static_cast<char>(first);
        b[96] = static_cast<char>(last);
        // The extension size sits at 117 and three absolute file offsets follow it. The
        // damaged-file cases corrupt 117, 119, 123 and 139 through these same positions.
        put16(b, 117, 30);
        put32(b, 119, extMetrics);
        put32(b, 123, extentTable);
        put32(b, 139, driverInfo);
        put16(b, extMetrics + 14, 650);  // cap height
        put16(b, extMetrics + 16, 450);  // x height
        put16(b, extMetrics + 20, 200);  // lower-case descent
        put16(b, extMetrics + 22, -120); // slant, tenths of a degree
        // The width of code c is 300 + c, so 'A' (65) gets 365. The tests derive every expected
        // width from this rule.
        for (int c = first; c <= last; ++c)
            put16(b, extentTable + 2 * static_cast<size_t>(c - first), 300 + c);
        // Copies the name without its terminator; the zero fill supplies the trailing NUL.
        b.replace(driverInfo, name.size(), name);
        return b;
    }
};

// Builds a PFB segment: a 0x80 byte, the type, a four-byte little-endian data length, then the
// data.
std::string segment(int type, const std::string& data) {
    std::string s = {'\x80', static_cast<char>(type), 0, 0, 0, 0};
    put32(s, 2, static_cast<uint32_t>(data.size()));
    return s + data;
}

const std::string kAscii1 = "%!PS-AdobeFont-1.0: TestPS\r/FontName /TestPS def\r";
// The binary part holds a carriage return and a 0x80 byte. The expected stream keeps both
// unchanged, which shows that only the ASCII parts are rewritten.
const std::string kBinary = std::string("\x01\x02\r\x80\xFF", 5);
const std::string kAscii2 = "0000\rcleartomark\r";

std::string pfb() {
    // ASCII, binary, ASCII, then a 0x80 0x03 end marker that carries no length field.
    return segment(1, kAscii1) + segment(2, kBinary) + segment(1, kAscii2) + "\x80\x03";
}

class Type1Test : public PdfTest {
protected:
    // Moves into the temporary folder, so that relative names such as "TestFont.pfm" and
    // "fontmap.lst" are written and looked up there.
    void SetUp() override {
        PdfTest::SetUp();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    // Restores the previous folder before the base teardown, so later tests do not run inside this
    // test's folder.
    void TearDown() override {
        std::filesystem::current_path(previous_);
        PdfTest::TearDown();
    }

    TempDir dir_;
    std::filesystem::path previous_;
};

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search resumes one byte past each hit, so overlapping matches are counted too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The numbers of a written /Widths array.
std::vector<int> writtenWidths(const std::string& pdf, const std::string& fontName) {
    const size_t font = pdf.find("/Name /" + fontName + "\n");
    // The +9 skips "/Widths [". The numbers are then read with whitespace as the separator up to
    // the first ']'.
    const size_t open = pdf.find("/Widths [", font) + 9;
    std::istringstream numbers(pdf.substr(open, pdf.find(']', open) - open));
    std::vector<int> widths;
    for (int w; numbers >> w;)
        widths.push_back(w);
    return widths;
}

// The font is found only because the PFM and PFB files lie in the current folder that SetUp
// selected.
TEST_F(Type1Test, FontFromTheCurrentFolderIsEmbedded) {
    writeBytes("TestFont.pfm", Pfm().bytes());
    writeBytes("TestFont.pfb", pfb());
    FvoxDoc* doc = pageDocument();
    fvox_beginText(doc, 0);
    ASSERT_EQ(fvox_setFont(doc, "TestFont", "WinAnsiEncoding", 10), 0);
    EXPECT_TRUE(reports().empty()) << reportList();
    // (300 + 65) / 1000 * 10 = 3.65, and the ascent 700 at size 10 gives 7.0.
    EXPECT_NEAR(fvox_stringWidth(doc, "A"), 3.65, 1e-4); // 300 + 65
    EXPECT_NEAR(fvox_ascent(doc), 7.0, 1e-4);
    fvox_rawText(doc, 50, 700, 0, "Ab");
    fvox_endText(doc);
    ASSERT_EQ(fvox_finalizeAll(doc), 0) << reportList();
    const std::string pdf = finishedPdf(doc);
    expectValidPdf(pdf);

    // The first widths are 332, 333 and 334, i.e. 300 + 32 onward, because /FirstChar is 32.
    EXPECT_NE(pdf.find("7 0 obj\n<<\n/Type /Font\n/Subtype /Type1\n/Name /Ffvox0\n"
                       "/BaseFont /TestPS\n/Encoding /WinAnsiEncoding\n/FirstChar 32\n"
                       "/LastChar 255\n/Widths [332 333 334 "),
              std::string::npos);
    EXPECT_EQ(writtenWidths(pdf, "Ffvox0").size(), 224u);
    EXPECT_NE(pdf.find("8 0 obj\n<<\n/Type /FontDescriptor\n/Ascent 700\n/CapHeight 650\n"
                       "/Descent 200\n/Flags 6\n/FontBBox [-100 -205 910 705]\n"
                       "/FontName /TestPS\n/ItalicAngle -12\n/StemV 80\n/XHeight 450\n"
                       "/FontFile 9 0 R\n>>\nendobj\n"),
              std::string::npos);
    // The ASCII parts get line feeds for carriage returns; the lengths stay.
    std::string embedded = kAscii1 + kBinary + kAscii2;
    std::replace(embedded.begin(), embedded.begin() + static_cast<long>(kAscii1.size()), '\r',
                 '\n');
    std::replace(embedded.end() - static_cast<long>(kAscii2.size()), embedded.end(), '\r', '\n');
    // /Length counts the whole embedded stream; /Length1, /Length2 and /Length3 give the three
    // segment sizes, unchanged by the line-ending rewrite.
    EXPECT_NE(
        pdf.find(fvox_format("9 0 obj\n<<\n/Length %d\n/Length1 %d\n/Length2 %d\n"
                             "/Length3 %d\n>>\nstream\n",
                             embedded.size(), kAscii1.size(), kBinary.size(), kAscii2.size()) +
                 embedded + "\nendstream\nendobj\n"),
        std::string::npos);

    writeBytes("embedded.pdf", pdf);
    // An external pdffonts run must list TestPS as an embedded Type 1 font with WinAnsi encoding.
    const ToolResult fonts = runTool({"pdffonts", "embedded.pdf"});
    EXPECT_NE(fonts.output.find("TestPS                               Type 1            WinAnsi  "
                                "        yes"),
              std::string::npos)
        << fonts.output;
}

// Entries of one loaded font share its descriptor, font file and widths:
// each is written once, and measuring agrees with the written widths in
// every encoding.
TEST_F(Type1Test, EncodingsShareTheLoadedFont) {
    writeBytes("TestFont.pfm", Pfm().bytes());
    writeBytes("TestFont.pfb", pfb());
    FvoxDoc* doc = pageDocument();
    const char* encodings[] = {"WinAnsiEncoding", "MacRomanEncoding", "StandardEncoding"};
    for (const char* encoding : encodings)
        ASSERT_EQ(fvox_setFont(doc, "TestFont", encoding, 10), 0);
    // Three setFont calls with different encodings still load only one external font.
    EXPECT_EQ(doc->externalFonts.size(), 1u);
    std::vector<std::vector<float>> measured;
    for (int e = 0; e < 3; ++e) {
        // Selects each encoding's entry again before measuring, so the widths are taken in that
        // encoding.
        fvox_setFont(doc, "TestFont", encodings[e], 10);
        measured.emplace_back();
        for (int code = 32; code <= 255; ++code) {
            // A one-character C string, so the measured width is that single code's width.
            const char text[2] = {static_cast<char>(code), 0};
            measured.back().push_back(fvox_stringWidth(doc, text));
        }
    }
    ASSERT_EQ(fvox_finalizeAll(doc), 0);
    const std::string pdf = finishedPdf(doc);
    expectValidPdf(pdf);
    EXPECT_EQ(occurrences(pdf, "/Type /FontDescriptor"), 1u);
    EXPECT_EQ(occurrences(pdf, "/Length1 "), 1u);
    // All three font dictionaries point at the single descriptor, object 8.
    EXPECT_EQ(occurrences(pdf, "/FontDescriptor 8 0 R\n"), 3u);
    for (int e = 0; e < 3; ++e) {
        SCOPED_TRACE(encodings[e]);
        // The font names Ffvox0 to Ffvox2 follow the order of the first three setFont calls. At
        // size 10, a written width w measures w * 0.01.
        const std::vector<int> written = writtenWidths(pdf, "Ffvox" + std::to_string(e));
        ASSERT_EQ(written.size(), 224u);
        for (size_t i = 0; i < written.size(); ++i)
            EXPECT_NEAR(measured[static_cast<size_t>(e)][i], written[i] * 0.01, 1e-4)
                << "code " << i + 32;
    }
    // StandardEncoding's fi is no WinAnsi code: its slot lies past 255.
    EXPECT_EQ(writtenWidths(pdf, "Ffvox2")[0xAE - 32], 0);
    // MacRoman code 0x80 is Adieresis, whose width is the one under WinAnsi code 0xC4: 300 + 196 =
    // 496.
    EXPECT_EQ(writtenWidths(pdf, "Ffvox1")[0x80 - 32], 300 + 0xC4); // Adieresis
}

TEST_F(Type1Test, FontFoldersAndFontMapAreSearched) {
    std::filesystem::create_directories("pfm");
    std::filesystem::create_directories("pfb");
    writeBytes("pfm/DirFont.pfm", Pfm{32, 126, "DirPS"}.bytes());
    writeBytes("pfb/DirFont.pfb", pfb());
    const std::string absolutePfm = (dir_.path() / "elsewhere.pfm").string();
    writeBytes(absolutePfm, Pfm{32, 126, "MapPS"}.bytes());
    writeBytes("pfb/map.pfb", pfb());
    // The map sets an absolute-path prefix and the font folders. MapFont's PFM is given as an
    // absolute path, while map.pfb is found only through the pfb folder.
    writeBytes("fonts.map", "# our fonts\n$Abs_Path_Prefix (/) (far-too-long/)\n"
                            "$Font_Directories (pfm) (pfb)\n"
                            "Other (x.pfm) (x.pfb)\n"
                            "MapFont (" +
                                absolutePfm + ") (map.pfb)\n");
    FvoxDoc* doc = pageDocument();
    fvox_setFontDirectories(doc, "pfm", "pfb");
    fvox_setFontMapFile(doc, "fonts.map");
    ASSERT_EQ(fvox_setFont(doc, "DirFont", "WinAnsiEncoding", 10), 0);
    ASSERT_EQ(fvox_setFont(doc, "MapFont", "WinAnsiEncoding", 10), 0);
    EXPECT_TRUE(reports().empty()) << reportList();
    ASSERT_EQ(doc->fonts.size(), 2u);
    // The base fonts come from the names stored in the two PFM files, which tells the two lookups
    // apart.
    EXPECT_EQ(doc->fonts[0].baseFont, "DirPS");
    EXPECT_EQ(doc->fonts[1].baseFont, "MapPS");
    EXPECT_EQ(doc->fonts[1].lastChar, 126);
}

TEST_F(Type1Test, FontMapLookup) {
    // Each case gives the map text (none means no file), the expected result code and the expected
    // paths. A path stays empty whenever the result is not 0.
    const struct {
        const char* map;
        int result;
        const char* pfm;
        const char* pfb;
    } cases[] = {
        {nullptr, 1, "", ""},
        {"Other (a.pfm) (a.pfb)\n", -1, "", ""},
        {"MapFont a.pfm a.pfb\n", 2, "", ""},
        {"$Font_Directories /d/pfm\n", 2, "", ""},
        {"$Abs_Path_Prefix\n", 2, "", ""},
        {"% comment\n#\nMapFont (a.pfm) (b.pfb)\n", 0, "a.pfm", "b.pfb"},
        // Directories apply only together with declared prefixes.
        {"$Font_Directories (/d/pfm) (/d/pfb)\nMapFont (a.pfm) (b.pfb)\n", 0, "a.pfm", "b.pfb"},
        {"$Abs_Path_Prefix (/)\n$Font_Directories (/d/pfm) (/d/pfb)\nMapFont (a.pfm) (/x/b.pfb)\n",
         0, "/d/pfm/a.pfm", "/x/b.pfb"},
        {"$Abs_Path_Prefix (/)\nMapFont (a.pfm) (b.pfb)\n$Font_Directories (/d) (/e)\n", 0, "a.pfm",
         "b.pfb"},
        {"MapFontX (x.pfm) (x.pfb)\nMapFont (a.pfm) (b.pfb\n", 0, "a.pfm", "b.pfb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map ? c.map : "(no map)");
        // Each case starts without a leftover map file and with a fresh document.
        std::filesystem::remove("fontmap.lst");
        if (c.map)
            writeBytes("fontmap.lst", c.map);
        FvoxDoc* doc = openDocument();
        std::string pfm, pfb;
        EXPECT_EQ(fvox_readFontMap(doc, "MapFont", pfm, pfb), c.result);
        EXPECT_EQ(pfm, c.pfm);
        EXPECT_EQ(pfb, c.pfb);
        closeDocument(doc);
    }
}

// Lengths, offsets and names from the files are checked before use; a file
// that fails makes Times-Roman stand in.
TEST_F(Type1Test, DamagedFilesAreRefused) {
    const std::string good = Pfm().bytes();
    // Returns a copy of the good PFM with one 16-bit or 32-bit field overwritten at the given
    // offset.
    const auto patched = [&](size_t at, uint32_t value, bool wide) {
        std::string b = good;
        if (wide)
            put32(b, at, value);
        else
            put16(b, at, static_cast<int>(value));
        return b;
    };
    const std::string invalidPfm = "ReadPFM - Not a valid Type1 PFM file:  TestFont.pfm";
    Pfm longName;
    longName.name = std::string(64, 'N');
    Pfm backwards;
    backwards.first = 200;
    backwards.last = 100;
    const std::string sane = pfb();
    std::string cutBinary = segment(1, kAscii1) + segment(2, kBinary);
    // Sets the second segment's length field to 1000, past the file's end. That field lies after
    // the first segment's 6-byte header and data, 2 bytes into the second header.
    put32(cutBinary, kAscii1.size() + 6 + 2, 1000);
    const struct {
        const char* name;
        std::string pfm, pfb;
        std::string report;
    } cases[] = {
        {"short header", good.substr(0, 120), sane, invalidPfm},
        {"size fields", patched(117, 29, false), sane, invalidPfm},
        {"size beyond the file", patched(2, 100000, true), sane, invalidPfm},
        {"extended metrics beyond the file", patched(119, 0xFFFFFFF0u, true), sane, invalidPfm},
        {"driver info beyond the file", patched(139, 5000, true), sane, invalidPfm},
        {"name too long", longName.bytes(), sane, invalidPfm},
        {"last char before first", backwards.bytes(), sane, invalidPfm},
        {"width table beyond the file", patched(123, 0x7FFFFFFF, true), sane, ""},
        {"no PFB", good, "", "ReadPFB - Unable to open PFB file: TestFont.pfb"},
        {"bad magic", good, "\x01\x01" + sane,
         "ReadPFB - Bad magic number: 1 (128 expected) in section 1 of file TestFont.pfb"},
        {"wrong type", good, segment(1, kAscii1) + segment(1, kBinary),
         "ReadPFB - Unexpected type: 1 (2 expected) in section 2 of file TestFont.pfb"},
        {"first part cut", good, sane.substr(0, 10),
         "ReadPFB - ASCII section-1 read error: TestFont.pfb"},
        {"binary length beyond the file", good, cutBinary,
         "ReadPFB - BINARY section-2 read error: TestFont.pfb"},
        {"last part cut", good, sane.substr(0, sane.size() - 5),
         "ReadPFB - ASCII section-3 read error: TestFont.pfb, 14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes("TestFont.pfm", c.pfm);
        std::filesystem::remove("TestFont.pfb");
        if (!c.pfb.empty())
            writeBytes("TestFont.pfb", c.pfb);
        FvoxDoc* doc = pageDocument();
        // Clears reports left from opening the document, so only this setFont call's reports are
        // checked.
        reports().clear();
        EXPECT_EQ(fvox_setFont(doc, "TestFont", "WinAnsiEncoding", 10), 0);
        // Despite the damage setFont returns 0, because Times-Roman stands in and no external font
        // is kept.
        EXPECT_EQ(doc->fonts.back().requestedName, "Times-Roman");
        EXPECT_EQ(doc->externalFonts.size(), 0u);
        if (!c.report.empty()) {
            EXPECT_TRUE(hasReport(1, c.report)) << reportList();
        }
        EXPECT_TRUE(hasReport(1, "Font not found: TestFont >> substituting Times-Roman."))
            << reportList();
        closeDocument(doc);
    }
}

// One document is reused while the map file changes. Each step checks for the report that matches
// the new failure: no map, name absent, unparenthesised paths, then a missing PFM.
TEST_F(Type1Test, LoaderReportsWhatWentWrong) {
    FvoxDoc* doc = pageDocument();
    fvox_setFont(doc, "NoSuchFont", nullptr, 10);
    EXPECT_TRUE(hasReport(1, "_fvox_loadExternalFont() Fontmap file not found: fontmap.lst"))
        << reportList();
    writeBytes("fontmap.lst", "Other (a.pfm) (a.pfb)\n");
    fvox_setFont(doc, "NoSuchFont", nullptr, 10);
    EXPECT_TRUE(hasReport(1, "_fvox_loadExternalFont() Font not found: NoSuchFont"))
        << reportList();
    writeBytes("fontmap.lst", "NoSuchFont a.pfm\n");
    fvox_setFont(doc, "NoSuchFont", nullptr, 10);
    EXPECT_TRUE(hasReport(1, "_fvox_loadExternalFont() Syntax error in fontmap file: fontmap.lst"))
        << reportList();
    writeBytes("fontmap.lst", "NoSuchFont (missing.pfm) (missing.pfb)\n");
    fvox_setFont(doc, "NoSuchFont", nullptr, 10);
    EXPECT_TRUE(hasReport(1, "_fvox_loadExternalFont() Fontmap file fontmap.lst or PFM file "
                             "missing.pfm for NoSuchFont is invalid."))
        << reportList();
}

} // namespace
