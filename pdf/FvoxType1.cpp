// Type 1 fonts beyond the built-in ones: metrics from a PFM file, the glyph
// program from a PFB file, found in the current folder, in the font folders
// or through the font map. Everything taken from a file is checked against
// the file's size before it is used.

#include <cstring>
#include <fstream>
#include <sys/stat.h>

#include "FvoxPrivate.h"

namespace {

// Fixed sizes against which a PFM file is checked before its fields are read: the header must hold
// at least kPfmHeaderSize bytes, and the extended metrics block must hold kPfmExtMetricsSize bytes
// from its offset.
constexpr size_t kPfmHeaderSize = 143;
constexpr size_t kPfmExtMetricsSize = 36;
// ReadPFM rejects a PostScript name longer than kPostScriptNameMax. The font map keeps at most
// kPrefixCount path prefixes of up to kPrefixMax characters each.
constexpr size_t kPostScriptNameMax = 63;
constexpr size_t kPrefixMax = 7;
constexpr size_t kPrefixCount = 10;

// Little-endian reads, so the bytes 0x34 0x12 give 0x1234. The caller must already have checked
// that the two or four bytes lie inside the buffer. The int16_t casts in ReadPFM turn a value with
// its top bit set into a negative number.
uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A slash is added only when the folder lacks one, so "fonts" and "fonts/" both give
// "fonts/a.pfm". An empty folder leaves the file name as it is.
std::string joinPath(const std::string& folder, const std::string& file) {
    if (folder.empty())
        return file;
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}

// The text of the next "(" … ")" group from pos on; false without a "(".
// A group without its ")" runs to the end of the line.
bool nextGroup(const std::string& line, size_t& pos, std::string& group) {
    const size_t open = line.find('(', pos);
    if (open == std::string::npos)
        return false;
    size_t close = line.find(')', open + 1);
    if (close == std::string::npos)
        close = line.size();
    group = line.substr(open + 1, close - open - 1);
    // pos moves past the ")" so that the next call starts after this group. For "Foo (a.pfm)
    // (b.pfb)" from 0, the first call gives "a.pfm" and the second gives "b.pfb". Without a ")",
    // pos stays at the line's end and a further call finds nothing.
    pos = close < line.size() ? close + 1 : close;
    return true;
}

// Takes the first run of characters that are not spaces, tabs or line ends, so "  Foo (x)" gives
// "Foo". A blank line gives an empty string.
std::string firstWord(const std::string& line) {
    const size_t begin = line.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    const size_t end = line.find_first_of(" \t\r\n", begin);
    return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Only bytes from index from onward change, so segments appended earlier stay as they are. Each CR
// becomes exactly one LF, so the recorded segment lengths stay valid.
void crToLf(std::vector<unsigned char>& bytes, size_t from) {
    for (size_t i = from; i < bytes.size(); ++i)
        if (bytes[i] == '\r')
            bytes[i] = '\n';
}

} // namespace

// ---- PFM ------------------------------------------------------------------------------

int ReadPFM(const char* path, FvoxFont& font, FvoxFontDescriptor& descriptor, FvoxWidths& widths) {
    // Returns 0 with font, descriptor and widths filled. Returns 1 when the file can't be read, 2
    // when a header check fails (reported through the global handler), 3 when the extent table
    // offset is zero or past the end, and 4 when the width table runs past the end. No output is
    // written until every check has passed.
    std::vector<unsigned char> file;
    if (!path || !fvox_readWholeFile(path, file))
        return 1;
    const auto invalid = [&] {
        fvox_globalError(1, kFvoxTag, "ReadPFM - Not a valid Type1 PFM file:  %s", path);
        return 2;
    };
    if (file.size() < kPfmHeaderSize)
        return invalid();
    const unsigned char* h = file.data();
    const uint32_t dfSize = le32(h + 2);
    const int dfAscent = static_cast<int16_t>(le16(h + 74));
    const int dfPitchAndFamily = h[90];
    const int dfAvgWidth = static_cast<int16_t>(le16(h + 91));
    const int dfMaxWidth = static_cast<int16_t>(le16(h + 93));
    const int dfFirstChar = h[95];
    const int dfLastChar = h[96];
    const uint16_t dfSizeFields = le16(h + 117);
    const uint32_t dfExtMetricsOffset = le32(h + 119);
    const uint32_t dfExtentTable = le32(h + 123);
    const uint32_t dfDriverInfo = le32(h + 139);
    const uint64_t size = file.size();
    // Two bytes per character code: with dfFirstChar 32 and dfLastChar 255 the table holds 224
    // widths in 448 bytes. The sum is done in 64 bits so that the bounds sums below cannot wrap.
    const uint64_t widthBytes = 2ull * static_cast<uint64_t>(dfLastChar - dfFirstChar + 1);
    // These checks, with the two below, keep each later read inside the file: dfSize and the
    // extended metrics block must fit, and the driver information must start before the file's
    // end.
    if (dfSizeFields != 30 || dfSize < kPfmHeaderSize || dfSize > size ||
        dfFirstChar > dfLastChar || dfExtMetricsOffset < kPfmHeaderSize ||
        dfExtMetricsOffset + kPfmExtMetricsSize > size || dfDriverInfo < 0x4C ||
        dfDriverInfo >= size)
        return invalid();
    if (dfExtentTable == 0 || dfExtentTable > size)
        return 3;
    if (dfExtentTable + widthBytes > size)
        return 4;

    const unsigned char* ext = h + dfExtMetricsOffset;
    const int capHeight = static_cast<int16_t>(le16(ext + 14));
    const int xHeight = static_cast<int16_t>(le16(ext + 16));
    const int lowerCaseDescent = static_cast<int16_t>(le16(ext + 20));
    const int slant = static_cast<int16_t>(le16(ext + 22));

    // The PostScript name: the first word of the driver information, which
    // must end inside the file and fit its field.
    const size_t nameEnd = std::min<size_t>(size, dfDriverInfo + 256);
    std::string name;
    // Leading whitespace is skipped. The name then ends at the first NUL or whitespace, or at
    // nameEnd, which caps the scan at 256 bytes or the file's end.
    for (size_t i = dfDriverInfo; i < nameEnd; ++i) {
        const char c = static_cast<char>(file[i]);
        if (c == '\0' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (name.empty() && c != '\0')
                continue;
            break;
        }
        name += c;
    }
    if (name.empty() || name.size() > kPostScriptNameMax)
        return invalid();

    descriptor.fontName = name;
    descriptor.ascent = dfAscent;
    descriptor.capHeight = capHeight;
    descriptor.descent = lowerCaseDescent;
    descriptor.flags = 6;
    descriptor.stemV = 80;
    descriptor.xHeight = xHeight;
    // The left edge is -20 when the low bit of dfPitchAndFamily is clear or the average and
    // maximum widths are equal, and -100 otherwise. With dfMaxWidth 1000, dfAscent 900 and
    // lowerCaseDescent 200, the box is {left, -205, 1010, 905}.
    const int left = ((dfPitchAndFamily & 1) == 0 || dfAvgWidth == dfMaxWidth) ? -20 : -100;
    descriptor.fontBBox = {left, -(lowerCaseDescent + 5), dfMaxWidth + 10, dfAscent + 5};
    // slant is given in tenths, so a value of -120 gives an italic angle of -12.
    descriptor.italicAngle = 0.1f * static_cast<float>(slant);

    font.firstChar = dfFirstChar;
    font.lastChar = dfLastChar;
    font.kind = kFvoxExternalType1;
    // Codes outside dfFirstChar to dfLastChar keep a width of zero.
    widths.fill(0);
    for (int c = dfFirstChar; c <= dfLastChar; ++c)
        widths[static_cast<size_t>(c)] = le16(h + dfExtentTable + 2 * (c - dfFirstChar));
    return 0;
}

// ---- PFB ------------------------------------------------------------------------------

int fvox_readPFBSegmentHeader(const std::vector<unsigned char>& file, size_t& pos, const char* path,
                              int expectedType, int section) {
    // Each PFB segment opens with the byte 128 and a type byte, and on a match pos moves past both
    // to the segment's length. Returns 2 for a missing or wrong marker, reported as -1 when pos is
    // at the file's end. Returns 3 for a wrong type.
    if (pos + 2 > file.size() || file[pos] != 128) {
        fvox_globalError(1, kFvoxTag,
                         "ReadPFB - Bad magic number: %d (128 expected) in section %d of file %s",
                         pos < file.size() ? file[pos] : -1, section, path);
        return 2;
    }
    if (file[pos + 1] != expectedType) {
        fvox_globalError(1, kFvoxTag,
                         "ReadPFB - Unexpected type: %d (%d expected) in section %d of file %s",
                         file[pos + 1], expectedType, section, path);
        return 3;
    }
    pos += 2;
    return 0;
}

int ReadPFB(const char* path, FvoxFontFile& fontFile) {
    // Reads three segments in order (text, binary, text) and joins their bodies into one buffer.
    // Returns 1 when the file can't be read, 2 or 3 from a bad segment header, and 4 to 6 when the
    // length of section 1 to 3 is cut off or too long.
    std::vector<unsigned char> file;
    if (!path || !fvox_readWholeFile(path, file)) {
        fvox_globalError(1, kFvoxTag, "ReadPFB - Unable to open PFB file: %s", path);
        return 1;
    }
    std::vector<unsigned char> segments;
    long lengths[3] = {0, 0, 0};
    size_t pos = 0;
    for (int section = 1; section <= 3; ++section) {
        const int type = section == 2 ? 2 : 1;
        if (const int code = fvox_readPFBSegmentHeader(file, pos, path, type, section); code != 0)
            return code;
        // The length must be there and must not reach past the file's end.
        const size_t available = file.size() - pos;
        // A 32-bit value can't reach UINT64_MAX, so it marks a length field cut off by the file's
        // end.
        const uint64_t length = available >= 4 ? le32(file.data() + pos) : UINT64_MAX;
        if (length == UINT64_MAX || length > available - 4) {
            const size_t got = available >= 4 ? available - 4 : 0;
            if (section == 1)
                fvox_globalError(1, kFvoxTag, "ReadPFB - ASCII section-1 read error: %s", path);
            else if (section == 2)
                fvox_globalError(1, kFvoxTag, "ReadPFB - BINARY section-2 read error: %s", path);
            else
                fvox_globalError(1, kFvoxTag, "ReadPFB - ASCII section-3 read error: %s, %d", path,
                                 got);
            return 3 + section;
        }
        pos += 4;
        const size_t start = segments.size();
        // Only the body is kept, and the marker, type and length bytes are dropped. Lengths of
        // 100, 2000 and 532 give 2632 bytes of data.
        segments.insert(segments.end(), file.begin() + static_cast<long>(pos),
                        file.begin() + static_cast<long>(pos + length));
        // Text segments have each CR turned into LF, while the binary segment is copied unchanged.
        if (type == 1)
            crToLf(segments, start);
        lengths[section - 1] = static_cast<long>(length);
        pos += length;
    }
    fontFile.data = std::move(segments);
    fontFile.length1 = lengths[0];
    fontFile.length2 = lengths[1];
    fontFile.length3 = lengths[2];
    return 0;
}

// ---- Font map ---------------------------------------------------------------------------

int fvox_readFontMap(FvoxDoc* doc, const char* name, std::string& pfmPath, std::string& pfbPath) {
    if (!doc || !name)
        return -1;
    // Returns 0 with both paths set when a line's first word equals name. Returns 1 when the map
    // can't be opened, 2 when a directive or the matching line lacks its groups, and -1 for a null
    // argument or no match. Lines are read in order, so a $Font_Directories or $Abs_Path_Prefix
    // line counts only for entries after it.
    std::ifstream map(doc->fontMapFile);
    if (!map)
        return 1;
    bool haveDirectories = false;
    std::string pfmDirectory, pfbDirectory;
    std::vector<std::string> prefixes;
    // A file is joined to its folder only once at least one prefix and the directories have been
    // read, and only when the file doesn't start with a prefix. Otherwise it is used as written.
    const auto resolve = [&](const std::string& file, const std::string& folder) {
        if (prefixes.empty() || !haveDirectories)
            return file;
        for (const std::string& prefix : prefixes)
            if (file.starts_with(prefix))
                return file;
        return joinPath(folder, file);
    };
    std::string line;
    while (std::getline(map, line)) {
        // Lines shorter than three characters, and those starting with # or %, are skipped.
        if (line.size() < 3 || line[0] == '#' || line[0] == '%')
            continue;
        size_t pos = 0;
        std::string group;
        if (line.starts_with("$Font_Directories")) {
            if (!nextGroup(line, pos, pfmDirectory) || !nextGroup(line, pos, pfbDirectory))
                return 2;
            haveDirectories = true;
        } else if (line.starts_with("$Abs_Path_Prefix")) {
            if (!nextGroup(line, pos, group))
                return 2;
            do {
                // Empty groups, groups longer than kPrefixMax and any beyond the first
                // kPrefixCount are dropped without an error.
                if (!group.empty() && group.size() <= kPrefixMax && prefixes.size() < kPrefixCount)
                    prefixes.push_back(group);
            } while (nextGroup(line, pos, group));
        } else if (firstWord(line) == name) {
            std::string pfm, pfb;
            if (!nextGroup(line, pos, pfm) || !nextGroup(line, pos, pfb))
                return 2;
            pfmPath = resolve(pfm, pfmDirectory);
            pfbPath = resolve(pfb, pfbDirectory);
            return 0;
        }
    }
    return -1;
}

void fvox_setFontMapFile(FvoxDoc* doc, const char* path) {
    if (doc)
        doc->fontMapFile = path ? path : "";
}

void fvox_setFontDirectories(FvoxDoc* doc, const char* pfmDirectory, const char* pfbDirectory) {
    if (!doc)
        return;
    // Null folders are stored as empty strings, so joinPath then yields the bare file name.
    doc->pfmDirectory = pfmDirectory ? pfmDirectory : "";
    doc->pfbDirectory = pfbDirectory ? pfbDirectory : "";
}

// ---- Loading ------------------------------------------------------------------------------

int _fvox_loadExternalFont(FvoxDoc* doc, const char* name, FvoxFont& font,
                           FvoxFontDescriptor& descriptor, FvoxWidths& widths) {
    // Looks for name.pfm in the current folder, then in the PFM folder, then through the font map.
    // Any nonzero ReadPFM result moves the search on to the next place. The .pfb path is set
    // together with the .pfm path each time, so it comes from the same place as the PFM that was
    // read.
    const std::string fontName = name ? name : "";
    std::string pfmPath = fontName + ".pfm";
    std::string pfbPath = fontName + ".pfb";
    int code = ReadPFM(pfmPath.c_str(), font, descriptor, widths);
    if (code != 0) {
        pfmPath = joinPath(doc->pfmDirectory, fontName + ".pfm");
        pfbPath = joinPath(doc->pfbDirectory, fontName + ".pfb");
        code = ReadPFM(pfmPath.c_str(), font, descriptor, widths);
    }
    if (code != 0) {
        const int found = fvox_readFontMap(doc, fontName.c_str(), pfmPath, pfbPath);
        // Map results -1, 1 and 2 are reported to the document's handler and then passed on as the
        // result.
        if (found == -1) {
            fvox_error(doc, 1, kFvoxTag, "_fvox_loadExternalFont() Font not found: %s", fontName);
            return -1;
        }
        if (found == 1) {
            fvox_error(doc, 1, kFvoxTag, "_fvox_loadExternalFont() Fontmap file not found: %s",
                       doc->fontMapFile);
            return 1;
        }
        if (found == 2) {
            fvox_error(doc, 1, kFvoxTag,
                       "_fvox_loadExternalFont() Syntax error in fontmap file: %s",
                       doc->fontMapFile);
            return 2;
        }
        // ReadPFM reports a bad header only to the global handler, so this also names the map, the
        // path and the font to the document.
        code = ReadPFM(pfmPath.c_str(), font, descriptor, widths);
        if (code != 0) {
            fvox_error(doc, 1, kFvoxTag,
                       "_fvox_loadExternalFont() Fontmap file %s or PFM file %s for %s is invalid.",
                       doc->fontMapFile, pfmPath, fontName);
            return code;
        }
    }
    // The PFB is read only after the metrics succeed. If it fails, font and descriptor keep what
    // ReadPFM wrote but get no font file.
    auto fontFile = std::make_shared<FvoxFontFile>();
    code = ReadPFB(pfbPath.c_str(), *fontFile);
    if (code != 0)
        return code;
    descriptor.fontFile = std::move(fontFile);
    return 0;
}
