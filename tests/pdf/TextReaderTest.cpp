// Text as real readers see it: pdffonts lists the fonts with their
// encodings, pdftotext finds every word where it was aligned (poppler's own
// metrics of the standard fonts check our width tables), and special
// characters come back as written.

#include <regex>

#include "FvoxFontTables.h"
#include "PdfTestSupport.h"
#include "PdfWords.h"
#include "TempDir.h"

namespace {

constexpr const char* kA4 = "0 0 595 842";
constexpr float kLeftX = 50;
constexpr float kRightX = 545;

class TextReaderTest : public PdfTest {
protected:
    std::string save(FvoxDoc* doc, const std::string& name) {
        EXPECT_EQ(fvox_finalizeAll(doc), 0) << reportList();
        const std::string file = dir_.file(name);
        EXPECT_EQ(fvox_savePDFmemoryStreamToFile(doc, file.c_str()), 0);
        expectValidPdf(readFile(file));
        return file;
    }

    TempDir dir_;
};

// Each font with a width table on its own page: a word hung left of the
// left margin and one right of the right margin, as the reports place them.
TEST_F(TextReaderTest, WordsOfEveryFontLandWhereTheyWereAligned) {
    FvoxDoc* doc = openDocument(true);
    for (int f = 0; f < kFvoxWidthFonts; ++f) {
        // Symbol and ZapfDingbats have glyphs at the codes of letters only.
        const bool symbolic = f == 12 || f == 13;
        const char* left = symbolic ? "abc(x)" : "Wahl(x)\\Yg";
        const char* right = symbolic ? "xyz" : "Zeit:\xC4\xDF\xFC\x80";
        ASSERT_EQ(fvox_pageInit(doc, f + 1, 0, kA4, kA4), 0);
        fvox_beginText(doc, 0);
        ASSERT_EQ(fvox_setFont(doc, kFvoxBuiltinMetrics[f].name, "WinAnsiEncoding", 11), 0);
        fvox_rawTextAligned(doc, kLeftX, 700, 0, 6, left);
        fvox_rawTextAligned(doc, kRightX, 700, 0, 8, right);
        fvox_endText(doc);
        fvox_finalizePage(doc, f + 1);
    }
    const auto pages = wordsByPage(save(doc, "fonts.pdf"));
    ASSERT_EQ(pages.size(), static_cast<size_t>(kFvoxWidthFonts));
    for (int f = 0; f < kFvoxWidthFonts; ++f) {
        SCOPED_TRACE(kFvoxBuiltinMetrics[f].name);
        const auto& words = pages[static_cast<size_t>(f)];
        ASSERT_EQ(words.size(), 2u);
        EXPECT_NEAR(words[0].xMin, kLeftX, 0.05);
        EXPECT_NEAR(words[1].xMax, kRightX, 0.05);
    }
}

TEST_F(TextReaderTest, SpecialCharactersComeBackAsWritten) {
    FvoxDoc* doc = openDocument(true);
    ASSERT_EQ(fvox_pageInit(doc, 1, 0, kA4, kA4), 0);
    fvox_rawTranslate(doc, 0, 842);
    fvox_beginText(doc, 0);
    fvox_setFont(doc, "Helvetica", "WinAnsiEncoding", 12);
    fvox_rawTextAligned(doc, 60, -100, 0, 6,
                        "Gr\xFC\xDF"
                        "e \xC4\xD6\xDC\xE4\xF6\xFC \x80"
                        "5 (netto) a\\b");
    fvox_endText(doc);
    const std::string file = save(doc, "umlauts.pdf");
    const ToolResult text = runTool({"pdftotext", "-enc", "UTF-8", file, "-"});
    EXPECT_NE(text.output.find("Grüße ÄÖÜäöü €5 (netto) a\\b"), std::string::npos) << text.output;
}

TEST_F(TextReaderTest, FontsAreListedWithTheirEncodings) {
    FvoxDoc* doc = openDocument(true);
    ASSERT_EQ(fvox_pageInit(doc, 1, 0, kA4, kA4), 0);
    fvox_beginText(doc, 0);
    const struct {
        const char* name;
        const char* encoding;
    } selections[] = {{"Helvetica-Bold", "WinAnsiEncoding"},
                      {"Helvetica", "MacRomanEncoding"},
                      {"Times-Roman", "StandardEncoding"},
                      {"Symbol", "WinAnsiEncoding"},
                      {"Palatino-Roman", "WinAnsiEncoding"}};
    for (const auto& s : selections) {
        ASSERT_EQ(fvox_setFont(doc, s.name, s.encoding, 10), 0);
        fvox_rawText(doc, 100, 100, 0, "Ab");
    }
    fvox_endText(doc);
    const ToolResult fonts = runTool({"pdffonts", save(doc, "list.pdf")});
    const std::string expected[] = {
        "Helvetica-Bold +Type 1 +WinAnsi +no", "Helvetica +Type 1 +MacRoman +no",
        "Times-Roman +Type 1 +Standard +no", "Symbol +Type 1 +Symbol +no",
        "Palatino-Roman +Type 1 +WinAnsi +no"};
    for (const std::string& row : expected)
        EXPECT_TRUE(std::regex_search(fonts.output, std::regex(row))) << row << "\n"
                                                                      << fonts.output;
}

// Texts of the document information with the characters that end or escape
// a literal string.
TEST_F(TextReaderTest, DocumentInformationKeepsParenthesesAndBackslashes) {
    FvoxDoc* doc = openDocument();
    fvox_setTitle(doc, "Rangliste (Kat. A) \\ 2024");
    fvox_setSubject(doc, "Ende)");
    ASSERT_EQ(fvox_pageInit(doc, 1, 0, kA4, kA4), 0);
    const ToolResult info = runTool({"pdfinfo", save(doc, "info.pdf")});
    EXPECT_NE(info.output.find(" Rangliste (Kat. A) \\ 2024\n"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find(" Ende)\n"), std::string::npos) << info.output;
}

} // namespace
