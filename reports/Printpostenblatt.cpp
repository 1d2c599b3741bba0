#include "Printpostenblatt.h"

#include <algorithm>

#include "Convert.h"
#include "NoteMarkup.h"
#include "ReportData.h"

namespace {

constexpr double kRowHeight = 25;
constexpr double kNoteLineHeight = 9.5;
constexpr double kNoteHeight = 9;
// The notes run from x 20 to the right end of the rules at 390. They are
// broken a little short of it: the screen's fonts come out a little wider
// than the widths they are broken by at some sizes.
constexpr double kNoteLeft = 20;
constexpr double kNoteRight = 390;
constexpr double kNoteWrapWidth = kNoteRight - kNoteLeft - 8;

constexpr PageFont kGroup = CanvasFont(10, fsBold);
constexpr PageFont kLine = CanvasFont(9);
constexpr PageFont kPostTitle = CanvasFont(14);
// The riders end before the horses, the horses and the group name at the
// rule's end; a long name gets a little smaller, then loses its end. A
// post's title ends before the marker or the score field and may get
// smaller down to about 10 units first.
constexpr PageFit kGroupFit = ShortenInto(390 - 75, 0.8);
constexpr PageFit kRiderFit = ShortenInto(220 - kSheetGap - 75, 0.8);
constexpr PageFit kHorseFit = ShortenInto(390 - 220, 0.8);
constexpr double kPostTitleMinSize = 0.7;

int contentBottomFor(int noteLines) {
    return static_cast<int>(540 - kNoteLineHeight * noteLines);
}

// The pixels a note line takes on the canvas, from the style it starts in.
int markupWidth(Canvas& canvas, const AnsiString& line) {
    const TFontStyles start = canvas.Font.Style;
    TFontStyles style = start;
    int width = 0;
    for (const MarkupRun& run : MarkupRuns(line, style)) {
        canvas.Font.Style = run.style;
        width += canvas.TextWidth(line.substr(run.begin, run.end - run.begin));
    }
    canvas.Font.Style = start;
    return width;
}

// A line that the canvas's font makes wider than the room it was broken
// for is drawn in a smaller font until it fits: cut off, the judges would
// miss its end; broken again, it would run into the post rows.
void fitLineHeight(Canvas& canvas, const AnsiString& line, int room) {
    const int width = markupWidth(canvas, line);
    if (width <= room)
        return;
    canvas.Font.Height =
        std::max(1, static_cast<int>(static_cast<double>(canvas.Font.Height) * room / width));
    while (canvas.Font.Height > 1 && markupWidth(canvas, line) > room)
        --canvas.Font.Height;
}

} // namespace

void DrawMarkupLine(Canvas& canvas, double scale, double x, double y, const AnsiString& line) {
    int left = static_cast<int>(x * scale);
    const int top = static_cast<int>(y * scale);
    TFontStyles style = canvas.Font.Style;
    for (const MarkupRun& run : MarkupRuns(line, style)) {
        const AnsiString text = line.substr(run.begin, run.end - run.begin);
        canvas.Font.Style = run.style;
        canvas.TextOut(left, top, text);
        left += canvas.TextWidth(text);
    }
    canvas.Font.Style = style;
}

void CPrintPostenblatt::SetNote(const AnsiString& text) {
    notes_.SetText(text);
    noteLines_ = WrapMarkupLines(notes_.Lines(), kNoteWrapWidth, kNoteHeight);
    contentBottom_ = contentBottomFor(ShownNoteLines());
}

// A note so long that no post row fits any more would give every post a
// page of its own and draw none of them.
int CPrintPostenblatt::ShownNoteLines() const {
    return std::min(static_cast<int>(noteLines_.size()), kMaxPostenblattNoteLines);
}

int CPrintPostenblatt::RowsPerPage() const {
    return RowsPerSheetPage(contentTop_, kRowHeight, contentBottom_);
}

int CPrintPostenblatt::GetPageCount() {
    pageCount_ = SheetPageCount(patrols_->GetCount(), posts_->Count(), RowsPerPage());
    return pageCount_;
}

void CPrintPostenblatt::PrintPage(int page, int width, int, Canvas* canvas) {
    page_ = page;
    const double scale = GetScale(width);
    auto px = [scale](double units) { return UnitToPixel(units, scale); };
    const std::vector<const StarterData*> patrols = FilteredPatrols(*patrols_);
    const auto patrolCount = static_cast<int32_t>(patrols.size());
    const SheetPage at = FindSheetPage(patrolCount, posts_->Count(), RowsPerPage(), page);
    currentPatrol_ = at.Record ? patrols[static_cast<size_t>(at.Record - 1)] : nullptr;
    patrolIndex_ = at.Record;

    Canvas& c = *canvas;
    c.Brush.Style = bsClear;
    c.Font.Name = "Arial";
    c.Font.Height = px(16);
    TextOutCentered(c, scale, 200, 10,
                    title_.empty() ? AnsiString("Postenblatt") : "Postenblatt " + title_);
    if (const StarterData* patrol = currentPatrol_) {
        int e = 0;
        int o = 0;
        c.Font.Height = px(10);
        if (!patrol->GruppenName.empty()) {
            DrawSheetText(c, scale, 75, px(30), PageAlign::Left, kGroup, patrol->GruppenName,
                          kGroupFit);
            c.Font.Style = 0;
            e = px(10);
        } else {
            o = px(2);
        }
        c.Font.Style = fsBold;
        c.Font.Height = px(28);
        const AnsiString number = IntToStr(patrol->StartNummer);
        c.TextOut(static_cast<int>(60 * scale - c.TextWidth(number)),
                  static_cast<int>(30 * scale + o), number);
        c.Font.Style = 0;
        c.Font.Height = px(9);
        const auto first = static_cast<int>(30 * scale + e + o);
        const auto second = static_cast<int>(30 * scale + e + 9 * scale + o);
        auto horse = [patrol](int rider) {
            return patrol->Rasse[rider].empty()
                       ? patrol->Pferd[rider]
                       : patrol->Pferd[rider] + " / " + patrol->Rasse[rider];
        };
        for (int rider = 0; rider < 2; ++rider)
            DrawSheetText(c, scale, 75, rider ? second : first, PageAlign::Left, kLine,
                          patrol->Reiter[rider], kRiderFit);
        for (int rider = 0; rider < 2; ++rider)
            DrawSheetText(c, scale, 220, rider ? second : first, PageAlign::Left, kLine,
                          horse(rider), kHorseFit);
        c.Font.Height = px(10);
        c.Pen.Width = px(1);
        c.MoveTo(px(10), px(65));
        c.LineTo(px(390), px(65));
    }

    PrintStandardFooter(c, scale, "Total " + IntToStr(posts_->Count()) + " Posten",
                        currentPatrol_ ? "Patrouille " + IntToStr(patrolIndex_) + " von " +
                                             IntToStr(patrolCount)
                                       : AnsiString());
    c.Font.Style = 0;
    const int shown = ShownNoteLines();
    const int room = px(kNoteRight) - static_cast<int>(kNoteLeft * scale);
    for (int i = 0; i < shown; ++i) {
        const AnsiString& line = noteLines_[static_cast<size_t>(i)];
        c.Font.Height = px(kNoteHeight);
        fitLineHeight(c, line, room);
        DrawMarkupLine(c, scale, kNoteLeft,
                       static_cast<int>(540 - kNoteLineHeight * shown + kNoteLineHeight * i), line);
    }

    if (!currentPatrol_)
        return;
    double y = contentTop_;
    for (int32_t i = at.FirstRow; i <= posts_->Count() && y + kRowHeight < contentBottom_; ++i) {
        const PostenData& post = *posts_->At(i);
        const int top = px(y);
        c.Font.Height = px(14);
        c.Font.Style = fsBold;
        const AnsiString index = IntToStr(i);
        c.TextOut(static_cast<int>(30 * scale - c.TextWidth(index)) - 3, top, index);
        const bool marked = post.Entscheidung && !marker_.Empty();
        const double next = marked ? 220 : ScoreFieldsLeft(post.Bewertung);
        DrawSheetText(c, scale, 40, top, PageAlign::Left, kPostTitle, post.Titel,
                      ShortenInto(next - kSheetGap - 40, kPostTitleMinSize));
        DrawScoreFields(c, scale, post.Bewertung, y, 18);
        if (marked)
            c.StretchDraw(Rect(px(220), top, px(234), px(y + 14)), marker_);
        y += kRowHeight;
    }
}
