#pragma once
// A small chart: one bar per value over a baseline, optional labels under
// the bars, the mean and one standard deviation either side of it as
// lines, a labelled Y axis, and a value range that can follow the data.
// It paints itself on any canvas, so a report or a test can draw it too.

#include <random>
#include <vector>

#include "Ansi.h"
#include "Canvas.h"
#include "PaintBox.h"

class TBarGraph : public TPaintBox {
    Q_OBJECT
public:
    explicit TBarGraph(QWidget* parent = nullptr);
    ~TBarGraph() override;

    // An index outside 0..BarCount-1 reads 0 (an empty label) and writes
    // nothing.
    double GetData(int index) const;
    void SetData(int index, double value);
    TColor GetColorData(int index) const;
    void SetColorData(int index, TColor value);
    AnsiString GetBarLabel(int index) const;
    void SetBarLabel(int index, const AnsiString& value);

    int BarCount() const { return static_cast<int>(data_.size()); }
    // Fills the bars with demo values from the graph's generator; negative
    // counts change nothing.
    void SetBarCount(int n);
    // Restarts the generator behind the demo values, so they repeat.
    void SeedDemoValues(unsigned seed) { random_.seed(seed); }

    double Mean() const { return mean_; }
    double StdDev() const { return stdDev_; }
    double CalculateMean() const;
    // The sample standard deviation; 0 below two bars.
    double CalculateStdDev() const;

    double Min() const { return min_; }
    void SetMin(double value);
    double Max() const { return max_; }
    void SetMax(double value);
    int TopMargin() const { return topMargin_; }
    void SetTopMargin(int value);
    int LeftMargin() const { return leftMargin_; }
    void SetLeftMargin(int value);
    int RightMargin() const { return rightMargin_; }
    void SetRightMargin(int value);
    int BottomMargin() const { return bottomMargin_; }
    void SetBottomMargin(int value);
    int InnerMargin() const { return innerMargin_; }
    void SetInnerMargin(int value);
    int BarMargin() const { return barMargin_; }
    void SetBarMargin(int value);
    int Precision() const { return precision_; }
    void SetPrecision(int value);
    int Digits() const { return digits_; }
    void SetDigits(int value);
    TColor BarColor() const { return barColor_; }
    void SetBarColor(TColor value);
    TColor MeanColor() const { return meanColor_; }
    void SetMeanColor(TColor value);
    TColor StdDevColor() const { return stdDevColor_; }
    void SetStdDevColor(TColor value);
    int YSteps() const { return ySteps_; }
    // Values below 2 are stored as 2.
    void SetYSteps(int value);
    bool ShowLabel() const { return showLabel_; }
    void SetShowLabel(bool value);
    bool ShowMean() const { return showMean_; }
    void SetShowMean(bool value);
    bool ShowStdDev() const { return showStdDev_; }
    void SetShowStdDev(bool value);
    bool ShowYAxis() const { return showYAxis_; }
    void SetShowYAxis(bool value);
    bool UseColorArray() const { return useColorArray_; }
    void SetUseColorArray(bool value);
    bool AutoScale() const { return autoScale_; }
    void SetAutoScale(bool value);
    bool Zoom() const { return zoom_; }
    void SetZoom(bool value);
    bool UseCustomLabels() const { return useCustomLabels_; }
    void SetUseCustomLabels(bool value);
    // While locked, changes neither rescale nor repaint the graph.
    bool UpdateLocked() const { return updateLock_; }
    void SetUpdateLocked(bool value) { updateLock_ = value; }

    // Rescales (with AutoScale) and repaints.
    virtual void Update();
    // Chooses Min and Max for the data: a step of 1, 2 or 5 times a power
    // of ten per Y division. Max always ends above Min.
    void DoAutoScale();
    // The whole graph on canvas, in the control's size.
    void PaintTo(::Canvas& canvas);

protected:
    // Paints through PaintTo on the control's own canvas.
    void paintEvent(QPaintEvent* event) override;

private:
    void Recalculate();
    bool IsBar(int index) const { return index >= 0 && index < BarCount(); }

    double mean_ = 0.0;
    double stdDev_ = 0.0;
    double min_ = 0.0;
    double max_ = 100.0;
    int topMargin_ = 10;
    int leftMargin_ = 20;
    int rightMargin_ = 20;
    int bottomMargin_ = 30;
    int innerMargin_ = 10;
    int barMargin_ = 5;
    int precision_ = 4;
    int digits_ = 2;
    TColor barColor_ = 0x0000FF;
    TColor meanColor_ = 0xFF0000;
    TColor stdDevColor_ = 0x008000;
    std::vector<double> data_;
    std::vector<TColor> colorData_;
    std::vector<AnsiString> labels_;
    int ySteps_ = 2;
    bool showLabel_ = true;
    bool showMean_ = false;
    bool showStdDev_ = false;
    bool showYAxis_ = false;
    bool useColorArray_ = false;
    bool updateLock_ = false;
    bool updating_ = false;
    bool autoScale_ = false;
    bool zoom_ = false;
    bool useCustomLabels_ = false;
    std::mt19937 random_;
};

// value in the general number format: the shortest of fixed and
// scientific notation with at most precision significant digits, the
// exponent with at least digits digits; "." whatever the locale.
AnsiString FloatToStrGeneral(double value, int precision, int digits);
