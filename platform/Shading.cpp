#include "Shading.h"

#include <array>
#include <cmath>

double ShadeFactor(double x) {
    static constexpr std::array<double, 7> c = {
        0.796907035573085, 4.7488614177067, -39.3931519532725, 133.220846967603,
        -222.462242563226, 180.46157849895, -57.0061470813532,
    };
    double sum = 0.0;
    double power = 1.0;
    for (double coefficient : c) {
        sum += coefficient * power;
        power *= x;
    }
    return sum;
}

TColor GradientColor(TColor base, double x, double s, bool invert) {
    double p = ShadeFactor(x);
    if (invert)
        p = 1.0 - p;
    auto channel = [&](int shift) -> TColor {
        double ch = static_cast<double>((base >> shift) & 0xFF);
        double value = ch * (1.0 - s) + ch * (s * p);
        // Positions outside 0..1 may push the value past what an int holds;
        // clamp before converting, the low byte is all that counts anyway.
        if (!std::isfinite(value))
            value = 0.0;
        value = std::fmax(-2147483648.0, std::fmin(2147483647.0, value));
        auto truncated = static_cast<long long>(std::trunc(value));
        return static_cast<TColor>(truncated & 0xFF) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}
