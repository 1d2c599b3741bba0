// The outline tree: destinations, entry objects, where new entries go, the
// counts of open and closed entries, and the tree as qpdf reads it.

#include <limits>

#include "PdfTestSupport.h"
#include "TempDir.h"

namespace {

// Used for both the media box and the crop box of every test page.
constexpr const char* kA4 = "0 0 595 842";

class OutlineTest : public PdfTest {
protected:
    // Creates pages 1 to count, so that entries may point at any of them.
    FvoxDoc* pages(int count) {
        FvoxDoc* doc = openDocument();
        for (int p = 1; p <= count; ++p)
            EXPECT_EQ(fvox_pageInit(doc, p, 0, kA4, kA4), 0);
        return doc;
    }

    // Adds an entry with destination mode 2 (/Fit, see the table below) and zero numbers; a null
    // result fails the test with the reports listed.
    FvoxOutline* entry(FvoxDoc* doc, FvoxOutline* reference, bool asChild, bool open, int page,
                       const char* title) {
        FvoxOutline* e =
            fvox_addOutlineEntry(doc, reference, asChild, open, page, title, 2, 0, 0, 0, 0);
        EXPECT_NE(e, nullptr) << title << "\n" << reportList();
        return e;
    }
};

// The outline as qpdf reads it: the root's count, then one line per entry,
// indented by depth: title | page | open | /Count of its object.
std::string outlineAsQpdfReadsIt(const std::string& pdf) {
    TempDir dir;
    const std::string file = dir.file("outline.pdf");
    writeBytes(file, pdf);
    // The outlines key gives titles, pages, open flags and kids but no /Count, so the script maps
    // each "obj:N" key to its value to read every entry's /Count. The root is the object whose
    // /Type is /Outlines, and Python prints None where /Count is absent.
    static const char* const kScript = R"py(
import json, subprocess, sys
out = subprocess.run(["qpdf", "--json", "--json-key=outlines", "--json-key=qpdf", sys.argv[1]],
                     capture_output=True, check=True).stdout
d = json.loads(out)
objects = {k: v.get("value") for k, v in d["qpdf"][1].items() if isinstance(v, dict)}
root = [v for v in objects.values() if isinstance(v, dict) and v.get("/Type") == "/Outlines"][0]
print("root", root.get("/Count"))
def walk(items, depth):
    for o in items:
        count = objects["obj:" + o["object"]].get("/Count")
        print("  " * depth + "%s|%s|%s|%s" % (o["title"], o["destpageposfrom1"], o["open"], count))
        walk(o["kids"], depth + 1)
walk(d["outlines"], 0)
)py";
    // Python is started directly, without a shell.
    const ToolResult result = runTool({"/usr/bin/python3", "-c", kScript, file});
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output;
}

// Positions are written as whole numbers (10.4 becomes 10). For /XYZ the zoom keeps three
// decimals, while in /FitR the 1.5 rounds to 2. Mode 9 writes only the second number, and mode 0
// or an unknown mode like 42 falls back to an all-null /XYZ.
TEST(OutlineDestination, FitModesMakeTheirTexts) {
    const struct {
        int mode;
        const char* text;
    } cases[] = {
        {1, "/XYZ 10 800 1.500"},
        {2, "/Fit"},
        {3, "/FitH 10"},
        {4, "/FitV 10"},
        {5, "/FitR 10 800 2 3"},
        {6, "/FitB"},
        {7, "/FitBH 10"},
        {8, "/FitBV 10"},
        {9, "/XYZ null 10 null"},
        {0, "/XYZ null null null"},
        {42, "/XYZ null null null"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fvox_makeDestString(c.mode, 10.4f, 800, 1.5f, 3), c.text) << c.mode;
    // Only the numbers a mode writes must be finite.
    EXPECT_EQ(fvox_makeDestString(3, std::numeric_limits<float>::infinity(), 0, 0, 0), "");
    EXPECT_EQ(fvox_makeDestString(2, std::numeric_limits<float>::quiet_NaN(), 0, 0, 0), "/Fit");
}

// Pages 1 and 2 are objects 5 and 7, the outline root is object 2, and the entries follow as
// objects 9 to 12 in the order they were added.
TEST_F(OutlineTest, EntriesWriteTheirObjects) {
    FvoxDoc* doc = pages(2);
    FvoxOutline* x = entry(doc, nullptr, false, true, 1, "X (1)");
    // Y is closed and goes after X at the top level, with an /XYZ destination at 10 800 and zoom
    // 1.5.
    FvoxOutline* y = fvox_addOutlineEntry(doc, x, false, false, 2, "Y", 1, 10, 800, 1.5f, 0);
    ASSERT_NE(fvox_addOutlineEntry(doc, y, true, true, 2, "Y1", 3, 500, 0, 0, 0), nullptr);
    // With no reference the action entry is appended at the top level after Y, and it gets an /A
    // dictionary instead of a /Dest.
    ASSERT_NE(fvox_addOutlineAction(doc, nullptr, false, true, "Web",
                                    "/S /URI /URI (https://example.org)"),
              nullptr);
    const std::string pdf = finishChecked(doc);
    // The root counts 3 (X, Y, Web) because Y is closed and hides Y1; Y's own /Count is -1 for its
    // one hidden child.
    EXPECT_EQ(objectText(pdf, 2),
              "2 0 obj\n<<\n/Type /Outlines\n/Count 3\n/First 9 0 R\n/Last 12 0 R\n>>\nendobj\n");
    EXPECT_EQ(objectText(pdf, 9), "9 0 obj\n<<\n/Parent 2 0 R\n/Dest [5 0 R /Fit]\n"
                                  "/Title (X \\(1\\))\n/Next 10 0 R\n>>\nendobj\n");
    EXPECT_EQ(objectText(pdf, 10), "10 0 obj\n<<\n/Parent 2 0 R\n/Dest [7 0 R /XYZ 10 800 1.500]\n"
                                   "/Title (Y)\n/Next 12 0 R\n/Prev 9 0 R\n/First 11 0 R\n"
                                   "/Last 11 0 R\n/Count -1\n>>\nendobj\n");
    EXPECT_EQ(objectText(pdf, 11), "11 0 obj\n<<\n/Parent 10 0 R\n/Dest [7 0 R /FitH 500]\n"
                                   "/Title (Y1)\n>>\nendobj\n");
    EXPECT_EQ(objectText(pdf, 12), "12 0 obj\n<<\n/Parent 2 0 R\n"
                                   "/A <<\n/S /URI /URI (https://example.org)\n>>\n"
                                   "/Title (Web)\n/Prev 10 0 R\n>>\nendobj\n");
}

// Entries spliced in after a sibling keep the siblings behind them; a second
// top-level entry without a reference comes after the first; counts hold
// only what a viewer shows, so nothing below a closed entry counts above it.
TEST_F(OutlineTest, QpdfReadsTheTreeWithItsCounts) {
    // The insertions trace as follows: A2 goes right after A and ahead of B, and Statistik goes
    // right after Rangliste and ahead of Startliste. The root count 8 is the four top-level
    // entries, plus Rangliste's three children, plus Gruppen. Gruppen's -3 covers Gruppe 1, Reiter
    // and Gruppe 2, which stay hidden while it is closed.
    FvoxDoc* doc = pages(3);
    FvoxOutline* ranking = entry(doc, nullptr, false, true, 1, "Rangliste (alle)");
    FvoxOutline* a = entry(doc, ranking, true, true, 1, "Kategorie A");
    entry(doc, ranking, true, true, 2, "Kategorie B");
    entry(doc, a, false, true, 2, "Kategorie A2");
    FvoxOutline* start = entry(doc, nullptr, false, true, 2, "Startliste");
    FvoxOutline* groups = entry(doc, start, true, false, 3, "Gruppen");
    FvoxOutline* first = entry(doc, groups, true, true, 3, "Gruppe 1");
    entry(doc, first, true, true, 3, "Reiter");
    entry(doc, groups, true, true, 3, "Gruppe 2");
    entry(doc, ranking, false, true, 3, "Statistik");
    fvox_addOutlineAction(doc, nullptr, false, true, "Web", "/S /URI /URI (https://example.org)");

    EXPECT_EQ(outlineAsQpdfReadsIt(finishChecked(doc)), "root 8\n"
                                                        "Rangliste (alle)|1|True|3\n"
                                                        "  Kategorie A|1|True|None\n"
                                                        "  Kategorie A2|2|True|None\n"
                                                        "  Kategorie B|2|True|None\n"
                                                        "Statistik|3|True|None\n"
                                                        "Startliste|2|True|1\n"
                                                        "  Gruppen|3|False|-3\n"
                                                        "    Gruppe 1|3|True|1\n"
                                                        "      Reiter|3|True|None\n"
                                                        "    Gruppe 2|3|True|None\n"
                                                        "Web|None|True|None\n");
}

// Only pages 1 and 3 exist, so 0, -1, the gap at 2 and the 4 past the end are each refused.
TEST_F(OutlineTest, EntriesLeadOnlyToPagesThatExist) {
    FvoxDoc* doc = openDocument();
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    fvox_pageInit(doc, 3, 0, kA4, kA4);
    for (int page : {0, -1, 2, 4}) {
        SCOPED_TRACE(page);
        // Cleared on each round, so the report found belongs to this page number.
        reports().clear();
        EXPECT_EQ(fvox_addOutlineEntry(doc, nullptr, false, true, page, "x", 2, 0, 0, 0, 0),
                  nullptr);
        EXPECT_TRUE(hasReport(1, "Page " + std::to_string(page) +
                                     " has not yet been created for outline (book mark)."))
            << reportList();
    }
    // Mode 4 writes its left value, so NaN there is refused.
    EXPECT_EQ(fvox_addOutlineEntry(doc, nullptr, false, true, 1, "x", 4,
                                   std::numeric_limits<float>::quiet_NaN(), 0, 0, 0),
              nullptr);
    // The refused adds leave the tree empty.
    EXPECT_EQ(doc->outlineFirst, nullptr);
    EXPECT_EQ(doc->outlineTopCount, 0);

    // An entry of another document is no place to add to.
    FvoxDoc* other = pages(1);
    FvoxOutline* foreign = entry(other, nullptr, false, true, 1, "fremd");
    // Refused, and neither the foreign entry nor its document changes.
    EXPECT_EQ(fvox_addOutlineEntry(doc, foreign, true, true, 1, "x", 2, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(foreign->first, nullptr);
    EXPECT_EQ(other->outlineTopCount, 1);
}

// In hex mode titles arrive as hex digits; freeing the tree empties the root.
TEST_F(OutlineTest, HexTitlesAndFreeingTheTree) {
    FvoxDoc* doc = pages(1);
    fvox_setHexTextMode(doc, 1);
    FvoxOutline* e = entry(doc, nullptr, false, true, 1, "41 28");
    // In hex mode the title is decoded from the hex digits and then escaped, which gives the
    // backslash before the parenthesis.
    EXPECT_EQ(e->title, "A\\(");
    fvox_setHexTextMode(doc, 0);
    fvox_freeOutlineTree(doc);
    EXPECT_EQ(doc->outlineTopCount, 0);
    // After freeing, the root is written with /Count 0 and without /First or /Last.
    const std::string pdf = finishChecked(doc);
    EXPECT_EQ(objectText(pdf, 2), "2 0 obj\n<<\n/Type /Outlines\n/Count 0\n>>\nendobj\n");
}

} // namespace
