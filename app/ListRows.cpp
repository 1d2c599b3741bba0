#include "ListRows.h"

#include <QImage>
#include <algorithm>
#include <array>

#include "Convert.h"
#include "Exceptions.h"
#include "ExtentCanvas.h"
#include "QtCanvas.h"
#include "ResultEntry.h"
#include "Shading.h"
#include "ShortenedText.h"
#include "StarterRows.h"
#include "Utils.h"

namespace {

constexpr TColor kNewSelected = RgbColor(0, 0, 255);
constexpr TColor kNavy = RgbColor(0, 0, 128);
constexpr TColor kYellow = RgbColor(255, 255, 0);
constexpr TColor kWaitingHatch = RgbColor(128, 128, 128);
constexpr TColor kWithdrawnHatch = RgbColor(255, 0, 0);
constexpr int kIconSize = 40;
// What a value not yet entered shows, as in the ranking.
const char* const kNotEntered = "---";
// Room kept between a text and the column after it.
constexpr int kColumnGap = 4;

void setFont(Canvas& canvas, int size, TFontStyles style = 0) {
    canvas.Font.Name = "Arial";
    canvas.Font.SetSize(size);
    canvas.Font.Style = style;
}

// text at (x, y), ending a little before next, where the next column's
// text or icon begins: a name too long for its column gives up its end.
void textOutBefore(Canvas& canvas, int x, int y, const AnsiString& text, int next) {
    canvas.TextOut(x, y, FitText(canvas, text, next - kColumnGap - x));
}

// The row's ground: selection, alternating colours, and in the new look a
// gradient line by line. Leaves the brush clear for the texts.
void paintBackground(Canvas& canvas, const TRect& rect, int row, bool selected, bool newLook) {
    TColor ground = canvas.Brush.Color;
    if (selected) {
        if (newLook) {
            ground = kNewSelected;
            canvas.Font.Color = clWhite;
        }
    } else if (row % 2 == 0) {
        ground = newLook ? RgbColor(245, 255, 245) : RgbColor(245, 245, 245);
    } else {
        ground = newLook ? RgbColor(245, 245, 255) : RgbColor(230, 230, 230);
    }
    if (newLook) {
        // Line by line inside the row, the last line at the curve's end.
        const double strength = selected ? 1.0 : 0.2;
        const int span = std::max(rect.Bottom - 1 - rect.Top, 1);
        canvas.Pen.Style = psSolid;
        canvas.Pen.Width = 1;
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            canvas.Pen.Color = GradientColor(canvas.ColorToRGB(ground), double(y - rect.Top) / span,
                                             strength, false);
            canvas.MoveTo(rect.Left, y);
            canvas.LineTo(rect.Right, y);
        }
    } else {
        canvas.Brush.SetColor(ground);
        canvas.FillRect(rect);
    }
    canvas.Brush.Style = bsClear;
}

AnsiString pointsTarget(double value) {
    return value == 9999.99 ? AnsiString("max") : FormatZahl(value);
}

AnsiString timeTarget(double value) {
    return value == 0 ? AnsiString("min") : FormatZeit(value);
}

void hatch(Canvas& canvas, const TRect& rect, TColor color) {
    canvas.Pen.Color = color;
    canvas.Pen.Style = psSolid;
    canvas.Brush.Color = color;
    canvas.Brush.Style = bsBDiagonal;
    canvas.Rectangle(rect);
}

// Ground, row number and title of a post's row, with the deciding post's
// icon at decidingX; the title ends before the icon, or before the
// judging's letter at letterX on other posts.
void paintPostenHead(Canvas& canvas, const TRect& rect, int row, const PostenData& post,
                     bool selected, bool newLook, int decidingX, int letterX) {
    const int top = rect.Top;
    paintBackground(canvas, rect, row, selected, newLook);
    setFont(canvas, 16);
    const AnsiString number = IntToStr(row + 1);
    canvas.TextOut(37 - canvas.TextWidth(number), top, number);
    setFont(canvas, 11);
    textOutBefore(canvas, 50, top + 3, post.Titel, post.Entscheidung ? decidingX : letterX);
    if (post.Entscheidung)
        canvas.Draw(decidingX, top, ListIcons(kIconDeciding));
}

// A letter in size 16 and, when there is one, its value in size 10
// beside it.
void paintLetterValue(Canvas& canvas, int x, int top, const char* letter, const AnsiString* value) {
    setFont(canvas, 16);
    canvas.TextOut(x, top, letter);
    if (!value)
        return;
    setFont(canvas, 10);
    canvas.TextOut(x + 20, top + 6, *value);
}

// The letters of the post's judging, at x and, for a second value, at
// second, each with its value when there are values.
void paintJudging(Canvas& canvas, int top, uint8_t bewertung, int x, int second,
                  const AnsiString* points, const AnsiString* time) {
    const auto paint = [&](JudgedValue value, int at) {
        if (value == JudgedValue::Punkte)
            paintLetterValue(canvas, at, top, "P", points);
        else if (value == JudgedValue::Zeit)
            paintLetterValue(canvas, at, top, "Z", time);
    };
    const JudgedValues judged = JudgedValuesOf(bewertung);
    paint(judged.First, x);
    paint(judged.Second, second);
}

} // namespace

const TBitmap& ListIcons(int index) {
    static const std::array<TBitmap, 3> icons = [] {
        Q_INIT_RESOURCE(app);
        QImage strip(QStringLiteral(":/listicons/LISTICONS.png"));
        if (strip.isNull())
            throw Exception("Bitmap resource LISTICONS is missing");
        const TBitmap all = FromQImage(strip);
        std::array<TBitmap, 3> parts;
        for (int i = 0; i < 3; ++i) {
            parts[i] = all.Copy(i * kIconSize, 0, kIconSize, kIconSize);
            parts[i].Transparent = true;
        }
        return parts;
    }();
    return icons.at(static_cast<size_t>(index));
}

int StarterRowHeight(const StarterData& patrol) {
    return StarterRows::HasHeader(patrol) ? kStarterHeaderRowHeight : kStarterRowHeight;
}

void DrawPostenRow(Canvas& canvas, const TRect& rect, int row, const PostenData& post,
                   bool selected, bool newLook) {
    const TColor fontColor = canvas.Font.Color;
    const TColor brushColor = canvas.Brush.Color;
    const int top = rect.Top;
    paintPostenHead(canvas, rect, row, post, selected, newLook, 300, 340);

    const AnsiString points = pointsTarget(post.ZielPunkte);
    const AnsiString time = timeTarget(post.ZielZeit);
    paintJudging(canvas, top, post.Bewertung, 340, 400, &points, &time);
    canvas.Font.Color = fontColor;
    canvas.Brush.Color = brushColor;
}

void DrawEingabePostenRow(Canvas& canvas, const TRect& rect, int row, const PostenData& post,
                          bool selected, bool newLook, const ValueData* result) {
    const TColor fontColor = canvas.Font.Color;
    const TColor brushColor = canvas.Brush.Color;
    const int top = rect.Top;
    paintPostenHead(canvas, rect, row, post, selected, newLook, 260, 300);

    // A result not entered shows no value, as the ranking shows it: its
    // stored defaults would look like an entered 0 or a day's time.
    const bool entered = result && IsEntered(*result);
    const AnsiString points = entered ? FormatZahl(result->Punkte) : AnsiString(kNotEntered);
    const AnsiString time = entered ? FormatZeit(result->Zeit) : AnsiString(kNotEntered);
    // Without a result only the letters.
    paintJudging(canvas, top, post.Bewertung, 300, 390, result ? &points : nullptr,
                 result ? &time : nullptr);
    canvas.Font.Color = fontColor;
    canvas.Brush.Color = brushColor;
}

namespace {

// What a patrol's row shows over its ground: every text and icon, and the
// hatches of a waiting or withdrawn patrol.
void paintStarterContent(Canvas& canvas, const TRect& rect, const StarterData& patrol,
                         bool selected, const AnsiString& categoryName) {
    const int top = rect.Top;
    setFont(canvas, 16);
    const AnsiString number = IntToStr(patrol.StartNummer);
    canvas.TextOut(37 - canvas.TextWidth(number), top + 3, number);

    // Each name ends before the next column: the group before the
    // category beside it, the riders before the horses, the horses before
    // the unpaid fee's icon or the start times.
    constexpr int kHorseX = 240, kUnpaidX = 335, kStartX = 380;
    if (!patrol.GruppenName.empty()) {
        setFont(canvas, 12, fsBold);
        if (patrol.Kategorie > 0)
            textOutBefore(canvas, 50, top + 3, patrol.GruppenName, kHorseX);
        else
            canvas.TextOut(50, top + 3, patrol.GruppenName);
    }
    // Below the header line when there is one.
    const int d = StarterRows::HasHeader(patrol) ? 22 : 3;

    if (!patrol.Startgeld)
        canvas.Draw(kUnpaidX, top + d, ListIcons(kIconUnpaid));
    setFont(canvas, 10);
    const int horsesEnd = patrol.Startgeld ? kStartX : kUnpaidX;
    textOutBefore(canvas, 50, top + d, patrol.Reiter[0], kHorseX);
    textOutBefore(canvas, 50, top + d + 16, patrol.Reiter[1], kHorseX);
    textOutBefore(canvas, kHorseX, top + d, patrol.Pferd[0], horsesEnd);
    textOutBefore(canvas, kHorseX, top + d + 16, patrol.Pferd[1], horsesEnd);
    setFont(canvas, 10, fsItalic);
    canvas.TextOut(kStartX, top + d, FormatTimeOfDay(patrol.WunschStart));
    if (patrol.IstStart > 0) {
        setFont(canvas, 10, fsBold);
        canvas.TextOut(kStartX, top + d + 16, FormatTimeOfDay(patrol.IstStart));
    }
    setFont(canvas, 10);
    if (patrol.Kategorie > 0) {
        canvas.Font.Color = selected ? kYellow : kNavy;
        canvas.TextOut(kHorseX, top + 5, categoryName);
        canvas.Font.Color = clBlack;
    }
    if (patrol.Anhaenger)
        canvas.Draw(425, top + d, ListIcons(kIconTrailer));
    if (patrol.Warteliste)
        hatch(canvas, rect, kWaitingHatch);
    if (patrol.Abgemeldet)
        hatch(canvas, rect, kWithdrawnHatch);
}

} // namespace

void DrawStarterRow(Canvas& canvas, const TRect& rect, int row, const StarterData& patrol,
                    bool selected, bool newLook, const AnsiString& categoryName) {
    const TColor brushColor = canvas.Brush.Color;
    paintBackground(canvas, rect, row, selected, newLook);
    const TColor textColor = canvas.Font.Color;
    paintStarterContent(canvas, rect, patrol, selected, categoryName);
    canvas.Font.Color = textColor;
    canvas.Brush.Color = brushColor;
    canvas.Brush.Style = bsSolid;
}

void MeasureStarterRow(ExtentCanvas& canvas, const StarterData& patrol,
                       const AnsiString& categoryName) {
    paintStarterContent(canvas, Rect(0, 0, 0, StarterRowHeight(patrol)), patrol, false,
                        categoryName);
}

namespace {

// 9999.99 is shown as "max", so one hundredth less is the widest target.
constexpr double kWidePoints = 9999.98;
constexpr double kWideTimes[] = {(59 * 60 + 59.99) / 86400, 1.0};
constexpr uint8_t kTwoValues[] = {kJudgePointsThenTime, kJudgeTimeThenPoints};

} // namespace

int PostenRowsWidth() {
    ExtentCanvas canvas;
    PostenData post;
    post.Entscheidung = 1;
    post.ZielPunkte = kWidePoints;
    for (double time : kWideTimes)
        for (uint8_t judging : kTwoValues) {
            post.ZielZeit = time;
            post.Bewertung = judging;
            DrawPostenRow(canvas, Rect(0, 0, 0, kPostenRowHeight), 0, post, false, false);
        }
    return canvas.Right();
}

int EingabePostenRowsWidth() {
    ExtentCanvas canvas;
    PostenData post;
    post.Entscheidung = 1;
    ValueData result;
    result.Erfasst = 1;
    result.Punkte = kWidePoints;
    for (double time : kWideTimes)
        for (uint8_t judging : kTwoValues) {
            result.Zeit = time;
            post.Bewertung = judging;
            DrawEingabePostenRow(canvas, Rect(0, 0, 0, kPostenRowHeight), 0, post, false, false,
                                 &result);
        }
    return canvas.Right();
}

int StarterRowsWidth() {
    ExtentCanvas canvas;
    StarterData patrol;
    patrol.Kategorie = 1;
    patrol.Startgeld = 0;
    patrol.Anhaenger = 1;
    patrol.WunschStart = (23 * 60 + 59) / 1440.0;
    patrol.IstStart = patrol.WunschStart;
    MeasureStarterRow(canvas, patrol, AnsiString());
    return canvas.Right();
}
