// The patrol sheet and the post sheet on the recording canvas: their
// pages, rows, score fields, the notes with their markup and the marker
// at deciding posts.

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sstream>

#include "CanvasTexts.h"
#include "Printpatrouillenblatt.h"
#include "Printpostenblatt.h"
#include "RecordingCanvas.h"
#include "ReportEvent.h"

namespace {

constexpr int kWidth = 1000; // 2.5 pixels a unit
constexpr int kHeight = 1414;

const CanvasRecord* findText(const std::unique_ptr<RecordingCanvas>& canvas,
                             const AnsiString& text) {
    return findText(*canvas, text);
}

template <typename Report> std::unique_ptr<RecordingCanvas> draw(Report& report, int page) {
    auto canvas = std::make_unique<RecordingCanvas>(kWidth, kHeight);
    report.GetPageCount();
    report.PrintPage(page, kWidth, kHeight, canvas.get());
    return canvas;
}

TEST(SheetPages, WalkOfRecordsAndRows) {
    EXPECT_EQ(RowsPerSheetPage(50, 20, 540), 24);
    EXPECT_EQ(RowsPerSheetPage(75, 25, 540), 18);
    EXPECT_EQ(RowsPerSheetPage(75, 25, 502), 17);
    EXPECT_EQ(RowsPerSheetPage(75, 25, 100), 0);
    EXPECT_EQ(SheetPageCount(3, 30, 24), 6);
    EXPECT_EQ(SheetPageCount(3, 0, 24), 3);
    EXPECT_EQ(SheetPageCount(0, 30, 24), 0);
    const std::tuple<int, int32_t, int32_t> pages[] = {{1, 1, 1},  {2, 1, 25}, {3, 2, 1},
                                                       {6, 3, 25}, {7, 0, 0},  {0, 0, 0}};
    for (const auto& [page, record, row] : pages) {
        const SheetPage at = FindSheetPage(3, 30, 24, page);
        EXPECT_EQ(at.Record, record) << page;
        EXPECT_EQ(at.FirstRow, row) << page;
    }
}

// ---- Patrol sheet -------------------------------------------------------------

TEST(Patrouillenblatt, ThreePostsThirtyPatrols) {
    ReportEvent event;
    event.AddPosts(3);
    event.AddPatrols(30);
    CPrintPatrouillenblatt report(&event.patrols, &event.posts);
    EXPECT_EQ(report.GetPageCount(), 6);

    auto page2 = draw(report, 2);
    EXPECT_EQ(report.CurrentPost(), event.posts.At(1));
    EXPECT_EQ(findText(page2, "Reiter 24"), nullptr);
    const CanvasRecord* first = findText(page2, "Reiter 25");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rect.Top, 125); // y 50
    EXPECT_EQ(first->rect.Left, 87); // riders at 35
    EXPECT_NE(findText(page2, "Reiter 30"), nullptr);
    EXPECT_NE(findText(page2, "Posten 1 von 3"), nullptr);
    EXPECT_NE(findText(page2, "Total 30 Patrouillen"), nullptr);
    const CanvasRecord* header = findText(page2, "Patrouillenblatt");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->font.Height, 40);

    auto page1 = draw(report, 1);
    int rows = 0;
    for (const CanvasRecord* r : page1->Find(CanvasRecord::Text))
        rows += r->text.rfind("Reiter ", 0) == 0;
    EXPECT_EQ(rows, 24);
    // Start number right-aligned on 30, horses at 130, rider 2 nine units lower.
    EXPECT_EQ(findText(page1, "1")->rect.Right, 75);
    EXPECT_EQ(findText(page1, "Pferd 1")->rect.Left, 325);
    EXPECT_EQ(findText(page1, "Zweiter 1")->rect.Top, 147); // trunc(125 + 22.5)

    auto page6 = draw(report, 6);
    EXPECT_NE(findText(page6, "Posten 3 von 3"), nullptr);
    auto beyond = draw(report, 7);
    EXPECT_EQ(report.CurrentPost(), nullptr);
    EXPECT_EQ(findText(beyond, "Reiter 1"), nullptr);
}

TEST(Patrouillenblatt, NoPostsNoPagesNoPatrolsOnePagePerPost) {
    ReportEvent event;
    CPrintPatrouillenblatt report(&event.patrols, &event.posts);
    event.AddPatrols(3);
    EXPECT_EQ(report.GetPageCount(), 0);
    event.patrols.Resize(0);
    event.AddPost("A");
    event.AddPost("B");
    EXPECT_EQ(report.GetPageCount(), 2);
    auto page = draw(report, 2);
    EXPECT_NE(findText(page, "Posten 2"), nullptr);
    EXPECT_NE(findText(page, "B"), nullptr);
    EXPECT_EQ(page->Find(CanvasRecord::Line).size(), 2u) << "header and footer rules only";
}

TEST(Patrouillenblatt, GroupNameMovesRidersAndDropsHorses) {
    ReportEvent event;
    event.AddPost("A");
    event.AddPatrol("Team Nord");
    CPrintPatrouillenblatt report(&event.patrols, &event.posts);
    auto page = draw(report, 1);
    const CanvasRecord* group = findText(page, "Team Nord");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->rect.Left, 87);
    EXPECT_EQ(group->font.Style, unsigned(fsBold));
    EXPECT_EQ(findText(page, "Reiter 1")->rect.Left, 325);
    EXPECT_EQ(findText(page, "Pferd 1"), nullptr);
}

// The letters and score lines of a row by the post's mode.
TEST(Patrouillenblatt, ScoreFieldsByMode) {
    struct Case {
        uint8_t mode;
        AnsiString letters; // drawn at 240 and 320
        size_t lines;       // score lines in the row
    };
    const Case cases[] = {{kJudgePoints, "P", 1},
                          {kJudgeTime, "Z", 1},
                          {kJudgePointsThenTime, "PZ", 2},
                          {kJudgeTimeThenPoints, "ZP", 2},
                          {9, "", 1}};
    for (const Case& c : cases) {
        ReportEvent event;
        event.AddPost("A", c.mode);
        event.AddPatrol();
        CPrintPatrouillenblatt report(&event.patrols, &event.posts);
        auto page = draw(report, 1);
        AnsiString letters;
        for (const CanvasRecord* r : page->Find(CanvasRecord::Text))
            if ((r->rect.Left == 600 || r->rect.Left == 800) && r->rect.Top == 125)
                letters += r->text;
        EXPECT_EQ(letters, c.letters) << int(c.mode);
        // Header and footer rules, then the score lines at y 66 units.
        const auto lines = page->Find(CanvasRecord::Line);
        ASSERT_EQ(lines.size(), 2 + c.lines);
        EXPECT_EQ(lines[2]->from, TPoint(625, 165));
        EXPECT_EQ(lines[2]->to, TPoint(750, 165));
    }
}

// A deleted post leaves the others' stored positions behind; the sheet
// numbers posts by their place in the list, as the post sheet does.
TEST(Patrouillenblatt, NumbersPostsByTheirPlaceAfterADelete) {
    ReportEvent event;
    event.AddPosts(3);
    // The last post fills the gap and keeps its stored Position 3.
    event.posts.Delete(1);
    ASSERT_EQ(event.posts.At(1)->Titel, "Posten 3");
    CPrintPatrouillenblatt report(&event.patrols, &event.posts);
    ASSERT_EQ(report.GetPageCount(), 2);
    auto page = draw(report, 1);
    EXPECT_NE(findText(page, "Posten 1 von 2"), nullptr) << page->AllText();
    EXPECT_NE(findText(page, "Posten 1"), nullptr);
    EXPECT_EQ(findText(page, "Posten 3 von 2"), nullptr);
    EXPECT_NE(findText(page, "Posten 3"), nullptr) << "the title";
}

// ---- Post sheet -----------------------------------------------------------------

TEST(Postenblatt, TwoPatrolsTwentyPosts) {
    ReportEvent event;
    event.AddPosts(20);
    event.AddPatrols(2);
    CPrintPostenblatt report(&event.patrols, &event.posts);
    EXPECT_EQ(report.GetPageCount(), 4);

    auto page2 = draw(report, 2);
    EXPECT_EQ(report.CurrentPatrol(), event.patrols.At(1));
    EXPECT_EQ(report.PatrolIndex(), 1);
    const CanvasRecord* nineteen = findText(page2, "Posten 19");
    ASSERT_NE(nineteen, nullptr);
    EXPECT_EQ(nineteen->rect.Top, 187); // y 75
    EXPECT_EQ(nineteen->rect.Left, 100);
    EXPECT_NE(findText(page2, "Posten 20"), nullptr);
    EXPECT_EQ(findText(page2, "Posten 18"), nullptr);
    // The index ends 3 pixels left of x 30.
    EXPECT_EQ(findText(page2, "19")->rect.Right, 72);
    EXPECT_NE(findText(page2, "Patrouille 1 von 2"), nullptr);
    EXPECT_NE(findText(page2, "Total 20 Posten"), nullptr);

    auto page3 = draw(report, 3);
    EXPECT_EQ(report.PatrolIndex(), 2);
    EXPECT_NE(findText(page3, "Posten 18"), nullptr);
    EXPECT_NE(findText(page3, "Reiter 2"), nullptr);
}

TEST(Postenblatt, PatrolBlockWithAndWithoutGroupName) {
    ReportEvent event;
    event.AddPost("A");
    event.AddPatrol();
    StarterData& group = event.AddPatrol("Team Nord");
    group.Rasse[0] = "Haflinger";
    CPrintPostenblatt report(&event.patrols, &event.posts);

    // Without: 2 units lower, o = 5 px; rider 1 at trunc(75 + 5).
    auto plain = draw(report, 1);
    EXPECT_EQ(findText(plain, "Reiter 1")->rect.Top, 80);
    EXPECT_EQ(findText(plain, "Zweiter 1")->rect.Top, 102); // trunc(75 + 22.5 + 5)
    EXPECT_EQ(findText(plain, "Pferd 1")->rect.Left, 550);
    const CanvasRecord* number = findText(plain, "1");
    EXPECT_EQ(number->font.Height, 70);
    EXPECT_EQ(number->rect.Right, 150);
    EXPECT_EQ(number->rect.Top, 80);

    // With: the riders and horses 10 units lower, the breed after the horse.
    auto named = draw(report, 2);
    EXPECT_EQ(findText(named, "Team Nord")->rect.Top, 75);
    EXPECT_EQ(findText(named, "Reiter 2")->rect.Top, 100);
    EXPECT_NE(findText(named, "Pferd 2 / Haflinger"), nullptr);
    EXPECT_NE(findText(named, "Ross 2"), nullptr);
}

TEST(Postenblatt, NotesMoveTheBottomAndStandAtTheFoot) {
    ReportEvent event;
    event.AddPosts(20);
    event.AddPatrol();
    CPrintPostenblatt report(&event.patrols, &event.posts);
    report.SetNote("eins\r\nzwei\r\ndrei\r\nvier");
    EXPECT_EQ(report.ContentBottom(), 502);
    EXPECT_EQ(report.GetPageCount(), 2); // 17 posts a page
    auto page = draw(report, 1);
    EXPECT_NE(findText(page, "Posten 17"), nullptr);
    EXPECT_EQ(findText(page, "Posten 18"), nullptr);
    // Line i at trunc(540 - 38 + 9.5 i) units.
    const std::pair<AnsiString, int> lines[] = {
        {"eins", 1255}, {"zwei", 1277}, {"drei", 1302}, {"vier", 1325}};
    for (const auto& [text, top] : lines) {
        const CanvasRecord* r = findText(page, text);
        ASSERT_NE(r, nullptr) << text;
        EXPECT_EQ(r->rect.Top, top) << text;
        EXPECT_EQ(r->rect.Left, 50);
        EXPECT_EQ(r->font.Height, 22);
    }
}

// 60 note lines leave no room for a single post row: only the first
// lines that leave room are printed, and every page shows posts.
TEST(Postenblatt, LongNoteStillLeavesRoomForPosts) {
    ReportEvent event;
    event.AddPosts(3);
    event.AddPatrols(2);
    CPrintPostenblatt report(&event.patrols, &event.posts);
    AnsiString note;
    for (int i = 1; i <= 60; ++i)
        note += "Zeile " + IntToStr(i) + "\n";
    report.SetNote(note);
    EXPECT_EQ(report.Notes().Count(), 60);
    EXPECT_EQ(report.ContentBottom(), 103); // 540 - 46 x 9.5
    EXPECT_EQ(report.GetPageCount(), 6);    // one post a page
    for (int page = 1; page <= 6; ++page) {
        auto canvas = draw(report, page);
        EXPECT_NE(findText(canvas, "Posten " + IntToStr((page - 1) % 3 + 1)), nullptr) << page;
        EXPECT_NE(findText(canvas, "Zeile 46"), nullptr);
        EXPECT_EQ(findText(canvas, "Zeile 47"), nullptr);
        EXPECT_EQ(findText(canvas, "Zeile 1")->rect.Top, static_cast<int>(103 * 2.5));
    }
    report.SetNote("");
    EXPECT_EQ(report.ContentBottom(), 540);
}

TEST(Postenblatt, MarkupSwitchesStyleAndCarriesOver) {
    struct Piece {
        AnsiString text;
        TFontStyles style;
    };
    struct Case {
        AnsiString line;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        {"a<b>b</B>c", {{"a", 0}, {"b", fsBold}, {"c", 0}}},
        {"<I>kursiv</i> und <B><I>beides",
         {{"kursiv", fsItalic}, {" und ", 0}, {"beides", fsBold | fsItalic}}},
        {"a<x>b", {{"a<x>b", 0}}},
        {"<B>", {}},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas(kWidth, kHeight);
        canvas.Font.Height = 20;
        DrawMarkupLine(canvas, 2.5, 20, 100, c.line);
        const auto texts = canvas.Find(CanvasRecord::Text);
        ASSERT_EQ(texts.size(), c.pieces.size()) << c.line;
        int x = 50;
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i]->text, c.pieces[i].text);
            EXPECT_EQ(texts[i]->font.Style, c.pieces[i].style) << c.pieces[i].text;
            EXPECT_EQ(texts[i]->rect.Left, x) << c.pieces[i].text;
            EXPECT_EQ(texts[i]->rect.Top, 250);
            x = texts[i]->rect.Right;
        }
    }

    // An unclosed <B> leaves the following note lines bold, on the page.
    ReportEvent event;
    event.AddPost("A");
    event.AddPatrol();
    CPrintPostenblatt report(&event.patrols, &event.posts);
    report.SetNote("normal\n<B>fett\nimmer noch");
    auto page = draw(report, 1);
    EXPECT_EQ(findText(page, "normal")->font.Style, 0u);
    EXPECT_EQ(findText(page, "fett")->font.Style, unsigned(fsBold));
    EXPECT_EQ(findText(page, "immer noch")->font.Style, unsigned(fsBold));
    // The next page starts regular again.
    auto again = draw(report, 1);
    EXPECT_EQ(findText(again, "normal")->font.Style, 0u);
}

// The note texts drawn on a post sheet page: below the post rows, above
// the footer.
std::vector<const CanvasRecord*> noteTexts(const RecordingCanvas& canvas, int contentBottom) {
    std::vector<const CanvasRecord*> notes;
    for (const CanvasRecord* r : canvas.Find(CanvasRecord::Text))
        if (r->rect.Top >= static_cast<int>(contentBottom * 2.5) && r->rect.Top < 540 * 2.5)
            notes.push_back(r);
    return notes;
}

AnsiString repeated(const AnsiString& word, int times) {
    AnsiString text;
    for (int i = 0; i < times; ++i)
        text += (i ? " " : "") + word;
    return text;
}

AnsiString withoutBlanks(AnsiString text) {
    std::erase(text, ' ');
    return text;
}

// A note line longer than the page goes on below itself: every piece ends
// at the right margin, no letter is lost, and a bold word stays bold on
// the line it was moved to.
TEST(Postenblatt, NoteLineLongerThanThePageBreaksAtTheMargin) {
    ReportEvent event;
    event.AddPost("A");
    event.AddPatrol();
    CPrintPostenblatt report(&event.patrols, &event.posts);
    const AnsiString url = "https://www.kavalkado.example/" + AnsiString(150, 'x') + "/karte.pdf";
    report.SetNote(repeated("Hufeisen", 12) + " <B>" + repeated("Wegweiser", 14) + "\r\n" +
                   "Wegweiser Wegweiser </B>Hufeisen\r\n" + url);
    ASSERT_EQ(report.Notes().Count(), 3);
    const auto lines = static_cast<int>(report.NoteLines().size());
    EXPECT_GE(lines, 6);
    EXPECT_EQ(report.ContentBottom(), static_cast<int>(540 - 9.5 * lines));

    auto page = draw(report, 1);
    const auto notes = noteTexts(*page, report.ContentBottom());
    AnsiString shown;
    std::set<int> tops;
    for (const CanvasRecord* r : notes) {
        SCOPED_TRACE(r->text);
        EXPECT_GE(r->rect.Left, 50);
        EXPECT_LE(r->rect.Right, 975); // x 390
        EXPECT_GE(r->font.Height, 19) << "broken, not squeezed into one line";
        shown += r->text;
        tops.insert(r->rect.Top);
        std::istringstream words(r->text);
        for (std::string word; words >> word;) {
            if (word == "Wegweiser" || word == "Hufeisen") {
                EXPECT_EQ(r->font.Style, word == "Wegweiser" ? unsigned(fsBold) : 0u) << word;
            }
        }
    }
    EXPECT_EQ(static_cast<int>(tops.size()), lines);
    EXPECT_EQ(withoutBlanks(shown), withoutBlanks(repeated("Hufeisen", 12) +
                                                  repeated("Wegweiser", 16) + "Hufeisen" + url));
}

// The post rows give way to the note's lines as the page shows them: a
// note of one line that takes four leaves 17 posts a page.
TEST(Postenblatt, WrappedNoteLinesCountForThePostRows) {
    ReportEvent event;
    event.AddPosts(18);
    event.AddPatrols(2);
    CPrintPostenblatt report(&event.patrols, &event.posts);
    report.SetNote(repeated("Hufeisen", 40));
    EXPECT_EQ(report.NoteLines().size(), 4u);
    EXPECT_EQ(report.ContentBottom(), 502);
    EXPECT_EQ(report.GetPageCount(), 4);
    auto page = draw(report, 1);
    EXPECT_NE(findText(page, "Posten 17"), nullptr);
    EXPECT_EQ(findText(page, "Posten 18"), nullptr);
    EXPECT_EQ(noteTexts(*page, report.ContentBottom()).size(), 4u);
    auto next = draw(report, 2);
    EXPECT_NE(findText(next, "Posten 18"), nullptr);
}

// The recording canvas draws an "i" as wide as any letter, more than twice
// as wide as the page is measured by: such a line is drawn smaller and
// still ends at the margin, on the lines it was counted for.
TEST(Postenblatt, NoteLineWiderOnTheCanvasStillEndsAtTheMargin) {
    ReportEvent event;
    event.AddPost("A");
    event.AddPatrol();
    CPrintPostenblatt report(&event.patrols, &event.posts);
    const AnsiString letters(250, 'i');
    report.SetNote("<I>" + letters);
    auto page = draw(report, 1);
    const auto notes = noteTexts(*page, report.ContentBottom());
    ASSERT_EQ(notes.size(), report.NoteLines().size());
    AnsiString shown;
    for (const CanvasRecord* r : notes) {
        EXPECT_LE(r->rect.Right, 975);
        EXPECT_EQ(r->font.Style, unsigned(fsItalic));
        shown += r->text;
    }
    EXPECT_EQ(shown, letters);
}

TEST(Postenblatt, MarkerAtDecidingPosts) {
    ReportEvent event;
    event.AddPost("A", kJudgeTimeThenPoints);
    event.AddPost("B").Entscheidung = 1;
    event.AddPatrol();
    CPrintPostenblatt report(&event.patrols, &event.posts);
    EXPECT_TRUE(draw(report, 1)->Find(CanvasRecord::StretchDraw).empty()) << "no picture set";

    report.SetMarkerImage(TBitmap(200, 200, clRed));
    auto page = draw(report, 1);
    const auto pictures = page->Find(CanvasRecord::StretchDraw);
    ASSERT_EQ(pictures.size(), 1u);
    // Row 2 at y 100: (220, 100) to (234, 114).
    EXPECT_EQ(pictures[0]->rect, Rect(550, 250, 585, 285));
    EXPECT_EQ(pictures[0]->bitmap.Width(), 200);
    // The first row's two letters and two score lines.
    EXPECT_EQ(findText(page, "Z")->rect.Left, 600);
    EXPECT_EQ(findText(page, "P")->rect.Left, 800);
}

} // namespace
