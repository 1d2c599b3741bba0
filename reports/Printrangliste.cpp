#include "Printrangliste.h"

#include <cmath>

#include "Utils.h"

namespace {

// Canvas height and style, PDF face and size of every kind of text.
constexpr PageFont kTitle{16, 0, "Helvetica", 16};
constexpr PageFont kSubTitle{12, 0, "Helvetica", 12};
constexpr PageFont kHeading{9, 0, "Helvetica", 8};
constexpr PageFont kDecidingHeading{9, fsBold, "Helvetica-Bold", 8};
constexpr PageFont kRank{10, fsBold, "Helvetica-Bold", 9};
constexpr PageFont kPlain{10, 0, "Helvetica", 9};
constexpr PageFont kNote{10, fsItalic, "Helvetica-Oblique", 9};
constexpr PageFont kGroup{10, fsBold, "Helvetica-Bold", 8};
constexpr PageFont kRider{10, 0, "Helvetica", 8};
constexpr PageFont kDetail{5, fsItalic, "Helvetica-Oblique", 4};
constexpr PageFont kLegend{5, 0, "Helvetica", 4};
constexpr PageFont kFooter{9, 0, "Helvetica", 8};

constexpr int kPostX = 170;
// The least room between the texts of neighbouring post columns, and
// between other texts on one line.
constexpr double kColumnGap = 1;
constexpr double kGap = 2;
// The legend: slots 75 units wide from x 20, five to a line, 5 units apart.
constexpr int kLegendSlots = 5;
constexpr double kLegendSlot = 75;
constexpr double kLegendGap = 4;

// Texts that share one size on a page (see PageFit): the post headings,
// the scores, the results under them and the totals.
constexpr int kHeadingsGroup = 1;
constexpr int kScoresGroup = 2;
constexpr int kDetailsGroup = 3;
constexpr int kTotalsGroup = 4;

void add(std::vector<PageText>& texts, double x, double y, PageFont font, PageAlign align,
         AnsiString text, double snapDy = 0, PageFit fit = {}) {
    texts.push_back({x, y, snapDy, font, align, std::move(text), fit});
}

// The post columns of a page: post k's texts are centred on the left edge
// of its column, at most a column wide less the gap, and never wider than
// a long result needs, so the names keep their room with few posts.
struct PostColumns {
    int count;
    int width; // 210 / count, as the headings have always been placed
    double X(size_t k) const { return kPostX + static_cast<int>(k) * width; }
    double Room() const { return std::min(width - kColumnGap, 30.0); }
    // Where the first column's texts may begin and the last one's end.
    double Left() const { return X(0) - Room() / 2; }
    double Right() const { return X(static_cast<size_t>(count - 1)) + Room() / 2; }
};

PostColumns postColumns(size_t posts) {
    const int n = static_cast<int>(posts);
    return {n, 210 / n};
}

// The totals end on 385 and begin after the last post column.
PageFit totalFit(const PostColumns& columns) {
    return ShrinkInto(std::max(385 - columns.Right() - kGap, 1.0), kTotalsGroup);
}

} // namespace

ResultTexts ResultDetailTexts(const PostenData& post, const FoundResult& value) {
    // Only the texts the post shows are made: a list makes tens of thousands.
    const ResultDetailLines lines = ResultDetailOrder(post);
    char buffer[kResultValueTextMax];
    auto text = [&](ResultValue which) {
        return AnsiString(buffer, WriteResultValue(buffer, value, which));
    };
    return {text(lines.first), text(lines.second)};
}

ResultDetailLines ResultDetailOrder(const PostenData& post) {
    switch (post.Bewertung) {
    case kJudgePoints:
        return {ResultValue::Points, ResultValue::None};
    case kJudgeTime:
        return {ResultValue::Time, ResultValue::None};
    case kJudgePointsThenTime:
        return {ResultValue::Points, ResultValue::Time};
    default:
        return {ResultValue::Time, ResultValue::Points};
    }
}

char* WriteResultValue(char* out, const FoundResult& value, ResultValue which) {
    switch (which) {
    case ResultValue::Points:
        return WriteFloatText(out, value.Punkte);
    case ResultValue::Time:
        return WriteZeitText(out, value.Zeit);
    default:
        return out;
    }
}

CPrintRangliste::CPrintRangliste(StarterListe* patrols, PostenListe* posts)
    : patrols_(patrols), posts_(posts) {}

void CPrintRangliste::SetSubTitle(const AnsiString& text) {
    subTitle_ = text;
    top_ = text.empty() ? 50 : 65;
}

void CPrintRangliste::SetOptions(bool details, bool showCategory) {
    details_ = details;
    showCategory_ = showCategory;
}

void CPrintRangliste::SetSponsorImage(const AnsiString& fileName) {
    sponsor_.Set(fileName);
}

CPrintRangliste::Rows CPrintRangliste::paginate() {
    return PaginatePatrols(
        *patrols_, [](const StarterData& p) { return GetRowHeight(p); }, top_, Bottom());
}

// An export's pagination is used as it stands, not made again or copied.
const CPrintRangliste::Rows& CPrintRangliste::pages(Rows& scratch) {
    if (exporting_)
        return exporting_->rows;
    scratch = paginate();
    return scratch;
}

int CPrintRangliste::GetPageCount() {
    Rows scratch;
    return pages(scratch).Count();
}

int CPrintRangliste::GetFirstRowOfPage(int page) {
    Rows scratch;
    return FirstRowOfPage(pages(scratch).firstRows, page);
}

void CPrintRangliste::layoutHeader(PageLayout& layout,
                                   const std::vector<const PostenData*>& posts) const {
    add(layout.header, 200, 10, kTitle, PageAlign::Centre,
        title_.empty() ? AnsiString("Rangliste") : "Rangliste " + title_, 0, kTitleFit);
    int d = 0;
    if (!subTitle_.empty()) {
        add(layout.header, 200, 30, kSubTitle, PageAlign::Centre, subTitle_, 0, kTitleFit);
        d = 15;
    }
    const PostColumns columns = postColumns(posts.size());
    add(layout.header, 15, 35 + d, kHeading, PageAlign::Left, "Rang");
    add(layout.header, 42, 35 + d, kHeading, PageAlign::Left, "Nr.");
    add(layout.header, 60, 35 + d, kHeading, PageAlign::Left, "Patrouille");
    // Past the last post column, which reaches beyond 372 from 21 posts on.
    add(layout.header, std::max(372.0, columns.Right() + kGap), 35 + d, kHeading, PageAlign::Left,
        "Total");
    for (size_t k = 0; k < posts.size(); ++k)
        add(layout.header, columns.X(k), 35 + d,
            posts[k]->Entscheidung ? kDecidingHeading : kHeading, PageAlign::Centre,
            PostLabel(static_cast<int64_t>(k) + 1), 0, ShrinkInto(columns.Room(), kHeadingsGroup));
    layout.headerRules.push_back({10, 45.0 + d, 390, 45.0 + d});
}

void CPrintRangliste::layoutLegend(PageLayout& layout, const std::vector<const PostenData*>& posts,
                                   int y) const {
    // Each entry takes as many slots as it needs and moves to a new line
    // when its line has too few left; one longer than a line loses its end.
    std::vector<PageText> entries;
    entries.reserve(posts.size());
    int line = 0, slot = 0;
    for (size_t k = 0; k < posts.size(); ++k) {
        AnsiString text = PostLabel(static_cast<int64_t>(k) + 1) + " : " + posts[k]->Titel + "  (" +
                          FloatToStr(100 * posts[k]->Wertungsfaktor) + "%)";
        const double width = PageTextWidth(kLegend, text);
        const int slots = std::clamp(
            static_cast<int>(std::ceil((width + kLegendGap) / kLegendSlot)), 1, kLegendSlots);
        if (slot + slots > kLegendSlots) {
            ++line;
            slot = 0;
        }
        entries.push_back({20 + kLegendSlot * slot, 5.0 * line, 0, kLegend, PageAlign::Left,
                           std::move(text), ShortenInto(slots * kLegendSlot - kLegendGap)});
        slot += slots;
    }
    // Below the rows when there is room for all its lines, above the bottom.
    const int lines = line + 1;
    const int bottom = Bottom();
    if (lines * 5 >= bottom - y)
        return;
    const int y0 = bottom - lines * 5 - 1;
    for (PageText& entry : entries) {
        entry.y += y0;
        layout.body.push_back(std::move(entry));
    }
}

void CPrintRangliste::layoutRow(PageLayout& layout, const StarterData& patrol, size_t row, double y,
                                const std::vector<const PostenData*>& posts,
                                const ResultLookup& results) const {
    std::vector<PageText>& body = layout.body;
    const bool printable = IsPrintable(patrol.Punkte);
    const PostColumns columns = postColumns(posts.size());
    add(body, 28, y, kRank, PageAlign::Right,
        printable ? IntToStr(patrol.Rang) + "." : AnsiString("---"));
    add(body, 385, y, kRank, PageAlign::Right, ScoreText(patrol.Punkte), 0, totalFit(columns));
    add(body, 50, y, kPlain, PageAlign::Right, IntToStr(patrol.StartNummer));
    // Under the start number, no further left than the page's margin.
    if (showCategory_)
        if (const AnsiString* name = categoryNames_.Find(patrol.Kategorie))
            add(body, 50, y + 9.5, kNote, PageAlign::Right, *name, 0, ShortenInto(50 - 10, 0.8));
    // The names end before the first post column; a long one gets a little
    // smaller, then loses its end.
    const PageFit nameFit = ShortenInto(columns.Left() - kGap - 60, 0.8);
    double riderDy = 0;
    int f = 0;
    if (!patrol.GruppenName.empty()) {
        add(body, 60, y, kGroup, PageAlign::Left, patrol.GruppenName, 0, nameFit);
        riderDy = 10;
        f = 1;
    }
    add(body, 60, y, kRider, PageAlign::Left, patrol.Reiter[0], riderDy, nameFit);
    add(body, 60, y + 9.5, kRider, PageAlign::Left, patrol.Reiter[1], riderDy, nameFit);
    if (patrol.Abgemeldet || patrol.Warteliste) {
        add(body, kPostX, y, kNote, PageAlign::Left,
            patrol.Abgemeldet ? "abgemeldet" : "Warteliste");
        return;
    }
    const PageFit scoreFit = ShrinkInto(columns.Room(), kScoresGroup);
    const PageFit detailFit = ShrinkInto(columns.Room(), kDetailsGroup);
    for (size_t k = 0; k < posts.size() && k < static_cast<size_t>(kMaxPosten); ++k) {
        const double x = columns.X(k);
        const int32_t score = patrol.Wertung[k + 1];
        add(body, x, y, kPlain, PageAlign::Centre, ScoreText(score), 0, scoreFit);
        if (!details_ || !IsPrintable(score))
            continue;
        const FoundResult* value = results.Find(static_cast<int>(k) + 1, row);
        if (value == nullptr)
            continue; // a list without this patrol's result: no detail
        const ResultTexts texts = ResultDetailTexts(*posts[k], *value);
        if (texts.second.empty()) {
            add(body, x, y + 11, kDetail, PageAlign::Centre, texts.first, 0, detailFit);
        } else {
            add(body, x, y + f + 10, kDetail, PageAlign::Centre, texts.first, 0, detailFit);
            add(body, x, y + f + 16, kDetail, PageAlign::Centre, texts.second, 0, detailFit);
        }
    }
}

PageLayout CPrintRangliste::LayoutPage(int page) {
    PageLayout layout;
    Rows scratch;
    const Rows& rows = pages(scratch);
    const std::vector<const PostenData*> posts = AllPosts(*posts_);
    if (posts.empty()) {
        layout.drawn = false;
        return layout;
    }
    layoutHeader(layout, posts);
    FitPageTexts(layout.header);
    layout.footerFont = kFooter;
    layout.footerTotal =
        "Total " + IntToStr(static_cast<int64_t>(rows.patrols.size())) + " Patrouillen";
    layout.footerPage = "Seite " + IntToStr(page) + " von " + IntToStr(rows.Count());

    const int first = FirstRowOfPage(rows.firstRows, page);
    if (first < 1)
        return layout;
    const int bottom = Bottom();
    // The rows of this page, and only their results when details show.
    std::vector<const StarterData*> shown;
    int y = top_;
    for (size_t i = static_cast<size_t>(first) - 1; i < rows.patrols.size(); ++i) {
        const int h = GetRowHeight(*rows.patrols[i]);
        if (y + h >= bottom)
            break;
        shown.push_back(rows.patrols[i]);
        y += h;
    }
    // An export has every patrol's results; a page on screen finds its own
    // through the index it shares with the other pages.
    if (details_ && !exporting_)
        resultIndex_.Update(posts);
    const ResultLookup pageResults =
        details_ && !exporting_ ? ResultLookup(resultIndex_, posts, shown) : ResultLookup();
    const ResultLookup& results = exporting_ ? exporting_->results : pageResults;
    const size_t firstRow = exporting_ ? static_cast<size_t>(first) - 1 : 0;
    // A row's texts: rank, total, number, category, group, two riders, and
    // each post's score with up to two details.
    layout.body.reserve(shown.size() * (7 + 3 * posts.size()) + posts.size());
    y = top_;
    for (size_t row = 0; row < shown.size(); ++row) {
        layoutRow(layout, *shown[row], firstRow + row, y, posts, results);
        y += GetRowHeight(*shown[row]);
    }

    layoutLegend(layout, posts, y);
    FitPageTexts(layout.body);
    return layout;
}

void CPrintRangliste::PrintPage(int page, int width, int height, Canvas* canvas) {
    page_ = page;
    DrawPageOnCanvas(*canvas, Rect(0, 0, width, height), GetScale(width), LayoutPage(page),
                     sponsor_);
}

bool CPrintRangliste::ExportPdf(const AnsiString& fileName, bool openViewer) {
    ExportSnapshot snapshot{paginate(), {}};
    if (details_)
        snapshot.results = ResultLookup(AllPosts(*posts_), snapshot.rows.patrols);
    exporting_ = &snapshot;
    struct Done {
        const ExportSnapshot*& exporting;
        ~Done() { exporting = nullptr; }
    } done{exporting_};
    return CPrintBase::ExportPdf(fileName, openViewer);
}

void CPrintRangliste::PrintPdfPage(FvoxDoc* pdf, int page, int width, int /*height*/) {
    DrawPageOnPdf(pdf, GetScale(width), LayoutPage(page), sponsor_);
}
