// Widens a value range to one whose ends are whole multiples of a plain
// step, with major and minor tick steps to match, for axes and meshes.

#include <algorithm>
#include <cmath>

#include "FvoxPrivate.h"

namespace {

struct StepRow {
    int limit;
    int minor;
    int major;
};

constexpr StepRow kSteps[] = {
    {10, 1, 5},  {12, 1, 4},  {15, 1, 5},  {16, 1, 4},   {20, 1, 5},   {25, 1, 5},   {30, 2, 10},
    {35, 5, 10}, {40, 5, 10}, {50, 5, 10}, {60, 10, 20}, {80, 10, 20}, {90, 10, 30}, {100, 10, 50},
};

} // namespace

int fvox_niceNumbers(float min, float max, float* lo, float* hi, float* majorStart,
                     float* majorStep, float* minorStart, float* minorStep) {
    if (!std::isfinite(min) || !std::isfinite(max)) {
        fvox_globalError(1, kFvoxTag, "fvox_niceNumbers(): the range %g to %g is not finite", min,
                         max);
        return -1;
    }
    const double m =
        std::max(std::fabs(static_cast<double>(min)), std::fabs(static_cast<double>(max)));
    int exponent = 0;
    double mantissa = fvox_splitMantissaExact(m, exponent);
    if (m != 0) {
        mantissa *= 10;
        exponent -= 1;
    }
    const double ceiling = std::ceil(mantissa);
    const StepRow* row = &kSteps[0];
    for (const StepRow& candidate : kSteps) {
        if (candidate.limit >= ceiling) {
            row = &candidate;
            break;
        }
    }
    // The ends move in whole steps counted in units of 10^exponent, so that
    // no rounding builds up: [0, 7] ends at exactly 0, not at 1e-16.
    auto value = [exponent](long long units) {
        return fvox_scaleByPowerOfTen(static_cast<double>(units), exponent);
    };
    long long loUnits = 0;
    long long hiUnits = 0;
    if (min >= 0 && max > 0) {
        hiUnits = row->limit;
        loUnits = hiUnits;
        while (min < value(loUnits))
            loUnits -= row->major;
    } else if (max < 0 || (max == 0 && min >= 0)) {
        loUnits = -row->limit;
        hiUnits = loUnits;
        while (value(hiUnits) < max)
            hiUnits += row->major;
    } else {
        while (value(hiUnits) < max)
            hiUnits += row->major;
        while (min < value(loUnits))
            loUnits -= row->major;
    }
    const float low = static_cast<float>(value(loUnits));
    const float high = static_cast<float>(value(hiUnits));
    const float major = static_cast<float>(value(row->major));
    const float minor = static_cast<float>(value(row->minor));
    // Near the largest float the next plain step lies beyond it: an axis or
    // mesh over infinite bounds could never be drawn.
    if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(major) ||
        !std::isfinite(minor)) {
        fvox_globalError(1, kFvoxTag,
                         "fvox_niceNumbers(): the range %g to %g has no plain steps within "
                         "the float range",
                         min, max);
        return -1;
    }
    if (lo)
        *lo = low;
    if (hi)
        *hi = high;
    if (majorStart)
        *majorStart = low;
    if (majorStep)
        *majorStep = major;
    if (minorStart)
        *minorStart = low;
    if (minorStep)
        *minorStep = minor;
    return 0;
}

int fvox_niceRange(float min, float max, float* lo, float* hi) {
    return fvox_niceNumbers(min, max, lo, hi, nullptr, nullptr, nullptr, nullptr);
}
