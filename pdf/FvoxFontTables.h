#pragma once
// The built-in fonts: their names, descriptor values and glyph widths, and
// the translation of MacRomanEncoding and StandardEncoding codes to width
// slots.

#include <cstdint>

#include "FvoxPrivate.h"

// Fonts 0-40 have width rows; 41-47 are CJK fonts measured by character size.
inline constexpr int kFvoxWidthFonts = 41;
inline constexpr int kFvoxBuiltinFonts = 48;
inline constexpr int kFvoxFirstCjkFont = 41;
inline constexpr int kFvoxFirstBuiltinType1 = 14;

struct FvoxBuiltinMetrics {
    const char* name;
    int16_t ascent, capHeight, descent;
    int32_t flags;
    int16_t bbox[4];
    float italicAngle;
    int16_t stemV, xHeight;
    // CJK fonts only:
    int16_t stemH = 0, missingWidth = 0, leading = 0, maxWidth = 0, avgWidth = 0;
    const char* style = nullptr;
    const char* systemInfo = nullptr;
    const char* widths = nullptr;
};

extern const FvoxBuiltinMetrics kFvoxBuiltinMetrics[kFvoxBuiltinFonts];

extern const uint16_t kFvoxBuiltinWidths[kFvoxWidthFonts][kFvoxWidthSlots];
extern const uint16_t kFvoxMacRomanSlots[256];
extern const uint16_t kFvoxStandardSlots[256];
extern const uint16_t kFvoxMacExpertSlots[256];
