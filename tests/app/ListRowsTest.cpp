// The rows of the post and patrol lists, painted into images through the
// canvas of the screen, and recorded to see what went where.

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "ExtentCanvas.h"
#include "ListRows.h"
#include "QtCanvas.h"
#include "RecordingCanvas.h"
#include "Shading.h"
#include "TestPalette.h"

namespace {

// Width of every row the tests paint or record; all column positions they expect (50, 240, 300,
// 335, 340, 380, 425, ...) lie inside it.
constexpr int kWidth = 480;

// One row painted into a white image, the canvas handed over as a list
// box hands it: highlight colours when selected.
struct PaintedRow {
    // The members are built in declaration order (image, painter, canvas), so the image exists
    // before the painter begins on it and the painter before the canvas is made over it.
    PaintedRow(int height, bool selected) : image(kWidth, height, QImage::Format_RGB32) {
        // A white ground, so any pixel that is not white was painted by the row and Count starts
        // from a known state.
        image.fill(Qt::white);
        // The painter must be active on the image before the QtCanvas is created around it;
        // everything the canvas draws lands in image.
        painter.begin(&image);
        canvas = std::make_unique<QtCanvas>(painter, TestPalette());
        // selected picks the highlight pair for brush and text, otherwise the window pair, from
        // TestPalette.
        canvas->Brush.SetColor(selected ? clHighlight : clWindow);
        canvas->Font.Color = selected ? clHighlightText : clWindowText;
    }
    // The destructor body ends the painter before the members are destroyed, while canvas and
    // image are still alive.
    ~PaintedRow() { painter.end(); }
    // Reads a pixel back as a TColor, so it compares directly with RgbColor and GradientColor
    // values.
    TColor At(int x, int y) const { return FromQColor(image.pixelColor(x, y)); }
    // Counts pixels of exactly color in the half-open area [left, right) x [top, bottom); for
    // example (300, 0, 340, h) covers columns 300 to 339.
    int Count(TColor color, int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += At(x, y) == color;
        return n;
    }

    QImage image;
    QPainter painter;
    std::unique_ptr<QtCanvas> canvas;
};

StarterData Patrol() {
    StarterData p;
    p.StartNummer = 12;
    // Only indices 0 and 1 of the rider and horse arrays are used by these tests.
    p.Reiter[0] = "Anna";
    p.Reiter[1] = "Beat";
    p.Pferd[0] = "Blitz";
    p.Pferd[1] = "Donner";
    p.WunschStart = 9.5 / 24;
    return p;
}

// Position checks compare only the top-left corner, so the text's width, which depends on the
// font, does not enter them.
TPoint TopLeft(const TRect& r) {
    return {r.Left, r.Top};
}

// Returns the first recorded text draw equal to text, or nullptr; callers ASSERT_NE before
// dereferencing. A text drawn twice is found at its first draw.
const CanvasRecord* TextRecord(const RecordingCanvas& canvas, const AnsiString& text) {
    for (const CanvasRecord* r : canvas.Find(CanvasRecord::Text))
        if (r->text == text)
            return r;
    return nullptr;
}

// Names too long for their columns, umlauts among them.
const AnsiString kLongTitle = "Posten 7 Geschicklichkeitsparcours mit \xDC"
                              "berqueren des Baches und R\xFC"
                              "ckw\xE4rtsrichten";
const AnsiString kLongGroup = "Equipe Z\xFCrcher Unterland Nord-Ost";
const AnsiString kLongRider = "J\xFCrg M\xFCller-H\xE4nggi von Wattenwyl";
const AnsiString kLongRider2 = "Anna-Barbara Sch\xF6nenberger-Bl\xE4ttler";
const AnsiString kLongHorse = "Blitz \xFC"
                              "ber Stock und Stein";
const AnsiString kLongCategory = "Einsteiger Jugendliche S\xFC"
                                 "d";
const AnsiString kLongHorse2 = "Mondschein \xFC"
                               "ber dem Zugersee";

StarterData LongNamedPatrol() {
    // Builds on Patrol(), so start number and wished start are unchanged; only names, category and
    // start time are replaced.
    StarterData p = Patrol();
    p.GruppenName = kLongGroup;
    // A nonzero category gives the row its header line, as PatrolRowsAreTallerWithAHeaderLine
    // expects.
    p.Kategorie = 1;
    p.Reiter[0] = kLongRider;
    p.Reiter[1] = kLongRider2;
    p.Pferd[0] = kLongHorse;
    p.Pferd[1] = kLongHorse2;
    // Actual start 10/24 of a day, so the row shows a second time under the wished one.
    p.IstStart = 10.0 / 24;
    return p;
}

// A post titled too long for its row.
std::unique_ptr<PostenData> LongTitledPost(bool deciding, uint8_t judging) {
    // Each call makes a fresh post owned by the caller; passed as *LongTitledPost(...), the
    // temporary lives until the end of the full expression, which covers the draw call.
    auto post = std::make_unique<PostenData>();
    post->Titel = kLongTitle;
    post->Entscheidung = deciding;
    post->Bewertung = judging;
    post->ZielPunkte = 30;
    // Target time as a day fraction: 240/86400 of a day is 240 seconds.
    post->ZielZeit = 240.0 / 86400;
    return post;
}

bool Meet(const TRect& a, const TRect& b) {
    // True when IntersectRect of the two yields a rectangle that is not empty.
    return !IntersectRect(a, b).IsEmpty();
}

// Every place where a recorded row's texts run into each other or under
// one of its icons.
std::vector<std::string> Collisions(const RecordingCanvas& canvas) {
    // Empty means no overlap; each entry names both parties, an icon by its left edge.
    std::vector<std::string> found;
    const auto texts = canvas.Find(CanvasRecord::Text);
    for (size_t i = 0; i < texts.size(); ++i) {
        // k starts after i, so each pair of texts is compared once.
        for (size_t k = i + 1; k < texts.size(); ++k)
            if (Meet(texts[i]->rect, texts[k]->rect))
                found.push_back(texts[i]->text + " / " + texts[k]->text);
        // Every text is also checked against every drawn bitmap of the row.
        for (const CanvasRecord* icon : canvas.Find(CanvasRecord::Draw))
            if (Meet(texts[i]->rect, icon->rect))
                found.push_back(texts[i]->text + " / icon at " + std::to_string(icon->rect.Left));
    }
    return found;
}

// The text shown for whole: whole itself, or its start followed by the
// ellipsis; nullptr when neither was drawn.
const CanvasRecord* ShownFor(const RecordingCanvas& canvas, const AnsiString& whole) {
    // Accepts the exact text, or a shortened form: at least one kept character, then '\x85', with
    // the kept part strictly shorter than whole and equal to its start. For example "Blitz\x85"
    // has size 6, so its 5 kept characters are compared with the first 5 of kLongHorse.
    for (const CanvasRecord* r : canvas.Find(CanvasRecord::Text)) {
        const AnsiString& t = r->text;
        // t.size() >= 2 keeps a lone '\x85' from matching every whole; t.size() - 1 < whole.size()
        // keeps the compare inside whole.
        if (t == whole || (t.size() >= 2 && t.back() == '\x85' && t.size() - 1 < whole.size() &&
                           whole.compare(0, t.size() - 1, t, 0, t.size() - 1) == 0))
            return r;
    }
    return nullptr;
}

} // namespace

// Row index parity picks the ground: even rows 245 grey and odd rows 230 in the classic look; the
// new look starts a tinted gradient at position 0, and a selected row starts a blue one.
TEST(ListRows, BackgroundsAlternateAndFollowTheLook) {
    struct Case {
        int row;
        bool selected;
        bool newLook;
        TColor ground; // at the top line of the row
    } cases[] = {
        {0, false, false, RgbColor(245, 245, 245)},
        {1, false, false, RgbColor(230, 230, 230)},
        {0, false, true, GradientColor(RgbColor(245, 255, 245), 0, 0.2, false)},
        {1, false, true, GradientColor(RgbColor(245, 245, 255), 0, 0.2, false)},
        {0, true, true, GradientColor(RgbColor(0, 0, 255), 0, 1.0, false)},
    };
    // Each case paints a fresh image, so no earlier row shows through.
    for (const Case& c : cases) {
        PaintedRow row(kPostenRowHeight, c.selected);
        // An empty post, so the far right of the top line holds nothing but the ground.
        PostenData post;
        DrawPostenRow(*row.canvas, Rect(0, 0, kWidth, kPostenRowHeight), c.row, post, c.selected,
                      c.newLook);
        // The far right column is outside every text column; the streamed values name the failing
        // case.
        EXPECT_EQ(row.At(kWidth - 1, 0), c.ground) << c.row << c.selected << c.newLook;
        if (c.newLook) { // the gradient darkens towards the bottom
            // Only the new look must differ at the bottom line; the classic ground is not checked
            // there.
            EXPECT_NE(row.At(kWidth - 1, kPostenRowHeight - 1), c.ground);
        }
    }
    // The classic look keeps the system's highlight for the selected row.
    PaintedRow row(kPostenRowHeight, true);
    // In the classic look a selected row keeps clHighlight, resolved through ColorToRGB with the
    // test palette; y 5 is below the top edge.
    DrawPostenRow(*row.canvas, Rect(0, 0, kWidth, kPostenRowHeight), 0, PostenData(), true, false);
    EXPECT_EQ(row.At(kWidth - 1, 5), row.canvas->ColorToRGB(clHighlight));
}

// The number is right-aligned at 37 and one-based (row index 2 shows "3"); the title starts 3
// below the top at x 50. The letter at 340 and, for two-step judging, at 400 is size 16; the value
// 6 lower at 360 or 420 is size 10.
TEST(ListRows, PostRowsShowNumberTitleTargetsAndTheDecidingIcon) {
    struct Case {
        uint8_t judging;
        double points, time;
        const char* at340;
        const char* at360;
        const char* at400;
        const char* at420;
    } cases[] = {
        {kJudgePoints, 9999.99, 0, "P", "max", nullptr, nullptr},
        {kJudgePoints, 9999.98, 0, "P", "9999.98", nullptr, nullptr},
        {kJudgeTime, 1, 0, "Z", "min", nullptr, nullptr},
        {kJudgePointsThenTime, 12.5, 90.0 / 86400, "P", "12.5", "Z", "1:30"},
        {kJudgeTimeThenPoints, 12.5, 90.0 / 86400, "Z", "1:30", "P", "12.5"},
    };
    for (const Case& c : cases) {
        PostenData post;
        post.Titel = "Wassergraben";
        post.Bewertung = c.judging;
        post.ZielPunkte = c.points;
        post.ZielZeit = c.time;
        RecordingCanvas canvas;
        // A 24-pixel row at top 48 with index 2; every expected y below is 48 plus an offset.
        DrawPostenRow(canvas, Rect(0, 48, kWidth, 72), 2, post, false, false);
        const CanvasRecord* number = TextRecord(canvas, "3");
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->rect.Right, 37);
        EXPECT_EQ(number->rect.Top, 48);
        EXPECT_EQ(number->font.Size(), 16);
        EXPECT_EQ(number->font.Name, "Arial");
        const CanvasRecord* title = TextRecord(canvas, "Wassergraben");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(TopLeft(title->rect), TPoint(50, 51));
        EXPECT_EQ(title->font.Size(), 11);
        // A clear brush, so the title does not paint a box over the row's ground.
        EXPECT_EQ(title->brush.Style, bsClear);
        // A nullptr text means that column is expected empty and is skipped, not checked for
        // absence.
        auto expectAt = [&](const char* text, int x, int dy, int size) {
            if (!text)
                return;
            const CanvasRecord* r = TextRecord(canvas, text);
            ASSERT_NE(r, nullptr) << text;
            EXPECT_EQ(TopLeft(r->rect), TPoint(x, 48 + dy)) << text;
            EXPECT_EQ(r->font.Size(), size) << text;
        };
        expectAt(c.at340, 340, 0, 16);
        expectAt(c.at360, 360, 6, 10);
        expectAt(c.at400, 400, 0, 16);
        expectAt(c.at420, 420, 6, 10);
        // No post here decides, so no bitmap is drawn.
        EXPECT_TRUE(canvas.Find(CanvasRecord::Draw).empty());
    }

    PostenData deciding;
    // A deciding post draws its icon; the pixels are counted on a real image.
    deciding.Entscheidung = 1;
    PaintedRow row(kPostenRowHeight, false);
    DrawPostenRow(*row.canvas, Rect(0, 0, kWidth, kPostenRowHeight), 0, deciding, false, false);
    // The rosette's gold at the middle of the icon at (300, 0).
    EXPECT_GT(row.Count(RgbColor(240, 190, 40), 300, 0, 340, kPostenRowHeight), 50);
    // None of that gold left of x 300, so the icon stays in its column.
    EXPECT_EQ(row.Count(RgbColor(240, 190, 40), 0, 0, 300, kPostenRowHeight), 0);
}

TEST(ListRows, PatrolRowsAreTallerWithAHeaderLine) {
    // A header line adds 20 pixels: 40 without, 60 with a group name or a nonzero category, either
    // one alone.
    StarterData plain = Patrol();
    EXPECT_EQ(StarterRowHeight(plain), 40);
    StarterData grouped = Patrol();
    grouped.GruppenName = "Die Schnellen";
    EXPECT_EQ(StarterRowHeight(grouped), 60);
    StarterData categorised = Patrol();
    categorised.Kategorie = 2;
    EXPECT_EQ(StarterRowHeight(categorised), 60);
}

TEST(ListRows, PatrolRowsPutEveryTextInItsPlace) {
    struct Case {
        const char* name;
        bool header;
        // d is the first text line's offset from the row top: 3 without a header, 22 with one; the
        // second line is 16 lower, so with a header "Anna" is at 122 and "Beat" at 138.
        int d;
    } cases[] = {{"plain", false, 3}, {"with group and category", true, 22}};
    for (const Case& c : cases) {
        StarterData p = Patrol();
        // 10 * 60 + 5 = 605 minutes of 1440, shown as "10:05" in bold under the italic wished
        // "09:30".
        p.IstStart = (10 * 60 + 5) / 1440.0;
        if (c.header) {
            p.GruppenName = "Die Schnellen";
            p.Kategorie = 2;
        }
        // A row that does not start at 0, so the positions are shown to follow the row's rect.
        const int top = 100;
        RecordingCanvas canvas;
        // The category text is the string passed in ("OKV"); Kategorie only decides whether the
        // header line exists.
        DrawStarterRow(canvas, Rect(0, top, kWidth, top + StarterRowHeight(p)), 3, p, false, false,
                       "OKV");
        const struct {
            const char* text;
            int x, y, size;
            TFontStyles style;
        } texts[] = {
            {"Anna", 50, top + c.d, 10, 0},          {"Beat", 50, top + c.d + 16, 10, 0},
            {"Blitz", 240, top + c.d, 10, 0},        {"Donner", 240, top + c.d + 16, 10, 0},
            {"09:30", 380, top + c.d, 10, fsItalic}, {"10:05", 380, top + c.d + 16, 10, fsBold},
        };
        for (const auto& t : texts) {
            const CanvasRecord* r = TextRecord(canvas, t.text);
            ASSERT_NE(r, nullptr) << c.name << ' ' << t.text;
            EXPECT_EQ(TopLeft(r->rect), TPoint(t.x, t.y)) << c.name << ' ' << t.text;
            EXPECT_EQ(r->font.Size(), t.size) << t.text;
            EXPECT_EQ(r->font.Style, t.style) << t.text;
        }
        const CanvasRecord* number = TextRecord(canvas, "12");
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->rect.Right, 37);
        // The number stays at top + 3 with or without a header.
        EXPECT_EQ(number->rect.Top, top + 3);
        const CanvasRecord* group = TextRecord(canvas, "Die Schnellen");
        const CanvasRecord* category = TextRecord(canvas, "OKV");
        // Group and category texts appear only together with the header line.
        EXPECT_EQ(group != nullptr, c.header);
        EXPECT_EQ(category != nullptr, c.header);
        if (c.header) {
            EXPECT_EQ(TopLeft(group->rect), TPoint(50, top + 3));
            EXPECT_EQ(group->font.Style, fsBold);
            EXPECT_EQ(group->font.Size(), 12);
            // The category sits in the horse column, 2 lower than the group, in navy.
            EXPECT_EQ(TopLeft(category->rect), TPoint(240, top + 5));
            EXPECT_EQ(category->font.Color, RgbColor(0, 0, 128));
        }
    }
    // Without a start time only the wished one shows, "00:00" included.
    StarterData p = Patrol();
    p.WunschStart = 0;
    RecordingCanvas canvas;
    DrawStarterRow(canvas, Rect(0, 0, kWidth, 40), 0, p, false, false, "");
    // AllText joins the texts with '|' in draw order; with no start time set only the wished one
    // is drawn, and 0 still prints as "00:00".
    EXPECT_EQ(canvas.AllText(), "12|Anna|Beat|Blitz|Donner|00:00");
}

TEST(ListRows, IconsShowTrailerAndUnpaidFee) {
    for (bool header : {false, true}) {
        StarterData p = Patrol();
        // Trailer present and fee unpaid, so both icons are drawn.
        p.Anhaenger = 1;
        p.Startgeld = 0;
        if (header)
            p.GruppenName = "Gruppe";
        const int height = StarterRowHeight(p);
        // Icons move down with the text: 3 without a header, 22 with one.
        const int d = header ? 22 : 3;
        // Recording canvas of the row's own size.
        RecordingCanvas canvas(kWidth, height);
        DrawStarterRow(canvas, Rect(0, 0, kWidth, height), 0, p, false, false, "");
        const auto draws = canvas.Find(CanvasRecord::Draw);
        // Draw order is fixed: the unpaid icon first, then the trailer; each is 40 by 40.
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0]->rect, Rect(335, d, 375, d + 40)) << "unpaid";
        EXPECT_EQ(draws[0]->bitmap, ListIcons(kIconUnpaid));
        EXPECT_EQ(draws[1]->rect, Rect(425, d, 465, d + 40)) << "trailer";
        EXPECT_EQ(draws[1]->bitmap, ListIcons(kIconTrailer));

        PaintedRow row(height, false);
        // The same row painted for real, to check the bitmaps' colours and transparency.
        DrawStarterRow(*row.canvas, Rect(0, 0, kWidth, height), 0, p, false, false, "");
        // The red bar over the coin, the trailer's wheel; nothing of the
        // key colour shows.
        EXPECT_GT(row.Count(RgbColor(220, 30, 30), 335, d, 375, height), 20);
        EXPECT_GT(row.Count(RgbColor(40, 40, 40), 425, d, 465, height), 20);
        // The whole row is counted for the key colour, not only the icons.
        EXPECT_EQ(row.Count(RgbColor(128, 128, 0), 0, 0, kWidth, height), 0);
    }
    // Paid and without a trailer: no icon.
    RecordingCanvas canvas;
    DrawStarterRow(canvas, Rect(0, 0, kWidth, 40), 0, Patrol(), false, false, "");
    EXPECT_TRUE(canvas.Find(CanvasRecord::Draw).empty());
}

// Waiting outlines and hatches in grey, withdrawn in red; with both, the red is drawn last and
// covers the grey.
TEST(ListRows, WaitingAndWithdrawnPatrolsAreHatchedRedOverGrey) {
    const TColor grey = RgbColor(128, 128, 128);
    const TColor red = RgbColor(255, 0, 0);
    struct Case {
        bool waiting, withdrawn;
        TColor outline;
    } cases[] = {{true, false, grey}, {false, true, red}, {true, true, red}};
    for (const Case& c : cases) {
        StarterData p = Patrol();
        p.Warteliste = c.waiting;
        p.Abgemeldet = c.withdrawn;
        PaintedRow row(40, false);
        DrawStarterRow(*row.canvas, Rect(0, 0, kWidth, 40), 0, p, false, false, "");
        // Opposite corners, (0, 0) and (479, 39), carry the outline colour.
        EXPECT_EQ(row.At(0, 0), c.outline);
        EXPECT_EQ(row.At(kWidth - 1, 39), c.outline);
        // Lines over the row with its ground between them, in the last
        // colour only.
        const int hatched = row.Count(c.outline, 150, 1, 230, 39);
        EXPECT_GT(hatched, 200);
        // More ground than hatch shows the lines are spaced, not a filled area.
        EXPECT_GT(row.Count(RgbColor(245, 245, 245), 150, 1, 230, 39), hatched);
        if (c.outline == red) {
            EXPECT_EQ(row.Count(grey, 150, 1, 230, 39), 0);
        }

        RecordingCanvas canvas;
        DrawStarterRow(canvas, Rect(0, 0, kWidth, 40), 0, p, false, false, "");
        const auto rects = canvas.Find(CanvasRecord::Rectangle);
        // One hatched rectangle per flag: the bools add to 1 or 2.
        ASSERT_EQ(rects.size(), size_t(c.waiting + c.withdrawn));
        for (const CanvasRecord* r : rects) {
            EXPECT_EQ(r->rect, Rect(0, 0, kWidth, 40));
            EXPECT_EQ(r->brush.Style, bsBDiagonal);
        }
        // The last rectangle drawn decides the colour that shows.
        EXPECT_EQ(rects.back()->brush.Color, c.outline);
    }
}

TEST(ListRows, TheSelectedRowInTheNewLookIsBlueWithWhiteAndYellowText) {
    StarterData p = Patrol();
    // Category 1 gives a header line, so the row is 60 high and the category text "offen" is
    // drawn.
    p.Kategorie = 1;
    RecordingCanvas canvas;
    DrawStarterRow(canvas, Rect(0, 0, kWidth, 60), 0, p, true, true, "offen");
    EXPECT_EQ(TextRecord(canvas, "Anna")->font.Color, clWhite);
    EXPECT_EQ(TextRecord(canvas, "offen")->font.Color, RgbColor(255, 255, 0));
    const auto lines = canvas.Find(CanvasRecord::Line);
    // The new-look ground is drawn as horizontal lines, one per pixel row of the 60.
    ASSERT_EQ(lines.size(), 60u) << "one line per pixel row";
    EXPECT_EQ(lines[0]->pen.Color, GradientColor(RgbColor(0, 0, 255), 0, 1.0, false));
    // The gradient's position runs from 0 on the top line to 1 on the bottom one.
    EXPECT_EQ(lines[59]->pen.Color, GradientColor(RgbColor(0, 0, 255), 1, 1.0, false));
    EXPECT_EQ(lines[0]->from, TPoint(0, 0));
    // Each line spans the full width from x 0 to kWidth.
    EXPECT_EQ(lines[0]->to, TPoint(kWidth, 0));
}

// Each name ends a little before the next column's text or icon, its end
// given up for "…"; a name that has room is shown whole, where it was.
TEST(ListRows, LongNamesEndBeforeTheNextColumn) {
    // A row that does not start at 0, so the limits follow the rect.
    const int top = 120;
    struct Shown {
        AnsiString whole;
        bool shortened;
        int next; // where the next column begins
    };
    struct Case {
        const char* what;
        std::function<void(Canvas&)> draw;
        std::vector<Shown> texts;
    };
    // Unpaid with a trailer: the horses must stop before the unpaid icon at 335.
    StarterData unpaid = LongNamedPatrol();
    unpaid.Startgeld = 0;
    unpaid.Anhaenger = 1;
    // No header and no icons: the horses run up to the time column at 380.
    StarterData plain = LongNamedPatrol();
    plain.GruppenName.clear();
    plain.Kategorie = 0;
    // Group without category: the group may use the whole width.
    StarterData groupAlone = LongNamedPatrol();
    groupAlone.Kategorie = 0;
    // Names that fit their columns; the fee is unpaid, so the horse still has the icon beside it.
    StarterData roomy = Patrol();
    roomy.GruppenName = "Die Schnellen";
    roomy.Kategorie = 1;
    roomy.Reiter[0] = "Annemarie Zimmermann-Iten"; // 25 of 31 characters' room
    roomy.Pferd[0] = "Fleur de Lys";
    roomy.Startgeld = 0;
    // A recorded result, so the entry rows draw their values.
    ValueData result;
    result.Erfasst = 1;
    result.Punkte = 12.5;
    result.Zeit = 90.0 / 86400;
    // Next columns by case: deciding post 300, plain post 340, entry rows 260 and 300, patrol
    // names 240, horses 335 or 380.
    const Case cases[] = {
        {"deciding post",
         [&](Canvas& c) {
             DrawPostenRow(c, Rect(0, top, kWidth, top + 24), 4,
                           *LongTitledPost(true, kJudgePointsThenTime), false, true);
         },
         {{kLongTitle, true, 300}}},
        {"post",
         [&](Canvas& c) {
             DrawPostenRow(c, Rect(0, top, kWidth, top + 24), 5, *LongTitledPost(false, kJudgeTime),
                           true, false);
         },
         {{kLongTitle, true, 340}}},
        {"deciding post with values",
         [&](Canvas& c) {
             DrawEingabePostenRow(c, Rect(0, top, kWidth, top + 24), 4,
                                  *LongTitledPost(true, kJudgeTimeThenPoints), false, false,
                                  &result);
         },
         {{kLongTitle, true, 260}}},
        {"post with values",
         [&](Canvas& c) {
             DrawEingabePostenRow(c, Rect(0, top, kWidth, top + 24), 5,
                                  *LongTitledPost(false, kJudgePoints), false, false, &result);
         },
         {{kLongTitle, true, 300}}},
        {"patrol, fee unpaid",
         [&](Canvas& c) {
             DrawStarterRow(c, Rect(0, top, kWidth, top + 60), 0, unpaid, false, true,
                            kLongCategory);
         },
         {{kLongGroup, true, 240},
          {kLongRider, true, 240},
          {kLongRider2, true, 240},
          {kLongHorse, true, 335},
          {kLongHorse2, true, 335},
          {kLongCategory, false, 0}}},
        {"patrol without header",
         [&](Canvas& c) {
             DrawStarterRow(c, Rect(0, top, kWidth, top + 40), 1, plain, true, true, "");
         },
         {{kLongRider, true, 240},
          {kLongRider2, true, 240},
          {kLongHorse, true, 380},
          {kLongHorse2, true, 380}}},
        // Nothing stands beside a group without a category.
        {"group without category",
         [&](Canvas& c) {
             DrawStarterRow(c, Rect(0, top, kWidth, top + 60), 1, groupAlone, false, false, "");
         },
         {{kLongGroup, false, 0}, {kLongHorse, true, 380}}},
        {"patrol with room",
         [&](Canvas& c) {
             DrawStarterRow(c, Rect(0, top, kWidth, top + 60), 1, roomy, false, false, "OKV");
         },
         {{"Die Schnellen", false, 0},
          {"Annemarie Zimmermann-Iten", false, 0},
          {"Beat", false, 0},
          {"Fleur de Lys", false, 0},
          {"Donner", false, 0}}},
    };
    for (const Case& c : cases) {
        // Every failure below is labelled with the case.
        SCOPED_TRACE(c.what);
        RecordingCanvas canvas;
        c.draw(canvas);
        // No two texts and no text and icon may overlap.
        EXPECT_EQ(Collisions(canvas), std::vector<std::string>());
        for (const Shown& t : c.texts) {
            const CanvasRecord* r = ShownFor(canvas, t.whole);
            ASSERT_NE(r, nullptr) << t.whole;
            // A name is shortened exactly when the text drawn differs from the whole.
            EXPECT_EQ(r->text != t.whole, t.shortened) << r->text;
            if (!t.shortened)
                continue;
            // Up to the column, with a little room before it.
            EXPECT_LT(r->rect.Right, t.next) << r->text;
            // Also no more than three character widths short of it; with a width of 6 and next 240
            // the right edge is 222 to 239.
            EXPECT_GE(r->rect.Right, t.next - 3 * RecordingCanvas::CharWidth(r->font)) << r->text;
        }
    }
}

// Shortened by the widths of the canvas drawn on: on the screen's fonts no
// pixel of a long name reaches the next column.
TEST(ListRows, LongNamesLeaveTheNextColumnAsItWasOnTheScreen) {
    // Each case paints once with and once without its long names; only pixels left of next - 1 may
    // differ.
    struct Case {
        const char* what;
        int height;
        int next;
        // The bool selects the long names or empty ones.
        std::function<void(Canvas&, bool)> draw; // with the long names or without
    };
    const Case cases[] = {
        {"deciding post's title", 24, 300,
         [](Canvas& c, bool named) {
             const auto post = LongTitledPost(true, kJudgePoints);
             // Empty title for the bare version; the rest of the post is the same.
             post->Titel = named ? post->Titel : "";
             DrawPostenRow(c, Rect(0, 0, kWidth, 24), 0, *post, false, true);
         }},
        {"entry post's title", 24, 300,
         [](Canvas& c, bool named) {
             const auto post = LongTitledPost(false, kJudgePoints);
             post->Titel = named ? post->Titel : "";
             DrawEingabePostenRow(c, Rect(0, 0, kWidth, 24), 0, *post, false, false, nullptr);
         }},
        {"group and riders", 60, 240,
         [](Canvas& c, bool named) {
             StarterData p = LongNamedPatrol();
             // Horses empty in both versions, so only group and riders are compared against 240.
             p.Pferd[0] = p.Pferd[1] = "";
             if (!named)
                 p.GruppenName = p.Reiter[0] = p.Reiter[1] = "";
             DrawStarterRow(c, Rect(0, 0, kWidth, 60), 0, p, false, true, "");
         }},
        {"horses before the unpaid fee", 60, 335,
         [](Canvas& c, bool named) {
             StarterData p = LongNamedPatrol();
             p.Startgeld = 0;
             if (!named)
                 p.Pferd[0] = p.Pferd[1] = "";
             DrawStarterRow(c, Rect(0, 0, kWidth, 60), 0, p, false, false, "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two rows of the same height; named gets the long names, bare the empty ones.
        PaintedRow named(c.height, false), bare(c.height, false);
        c.draw(*named.canvas, true);
        c.draw(*bare.canvas, false);
        int changed = 0, differing = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (named.At(x, y) != bare.At(x, y))
                    (x < c.next - 1 ? changed : differing) += 1;
        // More than 100 changed pixels show the names were drawn.
        EXPECT_GT(changed, 100);
        EXPECT_EQ(differing, 0);
    }
}

// A refill measures every patrol's row for the lists' scroll width: long
// names, kept to their columns, make it no wider.
TEST(ListRows, MeasuredLongNamesReachNoFurtherThanTheirColumns) {
    for (bool paid : {true, false}) {
        StarterData named = LongNamedPatrol();
        // bare keeps a one-letter group, so the header line stays and the extent comes from the
        // other columns.
        StarterData bare = named;
        // The bool is stored as 1 or 0, so both the unpaid icon and its absence are measured.
        named.Startgeld = bare.Startgeld = paid;
        bare.GruppenName = "G";
        bare.Reiter[0] = bare.Reiter[1] = bare.Pferd[0] = bare.Pferd[1] = "";
        ExtentCanvas measuredNamed, measuredBare;
        MeasureStarterRow(measuredNamed, named, "OKV");
        MeasureStarterRow(measuredBare, bare, "OKV");
        // Long names may not widen the measured row beyond what the bare one reaches.
        EXPECT_EQ(measuredNamed.Right(), measuredBare.Right()) << paid;
        // Neither may they exceed the width the lists are given.
        EXPECT_LE(measuredNamed.Right(), StarterRowsWidth()) << paid;
    }
}
