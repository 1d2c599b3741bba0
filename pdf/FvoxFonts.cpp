// Font selection by name and encoding, the table of built-in fonts with
// their descriptor values, and the font, descriptor and CID font objects of
// the finished file.

#include <algorithm>
#include <cmath>

#include "FvoxFontTables.h"

namespace {

constexpr const char* kCjkStyleGothic = "/Panose <0801020b0600000000000000>";
constexpr const char* kCjkStyleMincho = "/Panose <010502020400000000000000>";
constexpr const char* kJapan1 = "/Registry (Adobe) /Ordering (Japan1) /Supplement 2";
constexpr const char* kKorea1 = "/Registry (Adobe) /Ordering (Korea1) /Supplement 1";
constexpr const char* kCns1 = "/Registry (Adobe) /Ordering (CNS1) /Supplement 0";
constexpr const char* kGb1 = "/Registry (Adobe) /Ordering (GB1) /Supplement 2";
constexpr const char* kJapanW = "[ 1 95 500 231 632 500 ]";
constexpr const char* kKoreaW = "[ 1 95 500 8094 8190 500 ]";
constexpr const char* kCnsW = "[ 1 95 500 13648 13742 500 ]";
constexpr const char* kGbW = "[ 1 95 500 814 939 500 7712 [ 500 ] 7716 [ 500 ] ]";

const char* const kEncodingNames[] = {"WinAnsiEncoding", "MacRomanEncoding", "MacExpertEncoding",
                                      "StandardEncoding"};
constexpr int kNoEncodingIndex = 3;

// The rows are made once and shared by every entry of the same font.
std::shared_ptr<const FvoxWidths> builtinWidths(int fontIndex) {
    // Builds one shared row per width font on the first call and keeps them for the program's
    // life. fontIndex must be 0 to 40, since only those fonts have rows; makeEntry calls this only
    // for the two kinds below kFvoxFirstCjkFont.
    static const std::vector<std::shared_ptr<const FvoxWidths>> rows = [] {
        std::vector<std::shared_ptr<const FvoxWidths>> all;
        for (const auto& source : kFvoxBuiltinWidths) {
            auto row = std::make_shared<FvoxWidths>();
            std::copy(std::begin(source), std::end(source), row->begin());
            all.push_back(std::move(row));
        }
        return all;
    }();
    return rows[static_cast<size_t>(fontIndex)];
}

// The font index of a built-in name: exact for 0-40, by prefix for the CJK
// fonts; -1 when none matches.
int builtinIndex(std::string_view name) {
    // Scans in table order and the first match wins. A CJK name matches when it begins with a
    // table name, so a table name followed by any suffix still selects that font. Names of fonts 0
    // to 40 must match exactly.
    for (int i = 0; i < kFvoxBuiltinFonts; ++i) {
        const std::string_view builtin = kFvoxBuiltinMetrics[i].name;
        if (i < kFvoxFirstCjkFont ? name == builtin : name.starts_with(builtin))
            return i;
    }
    return -1;
}

// Maps index ranges to kinds: 0 to 13 are base fonts with no descriptor, 14 to 40 are built-in
// Type1 fonts with a descriptor, 41 to 47 are CJK fonts, and 48 and up are loaded fonts at
// position fontIndex minus 48.
int kindOf(int fontIndex) {
    if (fontIndex < kFvoxFirstBuiltinType1)
        return kFvoxBaseFont;
    if (fontIndex < kFvoxFirstCjkFont)
        return kFvoxBuiltinType1;
    if (fontIndex < kFvoxBuiltinFonts)
        return kFvoxCjkFont;
    return kFvoxExternalType1;
}

// The descriptor takes the requested name as its FontName, so a CJK request with a suffix keeps
// that suffix. Fonts 0 to 40 leave the CJK-only fields at zero and the style empty.
std::shared_ptr<FvoxFontDescriptor> builtinDescriptor(int fontIndex, const std::string& name) {
    const FvoxBuiltinMetrics& m = kFvoxBuiltinMetrics[fontIndex];
    auto d = std::make_shared<FvoxFontDescriptor>();
    d->ascent = m.ascent;
    d->capHeight = m.capHeight;
    d->descent = m.descent;
    d->flags = m.flags;
    d->fontBBox = {m.bbox[0], m.bbox[1], m.bbox[2], m.bbox[3]};
    // The requested name, not the table name, becomes FontName.
    d->fontName = name;
    d->italicAngle = m.italicAngle;
    d->stemV = m.stemV;
    d->stemH = m.stemH;
    d->xHeight = m.xHeight;
    d->missingWidth = m.missingWidth;
    d->leading = m.leading;
    d->maxWidth = m.maxWidth;
    d->avgWidth = m.avgWidth;
    d->style = m.style ? m.style : "";
    return d;
}

// Finds or loads the font for a requested name; the name becomes
// "Times-Roman" when nothing can be loaded.
int resolveFontIndex(FvoxDoc* doc, std::string& name) {
    // Lookup order: built-in names first, then fonts already loaded, and only then a new load. A
    // loaded font reached by name is never loaded twice.
    if (const int index = builtinIndex(name); index >= 0)
        return index;
    for (size_t n = 0; n < doc->externalFonts.size(); ++n)
        if (doc->externalFonts[n].name == name)
            return kFvoxBuiltinFonts + static_cast<int>(n);
    // Loading is capped by maxFonts, the same limit that fvox_setFont applies to entries.
    if (static_cast<int>(doc->externalFonts.size()) < doc->maxFonts) {
        FvoxFont probe;
        auto descriptor = std::make_shared<FvoxFontDescriptor>();
        auto widths = std::make_shared<FvoxWidths>();
        // On a failed load the probe, descriptor and widths are dropped and nothing is recorded.
        if (_fvox_loadExternalFont(doc, name.c_str(), probe, *descriptor, *widths) == 0) {
            doc->externalFonts.push_back(
                {name, std::move(widths), std::move(descriptor), probe.firstChar, probe.lastChar});
            // The index of the font just appended. For example, with one font already loaded the
            // new one gets 48 + 2 - 1 = 49.
            return kFvoxBuiltinFonts + static_cast<int>(doc->externalFonts.size()) - 1;
        }
    }
    fvox_error(doc, 1, kFvoxTag, "Font not found: %s >> substituting Times-Roman.", name);
    // The caller's string is rewritten, so the entry lookup that follows in fvox_setFont uses the
    // substituted name.
    name = "Times-Roman";
    // Table entry 4 is Times-Roman; that entry has to stay at this position.
    return 4;
}

FvoxFont makeEntry(FvoxDoc* doc, int entryIndex, int fontIndex, const std::string& name,
                   const char* encoding) {
    FvoxFont font;
    // The resource name carries the entry's position in doc->fonts, for example "Ffvox3" for the
    // fourth entry.
    font.resourceName = fvox_format("Ffvox%d", entryIndex);
    font.fontIndex = fontIndex;
    font.kind = kindOf(fontIndex);
    font.requestedName = name;
    if (encoding) {
        font.hasEncoding = true;
        font.encodingName = encoding;
        // An encoding name that is not in kEncodingNames keeps index 0 and so uses the code as the
        // slot, but its name is still written as /Encoding.
        font.encodingIndex = 0;
        for (int e = 0; e < 4; ++e)
            if (font.encodingName == kEncodingNames[e])
                font.encodingIndex = e;
    } else {
        // With no encoding, widths are looked up through the StandardEncoding table, the same as
        // an explicit StandardEncoding.
        font.encodingIndex = kNoEncodingIndex;
    }
    switch (font.kind) {
    case kFvoxBaseFont:
    case kFvoxBuiltinType1:
        // Built-in Type1 fonts always cover codes 32 to 255; base fonts get no descriptor.
        font.baseFont = name;
        font.firstChar = 32;
        font.lastChar = 255;
        font.widths = builtinWidths(fontIndex);
        if (font.kind == kFvoxBuiltinType1)
            font.descriptor = builtinDescriptor(fontIndex, name);
        break;
    case kFvoxCjkFont: {
        font.baseFont = name;
        // Each CJK entry gets its own descriptor and CID font object, so nothing here is shared
        // between entries.
        font.descriptor = builtinDescriptor(fontIndex, name);
        const FvoxBuiltinMetrics& m = kFvoxBuiltinMetrics[fontIndex];
        font.cidFont = std::make_shared<FvoxCidFont>();
        font.cidFont->systemInfo = m.systemInfo;
        font.cidFont->widths = m.widths;
        // Any CJK selection raises the required PDF version to at least 1.2.
        fvox_requirePDFVersion(doc, 1, 2);
        break;
    }
    default: {
        // Every entry of a loaded font shares what the loader made.
        const FvoxLoadedFont& loaded =
            doc->externalFonts[static_cast<size_t>(fontIndex - kFvoxBuiltinFonts)];
        font.descriptor = loaded.descriptor;
        font.widths = loaded.widths;
        font.firstChar = loaded.firstChar;
        font.lastChar = loaded.lastChar;
        // BaseFont comes from the loader's descriptor, not from the requested name.
        font.baseFont = loaded.descriptor->fontName;
        break;
    }
    }
    return font;
}

// ---- Font objects -------------------------------------------------------------

void writeWidths(FvoxDoc* doc, const FvoxFont& font) {
    std::string line = "/Widths [";
    // Writes lastChar - firstChar + 1 widths. A newline goes before positions 16, 32 and so on:
    // for 32 to 255 that gives 224 numbers, 15 on the first line and 16 on each line after it.
    for (int code = font.firstChar, position = 1; code <= font.lastChar; ++code, ++position) {
        if (position % 16 == 0)
            line += '\n';
        line += fvox_format("%d ", (*font.widths)[static_cast<size_t>(fvox_widthSlot(font, code))]);
    }
    line += "]\n";
    fvox_writeOutString(doc, line.c_str());
}

void writeFont(FvoxDoc* doc, const FvoxFont& font) {
    fvox_beginObject(doc, font.objectNumber);
    fvox_writeOutFormatted(doc, "<<\n/Type /Font\n/Subtype /%s\n/Name /%s\n/BaseFont /%s\n",
                           {font.kind == kFvoxCjkFont ? "Type0" : "Type1", font.resourceName,
                            fvox_escapeName(font.baseFont)});
    // Fonts 12 and 13 never get /Encoding, even when one was requested, because their widths
    // follow their own code order.
    if (font.hasEncoding && font.fontIndex != 12 && font.fontIndex != 13)
        fvox_writeOutFormatted(doc, "/Encoding /%s\n", {fvox_escapeName(font.encodingName)});
    // Only Type1 fonts with a descriptor carry FirstChar, LastChar, Widths and a descriptor
    // reference. Base fonts write only the name entries, and Type0 fonts point to their CID font.
    if (font.kind == kFvoxBuiltinType1 || font.kind == kFvoxExternalType1) {
        fvox_writeOutFormatted(doc, "/FirstChar %d\n/LastChar %d\n",
                               {font.firstChar, font.lastChar});
        writeWidths(doc, font);
        // This relies on fvox_numberFontObjects having numbered the descriptor before this call.
        fvox_writeOutFormatted(doc, "/FontDescriptor %d 0 R\n", {font.descriptor->objectNumber});
    }
    if (font.kind == kFvoxCjkFont)
        fvox_writeOutFormatted(doc, "/DescendantFonts [ %d 0 R ]\n", {font.cidFont->objectNumber});
    fvox_writeOutString(doc, ">>\n");
    fvox_endObject(doc);
}

void writeDescriptor(FvoxDoc* doc, const FvoxFontDescriptor& d, int kind) {
    fvox_beginObject(doc, d.objectNumber);
    fvox_writeOutFormatted(doc,
                           "<<\n/Type /FontDescriptor\n/Ascent %d\n/CapHeight %d\n/Descent %d\n"
                           "/Flags %ld\n/FontBBox [%d %d %d %d]\n/FontName /%s\n"
                           "/ItalicAngle %g\n/StemV %d\n/XHeight %d\n",
                           {d.ascent, d.capHeight, d.descent, d.flags, d.fontBBox[0], d.fontBBox[1],
                            d.fontBBox[2], d.fontBBox[3], fvox_escapeName(d.fontName),
                            d.italicAngle, d.stemV, d.xHeight});
    // The CJK-only keys are written only for that kind. The style string goes inside << >> exactly
    // as stored.
    if (kind == kFvoxCjkFont)
        fvox_writeOutFormatted(
            doc,
            "/StemH %d\n/MissingWidth %d\n/Leading %d\n/MaxWidth %d\n"
            "/AvgWidth %d\n/Style << %s >>\n",
            {d.stemH, d.missingWidth, d.leading, d.maxWidth, d.avgWidth, d.style});
    // A descriptor refers to a font file only when one is attached.
    if (d.fontFile)
        fvox_writeOutFormatted(doc, "/FontFile %d 0 R\n", {d.fontFile->objectNumber});
    fvox_writeOutString(doc, ">>\n");
    fvox_endObject(doc);
}

void writeCidFont(FvoxDoc* doc, const FvoxFont& font) {
    const FvoxCidFont& cid = *font.cidFont;
    fvox_beginObject(doc, cid.objectNumber);
    // The CIDSystemInfo and W strings come from the metrics table and are inserted verbatim.
    fvox_writeOutFormatted(doc,
                           "<<\n/Type /Font\n/Subtype /CIDFontType2\n/BaseFont /%s\n"
                           "/FontDescriptor %d 0 R\n/CIDSystemInfo << %s >>\n/DW %d\n/W %s\n>>\n",
                           {fvox_escapeName(font.baseFont), font.descriptor->objectNumber,
                            cid.systemInfo, cid.dw, cid.widths});
    fvox_endObject(doc);
}

void writeFontFile(FvoxDoc* doc, const FvoxFontFile& file) {
    fvox_beginObject(doc, file.objectNumber);
    // /Length is the byte count of data. The three Length1 to Length3 values are taken from the
    // file as given.
    fvox_writeOutFormatted(
        doc, "<<\n/Length %ld\n/Length1 %ld\n/Length2 %ld\n/Length3 %ld\n>>\nstream\n",
        {file.data.size(), file.length1, file.length2, file.length3});
    fvox_writeOutBytes(doc, file.data.data(), file.data.size());
    fvox_writeOutString(doc, "\nendstream\n");
    fvox_endObject(doc);
}

} // namespace

// The position in this table is the font index used everywhere: kindOf ranges, the Times-Roman
// fallback at 4, the special fonts 12 and 13, and the CJK fonts last from 41. Entries 0 to 40
// leave the CJK-only fields at zero or null.
const FvoxBuiltinMetrics kFvoxBuiltinMetrics[kFvoxBuiltinFonts] = {
    // name, Ascent, CapHeight, Descent, Flags, FontBBox, ItalicAngle, StemV, XHeight,
    // StemH, MissingWidth, Leading, MaxWidth, AvgWidth, CJK Style, CIDSystemInfo, W
    {"Helvetica", 718, 718, -207, 32, {-166, -225, 1000, 931}, 0, 0, 523},
    {"Helvetica-Bold", 718, 718, -207, 0, {-170, -228, 1003, 962}, 0, 0, 532},
    {"Helvetica-Oblique", 718, 718, -207, 96, {-170, -225, 1116, 931}, -12, 0, 523},
    {"Helvetica-BoldOblique", 718, 718, -207, 0, {-174, -228, 1114, 962}, -12, 0, 532},
    {"Times-Roman", 683, 662, -217, 0, {-168, -218, 1000, 898}, 0, 0, 450},
    {"Times-Bold", 676, 676, -205, 0, {-168, -218, 1000, 935}, 0, 0, 461},
    {"Times-Italic", 683, 653, -205, 0, {-169, -217, 1010, 883}, -15.5f, 0, 441},
    {"Times-BoldItalic", 699, 669, -205, 0, {-200, -218, 996, 921}, -15, 0, 462},
    {"Courier", 629, 562, -157, 0, {-28, -250, 628, 805}, 0, 0, 426},
    {"Courier-Bold", 626, 562, -142, 0, {-113, -250, 749, 801}, 0, 0, 439},
    {"Courier-Oblique", 629, 562, -157, 0, {-28, -250, 742, 805}, -12, 0, 426},
    {"Courier-BoldOblique", 626, 562, -142, 0, {-56, -250, 868, 801}, -12, 0, 439},
    {"Symbol", 718, 718, -207, 0, {-180, -293, 1090, 1010}, 0, 0, 0},
    {"ZapfDingbats", 718, 718, -207, 0, {-1, -143, 981, 820}, 0, 0, 0},
    {"AvantGarde-Book", 740, 740, -192, 32, {-113, -222, 1148, 955}, 0, 70, 547},
    {"AvantGarde-BookOblique", 740, 740, -192, 96, {-113, -222, 1279, 955}, -10.5f, 70, 547},
    {"AvantGarde-Demi", 740, 740, -185, 262176, {-123, -251, 1222, 1021}, 0, 133, 555},
    {"AvantGarde-DemiOblique", 740, 740, -185, 262240, {-123, -251, 1256, 1021}, -10.5f, 133, 555},
    {"Bookman-Demi", 725, 681, -212, 262178, {-194, -250, 1346, 934}, 0, 167, 502},
    {"Bookman-DemiItalic", 732, 681, -213, 262242, {-231, -250, 1333, 941}, -10, 172, 515},
    {"Bookman-Light", 717, 681, -228, 34, {-188, -251, 1266, 908}, 0, 96, 484},
    {"Bookman-LightItalic", 717, 681, -212, 98, {-228, -250, 1269, 883}, -10, 96, 494},
    {"Helvetica-Narrow", 718, 718, -207, 32, {-136, -225, 820, 931}, 0, 88, 523},
    {"Helvetica-Narrow-Oblique", 718, 718, -207, 96, {-139, -225, 915, 931}, -12, 88, 523},
    {"Helvetica-Narrow-Bold", 718, 718, -207, 262176, {-139, -228, 822, 962}, 0, 140, 532},
    {"Helvetica-Narrow-BoldOblique", 718, 718, -207, 262240, {-143, -228, 913, 962}, -12, 140, 532},
    {"NewCenturySchlbk-Roman", 737, 722, -205, 34, {-195, -250, 1000, 965}, 0, 92, 464},
    {"NewCenturySchlbk-Italic", 737, 722, -205, 98, {-166, -250, 994, 958}, -16, 80, 466},
    {"NewCenturySchlbk-Bold", 737, 722, -205, 262178, {-165, -250, 1000, 988}, 0, 154, 475},
    {"NewCenturySchlbk-BoldItalic", 737, 722, -205, 262242, {-205, -250, 1147, 991}, -16, 150, 477},
    {"Palatino-Roman", 726, 692, -281, 34, {-166, -283, 1021, 927}, 0, 84, 469},
    {"Palatino-Italic", 733, 692, -276, 98, {-170, -276, 1010, 918}, -10, 84, 482},
    {"Palatino-Bold", 720, 681, -258, 262178, {-152, -266, 1000, 924}, 0, 122, 471},
    {"Palatino-BoldItalic", 726, 681, -271, 262242, {-170, -271, 1073, 926}, -10, 122, 469},
    {"ZapfChancery-MediumItalic", 714, 708, -314, 98, {-181, -314, 1065, 831}, -14, 70, 438},
    {"Helvetica-Condensed", 750, 750, -188, 32, {-174, -224, 1071, 990}, 0, 79, 556},
    {"Helvetica-Condensed-Bold", 750, 750, -189, 262176, {-169, -228, 1091, 971}, 0, 130, 564},
    {"Helvetica-Condensed-Oblique", 750, 750, -188, 96, {-174, -224, 1118, 990}, -12, 79, 556},
    {"Helvetica-Condensed-BoldObl", 750, 750, -189, 262240, {-169, -228, 1141, 971}, -12, 130, 564},
    {"FVOX-Monospace", 718, 718, -207, 33, {-166, -225, 1000, 931}, 0, 84, 523},
    {"FVOX-SmallCap", 683, 662, -217, 131106, {-168, -218, 1000, 898}, 0, 84, 480},
    {"HeiseiKakuGo-W5",
     875,
     718,
     -125,
     4,
     {-92, -250, 1010, 922},
     0,
     93,
     500,
     93,
     500,
     250,
     1000,
     689,
     kCjkStyleGothic,
     kJapan1,
     kJapanW},
    {"HeiseiMin-W3",
     857,
     718,
     -143,
     6,
     {-123, -257, 1001, 910},
     0,
     93,
     500,
     31,
     500,
     250,
     1000,
     702,
     kCjkStyleMincho,
     kJapan1,
     kJapanW},
    {"HYGoThic-Medium",
     880,
     880,
     -120,
     4,
     {-6, -145, 1003, 880},
     0,
     93,
     616,
     93,
     500,
     250,
     1000,
     1000,
     kCjkStyleGothic,
     kKorea1,
     kKoreaW},
    {"HYSMyeongJo-Medium",
     880,
     880,
     -120,
     6,
     {0, -148, 1001, 880},
     0,
     93,
     616,
     93,
     500,
     250,
     1000,
     1000,
     kCjkStyleMincho,
     kKorea1,
     kKoreaW},
    {"MHei-Medium",
     880,
     880,
     -120,
     4,
     {-45, -250, 1015, 887},
     0,
     93,
     616,
     93,
     500,
     250,
     1000,
     1000,
     kCjkStyleGothic,
     kCns1,
     kCnsW},
    {"MSung-Light",
     880,
     880,
     -120,
     6,
     {-160, -249, 1015, 888},
     0,
     93,
     616,
     93,
     500,
     250,
     1000,
     1000,
     kCjkStyleMincho,
     kCns1,
     kCnsW},
    {"STSong-Light",
     880,
     880,
     -120,
     6,
     {-25, -254, 1000, 880},
     0,
     93,
     616,
     93,
     500,
     250,
     1000,
     1000,
     kCjkStyleMincho,
     kGb1,
     kGbW},
};

int fvox_widthSlot(const FvoxFont& font, int code) {
    // Symbol and ZapfDingbats have their own encoding: the code is the slot.
    if (font.encodingIndex == 0 || font.fontIndex == 12 || font.fontIndex == 13)
        return code;
    // Only the low byte is used: code 0x141 reads slot entry 0x41.
    const auto byte = static_cast<size_t>(code & 0xFF);
    switch (font.encodingIndex) {
    case 1:
        return kFvoxMacRomanSlots[byte];
    case 2:
        return kFvoxMacExpertSlots[byte];
    // Index 3 lands here, whether it came from StandardEncoding or from no encoding at all.
    default:
        return kFvoxStandardSlots[byte];
    }
}

const uint16_t* fvox_builtinWidths(const char* name) {
    // A null name, an unknown name or a CJK name (index 41 or above) all give nullptr.
    const int index = name ? builtinIndex(name) : -1;
    // WinAnsiEncoding, like the fonts' own encodings, takes the code as slot.
    return index >= 0 && index < kFvoxWidthFonts ? kFvoxBuiltinWidths[index] : nullptr;
}

// Returns 0 when an entry has both the same name and the same encoding, 1 when only the name
// matches, and 2 otherwise. A null doc or name also returns 2 and leaves both outputs untouched.
int fvox_findFontInUse(FvoxDoc* doc, const char* name, const char* encoding, int* index,
                       int* sameNameIndex) {
    if (!doc || !name)
        return 2;
    int found = -1;
    int sameName = -1;
    for (size_t i = 0; i < doc->fonts.size(); ++i) {
        const FvoxFont& font = doc->fonts[i];
        if (font.requestedName != name)
            continue;
        if (sameName < 0)
            sameName = static_cast<int>(i);
        // A request without an encoding matches only an entry that has none, and a request with
        // one matches only the same encoding name.
        const bool sameEncoding =
            encoding ? font.hasEncoding && font.encodingName == encoding : !font.hasEncoding;
        if (sameEncoding) {
            found = static_cast<int>(i);
            break;
        }
    }
    if (sameNameIndex)
        *sameNameIndex = sameName;
    // When nothing matches, index is the position a new entry would take, which is the current
    // size.
    if (index)
        *index = found >= 0 ? found : static_cast<int>(doc->fonts.size());
    return found >= 0 ? 0 : sameName >= 0 ? 1 : 2;
}

int fvox_setFont(FvoxDoc* doc, const char* name, const char* encoding, float size) {
    if (!doc)
        return -1;
    if (!name) {
        fvox_error(doc, 1, kFvoxTag, "fvox_setFont() needs a font name");
        return -1;
    }
    if (!std::isfinite(size)) {
        // Refused before anything is recorded: a page that counted the font
        // as selected would show its texts without any Tf.
        fvox_error(doc, 1, kFvoxTag, "Cannot write a non-finite number: %s", "/%s %.3f Tf");
        return -1;
    }
    std::string requested = name;
    const int fontIndex = resolveFontIndex(doc, requested);
    int entry = 0;
    // A new entry is appended at the position returned here, so its resource name and its index in
    // doc->fonts always agree.
    if (fvox_findFontInUse(doc, requested.c_str(), encoding, &entry, nullptr) != 0) {
        // The limit is checked before the push, so doc->fonts never grows past maxFonts.
        if (doc->fonts.size() >= static_cast<size_t>(doc->maxFonts)) {
            fvox_error(doc, 1, kFvoxTag,
                       "Too many fonts in this PDF: %d. Increase limit by fvox_open()",
                       doc->fonts.size());
            return 1;
        }
        doc->fonts.push_back(makeEntry(doc, entry, fontIndex, requested, encoding));
    }
    doc->currentFont = entry;
    // Each page lists an entry at most once, however often the font is selected on it.
    if (FvoxPage* page = fvox_activePage(doc);
        page &&
        std::find(page->fontsUsed.begin(), page->fontsUsed.end(), entry) == page->fontsUsed.end())
        page->fontsUsed.push_back(entry);
    doc->insideText = true;
    if (FvoxContent(doc)
            .line("/%s %.3f Tf\n", {doc->fonts[static_cast<size_t>(entry)].resourceName, size})
            .commit() != 0)
        return -1;
    // The size is recorded only after the Tf line was committed.
    doc->fontSize = size;
    return 0;
}

void fvox_freeExternalFonts(FvoxDoc* doc) {
    if (!doc)
        return;
    // Shared widths, descriptors and font files go with their last user.
    doc->fonts.clear();
    doc->externalFonts.clear();
    // No entry is current afterwards; a later fvox_setFont sets it again.
    doc->currentFont = -1;
}

// ---- File writer's part -----------------------------------------------------------

int fvox_numberFontObjects(FvoxDoc* doc, int next) {
    // This must run before fvox_writeFontObjects, because the writers emit references to these
    // numbers.
    for (FvoxFont& font : doc->fonts) {
        font.objectNumber = next++;
        // Base fonts have a null descriptor, and the kind test comes first so it is never
        // dereferenced. A descriptor that is already numbered is skipped, so two entries of one
        // loaded font share its objects. For example, with next = 10 the first entry gets 10, its
        // descriptor 11 and its file 12, and the second entry gets 13.
        if (font.kind == kFvoxBaseFont || font.descriptor->state != kFvoxObjectNew)
            continue;
        font.descriptor->objectNumber = next++;
        font.descriptor->state = kFvoxObjectNumbered;
        // A CID font is numbered together with its descriptor, in the same pass.
        if (font.kind == kFvoxCjkFont && font.cidFont->state == kFvoxObjectNew) {
            font.cidFont->objectNumber = next++;
            font.cidFont->state = kFvoxObjectNumbered;
        }
        FvoxFontFile* file = font.descriptor->fontFile.get();
        if (font.kind == kFvoxExternalType1 && file && file->state == kFvoxObjectNew) {
            file->objectNumber = next++;
            file->state = kFvoxObjectNumbered;
        }
    }
    return next;
}

void fvox_writeFontObjects(FvoxDoc* doc) {
    for (const FvoxFont& font : doc->fonts) {
        writeFont(doc, font);
        // Each entry gets its own font object. Shared descriptors and files are written once, and
        // their state moves to written.
        if (font.kind == kFvoxBaseFont || font.descriptor->state >= kFvoxObjectWritten)
            continue;
        writeDescriptor(doc, *font.descriptor, font.kind);
        font.descriptor->state = kFvoxObjectWritten;
        if (font.kind == kFvoxCjkFont && font.cidFont->state < kFvoxObjectWritten) {
            writeCidFont(doc, font);
            font.cidFont->state = kFvoxObjectWritten;
        }
        FvoxFontFile* file = font.descriptor->fontFile.get();
        // A font file is written only for loaded fonts and only once, however many entries share
        // its descriptor.
        if (font.kind == kFvoxExternalType1 && file && file->state < kFvoxObjectWritten) {
            writeFontFile(doc, *file);
            file->state = kFvoxObjectWritten;
        }
    }
}
