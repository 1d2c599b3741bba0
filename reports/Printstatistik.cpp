/*
 * Draws the statistics report: for each post, a block with its title, its target values, the min,
 * max and mean rows of its scores, and the patrols in first place with their riders, horses and
 * results. Pages are cut by block height the same way in StatistikPageStarts and DrawBlocks, so
 * the page count and the drawn pages agree. All drawing goes through a Surface: the canvas one
 * truncates device positions to whole pixels, and the PDF one keeps them exact inside text
 * objects, so preview, printer and PDF share DrawBlock. GetPageCount stores the count the footers
 * show, so it has to run before any page is printed.
 */
#include "Printstatistik.h"

#include <cmath>
#include <cstdio>

#include "Convert.h"
#include "Fvox.h"
#include "PageLayout.h"
#include "ReportData.h"
#include "Utils.h"

namespace {

// The blocks run from kTop down to kBottom, in units. kBottom is also where the PDF footer rule is
// drawn.
constexpr double kTop = 35;
constexpr double kBottom = 540;
// A points target equal to this value prints as "max" instead of a number.
constexpr double kMaxPoints = 9999.99;

using Align = PageAlign;

// The fonts of the page by what they show, on the canvas and in the PDF.
enum class Role { Header, PostLine, Heading, Letter, Target, RowLabel, Value, Winner, Rider };
// Indexed by Role's value, so the entries must stay in the enum's order.
constexpr PageFont kFonts[] = {
    {18, 0, "Helvetica", 16},           // Header
    {14, fsBold, "Helvetica-Bold", 12}, // PostLine
    {9, 0, "Helvetica", 8},             // Heading
    {14, 0, "Helvetica", 12},           // Letter
    {8, 0, "Helvetica", 7},             // Target
    {9, 0, "Helvetica", 8},             // RowLabel
    {9, fsBold, "Helvetica-Bold", 8},   // Value
    {10, fsBold, "Helvetica-Bold", 9},  // Winner
    {9, 0, "Helvetica", 8},             // Rider
};

const PageFont& fontOf(Role role) {
    return kFonts[static_cast<int>(role)];
}

// The least room between a text and the next one on its line.
constexpr double kGap = 2;
// A post's line may get smaller down to about 10 units before it loses its
// end; a name a little, as on the lists.
constexpr double kPostLineMinSize = 0.7;
constexpr double kNameMinSize = 0.8;

} // namespace

// The height of a post's block in units, by its number of winners. For example, 0 winners take 40,
// 3 take 145 and 10 take 390. From 11 on, a single count line replaces the list, so the block
// takes 56.
int StatistikBlockHeight(int32_t winners) {
    return winners > 10 ? 56 : 35 * winners + 40;
}

// Returns the 1-based index of the first post on each page, starting with 1. A block that would
// reach kBottom starts a new page. For example, with four blocks of 145, y goes 35, 180, 325, 470;
// the fourth would end at 615, so page 2 starts at post 4 with y at 180.
std::vector<int32_t> StatistikPageStarts(const PostenListe& posts) {
    std::vector<int32_t> starts{1};
    double y = kTop;
    for (int32_t i = 1; i <= posts.Count(); ++i) {
        const int height = StatistikBlockHeight(posts.At(i)->Sieger.GetCount());
        if (y + height >= kBottom) {
            // The new page holds this block already, so y continues below it.
            starts.push_back(i);
            y = kTop + height;
        } else {
            y += height;
        }
    }
    return starts;
}

// Compared exactly, so only the stored maximum itself becomes "max".
AnsiString StatistikPointsTarget(double punkte) {
    return punkte == kMaxPoints ? AnsiString("max") : FloatToStr(punkte);
}

// zeit is a fraction of a day: 0 prints "min", and under an hour prints minutes and seconds. For
// example, 90/86400 rounds to 90000 ms, which is 90 seconds and prints "01:30". Negative values,
// an hour or more, and NaN (all failing the negated check) go to FormatZeit.
AnsiString StatistikTimeTarget(double zeit) {
    if (zeit == 0)
        return "min";
    const double millis = std::round(zeit * 86400000.0);
    if (!(millis >= 0 && millis < 3600000.0))
        return FormatZeit(zeit);
    const auto seconds = static_cast<int>(millis / 1000);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

// Uses the list's keyed Find when it is sorted by starter id, else scans it from 1. Returns
// nullptr when the patrol has no result.
const ValueData* FindResultOfPatrol(const ValueListe& werte, int32_t starterId) {
    if (werte.IsSortedBy(ValueData::kByStarterId)) {
        ValueData probe;
        probe.StarterId = starterId;
        return werte.Find(probe, ValueData::kByStarterId);
    }
    for (int32_t i = 1; i <= werte.Count(); ++i)
        if (werte.At(i)->StarterId == starterId)
            return werte.At(i);
    return nullptr;
}

// Where the page is drawn: the canvas places on whole pixels, the PDF
// exactly. x is in units; y is already a device position, because the
// winners' lines are placed by pixel offsets.
class CPrintStatistik::Surface {
public:
    // scale turns units into device positions. pdf lets DrawBlock choose the texts and offsets
    // that differ between the two surfaces.
    Surface(double scale, bool pdf) : scale(scale), pdf(pdf) {}
    virtual ~Surface() = default;
    const double scale;
    const bool pdf;

    virtual double Fix(double device) const = 0;
    void SetFont(Role role) {
        role_ = role;
        UseFont(fontOf(role));
    }
    virtual void Text(double x, double y, Align align, const AnsiString& text) = 0;
    // The text in the font set last, fitted into fit's room as the lists
    // fit theirs: by the fonts' metrics, alike on both surfaces.
    void FittedText(double x, double y, Align align, const AnsiString& text, PageFit fit) {
        // y stays 0 here because the device y is handed to DrawFitted separately; FitPageText only
        // sets the size and text.
        PageText t{x, 0, 0, fontOf(role_), align, text, fit};
        FitPageText(t);
        DrawFitted(t, y);
    }
    // A rule one unit wide from (x1, y) to (x2, y), units.
    virtual void Rule(double x1, double y, double x2) = 0;

    // Units to a device y, fixed the surface's way.
    double Y(double units) const { return Fix(units * scale); }

protected:
    virtual void UseFont(const PageFont& font) = 0;
    // Draws a fitted text at y and leaves the font as it was set.
    virtual void DrawFitted(const PageText& t, double y) = 0;

private:
    // The role set last, whose font FittedText fits its text in.
    Role role_ = Role::Header;
};

class CPrintStatistik::CanvasSurface : public Surface {
public:
    CanvasSurface(Canvas& canvas, double scale) : Surface(scale, false), canvas_(canvas) {}

    // Truncates toward zero, so every position lands on a whole pixel.
    double Fix(double device) const override { return std::trunc(device); }
    // y is already in pixels; only x is scaled, then moved left by the text's width when the text
    // is centred or right-aligned.
    void Text(double x, double y, Align align, const AnsiString& text) override {
        double left = x * scale;
        if (align == Align::Centre)
            left -= canvas_.TextWidth(text) / 2;
        else if (align == Align::Right)
            left -= canvas_.TextWidth(text);
        canvas_.TextOut(static_cast<int>(left), static_cast<int>(y), text);
    }
    // Unlike Text, the rule's y is in units and is converted here like x.
    void Rule(double x1, double y, double x2) override {
        canvas_.Pen.Width = UnitToPixel(1, scale);
        canvas_.MoveTo(UnitToPixel(x1, scale), UnitToPixel(y, scale));
        canvas_.LineTo(UnitToPixel(x2, scale), UnitToPixel(y, scale));
    }

protected:
    void UseFont(const PageFont& font) override {
        canvas_.Font.Height = UnitToPixel(font.canvasHeight, scale);
        canvas_.Font.Style = font.canvasStyle;
    }
    // The font is set again afterwards because drawing a fitted text may change its size.
    void DrawFitted(const PageText& t, double y) override {
        DrawPageTextOnCanvas(canvas_, scale, t, static_cast<int>(y));
        UseFont(t.font);
    }

private:
    Canvas& canvas_;
};

// Text goes into one text object; a rule ends it, is stroked and opens
// the next one.
class CPrintStatistik::PdfSurface : public Surface {
public:
    // Fills text black and opens the first text object; the destructor closes the last one, so the
    // surface must live exactly as long as the page's drawing.
    PdfSurface(FvoxDoc* pdf, double scale) : Surface(scale, true), pdf_(pdf) {
        fvox_setgrayFill(pdf_, 0);
        fvox_beginText(pdf_, 0);
    }
    ~PdfSurface() override { fvox_endText(pdf_); }

    double Fix(double device) const override { return device; }
    void FooterFont() {
        fvox_setFont(pdf_, "Helvetica", "WinAnsiEncoding", static_cast<float>(8 * scale));
    }
    // PDF y grows upward, hence the negated device y.
    void Text(double x, double y, Align align, const AnsiString& text) override {
        const int code = align == Align::Left ? 6 : align == Align::Centre ? 7 : 8;
        fvox_rawTextAligned(pdf_, static_cast<float>(x * scale), static_cast<float>(-y), 0.0f, code,
                            text.c_str());
    }
    // A path cannot be drawn inside a text object, so the rule closes the current one, strokes,
    // and reopens another for the texts that follow.
    void Rule(double x1, double y, double x2) override {
        fvox_endText(pdf_);
        fvox_rawMoveto(pdf_, static_cast<float>(x1 * scale), static_cast<float>(-y * scale));
        fvox_rawLineto(pdf_, static_cast<float>(x2 * scale), static_cast<float>(-y * scale));
        fvox_closepath(pdf_);
        fvox_setrgbcolorStroke(pdf_, 0, 0, 0);
        fvox_setlinewidth(pdf_, static_cast<float>(scale));
        fvox_stroke(pdf_);
        fvox_beginText(pdf_, 0);
    }

protected:
    void UseFont(const PageFont& font) override {
        fvox_setFont(pdf_, font.pdfFace, "WinAnsiEncoding",
                     static_cast<float>(font.pdfSize * scale));
    }
    // A text fitted at full size is drawn plainly as it stands; a shrunk or shortened one goes
    // through the shared PDF drawing, and the font is restored afterwards.
    void DrawFitted(const PageText& t, double y) override {
        if (t.size == 1) {
            Text(t.x, y, t.align, t.text);
            return;
        }
        DrawPageTextOnPdf(pdf_, scale, t, y);
        UseFont(t.font);
    }

private:
    FvoxDoc* pdf_;
};

int CPrintStatistik::GetPageCount() {
    // Kept for the footers of PrintPage and PrintPdfPage, which read it rather than paginating
    // again.
    pageCount_ = static_cast<int>(StatistikPageStarts(*posts_).size());
    return pageCount_;
}

void CPrintStatistik::PrintPage(int page, int width, int, Canvas* canvas) {
    page_ = page;
    CanvasSurface surface(*canvas, GetScale(width));
    // A clear brush keeps the texts from painting over what lies behind them.
    canvas->Brush.Style = bsClear;
    canvas->Font.Name = "Arial";
    surface.SetFont(Role::Header);
    surface.FittedText(200, surface.Y(10), Align::Centre,
                       title_.empty() ? AnsiString("Statistik") : "Statistik " + title_, kTitleFit);
    surface.Rule(10, 30, 390);

    // Resets the style left by the header font so the footer is drawn plain.
    canvas->Font.Style = 0;
    PrintStandardFooter(*canvas, surface.scale, "Total " + IntToStr(posts_->Count()) + " Posten",
                        "Seite " + IntToStr(page) + " von " + IntToStr(pageCount_));
    DrawBlocks(surface, page);
}

void CPrintStatistik::PrintPdfPage(FvoxDoc* pdf, int page, int width, int) {
    PdfSurface surface(pdf, GetScale(width));
    surface.SetFont(Role::Header);
    surface.FittedText(200, surface.Y(10), Align::Centre,
                       title_.empty() ? AnsiString("Statistik") : "Statistik " + title_, kTitleFit);
    // The PDF draws its own footer: a rule at the bottom of the block area, then the credit line,
    // the post total and the page number on one line below it.
    surface.Rule(10, 30, 390);
    surface.Rule(10, 540, 390);
    surface.FooterFont();
    surface.Text(10, surface.Y(545), Align::Left, kCreditLine);
    surface.Text(200, surface.Y(545), Align::Centre,
                 "Total " + IntToStr(posts_->Count()) + " Posten");
    surface.Text(390, surface.Y(545), Align::Right,
                 "Seite " + IntToStr(page) + " von " + IntToStr(pageCount_));
    DrawBlocks(surface, page);
}

// Pages outside the range draw nothing. The loop repeats StatistikPageStarts' test, except that a
// page's first block is always drawn, so both split the posts alike.
void CPrintStatistik::DrawBlocks(Surface& surface, int page) {
    const std::vector<int32_t> starts = StatistikPageStarts(*posts_);
    if (page < 1 || page > static_cast<int>(starts.size()))
        return;
    const int32_t first = starts[static_cast<size_t>(page - 1)];
    double y = kTop;
    for (int32_t i = first; i <= posts_->Count(); ++i) {
        const int height = StatistikBlockHeight(posts_->At(i)->Sieger.GetCount());
        if (i != first && y + height >= kBottom)
            break;
        DrawBlock(surface, i, y);
        y += height;
    }
}

void CPrintStatistik::DrawBlock(Surface& s, int32_t index, double y) {
    const PostenData& post = *posts_->At(index);
    // The post's line ends before the rule under the headings.
    s.SetFont(Role::PostLine);
    s.FittedText(15, s.Y(y), Align::Left, IntToStr(index) + ". " + post.Titel,
                 ShortenInto(190 - kGap - 15, kPostLineMinSize));
    s.SetFont(Role::Heading);
    s.Text(250, s.Y(y), Align::Centre, "Min");
    s.Text(300, s.Y(y), Align::Centre, "Max");
    s.Text(350, s.Y(y), Align::Centre, "Mittelwert");
    s.Rule(190, y + 10, 390);

    auto letter = [&](double x, const char* text) {
        s.SetFont(Role::Letter);
        s.Text(x, s.Y(y + 15), Align::Left, text);
    };
    auto target = [&](double x, const AnsiString& text) {
        s.SetFont(Role::Target);
        s.Text(x, s.Y(y + 21), Align::Left, text);
    };
    auto row = [&](double dy, const char* label, const AnsiString& min, const AnsiString& max,
                   const AnsiString& mean) {
        s.SetFont(Role::RowLabel);
        s.Text(200, s.Y(y + dy), Align::Left, label);
        s.SetFont(Role::Value);
        s.Text(250, s.Y(y + dy), Align::Centre, min);
        s.Text(300, s.Y(y + dy), Align::Centre, max);
        s.Text(350, s.Y(y + dy), Align::Centre, mean);
    };
    // Each row's values go through StatisticText together with the post before they are printed.
    auto pointsRow = [&](double dy) {
        row(dy, "Punkte", StatisticText(post, FormatZahl(post.MinPunkte)),
            StatisticText(post, FormatZahl(post.MaxPunkte)),
            StatisticText(post, FormatZahl(post.MittelPunkte)));
    };
    auto timeRow = [&](double dy) {
        row(dy, "Zeit", StatisticText(post, FormatZeit(post.MinZeit)),
            StatisticText(post, FormatZeit(post.MaxZeit)),
            StatisticText(post, FormatZeit(post.MittelZeit)));
    };
    switch (post.Bewertung) {
    case kJudgePoints:
        letter(30, "P");
        target(40, StatistikPointsTarget(post.ZielPunkte));
        pointsRow(12);
        break;
    case kJudgeTime:
        // Only the plain time mode prints its target differently on the two surfaces; the
        // two-value modes use minutes and seconds on both.
        letter(30, "Z");
        // The printed page gives the full time; the PDF minutes and seconds.
        target(40, post.ZielZeit == 0 ? AnsiString("min")
                   : s.pdf            ? StatistikTimeTarget(post.ZielZeit)
                                      : FormatZeit(post.ZielZeit));
        timeRow(12);
        break;
    case kJudgePointsThenTime:
        letter(30, "P");
        target(40, StatistikPointsTarget(post.ZielPunkte));
        letter(60, "Z");
        target(70, StatistikTimeTarget(post.ZielZeit));
        pointsRow(12);
        timeRow(22);
        break;
    case kJudgeTimeThenPoints:
        letter(30, "Z");
        target(40, StatistikTimeTarget(post.ZielZeit));
        letter(60, "P");
        target(70, StatistikPointsTarget(post.ZielPunkte));
        timeRow(12);
        pointsRow(22);
        break;
    default:
        break;
    }

    // The winners after FilteredPatrols. Their count decides between listing them and the count
    // line, while the block height counts every entry of Sieger.
    const std::vector<const StarterData*> winners = FilteredPatrols(post.Sieger);
    const auto n = static_cast<int32_t>(winners.size());
    if (n > 10) {
        s.Text(80, s.Y(y + (s.pdf ? 18 : 35)), Align::Left,
               IntToStr(n) + " Starter auf Position 1");
        return;
    }
    // The block's top in device units; each winner's offsets below it are fixed separately, so the
    // lines fall on whole pixels on the canvas.
    const double top = y * s.scale;
    // The first one's number ends on 80 after "Rang 1" at 20.
    const PageFit firstNumberFit =
        ShrinkInto(80 - kGap - 20 - PageTextWidth(fontOf(Role::Winner), "Rang 1"));
    // A name runs to the margin, a rider's line to the result on its line.
    const PageFit groupFit = ShortenInto(390 - 120, kNameMinSize);
    // A rider line stops short of the result label at 320 when its line shows a result; otherwise
    // it runs to the margin at 390.
    auto riderFit = [](bool result) {
        return ShortenInto((result ? 320 - kGap : 390) - 120, kNameMinSize);
    };
    // Only modes up to kJudgeTimeThenPoints show a result, and only kJudgePointsThenTime through
    // kJudgeTimeThenPoints show one on the second line as well.
    const bool judged = post.Bewertung <= kJudgeTimeThenPoints;
    const bool judgedTwice = judged && post.Bewertung >= kJudgePointsThenTime;
    for (int32_t k = 1; k <= n; ++k) {
        const StarterData& patrol = *winners[static_cast<size_t>(k - 1)];
        // Winner k starts 35k units below the block's top, so the first one sits 35 units down,
        // under the target line.
        double o = s.Fix(k * 35 * s.scale);
        double e = 0;
        // Without a group name the number line drops 2 units; with one, the name takes the first
        // line and the rider lines move down 10 units.
        if (patrol.GruppenName.empty()) {
            o = s.Fix(o + 2 * s.scale);
        } else {
            s.SetFont(Role::Winner);
            s.FittedText(120, s.Fix(top + o), Align::Left, patrol.GruppenName, groupFit);
            e = s.Fix(10 * s.scale);
        }
        s.SetFont(Role::Winner);
        const AnsiString number = "Nr. " + IntToStr(patrol.StartNummer);
        if (k == 1) {
            s.Text(20, s.Fix(top + o), Align::Left, "Rang 1");
            s.FittedText(80, s.Fix(top + o), Align::Right, number, firstNumberFit);
        } else {
            s.Text(80, s.Fix(top + o), Align::Right, number);
        }

        // The evaluation ranks only patrols with a result; one without
        // shows no value rather than a made-up one.
        const ValueData* result = FindResultOfPatrol(post.Werte, patrol.Id);
        const double line1 = s.Fix(top + e + o);
        // The second rider line sits 9 units below the first, matching where the second value of a
        // two-value mode is printed.
        const double line2 = s.Fix(top + e + 9 * s.scale + o);
        s.SetFont(Role::Rider);
        s.FittedText(120, line1, Align::Left, patrol.Reiter[0] + " mit " + patrol.Pferd[0],
                     riderFit(result && judged));
        if (!patrol.Reiter[1].empty())
            s.FittedText(120, line2, Align::Left, patrol.Reiter[1] + " mit " + patrol.Pferd[1],
                         riderFit(result && judgedTwice));

        if (result) {
            // The label starts at 320 and the value at 350, on the rider line it belongs to.
            auto value = [&](double at, const char* label, const AnsiString& text) {
                s.Text(320, at, Align::Left, label);
                s.Text(350, at, Align::Left, text);
            };
            switch (post.Bewertung) {
            case kJudgePoints:
                value(line1, "Punkte", FloatToStr(result->Punkte));
                break;
            case kJudgeTime:
                value(line1, "Zeit", FormatZeit(result->Zeit));
                break;
            case kJudgePointsThenTime:
                value(line1, "Punkte", FloatToStr(result->Punkte));
                value(line2, "Zeit", FormatZeit(result->Zeit));
                break;
            case kJudgeTimeThenPoints:
                value(line1, "Zeit", FormatZeit(result->Zeit));
                value(line2, "Punkte", FloatToStr(result->Punkte));
                break;
            default:
                break;
            }
        }
        // The start time goes on the number line at 93, only when one is recorded.
        if (patrol.IstStart > 0) {
            s.SetFont(Role::Winner);
            s.Text(93, s.Fix(top + o), Align::Left, FormatTimeOfDay(patrol.IstStart));
        }
    }
}
