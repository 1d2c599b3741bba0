#pragma once
// The ranking list: one row per patrol in the order the evaluation left
// the patrol list, with rank, start number, name, riders, the score at
// every post (optionally the measured result under it) and the total; a
// legend of the posts below the rows. Preview, printer and PDF draw the
// same layout (LayoutPage); the Excel and HTML exports write the same data.

#include <algorithm>

#include "PageLayout.h"
#include "Printbase.h"
#include "ReportData.h"
#include "SponsorPicture.h"
#include "Utils.h"

class CPrintRangliste : public CPrintBase {
public:
    CPrintRangliste(StarterListe* patrols, PostenListe* posts);

    void SetTitle(const AnsiString& title) { title_ = title; }
    // "Kategorie " + name while the list is restricted to a category; the
    // rows then start 15 units lower.
    void SetSubTitle(const AnsiString& text);
    void SetOptions(bool details, bool showCategory);
    // A copy of the category selector's names, handed over before each
    // showing (entry 0 is "<keine Kategorie>").
    void SetCategoryNames(const StringList& names) { categoryNames_.Set(names); }
    // Loads the picture of fileName, or none for an empty or missing name.
    void SetSponsorImage(const AnsiString& fileName);

    double GetScale(int width) override { return width * 0.0025; }
    int GetPageCount() override;
    void PrintPage(int page, int width, int height, Canvas* canvas) override;
    bool CanExportExcel() override { return true; }
    void ExportExcel(const AnsiString& fileName, int layout) override;
    bool CanExportHtml() override { return true; }
    void ExportHtml(const AnsiString& fileName, bool open) override;
    bool CanExportPdf() override { return true; }
    // The shared PDF export, with the patrols and their results taken once
    // for all its pages instead of once a page.
    bool ExportPdf(const AnsiString& fileName, bool openViewer) override;
    void PrintPdfPage(FvoxDoc* pdf, int page, int width, int height) override;

    // The layout of a page (from 1), paginated anew.
    PageLayout LayoutPage(int page);
    static int GetRowHeight(const StarterData& patrol) {
        return patrol.GruppenName.empty() ? 22 : 30;
    }
    int GetFirstRowOfPage(int page);

    int Page() const { return page_; }
    int Top() const { return top_; }
    int Bottom() const { return sponsor_.Bottom(); }
    bool Details() const { return details_; }
    const SponsorPicture& Sponsor() const { return sponsor_; }

private:
    using Rows = PatrolPages;
    Rows paginate();
    // The pages now: the running export's, else paginated into scratch.
    const Rows& pages(Rows& scratch);
    // While a PDF export runs: its pagination and every patrol's results.
    struct ExportSnapshot {
        Rows rows;
        ResultLookup results;
    };
    const ExportSnapshot* exporting_ = nullptr;
    // Where the pages find their patrols' results, kept between pages and
    // found again for the posts whose result lists changed.
    ResultIndex resultIndex_;
    void layoutHeader(PageLayout& layout, const std::vector<const PostenData*>& posts) const;
    // The post legend above the bottom, when the rows ending at y leave it
    // room.
    void layoutLegend(PageLayout& layout, const std::vector<const PostenData*>& posts, int y) const;
    void layoutRow(PageLayout& layout, const StarterData& patrol, size_t row, double y,
                   const std::vector<const PostenData*>& posts, const ResultLookup& results) const;

    StarterListe* patrols_;
    PostenListe* posts_;
    AnsiString title_;
    AnsiString subTitle_;
    int page_ = 0;
    int top_ = 50;
    bool details_ = true;
    bool showCategory_ = false;
    CategoryNames categoryNames_;
    SponsorPicture sponsor_;
};

// The detail lines of a result by the post's mode: points by FloatToStr,
// times by FormatZeit. First and second line (the second empty for modes
// with one value).
struct ResultTexts {
    AnsiString first, second;
};
ResultTexts ResultDetailTexts(const PostenData& post, const FoundResult& value);

// The same by the values each line shows, for exports that write the texts
// straight into their buffer.
enum class ResultValue : uint8_t { None, Points, Time };
struct ResultDetailLines {
    ResultValue first, second;
};
ResultDetailLines ResultDetailOrder(const PostenData& post);
// The text of one value of the result written to out, which has room for
// kResultValueTextMax bytes (nothing for None); returns its end.
inline constexpr size_t kResultValueTextMax = std::max(kFloatTextMax, kZeitTextMax);
char* WriteResultValue(char* out, const FoundResult& value, ResultValue which);
