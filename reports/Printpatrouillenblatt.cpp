#include "Printpatrouillenblatt.h"

#include "Convert.h"
#include "ReportData.h"

namespace {

constexpr double kTop = 50;
constexpr double kRowHeight = 20;
constexpr double kBottom = 540;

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
        c.TextOut(px(20), px(28), "Posten " + postNumber);
        c.Font.Style = fsBold;
        TextOutCentered(c, scale, 200, 28, currentPost_->Titel);
        c.Pen.Width = px(1);
        c.MoveTo(px(10), px(45));
        c.LineTo(px(390), px(45));
    }
    PrintStandardFooter(c, scale, "Total " + IntToStr(patrolCount) + " Patrouillen",
                        currentPost_ ? "Posten " + postNumber + " von " + IntToStr(posts_->Count())
                                     : AnsiString());
    if (!currentPost_)
        return;

    double y = kTop;
    for (int32_t row = at.FirstRow; row <= patrolCount && y + kRowHeight < kBottom; ++row) {
        const StarterData& patrol = *patrols[static_cast<size_t>(row - 1)];
        const int top = px(y);
        const auto second = static_cast<int>(y * scale + 9 * scale);
        c.Font.Height = px(10);
        double riders = 35;
        if (!patrol.GruppenName.empty()) {
            c.Font.Style = fsBold;
            c.TextOut(px(35), top, patrol.GruppenName);
            riders = 130;
        }
        c.Font.Style = fsBold;
        TextOutRight(c, scale, 30, y, IntToStr(patrol.StartNummer));
        c.Font.Height = px(9);
        c.Font.Style = 0;
        c.TextOut(px(riders), top, patrol.Reiter[0]);
        c.TextOut(px(riders), second, patrol.Reiter[1]);
        if (riders == 35) {
            c.TextOut(px(130), top, patrol.Pferd[0]);
            c.TextOut(px(130), second, patrol.Pferd[1]);
        }
        c.Font.Height = px(16);
        DrawScoreFields(c, scale, currentPost_->Bewertung, y, 16);
        y += kRowHeight;
    }
}
