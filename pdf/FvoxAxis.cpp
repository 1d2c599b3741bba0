// Axes along a plot domain: the axis line, minor and major ticks, numbers
// or date labels, and a title, drawn in the axis's own turned frame.

#include <algorithm>
#include <cmath>
#include <new>

#include "FvoxPrivate.h"

namespace {

// Creates axis objects, configures them through setters guarded by a magic-number check, attaches
// them to a plot domain and draws them onto the current page. fvox_drawAxis stores the axis's
// scale in the document, turns the coordinate frame so the axis runs along x from the domain
// origin plus its offset, and strokes the line. It then draws ticks with either numbers (linear
// and logarithmic axes) or date labels (time axes), and finally the title, placed beyond the
// farthest number. Tick values come from fvox_linearTicks, fvox_logTicks or the calendar helpers.
// positionOf turns them into distances using the scale fields that fvox_drawAxis has just set, so
// the drawing helpers are only meaningful inside a draw. The draw wraps everything in a graphics
// save and restore, and afterwards resets the document's font and text flags to the caller's.
constexpr double kAxisPi = 3.141592654;
// Centre of the text box on the point: column 1, row 1.
constexpr int kCentred = 4;

// A null axis is refused without a report. An axis whose magic number does not match, including
// one already freed, is reported as corrupted.
bool isAxis(const FvoxAxis* axis) {
    if (!axis)
        return false;
    if (axis->magic == kFvoxAxisMagic)
        return true;
    fvox_globalError(1, kFvoxTag, "Corrupted axis");
    return false;
}

bool allFinite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// Returns true when it refused, so callers write "if (refuseNonFinite(...)) return".
bool refuseNonFinite(const char* function, std::initializer_list<float> values) {
    if (allFinite(values))
        return false;
    fvox_globalError(1, kFvoxTag, "%s(): a number is not finite", function);
    return true;
}

// Takes what is given: no name or encoding keeps the one before.
void chooseFont(FvoxAxisFont& choice, const char* font, const char* encoding, float size) {
    // The size is always replaced, even when the name and encoding are kept.
    if (font)
        choice.name = font;
    if (encoding)
        choice.encoding = encoding;
    choice.size = size;
}

int selectFont(FvoxDoc* doc, const FvoxAxisFont& choice) {
    // Returns fvox_setFont's result; callers draw text only when it is 0.
    return fvox_setFont(doc, choice.name.c_str(), choice.encoding.c_str(), choice.size);
}

void setNiceSteps(FvoxAxis* axis) {
    float lo, hi;
    // Steps are ordered major start, major step, minor start, minor step. If fvox_niceNumbers
    // fails, the axis keeps its default steps.
    std::array<float, 4> s{};
    if (fvox_niceNumbers(axis->low, axis->high, &lo, &hi, &s[0], &s[1], &s[2], &s[3]) == 0)
        axis->steps = s;
}

FvoxAxis* makeAxis(float angle, float length, int type, float low, float high) {
    // Allocation failure is reported and gives null instead of throwing.
    auto* axis = new (std::nothrow) FvoxAxis;
    if (!axis) {
        fvox_reportAllocFailure();
        return nullptr;
    }
    axis->angle = angle;
    axis->length = length;
    axis->type = type;
    axis->low = low;
    axis->high = high;
    // A nearly upright axis carries its ticks on the right and its numbers
    // on the left; any other one ticks above and numbers below.
    const bool upright = angle >= 60 && angle < 120;
    axis->tickPosition = upright ? 0 : 2;
    axis->numberSide = upright ? 2 : 0;
    // Only linear axes use the steps; logarithmic and time axes find their ticks another way.
    if (type == kFvoxLinearAxis)
        setNiceSteps(axis);
    return axis;
}

// Distance along the axis of a value.
double positionOf(const FvoxDoc* doc, const FvoxAxis& axis, double v) {
    // Uses the log bounds stored by fvox_drawAxis. For example, low 1, high 100 and length 200 put
    // 10 at 200 * (1 - 0) / (2 - 0) = 100. Values of zero or less are placed at the start of the
    // axis.
    if (axis.type == kFvoxLogAxis) {
        if (v <= 0)
            return 0;
        return axis.length * (std::log10(v) - doc->axisLogLow) /
               (doc->axisLogHigh - doc->axisLogLow);
    }
    // For example, low 0, high 10 and length 200 give a scale of 20, so 2.5 lies at 50. Time axes
    // have low 0, so a day offset maps the same way.
    return (v - axis.low) * doc->axisScale;
}

// How far a tick reaches below (first) and above (second) the axis line.
std::pair<float, float> tickSpan(const FvoxAxis& axis, float length) {
    // 0 is below the line, 1 is centred on it, and 2 or any other value is above it.
    switch (axis.tickPosition) {
    case 0:
        return {-length, 0.0f};
    case 1:
        return {-length / 2, length / 2};
    default:
        return {0.0f, length};
    }
}

void drawTicks(FvoxDoc* doc, const FvoxAxis& axis, const std::vector<double>& positions,
               float length, float width) {
    // An empty list draws nothing and leaves the line width untouched.
    if (positions.empty())
        return;
    const auto [from, to] = tickSpan(axis, length);
    // The width stays set until the next change, within the gsave of fvox_drawAxis.
    fvox_setlinewidth(doc, width);
    // All ticks form one path and are stroked once.
    for (double p : positions) {
        fvox_rawMoveto(doc, static_cast<float>(p), from);
        fvox_rawLineto(doc, static_cast<float>(p), to);
    }
    fvox_stroke(doc);
}

// Trailing zeros after the decimal point go, and the point with them when
// nothing is left after it; an exponent or other text after the digits
// stays. Our formatter always writes ".", whatever the locale.
std::string trimTrailingZeros(std::string text) {
    const size_t point = text.find('.');
    if (point == std::string::npos)
        return text;
    size_t end = point + 1;
    // Only the run of digits right after the point is trimmed. For example, "2.500" becomes "2.5",
    // "10.000" becomes "10", and "1.50e+02" becomes "1.5e+02".
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    size_t keep = end;
    while (keep > point + 1 && text[keep - 1] == '0')
        --keep;
    if (keep == point + 1)
        keep = point;
    text.erase(keep, end - keep);
    return text;
}

// A text centred on its tick, beyond the tick's end by the gap, on the
// numbers' side. Upright texts stay level on the page: their box then
// reaches across the axis frame by both its width and its height. Returns
// how far the text reaches from the axis line.
float placeTickText(FvoxDoc* doc, const FvoxAxis& axis, double position, const std::string& text) {
    const float w = fvox_stringWidth(doc, text.c_str());
    const float h = fvox_capHeight(doc);
    const double radians = axis.angle * kAxisPi / 180;
    // For example, an upright number at 90 degrees with width 20 and cap height 8 has halfAcross 1
    // * 20 / 2 + 0 * 8 / 2 = 10.
    const double halfAcross = axis.uprightNumbers ? std::fabs(std::sin(radians)) * w / 2 +
                                                        std::fabs(std::cos(radians)) * h / 2
                                                  : h / 2.0;
    const auto [below, above] = tickSpan(axis, axis.majorLength);
    // numberSide is treated as a flag: any nonzero value means above. For example, ticks above of
    // length 5, a gap of 2 and halfAcross 4 give a centre of 11 and a reach of 15.
    const double centre =
        axis.numberSide ? above + axis.numberGap + halfAcross : below - axis.numberGap - halfAcross;
    fvox_rawTextAligned(doc, static_cast<float>(position), static_cast<float>(centre),
                        axis.uprightNumbers ? 0.0f - axis.angle : 0.0f, kCentred, text.c_str());
    return static_cast<float>(std::fabs(centre) + halfAcross);
}

struct TickText {
    double position;
    std::string text;
};

// The numbers or labels in one text object; how far the farthest reaches.
float drawTickTexts(FvoxDoc* doc, const FvoxAxis& axis, const std::vector<TickText>& texts) {
    if (texts.empty())
        return 0;
    float reach = 0;
    fvox_beginText(doc, 0);
    // If the font cannot be set, no text is placed and the reach stays 0, but the text object is
    // still closed.
    if (selectFont(doc, axis.numberFont) == 0) {
        for (const TickText& t : texts)
            reach = std::max(reach, placeTickText(doc, axis, t.position, t.text));
    }
    fvox_endText(doc);
    return reach;
}

void drawTitle(FvoxDoc* doc, const FvoxAxis& axis, float numbersReach) {
    if (axis.title.empty())
        return;
    fvox_beginText(doc, 0);
    if (selectFont(doc, axis.titleFont) == 0) {
        const auto [below, above] = tickSpan(axis, axis.majorLength);
        const float halfHeight = fvox_capHeight(doc) / 2;
        // The title clears whichever is farther on the numbers' side: the numbers themselves or
        // the major ticks.
        const float clear = std::max(numbersReach, axis.numberSide ? above : -below);
        // For example, a reach of 15, a title gap of 3 and half a cap height of 5 give a centre of
        // 23, or -23 on the lower side.
        const float centre = axis.numberSide ? clear + axis.titleGap + halfHeight
                                             : -(clear + axis.titleGap + halfHeight);
        // The title is centred along the length at angle 0 in the turned frame, so it runs
        // parallel to the axis.
        fvox_rawTextAligned(doc, axis.length / 2, centre, 0, kCentred, axis.title.c_str());
    }
    fvox_endText(doc);
}

std::vector<double> positionsOf(const FvoxDoc* doc, const FvoxAxis& axis,
                                const std::vector<double>& values) {
    std::vector<double> positions;
    positions.reserve(values.size());
    for (double v : values)
        positions.push_back(positionOf(doc, axis, v));
    return positions;
}

// Ticks and numbers of a linear or logarithmic axis.
float drawValueScale(FvoxDoc* doc, FvoxAxis& axis) {
    std::vector<double> minor, major;
    // Major log ticks are powers of ten; minor ones are 2 to 9 times a power of ten.
    if (axis.type == kFvoxLogAxis) {
        fvox_logTicks(axis.low, axis.high, false, minor);
        fvox_logTicks(axis.low, axis.high, true, major);
    } else {
        // Linear minor values are computed only when minor ticks are on. If fvox_linearTicks
        // fails, the list is left empty and nothing is drawn from it.
        if (axis.minorTicks)
            fvox_linearTicks(axis.steps[2], axis.steps[3], axis.low, axis.high, minor);
        fvox_linearTicks(axis.steps[0], axis.steps[1], axis.low, axis.high, major);
    }
    if (axis.minorTicks)
        drawTicks(doc, axis, positionsOf(doc, axis, minor), axis.minorLength, axis.minorWidth);
    if (axis.majorTicks)
        drawTicks(doc, axis, positionsOf(doc, axis, major), axis.majorLength, axis.majorWidth);
    // A logarithmic axis shorter than two decades is numbered at its minor
    // ticks as well, so that it carries at least some numbers.
    std::vector<double> numbered = major;
    // For example, low 2 and high 50 give the single major tick 10, so 2 to 9 and 20 to 50 are
    // numbered as well.
    if (axis.type == kFvoxLogAxis && major.size() < 2) {
        numbered.insert(numbered.end(), minor.begin(), minor.end());
        std::sort(numbered.begin(), numbered.end());
    }
    std::vector<TickText> texts;
    for (double v : numbered) {
        std::string text;
        // The axis's format receives one argument, the tick value.
        fvox_formatTo(text, axis.numberFormat, std::span<const FvoxArg>(std::array{FvoxArg(v)}),
                      false);
        if (axis.type == kFvoxLogAxis)
            text = trimTrailingZeros(std::move(text));
        texts.push_back({positionOf(doc, axis, v), std::move(text)});
    }
    return drawTickTexts(doc, axis, texts);
}

// Ticks and date labels of a time axis, at calendar steps from its start.
float drawTimeScale(FvoxDoc* doc, FvoxAxis& axis) {
    int minorUnit, majorUnit, minorStep, majorStep;
    const double span = axis.high - axis.low;
    // The tick units and steps are chosen from the span in days. The calendar ticks then count
    // from the axis's start date, and their offsets are days from that start.
    fvox_chooseTimeTicks(span, &minorUnit, &majorUnit, &minorStep, &majorStep);
    std::vector<FvoxCalendarTick> minor, major;
    if (axis.minorTicks)
        fvox_calendarTicks(axis.start, span, minorUnit, minorStep, minor);
    fvox_calendarTicks(axis.start, span, majorUnit, majorStep, major);
    auto offsets = [&](const std::vector<FvoxCalendarTick>& ticks) {
        std::vector<double> positions;
        for (const FvoxCalendarTick& t : ticks)
            positions.push_back(positionOf(doc, axis, t.offset));
        return positions;
    };
    if (axis.minorTicks)
        drawTicks(doc, axis, offsets(minor), axis.minorLength, axis.minorWidth);
    if (axis.majorTicks)
        drawTicks(doc, axis, offsets(major), axis.majorLength, axis.majorWidth);
    axis.lastLabel = {99, 99, 99, 99};
    std::vector<TickText> texts;
    // Only major ticks receive date labels.
    for (const FvoxCalendarTick& t : major)
        texts.push_back(
            {positionOf(doc, axis, t.offset), fvox_dateLabel(doc, axis, t.date, majorUnit)});
    return drawTickTexts(doc, axis, texts);
}

// Requiring high above low keeps the scale in fvox_drawAxis from dividing by zero, and a positive
// low keeps log10 defined.
bool rangeDrawable(const FvoxAxis& axis) {
    if (axis.type == kFvoxLogAxis)
        return axis.low > 0 && axis.high > axis.low;
    return axis.high > axis.low;
}

} // namespace

// ---- Tick positions -------------------------------------------------------------------

bool fvox_linearTicks(double start, double step, double low, double high,
                      std::vector<double>& values) {
    values.clear();
    // The failure case also clears the output, so callers never see stale values.
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(start)) {
        fvox_globalError(1, kFvoxTag, "Ticks need a positive step, not %g", step);
        return false;
    }
    // Ticks land only at start + k * step with k of zero or more, and 1e-4 of the range is allowed
    // at each end. For example, start 0, step 2.5, low 0 and high 10 give 0, 2.5, 5, 7.5 and 10.
    const double spare = (high - low) * 1e-4;
    const double first = std::max(0.0, std::ceil((low - spare - start) / step));
    const double last = std::floor((high + spare - start) / step);
    // The count is checked before any value is added, so a tiny step cannot grow the list past
    // kFvoxMaxTicks.
    if (last - first + 1 > kFvoxMaxTicks) {
        fvox_globalError(1, kFvoxTag, "Too many ticks: a step of %g from %g to %g", step, low,
                         high);
        return false;
    }
    for (double k = first; k <= last; ++k) {
        double v = start + k * step;
        // A tick at zero shows as 0, not as a rounding error such as 1e-17.
        if (std::fabs(v) < step * 1e-9)
            v = 0;
        values.push_back(v);
    }
    return true;
}

bool fvox_logTicks(double low, double high, bool major, std::vector<double>& values) {
    values.clear();
    if (!(low > 0) || !(high >= low) || !std::isfinite(high)) {
        fvox_globalError(1, kFvoxTag, "A logarithmic scale needs 0 < low <= high, not %g to %g",
                         low, high);
        return false;
    }
    // The same relative tolerance as the linear case, here in decades. For example, low 2 and high
    // 50 give major ticks {10}.
    const double spare = (std::log10(high) - std::log10(low)) * 1e-4;
    const double logLow = std::log10(low) - spare;
    const double logHigh = std::log10(high) + spare;
    // The exponent loop is widened to whole decades; the test inside keeps only values within the
    // tolerant range.
    for (double e = std::floor(logLow); e <= std::ceil(logHigh); ++e) {
        for (int m = major ? 1 : 2; m <= (major ? 1 : 9); ++m) {
            const double v = m * std::pow(10.0, e);
            const double lv = std::log10(v);
            if (lv >= logLow && lv <= logHigh)
                values.push_back(v);
        }
    }
    return true;
}

// ---- Axes --------------------------------------------------------------------------------

FvoxAxis* fvox_createAxis(float angle, float length, int type, float low, float high) {
    if (refuseNonFinite("fvox_createAxis", {angle, length, low, high}))
        return nullptr;
    return makeAxis(angle, length, type, low, high);
}

FvoxAxis* fvox_createTimeAxis(float angle, float length, int type, const std::tm* start,
                              const std::tm* end) {
    // Both dates are required, since the range is the number of days between them.
    if (!start || !end) {
        fvox_globalError(1, kFvoxTag, "fvox_createTimeAxis() needs a start and an end");
        return nullptr;
    }
    if (refuseNonFinite("fvox_createTimeAxis", {angle, length}))
        return nullptr;
    // Copies are passed to fvox_daysBetween, and the same copies are stored, so the stored dates
    // are the ones the range was computed from.
    std::tm s = *start;
    std::tm e = *end;
    const auto days = static_cast<float>(fvox_daysBetween(&s, &e));
    // A time axis runs from 0 to its number of days.
    FvoxAxis* axis = makeAxis(angle, length, type, 0, days);
    if (axis) {
        axis->start = s;
        axis->end = e;
    }
    return axis;
}

void fvox_freeAxis(FvoxAxis* axis) {
    if (!isAxis(axis))
        return;
    // Taking the axis out of its domain's list keeps the domain from holding a freed pointer.
    if (axis->domain)
        std::erase(axis->domain->axes, axis);
    // Zeroing the magic number means a later call with this pointer is reported instead of
    // accepted.
    axis->magic = 0;
    delete axis;
}

int fvox_attachAxisToDomain(FvoxAxis* axis, FvoxPlotDomain* domain, float xOffset, float yOffset) {
    if (!isAxis(axis) || !fvox_isLiveDomain(domain))
        return -1;
    if (refuseNonFinite("fvox_attachAxisToDomain", {xOffset, yOffset}))
        return -1;
    // Moving to another domain removes the axis from the old one first, so it is never listed
    // twice.
    if (axis->domain)
        std::erase(axis->domain->axes, axis);
    axis->domain = domain;
    domain->axes.push_back(axis);
    // Offsets are added to the domain's origin when the axis is drawn.
    axis->xOffset = xOffset;
    axis->yOffset = yOffset;
    return 0;
}

int fvox_setAxisTicks(FvoxAxis* axis, int majorOn, int minorOn, int option) {
    if (!isAxis(axis))
        return -1;
    axis->majorTicks = majorOn != 0;
    axis->minorTicks = minorOn != 0;
    axis->tickOption = option;
    return 0;
}

int fvox_setAxisTickPosition(FvoxAxis* axis, int tickPosition, int numberSide, int uprightNumbers,
                             float numberGap) {
    if (!isAxis(axis) || refuseNonFinite("fvox_setAxisTickPosition", {numberGap}))
        return -1;
    if (tickPosition < 0 || tickPosition > 2) {
        fvox_globalError(1, kFvoxTag, "Tick position %d is not 0, 1 or 2", tickPosition);
        return -1;
    }
    axis->tickPosition = tickPosition;
    // numberSide is stored without a range check; only whether it is zero matters.
    axis->numberSide = numberSide;
    axis->uprightNumbers = uprightNumbers != 0;
    axis->numberGap = numberGap;
    return 0;
}

int fvox_setAxisTickSteps(FvoxAxis* axis, float majorStart, float majorStep, float minorStart,
                          float minorStep) {
    if (!isAxis(axis) ||
        refuseNonFinite("fvox_setAxisTickSteps", {majorStart, majorStep, minorStart, minorStep}))
        return -1;
    // Only linear axes use these steps.
    axis->steps = {majorStart, majorStep, minorStart, minorStep};
    return 0;
}

int fvox_setAxisNumberFont(FvoxAxis* axis, const char* format, const char* font, float size) {
    // Uses the MacRomanEncoding default.
    return fvox_setAxisNumberFontEnc(axis, format, font, "MacRomanEncoding", size);
}

int fvox_setAxisNumberFontEnc(FvoxAxis* axis, const char* format, const char* font,
                              const char* encoding, float size) {
    // Numbers and time labels share one font choice, so the time-label setter is used for both.
    // The format changes only when it is given and the font was accepted.
    if (fvox_setTimeAxisLabelFontEnc(axis, font, encoding, size) != 0)
        return -1;
    if (format)
        axis->numberFormat = format;
    return 0;
}

int fvox_setTimeAxisLabelFont(FvoxAxis* axis, const char* font, float size) {
    return fvox_setTimeAxisLabelFontEnc(axis, font, "MacRomanEncoding", size);
}

int fvox_setTimeAxisLabelFontEnc(FvoxAxis* axis, const char* font, const char* encoding,
                                 float size) {
    // Errors are reported under the name fvox_setAxisNumberFont for both setters.
    if (!isAxis(axis) || refuseNonFinite("fvox_setAxisNumberFont", {size}))
        return -1;
    chooseFont(axis->numberFont, font, encoding, size);
    return 0;
}

int fvox_setAxisLineAndTicks(FvoxAxis* axis, float lineWidth, float majorLength, float minorLength,
                             float majorWidth, float minorWidth) {
    if (!isAxis(axis) ||
        refuseNonFinite("fvox_setAxisLineAndTicks",
                        {lineWidth, majorLength, minorLength, majorWidth, minorWidth}))
        return -1;
    axis->lineWidth = lineWidth;
    axis->majorLength = majorLength;
    axis->minorLength = minorLength;
    axis->majorWidth = majorWidth;
    axis->minorWidth = minorWidth;
    return 0;
}

int fvox_setAxisTitle(FvoxAxis* axis, const char* text, const char* font, const char* encoding,
                      float size) {
    if (!isAxis(axis) || refuseNonFinite("fvox_setAxisTitle", {size}))
        return -1;
    // The title has its own font, separate from the numbers' font.
    axis->title = fvox_dupString(text);
    chooseFont(axis->titleFont, font, encoding, size);
    return 0;
}

int fvox_setAxisOptionA(FvoxAxis* axis, int option) {
    if (!isAxis(axis))
        return -1;
    // Only stored here; nothing in these files reads it.
    axis->optionA = option;
    return 0;
}

int fvox_setAxisOptionB(FvoxAxis* axis, int option) {
    if (!isAxis(axis))
        return -1;
    axis->optionB = option;
    return 0;
}

int fvox_drawAxis(FvoxDoc* doc, FvoxAxis* axis) {
    if (!doc || !isAxis(axis))
        return -1;
    // The domain supplies the origin, so an unattached axis cannot be placed.
    if (!axis->domain) {
        fvox_globalError(1, kFvoxTag, "Axis is not attached to a plot domain");
        return -1;
    }
    if (!fvox_activePage(doc)) {
        fvox_error(doc, 2, kFvoxTag, "No current page: call fvox_pageInit() first");
        return -1;
    }
    // The length test also refuses NaN, since NaN > 0 is false.
    if (!rangeDrawable(*axis) || !(axis->length > 0)) {
        fvox_error(doc, 1, kFvoxTag, "Axis from %g to %g over %g points cannot be drawn", axis->low,
                   axis->high, axis->length);
        return -1;
    }
    // The difference is taken in double. For example, length 200 over 0 to 10 gives 20 points per
    // unit.
    doc->axisScale = axis->length / (static_cast<double>(axis->high) - axis->low);
    if (axis->type == kFvoxLogAxis) {
        // Kept for positionOf; they are only set for logarithmic axes.
        doc->axisLogLow = std::log10(axis->low);
        doc->axisLogHigh = std::log10(axis->high);
    }
    // The page's text state is the graphics state's: the restore at the end
    // brings the caller's font back, and the document must know it again.
    const int savedFont = doc->currentFont;
    const float savedSize = doc->fontSize;
    const bool savedInsideText = doc->insideText;
    // Numbers, labels and titles are the axis's own texts, never hex digits.
    const bool savedHexMode = doc->hexTextMode;
    // Restored from savedHexMode after the draw.
    doc->hexTextMode = false;

    fvox_comment(doc, "\n% Axis starts here \n");
    fvox_gsave(doc);
    const double radians = axis->angle * kAxisPi / 180;
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    const FvoxPlotDomain* domain = axis->domain;
    // Rotates by the axis angle and moves the origin to the domain's origin plus the axis offset;
    // everything after this is drawn along local x.
    fvox_rawConcat(doc, c, s, -s, c, domain->x + axis->xOffset, domain->y + axis->yOffset);
    fvox_setlinewidth(doc, axis->lineWidth);
    // The line extends half a major tick width past each end, so end ticks are fully covered.
    fvox_rawMoveto(doc, -axis->majorWidth / 2, 0);
    fvox_rawLineto(doc, axis->length + axis->majorWidth / 2, 0);
    fvox_stroke(doc);
    // The reach of the numbers feeds into the title's placement, so the title is drawn last.
    const float reach =
        axis->type == kFvoxTimeAxis ? drawTimeScale(doc, *axis) : drawValueScale(doc, *axis);
    drawTitle(doc, *axis, reach);
    fvox_grestore(doc);

    // Done after the restore, which has already brought back the page's font; these lines make the
    // document's record match it.
    doc->currentFont = savedFont;
    doc->fontSize = savedSize;
    doc->insideText = savedInsideText;
    doc->hexTextMode = savedHexMode;
    return 0;
}
