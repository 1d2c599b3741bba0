#include "TextMeasure.h"

#include "Fvox.h"

namespace {

// Arial's cell is its ascent 1854 and descent 434 over an em of 2048.
constexpr double kArialCellPerEm = (1854.0 + 434.0) / 2048.0;

const char* helveticaFace(TFontStyles style) {
    const bool bold = style & fsBold;
    if (style & fsItalic)
        return bold ? "Helvetica-BoldOblique" : "Helvetica-Oblique";
    return bold ? "Helvetica-Bold" : "Helvetica";
}

} // namespace

double ArialTextWidth(std::string_view text, TFontStyles style, double cellHeight) {
    return BuiltinTextWidth(helveticaFace(style), text, cellHeight / kArialCellPerEm);
}
