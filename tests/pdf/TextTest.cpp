// Text operators, the text state, font selection and string widths, and the
// font objects of the finished file. Widths come from the published AFM
// values of the standard fonts.

#include <algorithm>
#include <cmath>
#include <functional>

#include "PdfTestSupport.h"

namespace {

constexpr const char* kA4 = "0 0 595 842";

class TextTest : public PdfTest {
protected:
    // The page content written by the call, without what came before it.
    template <typename Call> std::string written(FvoxDoc* doc, Call call) {
        // The suffix past the old length is what the call added, which holds only while calls
        // append to the page content and never rewrite what is already there.
        const std::string before = currentContent(doc);
        call();
        return currentContent(doc).substr(before.size());
    }
};

// The object "N 0 obj" whose dictionary holds the given text.
std::string objectWith(const std::string& pdf, const std::string& inside) {
    const size_t at = pdf.find(inside);
    if (at == std::string::npos)
        return "<none>";
    // Searching backwards from the marker finds the header of the object that holds it, not the
    // first object in the file.
    const size_t begin = pdf.rfind(" 0 obj\n", at);
    // Backing up to the line start brings in the object number, giving for example "7 0 obj\n". If
    // the header sits on the first line, rfind yields npos and the +1 wraps to 0.
    const size_t lineStart = pdf.rfind('\n', begin) + 1;
    // The first "endobj\n" after the marker closes that object. The +7 keeps those seven
    // characters in the returned text.
    const size_t end = pdf.find("endobj\n", at);
    return pdf.substr(lineStart, end + 7 - lineStart);
}

TEST_F(TextTest, ReportTitleWritesItsTextObject) {
    FvoxDoc* doc = pageDocument();
    fvox_beginText(doc, 0);
    ASSERT_EQ(fvox_setFont(doc, "Helvetica-Bold", "WinAnsiEncoding", 16), 0);
    // R a n g l i s t e in Helvetica-Bold: 4501/1000 x 16 = 72.016 wide,
    // cap height 718/1000 x 16 = 11.488.
    ASSERT_EQ(fvox_rawTextAligned(doc, 300, 800, 0, 7, "Rangliste"), 0);
    fvox_endText(doc);
    // Alignment 7 centres on x and puts the top of the capitals at y: 300 - 72.016 / 2 = 263.992
    // and 800 - 11.488 = 788.512.
    EXPECT_EQ(currentContent(doc), "\nBT\n/Ffvox0 16.000 Tf\n"
                                   "1.0000 0.0000 -0.0000 1.0000 263.9920 788.5120 Tm\n"
                                   "(Rangliste) Tj\nET\n");
    // Ending the text object clears the flag that BT set.
    EXPECT_FALSE(doc->insideText);
}

TEST_F(TextTest, AlignmentMovesTheOriginByRotatedOffsets) {
    FvoxDoc* doc = pageDocument();
    fvox_setFont(doc, "Helvetica", "WinAnsiEncoding", 10);
    // "AA" is 13.34 wide, the cap height 7.18.
    const struct {
        int alignment;
        float angle;
        const char* matrix;
    } cases[] = {
        {0, 0, "1.0000 0.0000 -0.0000 1.0000 100.0000 200.0000"},
        {1, 0, "1.0000 0.0000 -0.0000 1.0000 93.3300 200.0000"},
        {5, 0, "1.0000 0.0000 -0.0000 1.0000 86.6600 196.4100"},
        {6, 0, "1.0000 0.0000 -0.0000 1.0000 100.0000 192.8200"},
        {8, 90, "-0.0000 1.0000 -1.0000 -0.0000 107.1800 186.6600"},
        // An angle of -0 turns the signs of the zeros.
        {0, -0.0f, "1.0000 -0.0000 0.0000 1.0000 100.0000 200.0000"},
    };
    // Each case appends to the same page, so written() isolates just that case's Tm and Tj lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        EXPECT_EQ(
            written(doc, [&] { fvox_rawTextAligned(doc, 100, 200, c.angle, c.alignment, "AA"); }),
            std::string(c.matrix) + " Tm\n(AA) Tj\n");
    }
    // In hex mode the text is centred by the bytes it shows, not its digits.
    doc->hexTextMode = true;
    // The hex digits "4141" stand for the two bytes "AA", so the centring subtracts 13.34 / 2 as
    // in case 1 above.
    EXPECT_EQ(written(doc, [&] { fvox_rawTextAligned(doc, 100, 200, 0, 1, "4141"); }),
              "1.0000 0.0000 -0.0000 1.0000 93.3300 200.0000 Tm\n(AA) Tj\n");
}

// Numbers far off the page are written in full, and a text at a place
// that is no number is dropped whole, reported.
TEST_F(TextTest, TextAtHugeOrNonFinitePlaces) {
    FvoxDoc* doc = pageDocument();
    fvox_setFont(doc, "Helvetica", "WinAnsiEncoding", 10);
    // 1e15f cannot hold 10^15 exactly, so the expected text is built by formatting the float's own
    // value with the same %.4f the content uses.
    char huge[64];
    std::snprintf(huge, sizeof huge, "%.4f", static_cast<double>(1e15f));
    // The x is written in full rather than in exponent form, and the parenthesis in the text gets
    // a backslash.
    EXPECT_EQ(written(doc, [&] { fvox_rawTextAligned(doc, 1e15f, -2.5f, 0, 0, "a(b"); }),
              "1.0000 0.0000 -0.0000 1.0000 " + std::string(huge) + " -2.5000 Tm\n(a\\(b) Tj\n");
    // A NaN or infinite y makes the call return -1 and append nothing at all, not even the Tj.
    for (float bad : {NAN, INFINITY}) {
        reports().clear();
        EXPECT_EQ(written(doc, [&] { EXPECT_EQ(fvox_rawTextAligned(doc, 1, bad, 0, 0, "x"), -1); }),
                  "");
        // The report carries the Tm format string itself, not the values.
        EXPECT_TRUE(
            hasReport(1, "Cannot write a non-finite number: %.4f %.4f %.4f %.4f %.4f %.4f Tm"))
            << reportList();
    }
}

TEST_F(TextTest, ShownTextIsEscaped) {
    FvoxDoc* doc = pageDocument();
    fvox_setFont(doc, "Helvetica", "WinAnsiEncoding", 10);
    // Parentheses and the backslash get a backslash and a carriage return becomes \r, while the
    // line feed is written as it is.
    EXPECT_EQ(written(doc, [&] { fvox_textShow(doc, "(a)\\b\rc\nd"); }),
              "(\\(a\\)\\\\b\\rc\nd) Tj\n");
    // The next-line variant uses the ' operator and escapes the same way.
    EXPECT_EQ(written(doc, [&] { fvox_textShowNextLine(doc, "x)"); }), "(x\\)) '\n");
    // The length argument keeps the embedded NUL. The expected string is built with an explicit
    // length of 4 so that its NUL survives too.
    EXPECT_EQ(fvox_escapeBytes("a\0(", 3), std::string("a\0\\(", 4));
    // In hex mode the digits are the bytes; other characters and an
    // unpaired last digit are dropped.
    doc->hexTextMode = true;
    // Traced: 48, 65, 28 and 5c give H, e, ( and \, which are then escaped. The blank and '-' are
    // skipped, and the lone trailing 7 is dropped.
    EXPECT_EQ(written(doc, [&] { fvox_textShow(doc, "48 65-28 5c7"); }), "(He\\(\\\\) Tj\n");
}

TEST_F(TextTest, TextStateOperatorsWriteTheirLines) {
    FvoxDoc* doc = pageDocument();
    const struct {
        std::function<void()> call;
        const char* line;
    } cases[] = {
        {[&] { fvox_setWordSpacing(doc, 1.5f); }, "1.500 Tw\n"},
        {[&] { fvox_setCharacterSpacing(doc, -0.25f); }, "-0.250 Tc\n"},
        {[&] { fvox_setHorizontalScaling(doc, 80); }, "80.00 Tz\n"},
        {[&] { fvox_setTextLeading(doc, 12.345f); }, "12.35 TL\n"},
        {[&] { fvox_setTextRise(doc, 3); }, "3.000 Ts\n"},
        {[&] { fvox_setTextRenderingMode(doc, 2); }, "2 Tr\n"},
        {[&] { fvox_rawTextPosition(doc, 10, -20); }, "10.000 -20.000 Td\n"},
        {[&] { fvox_textNextLine(doc); }, "T*\n"},
        {[&] { fvox_rawSetTextMatrix(doc, 1, 0, 0, 1, 10, 20); },
         "1.0000 0.0000 0.0000 1.0000 10.0000 20.0000 Tm\n"},
        // Rotation turns about the text origin, which stays where it was.
        {[&] { fvox_rotateText(doc, 90); }, "-0.0000 1.0000 -1.0000 -0.0000 10.0000 20.0000 Tm\n"},
        {[&] { fvox_rawSetTextMatrixAbs(doc, 5, 6); },
         "-0.0000 1.0000 -1.0000 -0.0000 5.0000 6.0000 Tm\n"},
        {[&] { fvox_rawSetTextMatrix(doc, 2, 0, 0, 2, 0, 0); },
         "2.0000 0.0000 0.0000 2.0000 0.0000 0.0000 Tm\n"},
        {[&] { fvox_skewText(doc, 45, 0); }, "2.0000 2.0000 0.0000 2.0000 0.0000 0.0000 Tm\n"},
    };
    // The cases run in order on one document, so each builds on the state the ones before it left.
    // The 90-degree rotation keeps the origin 10 20 set by the Tm just before it. The absolute
    // move keeps that rotation. The skew acts on the scale-2 matrix.
    for (const auto& c : cases)
        EXPECT_EQ(written(doc, c.call), c.line);
    // The state keeps the values as given, while the operators round them: TL is written with two
    // decimals, so 12.345 appears as 12.35.
    EXPECT_FLOAT_EQ(doc->wordSpacing, 1.5f);
    EXPECT_FLOAT_EQ(doc->charSpacing, -0.25f);
    EXPECT_FLOAT_EQ(doc->horizontalScaling, 80);
    EXPECT_FLOAT_EQ(doc->leading, 12.345f);
    EXPECT_FLOAT_EQ(doc->textRise, 3);
    // After the reset the text matrix is the identity again.
    fvox_resetTextState(doc);
    EXPECT_EQ(doc->textMatrix, (std::array<float, 6>{1, 0, 0, 1, 0, 0}));
}

// Widths are in points at size 10, so AFM thousandths times 0.01. Traced cases: "AA" is 2 x 6.67 =
// 13.34, and charSpacing 1 adds it once, between the two glyphs, giving 14.34. With charSpacing 1
// the empty string gives -1, that is 0 plus spacing for -1 gaps. "A A" is 6.67 + 2.78 + 6.67 plus
// wordSpacing 2 = 18.12.
TEST_F(TextTest, StringWidthFollowsFontEncodingAndSpacing) {
    FvoxDoc* doc = pageDocument();
    const struct {
        const char* font;
        const char* encoding;
        float charSpacing, wordSpacing, scaling;
        const char* text;
        float width;
    } cases[] = {
        {"Helvetica", "WinAnsiEncoding", 0, 0, 100, "", 0},
        {"Helvetica", "WinAnsiEncoding", 1, 0, 100, "", -1},
        {"Helvetica", "WinAnsiEncoding", 0, 0, 100, "AA", 13.34f},
        {"Helvetica", "WinAnsiEncoding", 1, 0, 100, "AA", 14.34f},
        {"Helvetica", "WinAnsiEncoding", 0, 2, 100, "A A", 18.12f},
        {"Helvetica", "WinAnsiEncoding", 0, 0, 50, "AA", 6.67f},
        {"Helvetica", "WinAnsiEncoding", 0, 0, 100, "\x80\xE4\xDF",
         17.23f},                                                     // Euro a-umlaut sharp s
        {"Helvetica", "MacRomanEncoding", 0, 0, 100, "\x80", 6.67f},  // Adieresis
        {"Helvetica", "StandardEncoding", 0, 0, 100, "\xAE'", 7.22f}, // fi quoteright
        {"Helvetica", nullptr, 0, 0, 100, "\xAE", 5},                 // the font's own: Standard
        {"Times-Roman", "WinAnsiEncoding", 0, 0, 100, "Wahl", 21.66f},
        {"Courier", "WinAnsiEncoding", 0, 0, 100, "iW", 12},
        {"Symbol", "MacRomanEncoding", 0, 0, 100, "a", 6.31f}, // alpha: its own encoding
        {"FVOX-Monospace", "WinAnsiEncoding", 0, 0, 100, "iW\xFC", 12},
        // CJK: two-byte characters are one size wide, others half.
        {"HeiseiMin-W3", nullptr, 0, 0, 100, "a\xA4\xA2", 15},
        {"HeiseiMin-W3", nullptr, 0, 0, 100, "ab\xA4", 20},
    };
    // For HeiseiMin-W3, "a\xA4\xA2" is 5 + 10 = 15. "ab\xA4" is 5 + 5 + 10 = 20, so a lone lead
    // byte still counts one size wide.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " " + c.text);
        fvox_setFont(doc, c.font, c.encoding, 10);
        // The spacing fields are set directly rather than through their setters, so only the
        // measurement sees them and no operators are written.
        doc->charSpacing = c.charSpacing;
        doc->wordSpacing = c.wordSpacing;
        doc->horizontalScaling = c.scaling;
        EXPECT_NEAR(fvox_stringWidth(doc, c.text), c.width, 1e-4);
    }
}

// Without a document, as a page lays its texts out: the same widths the
// fonts' tables give a document in WinAnsiEncoding, the ellipsis included.
TEST_F(TextTest, BuiltinWidthsWithoutADocument) {
    FvoxDoc* doc = pageDocument();
    const struct {
        const char* font;
        std::string text;
        int thousandths; // -1: no table
    } cases[] = {
        {"Helvetica", "P11", 1779},                // 667 + 2 x 556
        {"Helvetica-Bold", "P11", 1779},           // 667 + 2 x 556
        {"Helvetica-Oblique", "Ti\x85\xFC", 2389}, // 611 + 222 + 1000 (ellipsis) + 556
        {"Times-Roman", "Wa", 1388},               // 944 + 444
        {"Arial", "P11", -1},                      // not built in
        {"HeiseiMin-W3", "ab", -1},                // no width table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font);
        // The table is indexed by byte value and holds thousandths of the text size.
        const uint16_t* widths = fvox_builtinWidths(c.font);
        // A null table marks both cases the test expects to be without one: a name that is not
        // built in (Arial) and a CJK font (HeiseiMin-W3).
        ASSERT_EQ(widths == nullptr, c.thousandths < 0);
        if (!widths)
            continue;
        int sum = 0;
        for (const char ch : c.text)
            sum += widths[static_cast<unsigned char>(ch)];
        EXPECT_EQ(sum, c.thousandths);
        // What a document measures for the same text.
        fvox_setFont(doc, c.font, "WinAnsiEncoding", 10);
        // At size 10 the document's width is sum x 10 / 1000, for example 1779 x 0.01 = 17.79 for
        // "P11" in Helvetica.
        EXPECT_NEAR(fvox_stringWidth(doc, c.text.c_str()), sum * 0.01, 1e-3);
    }
    // A null name yields a null table.
    EXPECT_EQ(fvox_builtinWidths(nullptr), nullptr);
}

TEST_F(TextTest, MetricsScaleWithTheSize) {
    FvoxDoc* doc = pageDocument();
    fvox_setFont(doc, "Times-Roman", "WinAnsiEncoding", 20);
    // Times-Roman at size 20: 662 x 0.02 = 13.24, 683 x 0.02 = 13.66 and -217 x 0.02 = -4.34.
    EXPECT_NEAR(fvox_capHeight(doc), 13.24, 1e-4);
    EXPECT_NEAR(fvox_ascent(doc), 13.66, 1e-4);
    EXPECT_NEAR(fvox_descent(doc), -4.34, 1e-4);
}

TEST_F(TextTest, TextWithoutAFontIsReportedAndMeasuresZero) {
    FvoxDoc* doc = pageDocument();
    // Without a font the measurements give 0, the drawing calls give -1, and the content stays
    // empty.
    EXPECT_EQ(fvox_stringWidth(doc, "Kavalkado"), 0);
    EXPECT_EQ(fvox_capHeight(doc), 0);
    EXPECT_EQ(fvox_rawTextAligned(doc, 10, 10, 0, 6, "Kavalkado"), -1);
    EXPECT_EQ(fvox_textShow(doc, "Kavalkado"), -1);
    EXPECT_EQ(currentContent(doc), "");
    EXPECT_TRUE(hasReport(1, "No font selected: call fvox_setFont() first")) << reportList();

    // The next page's contents start without a font as well.
    fvox_setFont(doc, "Helvetica", "WinAnsiEncoding", 10);
    // The font selected on page 1 is not carried over: on page 2 text fails again, and the report
    // names the page.
    fvox_finalizePage(doc, 1);
    ASSERT_EQ(fvox_pageInit(doc, 2, 0, kA4, kA4), 0);
    EXPECT_EQ(fvox_rawText(doc, 10, 10, 0, "x"), -1);
    EXPECT_TRUE(hasReport(1, "No font selected on page 2: call fvox_setFont() first"))
        << reportList();
    EXPECT_EQ(fvox_setFont(doc, "Helvetica", "WinAnsiEncoding", 10), 0);
    EXPECT_EQ(fvox_rawText(doc, 10, 10, 0, "x"), 0);
}

TEST_F(TextTest, FontEntriesAreSharedByNameAndEncoding) {
    FvoxDoc* doc = pageDocument();
    const struct {
        const char* name;
        const char* encoding;
        const char* tf;
    } cases[] = {
        {"Helvetica", "WinAnsiEncoding", "/Ffvox0 9.000 Tf\n"},
        {"Helvetica", "WinAnsiEncoding", "/Ffvox0 9.000 Tf\n"},
        {"Helvetica", "MacRomanEncoding", "/Ffvox1 9.000 Tf\n"},
        {"Helvetica", nullptr, "/Ffvox2 9.000 Tf\n"},
        {"Helvetica", nullptr, "/Ffvox2 9.000 Tf\n"},
        // A prefix of a CJK name selects that font; a name that merely
        // begins like a standard one is looked for as a file.
        {"HeiseiMin-W3-Extra", "Identity-H", "/Ffvox3 9.000 Tf\n"},
        {"HelveticaX", "WinAnsiEncoding", "/Ffvox4 9.000 Tf\n"},
    };
    // A repeated name and encoding reuses its /Ffvox entry. A null encoding counts as an encoding
    // of its own, so Helvetica gets three entries.
    for (const auto& c : cases)
        EXPECT_EQ(written(doc, [&] { fvox_setFont(doc, c.name, c.encoding, 9); }), c.tf);
    ASSERT_EQ(doc->fonts.size(), 5u);
    // The CJK prefix match is visible here: the entry keeps the CJK kind and the table index 42.
    EXPECT_EQ(doc->fonts[3].fontIndex, 42);
    EXPECT_EQ(doc->fonts[3].kind, kFvoxCjkFont);
    // The substitute's name is stored on the entry, and the report names both the asked-for font
    // and the substitute.
    EXPECT_EQ(doc->fonts[4].requestedName, "Times-Roman");
    EXPECT_TRUE(hasReport(1, "Font not found: HelveticaX >> substituting Times-Roman."))
        << reportList();
    EXPECT_EQ(doc->versionMinor, 2); // raised by the CJK font
    // The page lists every entry it selected, in order, with no duplicates.
    EXPECT_EQ(doc->pages[1].fontsUsed, (std::vector<int>{0, 1, 2, 3, 4}));

    int index = 0, sameName = 0;
    // It returns 0 for an exact match, with index set to that entry. It returns 1 when the name is
    // known but not with that encoding, with index set to 5, the entry count. It returns 2 when
    // the name is not in use.
    EXPECT_EQ(fvox_findFontInUse(doc, "Helvetica", "MacRomanEncoding", &index, &sameName), 0);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(fvox_findFontInUse(doc, "Helvetica", "StandardEncoding", &index, &sameName), 1);
    EXPECT_EQ(index, 5);
    EXPECT_EQ(sameName, 0);
    EXPECT_EQ(fvox_findFontInUse(doc, "Courier", nullptr, &index, &sameName), 2);
}

TEST_F(TextTest, FullFontTableKeepsThePreviousFont) {
    // These limits allow a single font, as the report's count of 1 shows.
    const FvoxDocLimits limits{0, 1, 0, 0, 0};
    FvoxDoc* doc = pageDocument(&limits);
    ASSERT_EQ(fvox_setFont(doc, "Helvetica", "WinAnsiEncoding", 10), 0);
    // A refused selection returns 1 and writes no Tf.
    EXPECT_EQ(written(doc, [&] { EXPECT_EQ(fvox_setFont(doc, "Courier", nullptr, 20), 1); }), "");
    EXPECT_TRUE(hasReport(1, "Too many fonts in this PDF: 1. Increase limit by fvox_open()"))
        << reportList();
    // The previous font and size stay current.
    EXPECT_EQ(doc->currentFont, 0);
    EXPECT_FLOAT_EQ(doc->fontSize, 10);
}

TEST_F(TextTest, AFontSizeThatIsNotFiniteSelectsNothing) {
    FvoxDoc* doc = pageDocument();
    // A NaN size returns -1, selects no font and adds nothing to the page's font list, so the
    // following text is refused.
    EXPECT_EQ(fvox_setFont(doc, "Helvetica", "WinAnsiEncoding", NAN), -1);
    EXPECT_TRUE(hasReport(1, "Cannot write a non-finite number: /%s %.3f Tf")) << reportList();
    EXPECT_EQ(fvox_rawText(doc, 10, 10, 0, "x"), -1);
    EXPECT_EQ(currentContent(doc), "");
    EXPECT_TRUE(doc->pages[1].fontsUsed.empty());
}

TEST_F(TextTest, FontObjectsOfEachKind) {
    FvoxDoc* doc = pageDocument();
    fvox_setFont(doc, "Helvetica", "WinAnsiEncoding", 10);
    fvox_setFont(doc, "Symbol", "WinAnsiEncoding", 10);
    fvox_setFont(doc, "AvantGarde-Book", "WinAnsiEncoding", 10);
    fvox_setFont(doc, "HeiseiMin-W3 (x)", "Identity-H", 10);
    ASSERT_EQ(fvox_finalizeAll(doc), 0);
    const std::string pdf = finishedPdf(doc);
    expectValidPdf(pdf);

    // Helvetica is written with only its name and encoding, while Symbol gets no /Encoding line.
    EXPECT_EQ(objectWith(pdf, "/Name /Ffvox0\n"), "7 0 obj\n<<\n/Type /Font\n/Subtype /Type1\n"
                                                  "/Name /Ffvox0\n/BaseFont /Helvetica\n"
                                                  "/Encoding /WinAnsiEncoding\n>>\nendobj\n");
    EXPECT_EQ(objectWith(pdf, "/Name /Ffvox1\n"), "8 0 obj\n<<\n/Type /Font\n/Subtype /Type1\n"
                                                  "/Name /Ffvox1\n/BaseFont /Symbol\n>>\nendobj\n");
    const std::string avantGarde = objectWith(pdf, "/Name /Ffvox2\n");
    // AvantGarde-Book gets its own widths: codes 32 through 255 make 224 of them, checked below.
    EXPECT_NE(avantGarde.find("/FirstChar 32\n/LastChar 255\n/Widths [277 295 309 "),
              std::string::npos)
        << avantGarde;
    EXPECT_NE(avantGarde.find("/FontDescriptor 10 0 R\n"), std::string::npos);
    // The widths array is the first bracketed array in this object, because the bounding box sits
    // in the separate descriptor object.
    const size_t open = avantGarde.find('['), close = avantGarde.find(']');
    std::istringstream widths(avantGarde.substr(open + 1, close - open - 1));
    int count = 0;
    for (int w; widths >> w;)
        ++count;
    EXPECT_EQ(count, 224);
    // A line feed before every 16th width.
    EXPECT_EQ(std::count(avantGarde.begin() + static_cast<long>(open),
                         avantGarde.begin() + static_cast<long>(close), '\n'),
              14);
    EXPECT_EQ(objectWith(pdf, "/Type /FontDescriptor\n/Ascent 740"),
              "10 0 obj\n<<\n/Type /FontDescriptor\n/Ascent 740\n/CapHeight 740\n/Descent -192\n"
              "/Flags 32\n/FontBBox [-113 -222 1148 955]\n/FontName /AvantGarde-Book\n"
              "/ItalicAngle 0\n/StemV 70\n/XHeight 547\n>>\nendobj\n");

    // The CJK font: a Type0 font over a CID font, names with blanks and
    // delimiters escaped.
    EXPECT_EQ(objectWith(pdf, "/Name /Ffvox3\n"),
              "11 0 obj\n<<\n/Type /Font\n/Subtype /Type0\n/Name /Ffvox3\n"
              "/BaseFont /HeiseiMin-W3#20#28x#29\n/Encoding /Identity-H\n"
              "/DescendantFonts [ 13 0 R ]\n>>\nendobj\n");
    // "/Ascent 857" picks out the CJK font's descriptor, which object 13 references.
    EXPECT_EQ(objectWith(pdf, "/Ascent 857"),
              "12 0 obj\n<<\n/Type /FontDescriptor\n/Ascent 857\n/CapHeight 718\n/Descent -143\n"
              "/Flags 6\n/FontBBox [-123 -257 1001 910]\n/FontName /HeiseiMin-W3#20#28x#29\n"
              "/ItalicAngle 0\n/StemV 93\n/XHeight 500\n/StemH 31\n/MissingWidth 500\n"
              "/Leading 250\n/MaxWidth 1000\n/AvgWidth 702\n"
              "/Style << /Panose <010502020400000000000000> >>\n>>\nendobj\n");
    EXPECT_EQ(objectWith(pdf, "/Subtype /CIDFontType2"),
              "13 0 obj\n<<\n/Type /Font\n/Subtype /CIDFontType2\n"
              "/BaseFont /HeiseiMin-W3#20#28x#29\n/FontDescriptor 12 0 R\n"
              "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >>\n"
              "/DW 1000\n/W [ 1 95 500 231 632 500 ]\n>>\nendobj\n");
    // The page resources list only the four font objects selected by name. The descriptors (10,
    // 12) and the CID font (13) are reached through them.
    EXPECT_NE(pdf.find("/Resources <<\n/Font <<\n/Ffvox0 7 0 R\n/Ffvox1 8 0 R\n/Ffvox2 9 0 R\n"
                       "/Ffvox3 11 0 R\n>>\n/ProcSet 4 0 R >>\n"),
              std::string::npos);
}

TEST_F(TextTest, NamesWithDelimitersAndBlanksAreEscaped) {
    const struct {
        const char* name;
        const char* escaped;
    } cases[] = {
        {"Helvetica", "Helvetica"},
        {"My Font", "My#20Font"},
        {"a(b)/c#d%e", "a#28b#29#2Fc#23d#25e"},
        {"\xE4<>[]{}", "#E4#3C#3E#5B#5D#7B#7D"},
    };
    // Blanks, delimiters, '#', '%' and bytes above the printable range become '#' with two
    // uppercase hex digits, while plain names pass unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(fvox_escapeName(c.name), c.escaped);
}

} // namespace
