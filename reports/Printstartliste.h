#pragma once
// The start list: one block per patrol in the patrol list's order (the
// start list page sorts it by start time) with number and start time, name
// and category, both riders with their towns and both horses with their
// breeds. Preview, printer and PDF draw the same layout (LayoutPage); the
// Excel export has three layouts, the HTML page one.

#include "PageLayout.h"
#include "Printbase.h"
#include "ReportData.h"
#include "SponsorPicture.h"

class CPrintStartliste : public CPrintBase {
public:
    explicit CPrintStartliste(StarterListe* patrols);

    void SetTitle(const AnsiString& title) { title_ = title; }
    void SetCategoryNames(const StringList& names) { categoryNames_.Set(names); }
    void SetSponsorImage(const AnsiString& fileName) { sponsor_.Set(fileName); }

    double GetScale(int width) override { return width * 0.0025; }
    int GetPageCount() override;
    void PrintPage(int page, int width, int height, Canvas* canvas) override;
    bool CanExportExcel() override { return true; }
    // Layout 1 "einzeilig", 2 "zweizeilig", 3 "kompakt"; any other value
    // writes an empty worksheet.
    void ExportExcel(const AnsiString& fileName, int layout) override;
    bool CanExportHtml() override { return true; }
    void ExportHtml(const AnsiString& fileName, bool open) override;
    bool CanExportPdf() override { return true; }
    // The shared PDF export, with the patrols taken once for all its pages.
    bool ExportPdf(const AnsiString& fileName, bool openViewer) override;
    void PrintPdfPage(FvoxDoc* pdf, int page, int width, int height) override;

    // "Kategorie " + the name of the category the patrol list's filter lets
    // through (its number when it has no name), or empty while the filter
    // passes every patrol. Pages show it below the title, the exports in
    // their title row, the mail in its subject: a list of one category
    // never passes for the whole field.
    AnsiString CategoryLine() const;

    PageLayout LayoutPage(int page);
    // 29 units with a group name; else 21 with a second rider or with a
    // category line, which would otherwise run into the next patrol; 11.
    int GetRowHeight(const StarterData& patrol) const;
    int GetFirstRowOfPage(int page);

    int Page() const { return page_; }
    // Where the rows begin: 50, or 65 below a category line.
    int Top() const { return CategoryLine().empty() ? 50 : 65; }
    int Bottom() const { return sponsor_.Bottom(); }
    const SponsorPicture& Sponsor() const { return sponsor_; }

private:
    using Rows = PatrolPages;
    Rows paginate();
    // The pages now: the running export's, else paginated into scratch.
    const Rows& pages(Rows& scratch);
    // While a PDF export runs: its pagination.
    const Rows* exporting_ = nullptr;
    const AnsiString* categoryOf(const StarterData& patrol) const {
        return categoryNames_.Find(patrol.Kategorie);
    }
    void layoutHeader(PageLayout& layout, const AnsiString& category) const;
    void layoutRow(PageLayout& layout, const StarterData& patrol, double y) const;
    AnsiString titleRow() const;

    StarterListe* patrols_;
    AnsiString title_;
    int page_ = 0;
    CategoryNames categoryNames_;
    SponsorPicture sponsor_;
};
