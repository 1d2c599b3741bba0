#!/usr/bin/env python3
"""Writes pdf/FvoxFontWidths.cpp: the glyph widths of the PDF writer's
built-in fonts and the translation tables of MacRomanEncoding and
StandardEncoding.

The widths come from the AFM files of the URW base 35 fonts (Debian's
fonts-urw-base35), the metric twins of the standard PostScript fonts. The
package is needed only to run this script, never to build or test:

    apt-get install fonts-urw-base35
    python3 tools/gen_font_widths.py > pdf/FvoxFontWidths.cpp

Every row has 269 slots: 0-255 in WinAnsiEncoding order, then 13 glyphs that
WinAnsiEncoding lacks (EXTRA_GLYPHS). Symbol and ZapfDingbats keep their own
built-in encoding: their slots are the codes of their AFM files.

Three families have no free metrics and are derived here:
- Helvetica-Condensed (four styles): the Helvetica widths of the same style
  scaled by CONDENSED_SCALE, the proportion of Helvetica-Narrow to Helvetica.
- FVOX-SmallCap: the Times-Roman widths, with every lower-case letter given
  the width of its capital scaled by SMALL_CAP_SCALE (the small capital),
  germandbls as two small S.
- FVOX-Monospace: 400 everywhere.
"""

import os
import sys

AFM_DIR = os.environ.get("AFM_DIR", "/usr/share/fonts/type1/urw-base35")

CONDENSED_SCALE = 0.82
SMALL_CAP_SCALE = 0.8

WIN_ANSI = [None] * 32 + """space exclam quotedbl numbersign dollar percent ampersand quotesingle
parenleft parenright asterisk plus comma hyphen period slash zero one two three four five six seven
eight nine colon semicolon less equal greater question at A B C D E F G H I J K L M N O P Q R S T U
V W X Y Z bracketleft backslash bracketright asciicircum underscore grave a b c d e f g h i j k l m n
o p q r s t u v w x y z braceleft bar braceright asciitilde bullet Euro bullet quotesinglbase florin
quotedblbase ellipsis dagger daggerdbl circumflex perthousand Scaron guilsinglleft OE bullet Zcaron
bullet bullet quoteleft quoteright quotedblleft quotedblright bullet endash emdash tilde trademark
scaron guilsinglright oe bullet zcaron Ydieresis space exclamdown cent sterling currency yen brokenbar
section dieresis copyright ordfeminine guillemotleft logicalnot hyphen registered macron degree
plusminus twosuperior threesuperior acute mu paragraph periodcentered cedilla onesuperior
ordmasculine guillemotright onequarter onehalf threequarters questiondown Agrave Aacute Acircumflex
Atilde Adieresis Aring AE Ccedilla Egrave Eacute Ecircumflex Edieresis Igrave Iacute Icircumflex
Idieresis Eth Ntilde Ograve Oacute Ocircumflex Otilde Odieresis multiply Oslash Ugrave Uacute
Ucircumflex Udieresis Yacute Thorn germandbls agrave aacute acircumflex atilde adieresis aring ae
ccedilla egrave eacute ecircumflex edieresis igrave iacute icircumflex idieresis eth ntilde ograve
oacute ocircumflex otilde odieresis divide oslash ugrave uacute ucircumflex udieresis yacute thorn
ydieresis""".split()
assert len(WIN_ANSI) == 256

EXTRA_GLYPHS = """Lslash breve caron dotaccent dotlessi fi fl fraction hungarumlaut lslash minus
ogonek ring""".split()
assert len(EXTRA_GLYPHS) == 13

MAC_ROMAN_HIGH = """Adieresis Aring Ccedilla Eacute Ntilde Odieresis Udieresis aacute agrave
acircumflex adieresis atilde aring ccedilla eacute egrave ecircumflex edieresis iacute igrave
icircumflex idieresis ntilde oacute ograve ocircumflex odieresis otilde uacute ugrave ucircumflex
udieresis dagger degree cent sterling section bullet paragraph germandbls registered copyright
trademark acute dieresis notequal AE Oslash infinity plusminus lessequal greaterequal yen mu
partialdiff summation product pi integral ordfeminine ordmasculine Omega ae oslash questiondown
exclamdown logicalnot radical florin approxequal Delta guillemotleft guillemotright ellipsis space
Agrave Atilde Otilde OE oe endash emdash quotedblleft quotedblright quoteleft quoteright divide
lozenge ydieresis Ydieresis fraction currency guilsinglleft guilsinglright fi fl daggerdbl
periodcentered quotesinglbase quotedblbase perthousand Acircumflex Ecircumflex Aacute Edieresis
Egrave Iacute Icircumflex Idieresis Igrave Oacute Ocircumflex apple Ograve Uacute Ucircumflex Ugrave
dotlessi circumflex tilde macron breve dotaccent ring cedilla hungarumlaut ogonek caron""".split()
assert len(MAC_ROMAN_HIGH) == 128

# Font index -> AFM file, in the order of the built-in font table.
AFM_FILES = [
    "NimbusSans-Regular", "NimbusSans-Bold", "NimbusSans-Italic", "NimbusSans-BoldItalic",
    "NimbusRoman-Regular", "NimbusRoman-Bold", "NimbusRoman-Italic", "NimbusRoman-BoldItalic",
    "NimbusMonoPS-Regular", "NimbusMonoPS-Bold", "NimbusMonoPS-Italic", "NimbusMonoPS-BoldItalic",
    "StandardSymbolsPS", "D050000L",
    "URWGothic-Book", "URWGothic-BookOblique", "URWGothic-Demi", "URWGothic-DemiOblique",
    "URWBookman-Demi", "URWBookman-DemiItalic", "URWBookman-Light", "URWBookman-LightItalic",
    "NimbusSansNarrow-Regular", "NimbusSansNarrow-Oblique", "NimbusSansNarrow-Bold",
    "NimbusSansNarrow-BoldOblique",
    "C059-Roman", "C059-Italic", "C059-Bold", "C059-BdIta",
    "P052-Roman", "P052-Italic", "P052-Bold", "P052-BoldItalic",
    "Z003-MediumItalic",
]
NAMES = """Helvetica Helvetica-Bold Helvetica-Oblique Helvetica-BoldOblique Times-Roman Times-Bold
Times-Italic Times-BoldItalic Courier Courier-Bold Courier-Oblique Courier-BoldOblique Symbol
ZapfDingbats AvantGarde-Book AvantGarde-BookOblique AvantGarde-Demi AvantGarde-DemiOblique
Bookman-Demi Bookman-DemiItalic Bookman-Light Bookman-LightItalic Helvetica-Narrow
Helvetica-Narrow-Oblique Helvetica-Narrow-Bold Helvetica-Narrow-BoldOblique NewCenturySchlbk-Roman
NewCenturySchlbk-Italic NewCenturySchlbk-Bold NewCenturySchlbk-BoldItalic Palatino-Roman
Palatino-Italic Palatino-Bold Palatino-BoldItalic ZapfChancery-MediumItalic Helvetica-Condensed
Helvetica-Condensed-Bold Helvetica-Condensed-Oblique Helvetica-Condensed-BoldObl FVOX-Monospace
FVOX-SmallCap""".split()
assert len(NAMES) == 41
SLOTS = 269


def read_afm(name):
    """Returns ({glyph name: width}, {code: width}, {code: glyph name})."""
    by_name, by_code, names = {}, {}, {}
    with open(os.path.join(AFM_DIR, name + ".afm"), encoding="latin-1") as afm:
        for line in afm:
            if not line.startswith("C "):
                continue
            fields = {}
            for part in line.split(";"):
                words = part.split()
                if len(words) >= 2:
                    fields[words[0]] = words[1]
            code, width, glyph = int(fields["C"]), int(fields["WX"]), fields["N"]
            by_name[glyph] = width
            if code >= 0:
                by_code[code] = width
                names[code] = glyph
    return by_name, by_code, names


def row_by_name(widths):
    glyphs = WIN_ANSI + EXTRA_GLYPHS
    return [widths.get(g, 0) if g else 0 for g in glyphs]


def slot_of(glyph):
    if glyph is None:
        return 0
    if glyph in WIN_ANSI:
        return WIN_ANSI.index(glyph)
    if glyph in EXTRA_GLYPHS:
        return 256 + EXTRA_GLYPHS.index(glyph)
    return 0


def small_capital(name):
    """The capital whose small form stands for a lower-case glyph, or None."""
    special = {"germandbls": None, "ae": "AE", "oe": "OE", "oslash": "Oslash", "eth": "Eth",
               "thorn": "Thorn", "dotlessi": "I", "lslash": "Lslash", "ydieresis": "Ydieresis",
               "scaron": "Scaron", "zcaron": "Zcaron"}
    if name in special:
        return special[name]
    if name and name[0].islower() and (len(name) == 1 or name[1:] in (
            "grave", "acute", "circumflex", "tilde", "dieresis", "ring", "cedilla")):
        return name[0].upper() + name[1:]
    return None


def main():
    rows = []
    standard_names = {}
    for index, afm in enumerate(AFM_FILES):
        by_name, by_code, names = read_afm(afm)
        if index in (12, 13):
            row = [by_code.get(c, 0) for c in range(256)] + [0] * 13
        else:
            row = row_by_name(by_name)
        if index == 0:
            standard_names = names
        rows.append(row)
    for base in range(4):  # the condensed styles follow Helvetica's order
        rows.append([round(w * CONDENSED_SCALE) for w in rows[base]])
    rows.append([400] * SLOTS)
    times, _, _ = read_afm(AFM_FILES[4])
    small = dict(times)
    for glyph in list(small):
        capital = small_capital(glyph)
        if capital and capital in times:
            small[glyph] = round(times[capital] * SMALL_CAP_SCALE)
    small["germandbls"] = 2 * round(times["S"] * SMALL_CAP_SCALE)
    rows.append(row_by_name(small))
    assert len(rows) == 41 and all(len(r) == SLOTS for r in rows)

    mac = [slot_of(WIN_ANSI[c] if 32 <= c < 127 else None) for c in range(128)]
    mac[39] = slot_of("quotesingle")
    mac[96] = slot_of("grave")
    mac += [slot_of(g) for g in MAC_ROMAN_HIGH]
    standard = [slot_of(standard_names.get(c)) for c in range(256)]

    out = sys.stdout
    out.write("// Generated by tools/gen_font_widths.py from the AFM files of the URW base 35\n"
              "// fonts; do not edit. See the script for the derived families.\n\n"
              "#include \"FvoxFontTables.h\"\n\n"
              "// clang-format off\n\n")
    out.write("const uint16_t kFvoxBuiltinWidths[kFvoxWidthFonts][kFvoxWidthSlots] = {\n")
    for name, row in zip(NAMES, rows):
        out.write("    // %s\n    {\n" % name)
        for i in range(0, SLOTS, 16):
            out.write("        " + ", ".join(str(w) for w in row[i:i + 16]) + ",\n")
        out.write("    },\n")
    out.write("};\n\n")
    for title, table in (("kFvoxMacRomanSlots", mac), ("kFvoxStandardSlots", standard)):
        out.write("const uint16_t %s[256] = {\n" % title)
        for i in range(0, 256, 16):
            out.write("    " + ", ".join(str(s) for s in table[i:i + 16]) + ",\n")
        out.write("};\n\n")
    out.write("const uint16_t kFvoxMacExpertSlots[256] = {\n")
    for i in range(0, 256, 16):
        out.write("    " + ", ".join(str(s) for s in range(i, i + 16)) + ",\n")
    out.write("};\n")


if __name__ == "__main__":
    main()
