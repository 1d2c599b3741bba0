#include "Printstartliste.h"

#include <algorithm>
#include <string_view>

#include "Utils.h"

namespace {

constexpr PageFont kTitle{18, 0, "Helvetica", 16};
constexpr PageFont kSubTitle{12, 0, "Helvetica", 12};
constexpr PageFont kHeading{9, 0, "Helvetica", 8};
constexpr PageFont kGroup{10, fsBold, "Helvetica-Bold", 9};
constexpr PageFont kState{10, 0, "Helvetica", 9};
constexpr PageFont kNumber{10, fsBold, "Helvetica-Bold", 9};
constexpr PageFont kCategory{9, fsItalic, "Helvetica-Oblique", 8};
constexpr PageFont kLine{9, 0, "Helvetica", 8};
constexpr PageFont kFooter{9, 0, "Helvetica", 8};

// The least room between a text and the next one on its line: about a
// blank and a half.
constexpr double kGap = 3;

void add(std::vector<PageText>& texts, double x, double y, PageFont font, PageAlign align,
         AnsiString text, double snapDy = 0, PageFit fit = {}) {
    texts.push_back({x, y, snapDy, font, align, std::move(text), fit});
}

// a, separator and b made at their full length at once: the lines of a
// long list are too long to fit a string without its own buffer.
AnsiString joined(const AnsiString& a, std::string_view separator, const AnsiString& b) {
    AnsiString line;
    line.reserve(a.size() + separator.size() + b.size());
    line += a;
    line += separator;
    line += b;
    return line;
}

AnsiString horseLine(const StarterData& p, int i) {
    return p.Rasse[i].empty() ? p.Pferd[i] : joined(p.Pferd[i], " / ", p.Rasse[i]);
}

} // namespace

CPrintStartliste::CPrintStartliste(StarterListe* patrols) : patrols_(patrols) {}

int CPrintStartliste::GetRowHeight(const StarterData& patrol) const {
    if (!patrol.GruppenName.empty())
        return 29;
    if (!patrol.Reiter[1].empty() || categoryOf(patrol) != nullptr)
        return 21;
    return 11;
}

AnsiString CPrintStartliste::CategoryLine() const {
    const int32_t* filter = patrols_->Filter();
    if (!filter || *filter < 1)
        return {};
    const AnsiString* name = categoryNames_.Find(*filter);
    return "Kategorie " + (name ? *name : IntToStr(*filter));
}

AnsiString CPrintStartliste::titleRow() const {
    return ListTitleRow("Startliste", title_, CategoryLine());
}

CPrintStartliste::Rows CPrintStartliste::paginate() {
    return PaginatePatrols(
        *patrols_, [this](const StarterData& p) { return GetRowHeight(p); }, Top(), Bottom());
}

// An export's pagination is used as it stands, not made again or copied.
const CPrintStartliste::Rows& CPrintStartliste::pages(Rows& scratch) {
    if (exporting_)
        return *exporting_;
    scratch = paginate();
    return scratch;
}

int CPrintStartliste::GetPageCount() {
    Rows scratch;
    return pages(scratch).Count();
}

int CPrintStartliste::GetFirstRowOfPage(int page) {
    Rows scratch;
    return FirstRowOfPage(pages(scratch).firstRows, page);
}

void CPrintStartliste::layoutRow(PageLayout& layout, const StarterData& p, double y) const {
    std::vector<PageText>& body = layout.body;
    const bool named = !p.GruppenName.empty();
    // Offsets the PDF rounds down to whole points: the rider lines below a
    // name, and the number line of a patrol without one.
    const double a = named ? 10 : 0;
    const double b = named ? 0 : 2;
    if (named)
        add(body, 75, y, kGroup, PageAlign::Left, p.GruppenName);
    if (p.Abgemeldet || p.Warteliste) {
        add(body, 22, y, kState, PageAlign::Left, p.Abgemeldet ? "abgemeldet" : "Warteliste", b);
    } else {
        add(body, 30, y, kNumber, PageAlign::Right, IntToStr(p.StartNummer), b);
        if (p.IstStart > 0)
            add(body, 43, y, kNumber, PageAlign::Left, FormatTimeOfDay(p.IstStart), b);
    }
    // Below the start time, left of the riders: a long name gets a little
    // smaller, then loses its end.
    if (const AnsiString* category = categoryOf(p))
        add(body, 43, y + 10, kCategory, PageAlign::Left, *category, 0,
            ShortenInto(75 - 43 - kGap, 0.8));
    // The riders end before the horses, the horses at the rule's end.
    const PageFit riderFit = ShortenInto(280 - 75 - kGap, 0.8);
    const PageFit horseFit = ShortenInto(390 - 280, 0.8);
    add(body, 75, y, kLine, PageAlign::Left, joined(p.Reiter[0], ",   ", p.Ort[0]), a + b,
        riderFit);
    const bool second = !p.Reiter[1].empty();
    if (second)
        add(body, 75, y + 9, kLine, PageAlign::Left, joined(p.Reiter[1], ",   ", p.Ort[1]), a + b,
            riderFit);
    add(body, 280, y, kLine, PageAlign::Left, horseLine(p, 0), a + b, horseFit);
    if (second)
        add(body, 280, y + 9, kLine, PageAlign::Left, horseLine(p, 1), a + b, horseFit);
}

void CPrintStartliste::layoutHeader(PageLayout& layout, const AnsiString& category) const {
    std::vector<PageText>& header = layout.header;
    add(header, 200, 10, kTitle, PageAlign::Centre,
        title_.empty() ? AnsiString("Startliste") : "Startliste " + title_, 0, kTitleFit);
    // The category line moves the headings, the rule and the rows down.
    double d = 0;
    if (!category.empty()) {
        add(header, 200, 30, kSubTitle, PageAlign::Centre, category, 0, kTitleFit);
        d = 15;
    }
    add(header, 22, 35 + d, kHeading, PageAlign::Left, "Nr.", 0, ShrinkInto(40 - 22 - kGap));
    add(header, 40, 35 + d, kHeading, PageAlign::Left, "Startzeit", 0, ShrinkInto(75 - 40 - kGap));
    add(header, 75, 35 + d, kHeading, PageAlign::Left, "Patrouille");
    add(header, 280, 35 + d, kHeading, PageAlign::Left, "Pferde");
    layout.headerRules.push_back({10, 45 + d, 390, 45 + d});
}

PageLayout CPrintStartliste::LayoutPage(int page) {
    PageLayout layout;
    Rows scratch;
    const Rows& rows = pages(scratch);
    layoutHeader(layout, CategoryLine());
    FitPageTexts(layout.header);
    layout.footerFont = kFooter;
    layout.footerTotal =
        "Total " + IntToStr(static_cast<int64_t>(rows.patrols.size())) + " Patrouillen";
    layout.footerPage = "Seite " + IntToStr(page) + " von " + IntToStr(rows.Count());

    const int first = FirstRowOfPage(rows.firstRows, page);
    if (first < 1)
        return layout;
    const int bottom = Bottom();
    const int top = Top();
    // At most four texts on every 11 units of rows (the lowest row's four).
    layout.body.reserve(static_cast<size_t>(std::max(0, bottom - top)) * 4 / 11 + 4);
    int y = top;
    for (size_t i = static_cast<size_t>(first) - 1; i < rows.patrols.size(); ++i) {
        const int h = GetRowHeight(*rows.patrols[i]);
        if (y + h >= bottom)
            break;
        layoutRow(layout, *rows.patrols[i], y);
        y += h;
    }
    FitPageTexts(layout.body);
    return layout;
}

void CPrintStartliste::PrintPage(int page, int width, int height, Canvas* canvas) {
    page_ = page;
    DrawPageOnCanvas(*canvas, Rect(0, 0, width, height), GetScale(width), LayoutPage(page),
                     sponsor_);
}

bool CPrintStartliste::ExportPdf(const AnsiString& fileName, bool openViewer) {
    const Rows rows = paginate();
    exporting_ = &rows;
    struct Done {
        const Rows*& exporting;
        ~Done() { exporting = nullptr; }
    } done{exporting_};
    return CPrintBase::ExportPdf(fileName, openViewer);
}

void CPrintStartliste::PrintPdfPage(FvoxDoc* pdf, int page, int width, int /*height*/) {
    DrawPageOnPdf(pdf, GetScale(width), LayoutPage(page), sponsor_);
}
