#include "Printpostenblatt.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "Convert.h"
#include "ReportData.h"
#include "Utilities.h"

namespace {

constexpr double kRowHeight = 25;
constexpr double kNoteLineHeight = 9.5;

int contentBottomFor(int noteLines) {
    return static_cast<int>(540 - kNoteLineHeight * noteLines);
}

} // namespace

void DrawMarkupLine(Canvas& canvas, double scale, double x, double y, const AnsiString& line) {
    int left = static_cast<int>(x * scale);
    const int top = static_cast<int>(y * scale);
    const char* rest = line.c_str();
    while (*rest) {
        int32_t length = 0;
        const int32_t at = FindNoCase(rest, "<[/|0-1][BI]>", length);
        const AnsiString before(rest, at ? static_cast<size_t>(at - 1) : std::strlen(rest));
        if (!before.empty()) {
            canvas.TextOut(left, top, before);
            left += canvas.TextWidth(before);
        }
        if (!at)
            return;
        AnsiString tag(rest + at - 1, static_cast<size_t>(length));
        for (char& ch : tag)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (tag == "<B>")
            canvas.Font.Style |= fsBold;
        else if (tag == "</B>")
            canvas.Font.Style &= ~static_cast<TFontStyles>(fsBold);
        else if (tag == "<I>")
            canvas.Font.Style |= fsItalic;
        else if (tag == "</I>")
            canvas.Font.Style &= ~static_cast<TFontStyles>(fsItalic);
        rest += at - 1 + length;
    }
}

void CPrintPostenblatt::SetNote(const AnsiString& text) {
    notes_.SetText(text);
    contentBottom_ = contentBottomFor(ShownNoteLines());
}

// A note so long that no post row fits any more would give every post a
// page of its own and draw none of them.
int CPrintPostenblatt::ShownNoteLines() const {
    return std::min(notes_.Count(), kMaxPostenblattNoteLines);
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
            c.Font.Style = fsBold;
            c.TextOut(px(75), px(30), patrol->GruppenName);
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
        c.TextOut(px(75), first, patrol->Reiter[0]);
        c.TextOut(px(75), second, patrol->Reiter[1]);
        c.TextOut(px(220), first, horse(0));
        c.TextOut(px(220), second, horse(1));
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
    c.Font.Height = px(9);
    const int shown = ShownNoteLines();
    for (int i = 0; i < shown; ++i)
        DrawMarkupLine(c, scale, 20,
                       static_cast<int>(540 - kNoteLineHeight * shown + kNoteLineHeight * i),
                       notes_[i]);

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
        c.Font.Style = 0;
        c.TextOut(px(40), top, post.Titel);
        DrawScoreFields(c, scale, post.Bewertung, y, 18);
        if (post.Entscheidung && !marker_.Empty())
            c.StretchDraw(Rect(px(220), top, px(234), px(y + 14)), marker_);
        y += kRowHeight;
    }
}
