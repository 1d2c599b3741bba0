/*
 * Implements the bar chart. FloatToStrGeneral formats the axis labels. Three parallel vectors
 * (data_, colorData_, labels_) share one index and are always resized together. Every change to
 * the data recomputes the cached mean_ and stdDev_ through Recalculate and then calls Update.
 * Unless updateLock_ is set, Update runs DoAutoScale when autoScale_ is on and then schedules a
 * repaint. paintEvent draws through PaintTo, which reads the stored min_, max_ and the cached
 * statistics.
 */
#include "Bargraph.h"

#include <QPainter>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "Convert.h"
#include "QtCanvas.h"

namespace {

// More rounds than a double has decades, so every search below that can
// end does, and none that cannot (values no step reaches) runs on.
constexpr int kMaxScaleRounds = 1100;

// value truncated toward zero after clamping it to lo..hi; NaN gives lo.
int truncClamped(double value, double lo, double hi) {
    // NaN fails every comparison, so std::clamp would pass it through, and casting NaN to int is
    // undefined; it is caught first.
    if (std::isnan(value))
        return static_cast<int>(lo);
    // Clamping before the cast keeps the result inside int whenever lo and hi are: 123.9 with
    // 0..100 gives 100, and -2.7 with -10..10 gives -2.
    return static_cast<int>(std::trunc(std::clamp(value, lo, hi)));
}

} // namespace

AnsiString FloatToStrGeneral(double value, int precision, int digits) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Precision 1 keeps one significant digit, so precision - 1 below is never negative. The
    // exponent is padded to at most four digits.
    precision = std::clamp(precision, 1, 15);
    digits = std::clamp(digits, 0, 4);
    // -0.0 compares equal to 0.0 as well, so it also comes out as "0" without a sign.
    if (value == 0.0)
        return "0";
    // The rounded significant digits and the decimal exponent, from the
    // locale-free conversion.
    char buffer[64];
    // Scientific notation with precision - 1 fractional digits yields exactly precision
    // significant digits, already rounded: 1234.56 with precision 4 gives "1.235e+03".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::scientific, precision - 1);
    if (ec != std::errc())
        return "0";
    std::string text(buffer, end);
    std::size_t e = text.find('e');
    // The exponent follows the 'e', and atoi reads its sign: "+03" gives 3 and "-04" gives -4.
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string mantissa;
    // The significant digits without the point: "1.235" becomes "1235".
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            mantissa += text[i];
    // Trailing zeros go, but one digit always stays: "1.200e+01" leaves "12".
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();

    std::string out = value < 0 ? "-" : "";
    // Scientific form is used when the integer part needs more digits than precision allows, or
    // when the unrounded magnitude is below 1e-5. With precision 4, 123456 has exponent 5, so it
    // needs 6 digits and prints as "1.235E+05".
    if (exponent + 1 > precision || std::fabs(value) < 0.00001) {
        out += mantissa[0];
        if (mantissa.size() > 1) {
            out += '.';
            out.append(mantissa, 1);
        }
        // The exponent is zero-padded to digits: 5 with digits 2 gives "05", and with digits 0 it
        // stays "5".
        std::string exponentDigits = std::to_string(std::abs(exponent));
        if (static_cast<int>(exponentDigits.size()) < digits)
            exponentDigits.insert(0, static_cast<std::size_t>(digits) - exponentDigits.size(), '0');
        out += exponent < 0 ? "E-" : "E+";
        out += exponentDigits;
    } else if (exponent < 0) {
        // A negative exponent gets exponent - 1 leading zeros after "0.": 0.00123 has exponent -3
        // and mantissa "123", so it prints as "0.00123".
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    } else {
        // The mantissa's first exponent + 1 digits are the whole part. A shorter mantissa is
        // padded: 1200 gives "12" and 4 whole digits, so "1200". A longer one is split: 12.5 gives
        // "125" with 2 whole digits, so "12.5".
        auto whole = static_cast<std::size_t>(exponent) + 1;
        if (mantissa.size() <= whole)
            out += mantissa + std::string(whole - mantissa.size(), '0');
        else
            out += mantissa.substr(0, whole) + "." + mantissa.substr(whole);
    }
    return out;
}

TBarGraph::TBarGraph(QWidget* parent) : TPaintBox(parent) {}

TBarGraph::~TBarGraph() = default;

double TBarGraph::GetData(int index) const {
    return IsBar(index) ? data_[static_cast<std::size_t>(index)] : 0.0;
}

void TBarGraph::SetData(int index, double value) {
    if (!IsBar(index))
        return;
    // The statistics are refreshed before Update, so an auto scale and the repaint both see the
    // new value.
    data_[static_cast<std::size_t>(index)] = value;
    Recalculate();
    Update();
}

TColor TBarGraph::GetColorData(int index) const {
    return IsBar(index) ? colorData_[static_cast<std::size_t>(index)] : 0;
}

void TBarGraph::SetColorData(int index, TColor value) {
    if (!IsBar(index))
        return;
    // Colours and labels do not affect the statistics, so only a repaint follows.
    colorData_[static_cast<std::size_t>(index)] = value;
    Update();
}

AnsiString TBarGraph::GetBarLabel(int index) const {
    return IsBar(index) ? labels_[static_cast<std::size_t>(index)] : AnsiString();
}

void TBarGraph::SetBarLabel(int index, const AnsiString& value) {
    if (!IsBar(index))
        return;
    labels_[static_cast<std::size_t>(index)] = value;
    Update();
}

void TBarGraph::SetBarCount(int n) {
    if (n < 0)
        return;
    // All three vectors are rebuilt together, so their lengths always match BarCount(), which the
    // getters and PaintTo rely on. A count of 0 empties the graph.
    data_.clear();
    colorData_.clear();
    labels_.clear();
    for (int i = 0; i < n; ++i) {
        // Demo values lie from the current Min to Min + 99, colours in 0..64999, and labels run
        // "1".."n".
        data_.push_back(static_cast<double>(random_() % 100) + min_);
        colorData_.push_back(static_cast<TColor>(random_() % 65000));
        labels_.push_back(IntToStr(i + 1));
    }
    Recalculate();
    Update();
}

double TBarGraph::CalculateMean() const {
    // An empty graph has mean 0.
    if (data_.empty())
        return 0.0;
    double sum = 0.0;
    for (double v : data_)
        sum += v;
    return sum / static_cast<double>(data_.size());
}

double TBarGraph::CalculateStdDev() const {
    if (data_.size() < 2)
        return 0.0;
    double mean = CalculateMean();
    double sum = 0.0;
    for (double v : data_)
        sum += (v - mean) * (v - mean);
    // The divisor is n - 1, the sample form, which the early return for fewer than two bars keeps
    // above zero.
    return std::sqrt(sum / static_cast<double>(data_.size() - 1));
}

void TBarGraph::Recalculate() {
    // Both values are cached here for Mean(), StdDev() and PaintTo; CalculateMean and
    // CalculateStdDev recompute them from the data on every call.
    mean_ = CalculateMean();
    stdDev_ = CalculateStdDev();
}

// Each generated setter stores its value unchecked and calls Update. A Max at or below Min is only
// replaced by DoAutoScale, and until then PaintTo draws only the frame and the baseline.
#define BARGRAPH_SETTER(Name, field, type)                                                         \
    void TBarGraph::Set##Name(type value) {                                                        \
        field = value;                                                                             \
        Update();                                                                                  \
    }
BARGRAPH_SETTER(Min, min_, double)
BARGRAPH_SETTER(Max, max_, double)
BARGRAPH_SETTER(TopMargin, topMargin_, int)
BARGRAPH_SETTER(LeftMargin, leftMargin_, int)
BARGRAPH_SETTER(RightMargin, rightMargin_, int)
BARGRAPH_SETTER(BottomMargin, bottomMargin_, int)
BARGRAPH_SETTER(InnerMargin, innerMargin_, int)
BARGRAPH_SETTER(BarMargin, barMargin_, int)
BARGRAPH_SETTER(Precision, precision_, int)
BARGRAPH_SETTER(Digits, digits_, int)
BARGRAPH_SETTER(BarColor, barColor_, TColor)
BARGRAPH_SETTER(MeanColor, meanColor_, TColor)
BARGRAPH_SETTER(StdDevColor, stdDevColor_, TColor)
BARGRAPH_SETTER(ShowLabel, showLabel_, bool)
BARGRAPH_SETTER(ShowMean, showMean_, bool)
BARGRAPH_SETTER(ShowStdDev, showStdDev_, bool)
BARGRAPH_SETTER(ShowYAxis, showYAxis_, bool)
BARGRAPH_SETTER(UseColorArray, useColorArray_, bool)
BARGRAPH_SETTER(AutoScale, autoScale_, bool)
BARGRAPH_SETTER(Zoom, zoom_, bool)
BARGRAPH_SETTER(UseCustomLabels, useCustomLabels_, bool)
#undef BARGRAPH_SETTER

void TBarGraph::SetYSteps(int value) {
    // PaintTo divides by ySteps_, and DoAutoScale scales by it.
    ySteps_ = std::max(value, 2);
    Update();
}

void TBarGraph::Update() {
    updating_ = true;
    // While locked, nothing is scaled or painted. Clearing the lock triggers neither, so the next
    // Update does.
    if (!updateLock_) {
        if (autoScale_)
            DoAutoScale();
        QWidget::update();
    }
    updating_ = false;
}

void TBarGraph::DoAutoScale() {
    const double n = ySteps_;
    // dataMax starts at 0, so it never ends below 0. dataMin starts at the largest double and
    // stays there when there is no data.
    double dataMax = 0.0;
    double dataMin = std::numeric_limits<double>::max();
    for (double v : data_) {
        dataMax = std::max(dataMax, v);
        dataMin = std::min(dataMin, v);
    }
    // This branch covers no data, values no greater than 1e-10, and NaN, which fails the
    // comparison. Min is kept, and the checks at the end repair a Max that is not above it.
    if (!(dataMax > 1e-10)) {
        max_ = 1e-10;
    } else if (zoom_) {
        // The mean of the data lies within it; rounding can put the
        // computed one a hair outside, where no range centred on it would
        // ever fit inside the data.
        double mean = std::clamp(CalculateMean(), std::min(dataMin, dataMax), dataMax);
        // The zoom range is centred on the mean with half-width n·s, and s starts at 1/n, which
        // gives a half-width of 1. The first loop grows s tenfold until the range covers the data.
        // The second shrinks it until the range fits inside the data. The rounds below then widen
        // it by 2, 5 or 10. Example: data 10..30, mean 20, n 2: s goes 0.5, then 5, which gives a
        // half-width of 10; the range already fits, so the result is 10..30.
        double s = 1.0 / n;
        for (int r = 0;
             r < kMaxScaleRounds && !(mean + n * s >= dataMax && mean - n * s <= dataMin); ++r)
            s *= 10;
        for (int r = 0;
             r < kMaxScaleRounds && !(mean + n * s <= dataMax && mean - n * s >= dataMin); ++r)
            s /= 10;
        for (int round = 0; round < 10; ++round) {
            max_ = mean + n * s;
            min_ = mean - n * s;
            if (max_ >= dataMax && min_ <= dataMin)
                break;
            auto outside = [&](double f) {
                return mean + f * n * s > dataMax && mean - f * n * s < dataMin;
            };
            // The smallest factor of 2 or 5 that puts the range strictly past both ends is chosen;
            // otherwise 10.
            s *= outside(2) ? 2 : outside(5) ? 5 : 10;
        }
    } else {
        // Without zoom, the range starts at Min and only Max moves. Example: Min 0, n 2, highest
        // value 37: s grows from 0.5 to 5 and then 50, which reaches 100. It shrinks back to 5,
        // where 10 ≤ 37. Factor 2 gives 20, which is not above 37; factor 5 gives 50, which is, so
        // Max becomes 50 and the axis reads 0, 25, 50.
        double s = 1.0 / n;
        for (int r = 0; r < kMaxScaleRounds && min_ + n * s < dataMax; ++r)
            s *= 10;
        // With Min at or above every value no step brings Min + n s down
        // to the data; the range is then settled below.
        for (int r = 0; r < kMaxScaleRounds && min_ + n * s > dataMax && min_ < dataMax; ++r)
            s /= 10;
        double f = min_ + 2 * n * s > dataMax ? 2 : min_ + 5 * n * s > dataMax ? 5 : 10;
        max_ = min_ + n * f * s;
    }
    // A non-finite Min becomes 0. A Max that is still not above Min becomes 100, or Min + max(100,
    // |Min|) when Min is 100 or more: Min 250 gives 500.
    if (!std::isfinite(min_))
        min_ = 0.0;
    if (!(max_ > min_))
        max_ = 100.0 > min_ ? 100.0 : min_ + std::max(100.0, std::fabs(min_));
}

void TBarGraph::PaintTo(::Canvas& canvas) {
    const int w = width();
    const int h = height();
    // plot is the pixel height between the margins, and y0 is the baseline, counted from the top.
    const int plot = h - topMargin_ - bottomMargin_;
    const int y0 = h - bottomMargin_;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = clWhite;
    canvas.Pen.Color = clBlack;
    canvas.Rectangle(0, 0, w, h);
    canvas.MoveTo(leftMargin_, y0);
    canvas.LineTo(w - rightMargin_, y0);
    // Without a range there is nothing to scale the values to.
    if (!(max_ > min_))
        return;
    const double range = max_ - min_;
    // This maps Min to 0 and Max to plot pixels above the baseline.
    auto offset = [&](double value) { return (value - min_) / range * plot; };
    // Lines far outside the plot are still drawn where they fall, but
    // never from a number an int cannot hold.
    const double farAway = 16.0 * (std::abs(h) + 1);

    if (!data_.empty()) {
        // Each bar gets a slot of equal integer width; pixels left over from the division stay at
        // the right.
        const int slot = (w - leftMargin_ - rightMargin_ - 2 * innerMargin_) / BarCount();
        long long gap = barMargin_;
        // Example: slot 10 with a bar margin of 5 gives gap 4, which draws the bar from x+4 to
        // x+6. Slot 0 gives gap -1, so the bar spans x-1..x+1. The long long keeps 2·gap from
        // overflowing.
        if (2 * gap >= slot) // the largest gap that leaves the bar a pixel
            gap = slot >= 1 ? (slot - 1) / 2 : -((2 - slot) / 2);
        const int g = static_cast<int>(gap);
        int x = leftMargin_ + innerMargin_;
        for (int i = 0; i < BarCount(); ++i) {
            auto at = static_cast<std::size_t>(i);
            canvas.Brush.SetColor(useColorArray_ ? colorData_[at] : barColor_);
            // Values below Min draw no bar, and values above Max fill the plot. max(plot, 0)
            // covers margins taller than the control.
            int barHeight = truncClamped(offset(data_[at]), 0, std::max(plot, 0));
            canvas.Rectangle(x + g, y0 - barHeight, x + slot - g, y0);
            if (showLabel_) {
                canvas.Brush.SetColor(clWhite);
                AnsiString label = useCustomLabels_ ? labels_[at] : IntToStr(i + 1);
                // The label is centred in its slot, 3 pixels below the baseline.
                canvas.TextOut(x + (slot - canvas.TextWidth(label)) / 2, y0 + 3, label);
            }
            x += slot;
        }
    }
    // meanY is worked out even when the mean is hidden, because the deviation lines are drawn
    // around it.
    const int meanY = y0 - truncClamped(offset(mean_), -farAway, farAway);
    if (showMean_) {
        canvas.Pen.Color = meanColor_;
        canvas.MoveTo(leftMargin_, meanY);
        canvas.LineTo(w - rightMargin_, meanY);
    }
    if (showStdDev_) {
        canvas.Pen.Color = stdDevColor_;
        // The standard deviation in pixels: a plot of 200, a range of 50 and a deviation of 5 give
        // 20 pixels either side of the mean.
        double d = plot / range * stdDev_;
        for (double y : {meanY + d, meanY - d}) {
            int at = truncClamped(y, -farAway, farAway);
            canvas.MoveTo(leftMargin_, at);
            canvas.LineTo(w - rightMargin_, at);
        }
    }
    if (showYAxis_) {
        canvas.Pen.Color = clBlack;
        canvas.Brush.SetColor(clWhite);
        canvas.MoveTo(leftMargin_, y0);
        canvas.LineTo(leftMargin_, topMargin_);
        for (int k = 0; k <= ySteps_; ++k) {
            // Tick k sits at k/ySteps of the plot; the long long product keeps plot·k from
            // overflowing. A range of 0..50 with 2 steps labels 0, 25 and 50, each right-aligned 5
            // pixels left of the axis.
            int y = y0 - static_cast<int>(static_cast<long long>(plot) * k / ySteps_);
            canvas.MoveTo(leftMargin_, y);
            canvas.LineTo(leftMargin_ - 3, y);
            AnsiString text = FloatToStrGeneral(k * range / ySteps_ + min_, precision_, digits_);
            canvas.TextOut(leftMargin_ - 5 - canvas.TextWidth(text), y - 3, text);
        }
    }
}

void TBarGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QtCanvas canvas(painter, palette());
    PaintTo(canvas);
}
