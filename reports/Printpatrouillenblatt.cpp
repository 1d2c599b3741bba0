#include "Printpatrouillenblatt.h"

#include <algorithm>

#include "Convert.h"
#include "ReportData.h"

namespace {

constexpr double kTop = 50;
constexpr double kRowHeight = 20;
constexpr double kBottom = 540;

constexpr PageFont kPostTitle = CanvasFont(16, fsBold);
constexpr PageFont kGroup = CanvasFont(10, fsBold);
constexpr PageFont kLine = CanvasFont(9);
// The post's title may get smaller down to about 10 units before it loses
// its end; a long name a little, as on the lists.
constexpr double kPostTitleMinSize = 0.6;
constexpr double kNameMinSize = 0.8;
// The riders' column when the group name takes the first, and the horses'.
constexpr double kSecondColumn = 130;

} // namespace

int PatrouillenblattRowsPerPage() {
    return RowsPerSheetPage(kTop, kRowHeight, kBottom);
}

int CPrintPatrouillenblatt::GetPageCount() {
    pageCount_ =
        SheetPageCount(posts_->Count(), patrols_->GetCount(), PatrouillenblattRowsPerPage());
    return pageCount_;
}

void CPrintPatrouillenblatt::PrintPage(int page, int width, int, Canvas* canvas) {
    page_ = page;
    const double scale = GetScale(width);
    auto px = [scale](double units) { return UnitToPixel(units, scale); };
    const std::vector<const StarterData*> patrols = FilteredPatrols(*patrols_);
    const auto patrolCount = static_cast<int32_t>(patrols.size());
    const SheetPage at =
        FindSheetPage(posts_->Count(), patrolCount, PatrouillenblattRowsPerPage(), page);
    currentPost_ = at.Record ? posts_->At(at.Record) : nullptr;

    Canvas& c = *canvas;
    c.Brush.Style = bsClear;
    c.Font.Name = "Arial";
    c.Font.Height = px(16);
    c.Font.Style = 0;
    TextOutCentered(c, scale, 200, 10,
                    title_.empty() ? AnsiString("Patrouillenblatt") : "Patrouillenblatt " + title_);
    // The post's place in the list, as the post sheet and the ranking
    // number it: deleting a post leaves the others' stored positions behind.
    const AnsiString postNumber = IntToStr(at.Record);
    if (currentPost_) {
        const AnsiString posten = "Posten " + postNumber;
        c.TextOut(px(20), px(28), posten);
        // Centred on 200, so it keeps as far from the right margin as from
        // the end of "Posten n".
        const double clear = (px(20) + c.TextWidth(posten)) / scale + kSheetGap;
        DrawSheetText(
            c, scale, 200, px(28), PageAlign::Centre, kPostTitle, currentPost_->Titel,
            ShortenInto(std::max(2 * std::min(200 - clear, 190.0), 1.0), kPostTitleMinSize));
        c.Pen.Width = px(1);
        c.MoveTo(px(10), px(45));
        c.LineTo(px(390), px(45));
    }
    PrintStandardFooter(c, scale, "Total " + IntToStr(patrolCount) + " Patrouillen",
                        currentPost_ ? "Posten " + postNumber + " von " + IntToStr(posts_->Count())
                                     : AnsiString());
    if (!currentPost_)
        return;

    // The texts of the first column end before the second, those of the
    // second before the score field.
    const PageFit firstColumn = ShortenInto(kSecondColumn - kSheetGap - 35, kNameMinSize);
    const PageFit secondColumn = ShortenInto(
        ScoreFieldsLeft(currentPost_->Bewertung) - kSheetGap - kSecondColumn, kNameMinSize);
    double y = kTop;
    for (int32_t row = at.FirstRow; row <= patrolCount && y + kRowHeight < kBottom; ++row) {
        const StarterData& patrol = *patrols[static_cast<size_t>(row - 1)];
        const int top = px(y);
        const auto second = static_cast<int>(y * scale + 9 * scale);
        c.Font.Height = px(10);
        double riders = 35;
        if (!patrol.GruppenName.empty()) {
            DrawSheetText(c, scale, 35, top, PageAlign::Left, kGroup, patrol.GruppenName,
                          firstColumn);
            riders = kSecondColumn;
        }
        c.Font.Style = fsBold;
        TextOutRight(c, scale, 30, y, IntToStr(patrol.StartNummer));
        const PageFit riderFit = riders == 35 ? firstColumn : secondColumn;
        for (int rider = 0; rider < 2; ++rider)
            DrawSheetText(c, scale, riders, rider ? second : top, PageAlign::Left, kLine,
                          patrol.Reiter[rider], riderFit);
        if (riders == 35)
            for (int rider = 0; rider < 2; ++rider)
                DrawSheetText(c, scale, kSecondColumn, rider ? second : top, PageAlign::Left, kLine,
                              patrol.Pferd[rider], secondColumn);
        c.Font.Height = px(16);
        DrawScoreFields(c, scale, currentPost_->Bewertung, y, 16);
        y += kRowHeight;
    }
}
