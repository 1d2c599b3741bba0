// Text objects and the text state, the aligned text operators, escaping of
// literal strings and names, and measuring strings in the current font.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "FvoxFontTables.h"

namespace {

constexpr double kTextPi = 3.141592654;

int one(FvoxDoc* doc, std::string_view format, std::initializer_list<FvoxArg> args = {}) {
    return FvoxContent(doc).line(format, args).commit();
}

// A text state setter: its line, and the value kept once it was written.
int writeAndStore(FvoxDoc* doc, std::string_view format, float value, float FvoxDoc::*field) {
    if (one(doc, format, {value}) != 0)
        return -1;
    doc->*field = value;
    return 0;
}

int writeTextMatrix(FvoxDoc* doc, const std::array<float, 6>& m) {
    if (one(doc, "%.4f %.4f %.4f %.4f %.4f %.4f Tm\n", {m[0], m[1], m[2], m[3], m[4], m[5]}) != 0)
        return -1;
    doc->textMatrix = m;
    return 0;
}

// The current font, or nothing (reported) before the first fvox_setFont.
const FvoxFont* currentFontOrReport(FvoxDoc* doc) {
    if (!doc)
        return nullptr;
    if (doc->currentFont < 0 || static_cast<size_t>(doc->currentFont) >= doc->fonts.size()) {
        fvox_error(doc, 1, kFvoxTag, "No font selected: call fvox_setFont() first");
        return nullptr;
    }
    return &doc->fonts[static_cast<size_t>(doc->currentFont)];
}

// The current font when text may be shown with it: a page's contents start
// without a font, so the font must have been selected on this page.
const FvoxFont* fontForShowOrReport(FvoxDoc* doc) {
    const FvoxFont* font = currentFontOrReport(doc);
    if (!font)
        return nullptr;
    const FvoxPage* page = fvox_activePage(doc);
    if (page && std::find(page->fontsUsed.begin(), page->fontsUsed.end(), doc->currentFont) ==
                    page->fontsUsed.end()) {
        fvox_error(doc, 1, kFvoxTag, "No font selected on page %d: call fvox_setFont() first",
                   doc->currentPage);
        return nullptr;
    }
    return font;
}

// The bytes a text show puts between its parentheses, before escaping: the
// text itself, or in hex mode the bytes its digits give (kept in decoded).
std::string_view shownBytes(FvoxDoc* doc, const char* text, std::string& decoded) {
    const std::string_view raw = text ? text : "";
    if (!doc->hexTextMode)
        return raw;
    decoded = fvox_hexToBytes(raw);
    return decoded;
}

// The width of the bytes in the font at the document's text state.
float widthOf(const FvoxDoc* doc, const FvoxFont& font, std::string_view bytes) {
    const double size = doc->fontSize;
    const double cs = doc->charSpacing;
    double sum = 0;
    if (font.kind == kFvoxCjkFont) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c > 127) {
                // A lead byte takes its trail byte along; a lead byte at the
                // very end has none and counts alone.
                if (i + 1 < bytes.size())
                    ++i;
                sum += size + cs;
            } else {
                sum += 0.5 * size + cs + (c == ' ' ? doc->wordSpacing : 0);
            }
        }
    } else {
        const FvoxWidths& widths = *font.widths;
        for (char ch : bytes) {
            const int code = static_cast<unsigned char>(ch);
            const int slot = fvox_widthSlot(font, code);
            sum += widths[static_cast<size_t>(slot)] * (size * 0.001) + cs;
            if (slot == 32)
                sum += doc->wordSpacing;
        }
    }
    return static_cast<float>((sum - cs) * 0.01 * doc->horizontalScaling);
}

int show(FvoxDoc* doc, const char* text, std::string_view op) {
    if (!fontForShowOrReport(doc))
        return -1;
    std::string decoded;
    return FvoxContent(doc).literal(shownBytes(doc, text, decoded)).text(op).commit();
}

// The first four numbers of an unrotated text's matrix: cos 0, sin 0,
// -sin 0 and cos 0 (for an angle of +0; -0 turns the signs of the zeros).
constexpr char kUnrotated[] = "1.0000 0.0000 -0.0000 1.0000 ";
constexpr char kMatrixEnd[] = " Tm\n(";
constexpr char kShowEnd[] = ") Tj\n";

char* putChars(char* at, const char* text, size_t length) {
    std::memcpy(at, text, length);
    return at + length;
}

// A text show with its matrix written straight into the page's contents in
// memory: the bytes of FvoxContent's "%.4f ... Tm", literal and " Tj", made
// in place, since a list page is tens of thousands of them. False, with
// nothing written, where that path does not fit (contents in a file, a
// number that is not finite or very large): the general path takes over.
bool showInPlace(FvoxDoc* doc, const std::array<float, 6>& m, bool unrotated,
                 std::string_view shown) {
    FvoxMemStream* const stream = doc->content;
    if (!stream || shown.size() > 0x100000)
        return false;
    constexpr size_t kNumberRoom = kFvoxFixedRoom + 1;
    const size_t room = 6 * kNumberRoom + sizeof kMatrixEnd + 2 * shown.size() + sizeof kShowEnd;
    char* const start = fvox_memoryStreamRoom(stream, room);
    if (!start)
        return false;
    char* at = start;
    if (unrotated)
        at = putChars(at, kUnrotated, sizeof kUnrotated - 1);
    for (size_t k = unrotated ? 4 : 0; k < 6; ++k) {
        at = fvox_putFixed(at, m[k], 4);
        if (!at)
            return false;
        if (k < 5)
            *at++ = ' ';
    }
    at = putChars(at, kMatrixEnd, sizeof kMatrixEnd - 1);
    // Escaped as fvox_appendEscapedLiteral does.
    for (const char c : shown) {
        if (c == '\\' || c == '(' || c == ')' || c == '\r') {
            *at++ = '\\';
            *at++ = c == '\r' ? 'r' : c;
        } else {
            *at++ = c;
        }
    }
    at = putChars(at, kShowEnd, sizeof kShowEnd - 1);
    fvox_memoryStreamAdvance(stream, static_cast<size_t>(at - start));
    return true;
}

using Metric = int FvoxFontDescriptor::*;

float metric(FvoxDoc* doc, int16_t FvoxBuiltinMetrics::*builtin, Metric own) {
    const FvoxFont* font = currentFontOrReport(doc);
    if (!font)
        return 0;
    const double value = font->kind == kFvoxExternalType1
                             ? (*font->descriptor).*own
                             : kFvoxBuiltinMetrics[font->fontIndex].*builtin;
    return static_cast<float>(value * 0.001 * doc->fontSize);
}

bool isNameRegular(unsigned char c) {
    return c > 32 && c < 127 && !std::strchr("()<>[]{}/%#", c);
}

} // namespace

// ---- Escaping -------------------------------------------------------------------

void fvox_appendEscapedLiteral(std::string& out, std::string_view bytes) {
    // Most texts need no escape at all: the runs between escapes go in whole.
    size_t run = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\\' && c != '(' && c != ')' && c != '\r')
            continue;
        out.append(bytes.data() + run, i - run);
        out += '\\';
        out += c == '\r' ? 'r' : c;
        run = i + 1;
    }
    out.append(bytes.data() + run, bytes.size() - run);
}

std::string fvox_escapeLiteral(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 8);
    fvox_appendEscapedLiteral(out, bytes);
    return out;
}

std::string fvox_escapeString(const char* text) {
    return fvox_escapeLiteral(text ? text : "");
}

std::string fvox_escapeBytes(const char* bytes, size_t length) {
    return bytes ? fvox_escapeLiteral(std::string_view(bytes, length)) : std::string();
}

std::string fvox_escapeName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (isNameRegular(byte))
            out += c;
        else
            out += fvox_format("#%02X", byte);
    }
    return out;
}

std::string fvox_hexToBytes(std::string_view digits) {
    std::string out;
    int high = -1;
    for (char c : digits) {
        const int v = fvox_hexDigitValue(static_cast<unsigned char>(c));
        if (v > 15)
            continue;
        if (high < 0) {
            high = v;
        } else {
            out += static_cast<char>(high * 16 + v);
            high = -1;
        }
    }
    return out;
}

void fvox_multiplyMatrix(std::array<float, 6>& m, const std::array<float, 6>& n) {
    const std::array<float, 6> old = m;
    m[0] = n[0] * old[0] + n[1] * old[2];
    m[1] = n[0] * old[1] + n[1] * old[3];
    m[2] = n[2] * old[0] + n[3] * old[2];
    m[3] = n[2] * old[1] + n[3] * old[3];
    m[4] = n[4] * old[0] + n[5] * old[2] + old[4];
    m[5] = n[4] * old[1] + n[5] * old[3] + old[5];
}

// ---- Text objects -------------------------------------------------------------------

int fvox_beginText(FvoxDoc* doc, int) {
    // The blank line keeps the text object apart from what came before.
    if (FvoxContent(doc).text("\nBT\n").commit() != 0)
        return -1;
    doc->insideText = true;
    doc->textMatrix = {1, 0, 0, 1, 0, 0};
    return 0;
}

int fvox_endText(FvoxDoc* doc) {
    if (one(doc, "ET\n") != 0)
        return -1;
    doc->insideText = false;
    return 0;
}

// ---- Placing text ---------------------------------------------------------------------

int fvox_rawTextAligned(FvoxDoc* doc, float x, float y, float angle, int alignment,
                        const char* text) {
    const FvoxFont* font = fontForShowOrReport(doc);
    if (!font)
        return -1;
    if (alignment < 0 || alignment > 8) {
        fvox_error(doc, 1, kFvoxTag, "Text alignment %d is not 0 to 8; 0 is used", alignment);
        alignment = 0;
    }
    const double radians = kTextPi * angle / 180;
    // Unrotated text is the rule: cos 0 is 1 and sin ±0 is ±0, exactly.
    const double c = radians == 0 ? 1.0 : std::cos(radians);
    const double s = radians == 0 ? radians : std::sin(radians);
    const int column = alignment % 3;
    const int row = alignment / 3;
    // What is measured is what is shown: in hex mode the bytes the digits
    // give, not the digits.
    std::string decoded;
    const std::string_view shown = shownBytes(doc, text, decoded);
    const double w = column == 0 ? 0 : widthOf(doc, *font, shown);
    const double h = row == 0 ? 0 : fvox_capHeight(doc);
    const double dx = column * 0.5 * w;
    const double dy = row * 0.5 * h;
    const std::array<float, 6> m{static_cast<float>(c),
                                 static_cast<float>(s),
                                 static_cast<float>(-s),
                                 static_cast<float>(c),
                                 static_cast<float>(x - (dx * c - dy * s)),
                                 static_cast<float>(y - (dx * s + dy * c))};
    if (showInPlace(doc, m, radians == 0 && !std::signbit(radians), shown)) {
        doc->textMatrix = m;
        return 0;
    }
    // Matrix and text go together: a refused matrix must not leave the
    // text at the previous position.
    const int result =
        FvoxContent(doc)
            .line("%.4f %.4f %.4f %.4f %.4f %.4f Tm\n", {m[0], m[1], m[2], m[3], m[4], m[5]})
            .literal(shown)
            .text(" Tj\n")
            .commit();
    if (result != 0)
        return -1;
    doc->textMatrix = m;
    return 0;
}

int fvox_rawText(FvoxDoc* doc, float x, float y, float angle, const char* text) {
    return fvox_rawTextAligned(doc, x, y, angle, 0, text);
}

int fvox_textAligned(FvoxDoc* doc, float x, float y, float angle, int alignment, const char* text) {
    const float px = fvox_xDomain2Points(doc, x);
    const float py = fvox_yDomain2Points(doc, y);
    return fvox_rawTextAligned(doc, px, py, angle, alignment, text);
}

int fvox_text(FvoxDoc* doc, float x, float y, float angle, const char* text) {
    return fvox_textAligned(doc, x, y, angle, 0, text);
}

int fvox_textShow(FvoxDoc* doc, const char* text) {
    return show(doc, text, " Tj\n");
}

int fvox_textShowNextLine(FvoxDoc* doc, const char* text) {
    return show(doc, text, " '\n");
}

// ---- Text state -------------------------------------------------------------------------

int fvox_setWordSpacing(FvoxDoc* doc, float spacing) {
    return writeAndStore(doc, "%.3f Tw\n", spacing, &FvoxDoc::wordSpacing);
}

int fvox_setCharacterSpacing(FvoxDoc* doc, float spacing) {
    return writeAndStore(doc, "%.3f Tc\n", spacing, &FvoxDoc::charSpacing);
}

int fvox_setHorizontalScaling(FvoxDoc* doc, float percent) {
    return writeAndStore(doc, "%.2f Tz\n", percent, &FvoxDoc::horizontalScaling);
}

int fvox_setTextLeading(FvoxDoc* doc, float leading) {
    return writeAndStore(doc, "%.2f TL\n", leading, &FvoxDoc::leading);
}

int fvox_setTextRise(FvoxDoc* doc, float rise) {
    return writeAndStore(doc, "%.3f Ts\n", rise, &FvoxDoc::textRise);
}

int fvox_setTextRenderingMode(FvoxDoc* doc, int mode) {
    return one(doc, "%d Tr\n", {mode});
}

int fvox_rawSetTextMatrix(FvoxDoc* doc, float a, float b, float c, float d, float e, float f) {
    return writeTextMatrix(doc, {a, b, c, d, e, f});
}

int fvox_setTextMatrix(FvoxDoc* doc, float a, float b, float c, float d, float e, float f) {
    const float x = fvox_xDomain2Points(doc, e);
    const float y = fvox_yDomain2Points(doc, f);
    return fvox_rawSetTextMatrix(doc, a, b, c, d, x, y);
}

int fvox_rawSetTextMatrixAbs(FvoxDoc* doc, float e, float f) {
    if (!doc)
        return -1;
    std::array<float, 6> m = doc->textMatrix;
    m[4] = e;
    m[5] = f;
    return writeTextMatrix(doc, m);
}

int fvox_concatTextMatrix(FvoxDoc* doc, float a, float b, float c, float d, float e, float f) {
    if (!doc)
        return -1;
    std::array<float, 6> m = doc->textMatrix;
    fvox_multiplyMatrix(m, {a, b, c, d, e, f});
    return writeTextMatrix(doc, m);
}

int fvox_rotateText(FvoxDoc* doc, float degrees) {
    const double radians = kTextPi * degrees / 180;
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    return fvox_concatTextMatrix(doc, c, s, -s, c, 0, 0);
}

int fvox_skewText(FvoxDoc* doc, float alpha, float beta) {
    const auto ta = static_cast<float>(std::tan(kTextPi * alpha / 180));
    const auto tb = static_cast<float>(std::tan(kTextPi * beta / 180));
    return fvox_concatTextMatrix(doc, 1, ta, tb, 1, 0, 0);
}

int fvox_rawTextPosition(FvoxDoc* doc, float x, float y) {
    return one(doc, "%.3f %.3f Td\n", {x, y});
}

int fvox_textPosition(FvoxDoc* doc, float x, float y) {
    const float px = fvox_xDomain2Points(doc, x);
    const float py = fvox_yDomain2Points(doc, y);
    return fvox_rawTextPosition(doc, px, py);
}

int fvox_textNextLine(FvoxDoc* doc) {
    return one(doc, "T*\n");
}

void fvox_resetTextState(FvoxDoc* doc) {
    if (doc)
        doc->textMatrix = {1, 0, 0, 1, 0, 0};
}

// ---- Metrics ------------------------------------------------------------------------------

float fvox_capHeight(FvoxDoc* doc) {
    return metric(doc, &FvoxBuiltinMetrics::capHeight, &FvoxFontDescriptor::capHeight);
}

float fvox_ascent(FvoxDoc* doc) {
    return metric(doc, &FvoxBuiltinMetrics::ascent, &FvoxFontDescriptor::ascent);
}

float fvox_descent(FvoxDoc* doc) {
    return metric(doc, &FvoxBuiltinMetrics::descent, &FvoxFontDescriptor::descent);
}

float fvox_stringWidth(FvoxDoc* doc, const char* text) {
    const FvoxFont* font = currentFontOrReport(doc);
    return font ? widthOf(doc, *font, text ? text : "") : 0;
}
