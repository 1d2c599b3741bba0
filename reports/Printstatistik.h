#pragma once
// The statistics of a ride ("Statistik"): one block per post with its
// targets, the least, greatest and mean result achieved there and the
// patrols that came first at it. Preview, printer and PDF; the ranking
// mail attaches the PDF.

#include <vector>

#include "Dataclasses.h"
#include "Printbase.h"

// Units a post's block takes with that many first-placed patrols: more
// than ten are only counted, in one line.
int StatistikBlockHeight(int32_t winners);

// The first post (from 1) of every page, page 1 first: blocks are laid
// from y 35 down to 540, and the first block of a page is drawn even when
// it does not fit. Always at least one page.
std::vector<int32_t> StatistikPageStarts(const PostenListe& posts);

// A post's targets as the blocks show them: points 9999.99 mean "as many
// as possible" ("max"), time 0 "as fast as possible" ("min"). A time
// target reads minutes and seconds below an hour and the full time from
// an hour on, so 1:05:00 never shows as "05:00".
AnsiString StatistikPointsTarget(double punkte);
AnsiString StatistikTimeTarget(double zeit);

// A patrol's result at a post, found without reordering the post's
// results (the evaluation leaves them in ranking order); null when the
// post holds none for it.
const ValueData* FindResultOfPatrol(const ValueListe& werte, int32_t starterId);

class CPrintStatistik : public CPrintBase {
public:
    explicit CPrintStatistik(PostenListe* posts) : posts_(posts) {}

    void SetTitle(const AnsiString& title) { title_ = title; }
    const AnsiString& Title() const { return title_; }

    double GetScale(int width) override { return width * 0.0025; }
    int GetPageCount() override;
    void PrintPage(int page, int width, int height, Canvas* canvas) override;
    bool CanExportPdf() override { return true; }
    void PrintPdfPage(FvoxDoc* pdf, int page, int width, int height) override;

private:
    class Surface;
    class CanvasSurface;
    class PdfSurface;
    void DrawBlocks(Surface& surface, int page);
    void DrawBlock(Surface& surface, int32_t index, double y);

    PostenListe* posts_;
    AnsiString title_;
    int page_ = 0;
    int pageCount_ = 0;
};
