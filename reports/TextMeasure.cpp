/*
 * Measures text by summing the PDF writer's built-in glyph widths, given in thousandths of an em,
 * and scaling them; Arial uses the Helvetica face matching its style.
 */
#include "TextMeasure.h"

#include <cstdint>

#include "Fvox.h"

namespace {

const char* helveticaFace(TFontStyles style) {
    const bool bold = style & fsBold;
    if (style & fsItalic)
        return bold ? "Helvetica-BoldOblique" : "Helvetica-Oblique";
    return bold ? "Helvetica-Bold" : "Helvetica";
}

} // namespace

double BuiltinTextWidth(const char* face, std::string_view text, double em) {
    const uint16_t* widths = fvox_builtinWidths(face);
    if (!widths)
        return 0;
    long thousandths = 0;
    // Each byte indexes the table as unsigned, so characters above 127 never give a negative
    // index.
    for (const char c : text)
        thousandths += widths[static_cast<unsigned char>(c)];
    return thousandths * 0.001 * em;
}

double ArialTextWidth(std::string_view text, TFontStyles style, double cellHeight) {
    return BuiltinTextWidth(helveticaFace(style), text, cellHeight / kArialCellPerEm);
}
