#pragma once
// Address labels for sheets of sticky labels: a grid of equal labels
// measured in centimetres from the paper's edge, one per patrol or one per
// rider, optionally starting at a given label of the first sheet (a sheet
// already partly used) and with a drawn frame. Preview and printer only.

#include "Dataclasses.h"
#include "Printbase.h"

// A4's 21 cm are the logical page's 400 units.
inline constexpr double kUnitsPerCm = 400.0 / 21.0;

struct LabelGrid {
    int Columns = 0;
    int Rows = 0;
    int PerSheet() const { return Columns * Rows; }
};

// The labels of that size that fit a sheet of 400 x 565 units from the
// offsets on (all in cm). A label larger than the sheet leaves 0 columns
// or rows.
LabelGrid ComputeLabelGrid(double offsetX, double offsetY, double sizeX, double sizeY);

class CPrintEtiketten : public CPrintBase {
public:
    explicit CPrintEtiketten(StarterListe* patrols);

    // Sizes below 1 cm become 1 cm; the first label is kept within the
    // sheet (1 when not even one label fits).
    void SetLayout(double offsetX, double offsetY, double sizeX, double sizeY, bool bothRiders,
                   int firstLabel, bool frame);

    double OffsetX() const { return offsetX_; }
    double OffsetY() const { return offsetY_; }
    double SizeX() const { return sizeX_; }
    double SizeY() const { return sizeY_; }
    int FirstLabel() const { return firstLabel_; }
    bool BothRiders() const { return bothRiders_; }
    bool Frame() const { return frame_; }
    const LabelGrid& Grid() const { return grid_; }

    // The paper's full width (the canvas width on screens), not the page's.
    double GetScale(int width) override;
    // 0 without patrols, and 0 while not even one label fits the sheet.
    int GetPageCount() override;
    void PrintPage(int page, int width, int height, Canvas* canvas) override;

private:
    int LabelCount() const;
    int FirstLabelOfPage(int page);

    StarterListe* patrols_;
    int page_ = 0;
    int pageCount_ = 0;
    int logPixelsX_ = 96;
    int logPixelsY_ = 96;
    int physOffsetX_ = 0;
    int physOffsetY_ = 0;
    int physWidth_ = 0;
    int physHeight_ = 0;
    double offsetX_ = 0.0;
    double offsetY_ = 0.0;
    double sizeX_ = 7.0;
    double sizeY_ = 3.7;
    int firstLabel_ = 1;
    bool bothRiders_ = true;
    bool frame_ = false;
    LabelGrid grid_;
};
