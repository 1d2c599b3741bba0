// Notes and links: their objects, their defaults and attributes, escaping,
// the page checks and the full table, and the addresses as pdfinfo lists
// them.

#include <limits>

#include "PdfTestSupport.h"
#include "TempDir.h"

namespace {

// A4 in points, given as both boxes of each page.
constexpr const char* kA4 = "0 0 595 842";

class AnnotationTest : public PdfTest {
protected:
    // Pages 1 to 3 (objects 5, 7, 9), page 1 current again.
    FvoxDoc* threePages(const FvoxDocLimits* limits = nullptr) {
        FvoxDoc* doc = openDocument(false, limits);
        for (int p = 1; p <= 3; ++p)
            EXPECT_EQ(fvox_pageInit(doc, p, 0, kA4, kA4), 0);
        // Making a page makes it current, so page 1 is chosen again for the annotations added
        // next.
        EXPECT_EQ(fvox_setCurrentPage(doc, 1), 0);
        return doc;
    }
};

// Annotations are numbered from 11 in the order they are added. The rectangle is rounded to whole
// points (110.4 to 110, 60.6 to 61), a note's newline is written as \r\n, and parentheses and
// backslashes are escaped. Without a record, a note is yellow with a border of 1, a page link is
// blue with a border of 1, and the URI and action links are blue with none.
TEST_F(AnnotationTest, EveryKindWritesItsObject) {
    FvoxDoc* doc = threePages();
    ASSERT_EQ(fvox_rawAddTextAnnotation(doc, 10, 20, 110.4f, 60.6f, "Notiz (1)",
                                        "Zeile 1\nZeile (2) \\", nullptr),
              0);
    ASSERT_EQ(fvox_rawAddURILink(doc, 0, 0, 50, 10, "https://example.org/a(b)", nullptr), 0);
    ASSERT_EQ(fvox_rawAddPageLink(doc, 0, 20, 50, 30, 3, "/Fit", nullptr), 0);
    ASSERT_EQ(fvox_rawAddActionLink(doc, 0, 40, 50, 50, "/S /Named /N /NextPage", nullptr), 0);
    const std::string pdf = finishChecked(doc);

    EXPECT_EQ(objectText(pdf, 11),
              "11 0 obj\n<<\n/Type /Annot\n/Subtype /Text\n"
              "/Rect [10 20 110 61]\n/T (Notiz \\(1\\))\n"
              "/Contents (Zeile 1\\r\\nZeile \\(2\\) \\\\)\n"
              "/Border [0 0 1]\n/C [1.0000 1.0000 0.0000]\n/F 0\n>>\nendobj\n");
    EXPECT_EQ(objectText(pdf, 12),
              "12 0 obj\n<<\n/Type /Annot\n/Subtype /Link\n/Rect [0 0 50 10]\n"
              "/A << /S /URI\n/URI (https://example.org/a\\(b\\))\n>>\n"
              "/Border [0 0 0]\n/C [0.0000 0.0000 1.0000]\n/F 0\n>>\nendobj\n");
    // The destination is page 3's object.
    EXPECT_EQ(objectText(pdf, 13),
              "13 0 obj\n<<\n/Type /Annot\n/Subtype /Link\n/Rect [0 20 50 30]\n"
              "/Dest [9 0 R /Fit]\n"
              "/Border [0 0 1]\n/C [0.0000 0.0000 1.0000]\n/F 0\n>>\nendobj\n");
    EXPECT_EQ(objectText(pdf, 14),
              "14 0 obj\n<<\n/Type /Annot\n/Subtype /Link\n/Rect [0 40 50 50]\n"
              "/A <<\n/S /Named /N /NextPage\n>>\n"
              "/Border [0 0 0]\n/C [0.0000 0.0000 1.0000]\n/F 0\n>>\nendobj\n");
    // Page 1 lists all four annotations in its /Annots, right after its /Contents, and page 2
    // (object 7) lists none.
    EXPECT_NE(
        objectText(pdf, 5).find("/Contents 6 0 R\n/Annots [ 11 0 R 12 0 R 13 0 R 14 0 R ]\n>>"),
        std::string::npos);
    EXPECT_EQ(objectText(pdf, 7).find("/Annots"), std::string::npos);
}

// The border style wins over the border; flags and colour come from the
// record whenever one is given.
TEST_F(AnnotationTest, AttributesChooseTheBorder) {
    // With a record but neither border nor style, the URI link gets a border of 1, not the 0 it
    // has without a record. flags is written as /F, and the colour parts left unset are written as
    // 0, so r 0.5 gives [0.5 0 0].
    const struct {
        const char* border;
        const char* borderStyle;
        const char* written;
    } cases[] = {
        {"[0 0 2]", "/W 2 /S /D", "/BS <<\n/W 2 /S /D\n>>\n"},
        {"[0 0 2]", nullptr, "/Border [0 0 2]\n"},
        {nullptr, nullptr, "/Border [0 0 1]\n"},
    };
    FvoxDoc* doc = threePages();
    for (const auto& c : cases) {
        FvoxAnnotAttributes attributes;
        attributes.flags = 4;
        attributes.border = c.border;
        attributes.borderStyle = c.borderStyle;
        attributes.r = 0.5f;
        ASSERT_EQ(fvox_rawAddURILink(doc, 0, 0, 10, 10, "https://example.org", &attributes), 0);
    }
    const std::string pdf = finishChecked(doc);
    for (int i = 0; i < 3; ++i) {
        const std::string object = objectText(pdf, 11 + i);
        EXPECT_NE(object.find(std::string(cases[i].written) + "/C [0.5000 0.0000 0.0000]\n/F 4\n"),
                  std::string::npos)
            << object;
    }
}

// In hex mode a note's title and contents arrive as hex digits.
TEST_F(AnnotationTest, HexModeNotesAreDecodedAndEscaped) {
    FvoxDoc* doc = threePages();
    fvox_setHexTextMode(doc, 1);
    // The space inside the title's digits is passed over. The decoded contents keep their newline
    // as a raw byte, unlike the \r\n of a plain-mode note, and their parentheses are escaped.
    ASSERT_EQ(fvox_rawAddTextAnnotation(doc, 0, 0, 10, 10, "4E6F74 65", "28410A29", nullptr), 0);
    fvox_setHexTextMode(doc, 0);
    const std::string pdf = finishChecked(doc);
    EXPECT_NE(objectText(pdf, 11).find("/T (Note)\n/Contents (\\(A\n\\))\n"), std::string::npos);
}

TEST_F(AnnotationTest, LinksOnlyLeadToPagesThatExist) {
    FvoxDoc* doc = openDocument();
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    fvox_pageInit(doc, 3, 0, kA4, kA4); // page 2 is never made
    // Pages 0 and -1, the skipped page 2 and page 4 beyond the last all fail with a level 1 report
    // and add nothing.
    for (int page : {0, -1, 2, 4}) {
        SCOPED_TRACE(page);
        reports().clear();
        EXPECT_EQ(fvox_rawAddPageLink(doc, 0, 0, 10, 10, page, "/Fit", nullptr), -1);
        EXPECT_TRUE(
            hasReport(1, "Page " + std::to_string(page) + " has not yet been created for link."))
            << reportList();
    }
    EXPECT_EQ(fvox_rawAddPageLink(doc, 0, 0, 10, 10, 1, "/Fit", nullptr), 0);
    EXPECT_EQ(doc->annots.size(), 1u);
    // The link to page 1 sits on page 3, the page that is current after the last fvox_pageInit.
    EXPECT_EQ(doc->pages[3].annotsUsed.size(), 1u);
    finishChecked(doc);
}

// A full table refuses before anything is registered on the page.
TEST_F(AnnotationTest, FullTableRefusesTheNextOne) {
    // With the fourth limit at 2, the third annotation is refused, the report names the cap, and
    // neither the table nor page 1's list grows.
    const FvoxDocLimits limits{0, 0, 0, 2, 0};
    FvoxDoc* doc = threePages(&limits);
    EXPECT_EQ(fvox_rawAddURILink(doc, 0, 0, 10, 10, "a", nullptr), 0);
    EXPECT_EQ(fvox_rawAddTextAnnotation(doc, 0, 0, 10, 10, "t", "c", nullptr), 0);
    EXPECT_EQ(fvox_rawAddActionLink(doc, 0, 0, 10, 10, "/S /Named /N /FirstPage", nullptr), -1);
    EXPECT_TRUE(hasReport(1, "too many annotations in this PDF: 2")) << reportList();
    EXPECT_EQ(doc->annots.size(), 2u);
    EXPECT_EQ(doc->pages[1].annotsUsed.size(), 2u);
    const std::string pdf = finishChecked(doc);
    EXPECT_NE(pdf.find("/Annots [ 11 0 R 12 0 R ]\n"), std::string::npos);
}

TEST_F(AnnotationTest, RefusedWithoutAPageOrWithNonFiniteNumbers) {
    FvoxDoc* doc = openDocument();
    // Before any page exists, the call fails with a level 2 report.
    EXPECT_EQ(fvox_rawAddURILink(doc, 0, 0, 10, 10, "a", nullptr), -1);
    EXPECT_TRUE(hasReport(2, "No current page: call fvox_pageInit() first"));
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN coordinate or an infinite colour part is refused, and neither leaves an entry in the
    // table or on the page.
    EXPECT_EQ(fvox_rawAddURILink(doc, 0, nan, 10, 10, "a", nullptr), -1);
    FvoxAnnotAttributes attributes;
    attributes.g = std::numeric_limits<float>::infinity();
    EXPECT_EQ(fvox_rawAddURILink(doc, 0, 0, 10, 10, "a", &attributes), -1);
    EXPECT_TRUE(doc->annots.empty());
    EXPECT_TRUE(doc->pages[1].annotsUsed.empty());
    fvox_finalizePage(doc, 1);
    // A finalized page takes no more annotations.
    EXPECT_EQ(fvox_rawAddTextAnnotation(doc, 0, 0, 10, 10, "t", "c", nullptr), -1);
    finishChecked(doc);
}

// A text file becomes a note as it stands: its special characters escaped
// once, its lines kept.
TEST_F(AnnotationTest, TextFileBecomesANote) {
    TempDir dir;
    const std::string file = dir.file("notiz.txt");
    // The file's newline is written raw, not as \r\n, while "(" and the backslash are escaped
    // once.
    writeBytes(file, "Zeile (1)\nback\\slash");
    FvoxDoc* doc = threePages();
    ASSERT_EQ(fvox_rawAddTextFileAnnotation(doc, 0, 0, 10, 10, "Datei", file.c_str(), nullptr), 0);
    const std::string missing = dir.file("fehlt.txt");
    // A file that cannot be opened fails with a level 1 report naming it and records nothing, so
    // the table ends with only the first note.
    EXPECT_EQ(fvox_rawAddTextFileAnnotation(doc, 0, 0, 10, 10, "x", missing.c_str(), nullptr), -1);
    EXPECT_TRUE(hasReport(1, "cannot open annotation text file: " + missing));
    const std::string pdf = finishChecked(doc);
    EXPECT_NE(objectText(pdf, 11).find("/T (Datei)\n/Contents (Zeile \\(1\\)\nback\\\\slash)\n"),
              std::string::npos);
    EXPECT_EQ(doc->annots.size(), 1u);
}

// The plot-domain forms map the rectangle; on an A4 page that is inches.
TEST_F(AnnotationTest, DomainFormsTakeDomainUnits) {
    FvoxDoc* doc = threePages();
    EXPECT_EQ(fvox_addURILink(doc, 1, 1, 2, 1.5f, "u", nullptr), 0);
    EXPECT_EQ(fvox_addTextAnnotation(doc, 0, 0, 0.5f, 0.5f, "t", "c", nullptr), 0);
    EXPECT_EQ(fvox_addPageLink(doc, 0, 0, 1, 1, 2, "/Fit", nullptr), 0);
    EXPECT_EQ(fvox_addActionLink(doc, 0, 0, 1, 1, "/S /Named /N /LastPage", nullptr), 0);
    // With no plot domain set, one unit is 72 points: x 1 and 2 become 72 and 144, and y 1.5
    // becomes 108.
    EXPECT_EQ(doc->annots[0].rect, (std::array<float, 4>{72, 72, 144, 108}));
    EXPECT_EQ(doc->annots[1].rect, (std::array<float, 4>{0, 0, 36, 36}));
    finishChecked(doc);
}

// pdfinfo lists the addresses of the links on every page as written.
TEST_F(AnnotationTest, PdfinfoListsTheLinkAddresses) {
    // pdfinfo -url lists only the URI links: the note on page 1 and page 2, which has no
    // annotations, do not appear, and the parentheses escaped in the file read back as they were
    // typed.
    FvoxDoc* doc = threePages();
    fvox_rawAddURILink(doc, 50, 700, 200, 720, "https://example.org/rangliste?jahr=2024", nullptr);
    fvox_rawAddTextAnnotation(doc, 50, 600, 80, 630, "Hinweis", "kein Link", nullptr);
    fvox_setCurrentPage(doc, 3);
    fvox_rawAddURILink(doc, 50, 700, 200, 720, "mailto:meldung@example.org (Meldung)", nullptr);
    const std::string pdf = finishChecked(doc);
    TempDir dir;
    const std::string file = dir.file("links.pdf");
    writeBytes(file, pdf);
    const ToolResult info = runTool({"pdfinfo", "-url", file});
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_EQ(info.output, "Page  Type          URL\n"
                           "   1  Annotation    https://example.org/rangliste?jahr=2024\n"
                           "   3  Annotation    mailto:meldung@example.org (Meldung)\n");
}

} // namespace
