#pragma once
// The program's own PDF writer: plain functions named fvox_… on a
// document context. Pages, compressed content streams, graphics operators,
// plot domains and the finished file in memory, on disk or on standard
// output. No Qt; zlib only.
//
// Results are 0 for success unless a function says otherwise. Functions
// whose names hold "raw" take PDF points; their twins without "raw" take the
// units of the current plot domain. Problems go to the document's error
// handler (level, module tag, text); problems without a document go to the
// global handler, of which none is installed at start.
//
// Numbers are written with "." whatever the locale, and a number that is not
// finite is refused and reported, never written.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct FvoxDoc;
struct FvoxMemStream;
struct FvoxPlotDomain;
struct FvoxOutline;
struct FvoxAxis;

// ---- Limits, preferences, handlers -------------------------------------

// Capacity of a document. A value of 0 or below takes the global default.
struct FvoxDocLimits {
    int32_t maxPages = 0;
    int32_t maxFonts = 0;
    int32_t maxImages = 0;
    int32_t maxAnnots = 0;
    int32_t maxObjects = 0;
};

struct FvoxViewerPreferences {
    int32_t pageMode = 0; // 0 UseNone, 1 UseOutlines, 2 UseThumbs, 3 FullScreen
    int32_t hideToolbar = 0;
    int32_t hideMenubar = 0;
    int32_t hideWindowUI = 0;
    int32_t fitWindow = 0;
    int32_t centerWindow = 0;
    int32_t pageLayout = 0; // 0 SinglePage, 1 OneColumn, 2 TwoColumnLeft, 3 TwoColumnRight
    int32_t nonFullScreenPageMode = 0; // 0-2 as pageMode
};

// Receives every report: the document (none for global reports), the level
// (-2 and -1 fatal, 1 error, 2 file or page switching, 3 corrupted memory
// stream), the module tag and the finished message text.
using FvoxErrorHandler = void (*)(FvoxDoc* doc, int level, const char* tag, const char* message);

// The time of day the creation date is taken from.
using FvoxClock = std::time_t (*)();

// Starts a program with an argument list (first entry the program) and
// returns 0 when it was started, -1 otherwise.
using FvoxLauncher = int (*)(const std::vector<std::string>& arguments);

// ---- Formatting -----------------------------------------------------------

// One argument of a printf-style format: integers, floating point numbers
// and texts. The format is ours, never the caller's.
struct FvoxArg {
    enum class Kind : unsigned char { Signed, Unsigned, Real, Text };
    Kind kind;
    long long i = 0;
    unsigned long long u = 0;
    double d = 0;
    std::string_view s;

    template <std::signed_integral T> FvoxArg(T v) : kind(Kind::Signed), i(v) {}
    template <std::unsigned_integral T> FvoxArg(T v) : kind(Kind::Unsigned), u(v) {}
    template <std::floating_point T> FvoxArg(T v) : kind(Kind::Real), d(static_cast<double>(v)) {}
    FvoxArg(const char* text) : kind(Kind::Text), s(text ? text : "(null)") {}
    FvoxArg(std::string_view text) : kind(Kind::Text), s(text) {}
    FvoxArg(const std::string& text) : kind(Kind::Text), s(text) {}
};

// Appends the formatted text to out, with exactly the characters that
// printf gives in the C locale for %d %i %u %x %X %c %s %f %F %e %E %g %G %%
// (flags - 0 + space, width, precision; length modifiers are accepted and
// ignored). With refuseNonFinite, a floating point argument that is not
// finite stops the formatting and the result is false; out then holds a
// partial line that the caller must drop.
bool fvox_formatTo(std::string& out, std::string_view format, std::span<const FvoxArg> args,
                   bool refuseNonFinite);

template <typename... Args> std::string fvox_format(std::string_view format, const Args&... args) {
    const FvoxArg list[] = {FvoxArg(args)..., FvoxArg(0)};
    std::string out;
    fvox_formatTo(out, format, std::span<const FvoxArg>(list, sizeof...(Args)), false);
    return out;
}

// ---- Error reporting ----------------------------------------------------

FvoxErrorHandler fvox_setErrorHandler(FvoxDoc* doc, FvoxErrorHandler handler);
FvoxErrorHandler fvox_setGlobalErrorHandler(FvoxErrorHandler handler);

// Writes "tag: " (when a tag is given), the message and ".\n" to standard
// error; a negative level ends the process with the level as exit status.
void fvox_defaultErrorHandler(FvoxDoc* doc, int level, const char* tag, const char* message);
void fvox_defaultGlobalErrorHandler(FvoxDoc* doc, int level, const char* tag, const char* message);

// Hands a finished message to the document's handler (nothing happens
// without one) or, for fvox_globalMessage, to the global handler.
void fvox_errorMessage(FvoxDoc* doc, int level, const char* tag, const std::string& message);
void fvox_globalMessage(int level, const char* tag, const std::string& message);

template <typename... Args>
void fvox_error(FvoxDoc* doc, int level, const char* tag, std::string_view format,
                const Args&... args) {
    fvox_errorMessage(doc, level, tag, fvox_format(format, args...));
}

template <typename... Args>
void fvox_globalError(int level, const char* tag, std::string_view format, const Args&... args) {
    fvox_globalMessage(level, tag, fvox_format(format, args...));
}

// ---- Document and pages ---------------------------------------------------

// Replaces a global default limit where its argument is greater than 0.
// The defaults are 100 pages, 100 fonts, 100 images, 100 annotations and
// 5000 objects.
void fvox_setGlobalDocumentLimits(int maxPages, int maxFonts, int maxImages, int maxAnnots,
                                  int maxObjects);

// A new document in state 1; no limits record means all defaults. The mode
// is stored unchanged. Returns nothing when memory runs out.
FvoxDoc* fvox_open(int mode, const FvoxDocLimits* limits);
// Second step: state 2, empty page table, output stream (or output file).
void fvox_init(FvoxDoc* doc);
// Frees the document with everything it holds; -1 when closing the output
// file failed.
int fvox_close(FvoxDoc* doc);

// Pages run from 1 to maxPages - 1. Rotation code 1 is 270 degrees, 2 is 90,
// anything else 0. The boxes are texts of four numbers ("0 0 595 842").
int fvox_pageInit(FvoxDoc* doc, int page, int rotationCode, const char* mediaBox,
                  const char* cropBox);
int fvox_setCurrentPage(FvoxDoc* doc, int page);
int fvox_finalizePage(FvoxDoc* doc, int page);
int fvox_setPageBoxes(FvoxDoc* doc, const char* mediaBox, const char* cropBox);
void fvox_setPageSize(FvoxDoc* doc, int x1, int y1, int x2, int y2);
void fvox_setMediaBox(FvoxDoc* doc, int x1, int y1, int x2, int y2);
void fvox_setCropBox(FvoxDoc* doc, int x1, int y1, int x2, int y2);
int fvox_setPageDuration(FvoxDoc* doc, float seconds);
int fvox_setPageTransition(FvoxDoc* doc, int effect, float duration, float direction,
                           int horizontal, int inward);
FvoxMemStream* fvox_selectContentStream(FvoxDoc* doc, FvoxMemStream* stream);

void fvox_enableCompression(FvoxDoc* doc, int on);
void fvox_setExternalCompressor(FvoxDoc* doc, const char* compressorPath, const char* filterName);

// Small setters.
void fvox_setOutputFilename(FvoxDoc* doc, const char* fileName);
void fvox_setStdoutOutput(FvoxDoc* doc, int flag);
void fvox_setContentMemoryMode(FvoxDoc* doc, int inMemory);
void fvox_setCreator(FvoxDoc* doc, const char* text);
void fvox_setTitle(FvoxDoc* doc, const char* text);
void fvox_setSubject(FvoxDoc* doc, const char* text);
void fvox_setKeywords(FvoxDoc* doc, const char* text);
void fvox_setViewerPreferences(FvoxDoc* doc, const FvoxViewerPreferences* preferences);
void fvox_requirePDFVersion(FvoxDoc* doc, int major, int minor);
const char* fvox_getOutputFileName(FvoxDoc* doc);
const char* fvox_libraryVersion();
const char* fvox_platform();

// ---- Finished file ----------------------------------------------------------

// Writes the whole PDF (once per document); -1 when a write failed.
int fvox_finalizeAll(FvoxDoc* doc);
// Saves the finished PDF; "-" is standard output. -1 on failure, reported
// through the document's handler; also when fvox_finalizeAll failed, so an
// incomplete file never replaces one of the same name.
int fvox_savePDFmemoryStreamToFile(FvoxDoc* doc, const char* fileName);
const char* fvox_getBufferForPDF(FvoxDoc* doc, int* length);

// Opens the output file (or the named file) in the user's viewer through
// xdg-open; -1 when there is no file (standard output, "" or "-", or the
// output was not saved whole) or the viewer could not be started.
int fvox_launchPreview(FvoxDoc* doc);
int fvox_shellOpen(FvoxDoc* doc, const char* fileName);
// Replaces the program starter (tests do, to start no viewer) and returns
// the previous one; a null starter brings back the default.
FvoxLauncher fvox_setViewerLauncher(FvoxLauncher launcher);
// The default starter: runs the program detached, without a shell.
int fvox_spawnDetached(const std::vector<std::string>& arguments);

// ---- Output sink --------------------------------------------------------------

int fvox_writeOutString(FvoxDoc* doc, const char* text);
int fvox_writeOutBytes(FvoxDoc* doc, const void* bytes, size_t length);
int fvox_openOutputFile(FvoxDoc* doc);
int fvox_closeOutputFile(FvoxDoc* doc);
int fvox_compressPageContent(FvoxDoc* doc, int page);

// ---- Memory streams -------------------------------------------------------

FvoxMemStream* fvox_openMemoryStream();
int fvox_writeToMemoryStream(FvoxMemStream* stream, const void* bytes, int length);
int fvox_memPutc(int byte, FvoxMemStream* stream);
int fvox_memPuts(const char* text, FvoxMemStream* stream);
void fvox_resetMemoryStream(FvoxMemStream* stream);
void fvox_getMemoryBuffer(FvoxMemStream* stream, char** buffer, int* count, int* capacity);
void fvox_closeMemoryStream(FvoxMemStream* stream);
int fvox_checkMemoryStream(const char* tag, FvoxMemStream* stream);
int fvox_saveMemoryStreamToFile(FvoxMemStream* stream, const char* fileName);

// ---- Graphics state, colours and paths --------------------------------------

int fvox_setgrayFill(FvoxDoc* doc, float gray);
int fvox_setgrayStroke(FvoxDoc* doc, float gray);
int fvox_setgray(FvoxDoc* doc, float gray);
int fvox_setrgbcolorFill(FvoxDoc* doc, float r, float g, float b);
int fvox_setrgbcolorStroke(FvoxDoc* doc, float r, float g, float b);
int fvox_setrgbcolor(FvoxDoc* doc, float r, float g, float b);
int fvox_setcmykcolorFill(FvoxDoc* doc, float c, float m, float y, float k);
int fvox_setcmykcolorStroke(FvoxDoc* doc, float c, float m, float y, float k);
int fvox_setcmykcolor(FvoxDoc* doc, float c, float m, float y, float k);

int fvox_gsave(FvoxDoc* doc);
int fvox_grestore(FvoxDoc* doc);
int fvox_rawConcat(FvoxDoc* doc, float a, float b, float c, float d, float e, float f);
int fvox_concat(FvoxDoc* doc, float a, float b, float c, float d, float e, float f);
int fvox_rawTranslate(FvoxDoc* doc, float tx, float ty);
int fvox_translate(FvoxDoc* doc, float tx, float ty);
int fvox_scale(FvoxDoc* doc, float sx, float sy);
int fvox_rotate(FvoxDoc* doc, float degrees);
int fvox_setlinewidth(FvoxDoc* doc, float width);
int fvox_setlinecap(FvoxDoc* doc, int cap);
int fvox_setlinejoin(FvoxDoc* doc, int join);
int fvox_setmiterlimit(FvoxDoc* doc, float limit);
int fvox_setflat(FvoxDoc* doc, int flatness);
int fvox_setdash(FvoxDoc* doc, const char* dash);
int fvox_nodash(FvoxDoc* doc);
int fvox_setMeshMode(FvoxDoc* doc, int mode);
int fvox_comment(FvoxDoc* doc, const char* text);

int fvox_rawMoveto(FvoxDoc* doc, float x, float y);
int fvox_rawLineto(FvoxDoc* doc, float x, float y);
int fvox_rmoveto(FvoxDoc* doc, float dx, float dy);
int fvox_rlineto(FvoxDoc* doc, float dx, float dy);
int fvox_rawCurveto(FvoxDoc* doc, float x1, float y1, float x2, float y2, float x3, float y3);
int fvox_rawRect(FvoxDoc* doc, float x, float y, float w, float h);
int fvox_rawRotatedRect(FvoxDoc* doc, float x, float y, float w, float h, float angle);
int fvox_rawQuickCircle(FvoxDoc* doc, float x, float y, float r);
int fvox_rawCircle(FvoxDoc* doc, float x, float y, float r);
int fvox_circle(FvoxDoc* doc, float x, float y, float r);
int fvox_rawArc(FvoxDoc* doc, float x, float y, float r, float startAngle, float endAngle,
                int moveFlag);
int fvox_arc(FvoxDoc* doc, float x, float y, float r, float startAngle, float endAngle,
             int moveFlag);
int fvox_closepath(FvoxDoc* doc);
int fvox_stroke(FvoxDoc* doc);
int fvox_fill(FvoxDoc* doc);
int fvox_eofill(FvoxDoc* doc);
int fvox_fillAndStroke(FvoxDoc* doc);
int fvox_eofillAndStroke(FvoxDoc* doc);
int fvox_clip(FvoxDoc* doc);
int fvox_eoclip(FvoxDoc* doc);
int fvox_newpath(FvoxDoc* doc);

// Rotates (x, y) by the angle in degrees about the origin.
void fvox_rotateXY(float x, float y, float angle, float* xOut, float* yOut);

// ---- Text ---------------------------------------------------------------------

// Text arrives as Windows-1252 bytes. The argument of fvox_beginText is not
// used (callers pass 0).
int fvox_beginText(FvoxDoc* doc, int unused);
int fvox_endText(FvoxDoc* doc);

// Selects a font by name and encoding ("WinAnsiEncoding", "MacRomanEncoding",
// "MacExpertEncoding", "StandardEncoding"; none for the font's own) at a size
// in points. The 14 standard fonts, 27 further Type 1 fonts with built-in
// metrics and 7 CJK fonts are built in; any other name is loaded from PFM and
// PFB files, and Times-Roman stands in when that fails (reported). 0, or 1
// when the font table is full; -1 when nothing could be written.
int fvox_setFont(FvoxDoc* doc, const char* name, const char* encoding, float size);
// 0 when an entry with this name and encoding exists (index is that entry),
// 1 when only the name does, 2 when neither; then index is the next free
// entry. sameNameIndex is the first entry with the name, or -1.
int fvox_findFontInUse(FvoxDoc* doc, const char* name, const char* encoding, int* index,
                       int* sameNameIndex);
void fvox_freeExternalFonts(FvoxDoc* doc);

// Places text at (x, y), turned by the angle in degrees. Alignment: column
// (alignment mod 3) 0 left, 1 centre, 2 right; row (alignment div 3) 0 on
// the baseline, 1 half the cap height below the point, 2 the whole cap
// height below it.
int fvox_rawTextAligned(FvoxDoc* doc, float x, float y, float angle, int alignment,
                        const char* text);
int fvox_rawText(FvoxDoc* doc, float x, float y, float angle, const char* text);
int fvox_textAligned(FvoxDoc* doc, float x, float y, float angle, int alignment, const char* text);
int fvox_text(FvoxDoc* doc, float x, float y, float angle, const char* text);
int fvox_textShow(FvoxDoc* doc, const char* text);
int fvox_textShowNextLine(FvoxDoc* doc, const char* text);

// Escaped copies for a literal string: "\", "(" and ")" get a backslash and
// a carriage return becomes "\r". fvox_escapeBytes takes a byte run.
std::string fvox_escapeString(const char* text);
std::string fvox_escapeBytes(const char* bytes, size_t length);

int fvox_setWordSpacing(FvoxDoc* doc, float spacing);
int fvox_setCharacterSpacing(FvoxDoc* doc, float spacing);
int fvox_setHorizontalScaling(FvoxDoc* doc, float percent);
int fvox_setTextLeading(FvoxDoc* doc, float leading);
int fvox_setTextRise(FvoxDoc* doc, float rise);
int fvox_setTextRenderingMode(FvoxDoc* doc, int mode);
int fvox_rawSetTextMatrix(FvoxDoc* doc, float a, float b, float c, float d, float e, float f);
int fvox_setTextMatrix(FvoxDoc* doc, float a, float b, float c, float d, float e, float f);
int fvox_rawSetTextMatrixAbs(FvoxDoc* doc, float e, float f);
int fvox_concatTextMatrix(FvoxDoc* doc, float a, float b, float c, float d, float e, float f);
int fvox_rotateText(FvoxDoc* doc, float degrees);
int fvox_skewText(FvoxDoc* doc, float alpha, float beta);
int fvox_rawTextPosition(FvoxDoc* doc, float x, float y);
int fvox_textPosition(FvoxDoc* doc, float x, float y);
int fvox_textNextLine(FvoxDoc* doc);
void fvox_resetTextState(FvoxDoc* doc);

// Metrics of the current font at the current size, in points; 0 (reported)
// before any font is selected.
float fvox_capHeight(FvoxDoc* doc);
float fvox_ascent(FvoxDoc* doc);
float fvox_descent(FvoxDoc* doc);
float fvox_stringWidth(FvoxDoc* doc, const char* text);
// The widths of the 256 codes of a built-in font with a width table (the 14
// standard fonts and the 27 further Type 1 fonts) in WinAnsiEncoding
// (Symbol and ZapfDingbats in their own), in thousandths of the font's
// size, without a document: what a page needs to fit its texts before they
// are written. Null for any other font name.
const uint16_t* fvox_builtinWidths(const char* name);

// ---- Type 1 fonts from files ------------------------------------------------

// The font map ("fontmap.lst") and the folders searched for NAME.pfm and
// NAME.pfb.
void fvox_setFontMapFile(FvoxDoc* doc, const char* path);
void fvox_setFontDirectories(FvoxDoc* doc, const char* pfmDirectory, const char* pfbDirectory);
// 0 found, -1 not in the map, 1 map file cannot be opened, 2 syntax error.
int fvox_readFontMap(FvoxDoc* doc, const char* name, std::string& pfmPath, std::string& pfbPath);

// ---- Images -------------------------------------------------------------------

// Places a picture file (type 0 JPEG, embedded unchanged) at (x, y), turned
// by the angle. Width, height and the two scales are in and out: the first
// one given (absolute value above 1e-5) decides, the others follow it, and
// without any one pixel is one point. Flags: bit 0 saves and restores the
// graphics state around it, bit 1 makes a one-bit image a mask, bit 2
// inverts it. The same file is embedded once however often it is placed.
// 0, 1 table full, -1 cannot open, unsupported type or a number (given or
// worked out) that is not finite, -2 not a JPEG, -3 a damaged JPEG, -4 an
// unknown type. A refused call writes nothing and adds no table entry.
int fvox_rawImportImage(FvoxDoc* doc, const char* fileName, int type, float x, float y, float angle,
                        float* width, float* height, float* xScale, float* yScale, int flags);
int fvox_importImage(FvoxDoc* doc, const char* fileName, int type, float x, float y, float angle,
                     float* width, float* height, float* xScale, float* yScale, int flags);
// 0 with the entry's index when the file with this frame index is in the
// table; otherwise 1 with the index set to the count.
int fvox_findImage(FvoxDoc* doc, const char* fileName, int frameIndex, int* index);
// Sets the frame index when not negative; returns the previous one.
int fvox_setImageFrameIndex(FvoxDoc* doc, int index);
void fvox_freeImages(FvoxDoc* doc);
void fvox_initImageSupport();
// Formats without a reader: they report and return -1.
int fvox_readTIFFHeader(const char* fileName, int frameIndex);
int fvox_readPDFIMGHeader(const char* fileName);
int fvox_writeTIFFData(FvoxDoc* doc, int imageIndex);
int fvox_writePDFIMGData(FvoxDoc* doc, int imageIndex);
int fvox_writeOtherImageData(FvoxDoc* doc, int imageIndex);

// ---- Annotations ----------------------------------------------------------------

// The look of an annotation. The border style (the contents of a /BS
// dictionary, "/W 2 /S /D") wins over the border (a /Border array,
// "[0 0 2]"); texts are written as given. Without a record: notes yellow
// without border texts, URI and action links blue with the border "[0 0 0]",
// page links blue without border texts.
struct FvoxAnnotAttributes {
    int32_t flags = 0; // /F
    const char* border = nullptr;
    const char* borderStyle = nullptr;
    float r = 0, g = 0, b = 0;
};

// Annotations on the current page, in the rectangle x1 y1 x2 y2. Notes and
// link addresses are written as literal strings, escaped; destination and
// action texts are PDF syntax and written as given. A page link needs a page
// that exists already (1 to the highest initialised one). 0, or -1 when the
// annotation table is full, there is no current page, a number is not finite
// or the target page does not exist (all reported).
int fvox_rawAddTextAnnotation(FvoxDoc* doc, float x1, float y1, float x2, float y2,
                              const char* title, const char* contents,
                              const FvoxAnnotAttributes* attributes);
int fvox_rawAddURILink(FvoxDoc* doc, float x1, float y1, float x2, float y2, const char* uri,
                       const FvoxAnnotAttributes* attributes);
int fvox_rawAddPageLink(FvoxDoc* doc, float x1, float y1, float x2, float y2, int page,
                        const char* destination, const FvoxAnnotAttributes* attributes);
int fvox_rawAddActionLink(FvoxDoc* doc, float x1, float y1, float x2, float y2, const char* action,
                          const FvoxAnnotAttributes* attributes);
// A note holding a text file; -1 also when the file cannot be read.
int fvox_rawAddTextFileAnnotation(FvoxDoc* doc, float x1, float y1, float x2, float y2,
                                  const char* title, const char* fileName,
                                  const FvoxAnnotAttributes* attributes);
int fvox_addTextAnnotation(FvoxDoc* doc, float x1, float y1, float x2, float y2, const char* title,
                           const char* contents, const FvoxAnnotAttributes* attributes);
int fvox_addURILink(FvoxDoc* doc, float x1, float y1, float x2, float y2, const char* uri,
                    const FvoxAnnotAttributes* attributes);
int fvox_addPageLink(FvoxDoc* doc, float x1, float y1, float x2, float y2, int page,
                     const char* destination, const FvoxAnnotAttributes* attributes);
int fvox_addActionLink(FvoxDoc* doc, float x1, float y1, float x2, float y2, const char* action,
                       const FvoxAnnotAttributes* attributes);
int fvox_addTextFileAnnotation(FvoxDoc* doc, float x1, float y1, float x2, float y2,
                               const char* title, const char* fileName,
                               const FvoxAnnotAttributes* attributes);
void fvox_freeAnnotations(FvoxDoc* doc);

// ---- Outlines (bookmarks) ---------------------------------------------------------

// Adds an entry: with a reference entry and asChild, as its last child;
// with a reference entry alone, right after it among its siblings; without
// one, at the end of the top level. A closed entry hides its children. The
// page must exist already (1 to the highest initialised one). The fit mode
// and p1-p4 make the destination (fvox_makeDestString). Returns the entry
// (owned by the document), or nothing (reported).
FvoxOutline* fvox_addOutlineEntry(FvoxDoc* doc, FvoxOutline* reference, int asChild, int open,
                                  int page, const char* title, int fitMode, float p1, float p2,
                                  float p3, float p4);
// The same with an action dictionary's contents ("/S /URI /URI (...)")
// instead of a page.
FvoxOutline* fvox_addOutlineAction(FvoxDoc* doc, FvoxOutline* reference, int asChild, int open,
                                   const char* title, const char* action);
// 1 "/XYZ left top zoom", 2 "/Fit", 3 "/FitH top", 4 "/FitV left", 5 "/FitR
// left bottom right top", 6 "/FitB", 7 "/FitBH top", 8 "/FitBV left", 9
// "/XYZ null top null", any other "/XYZ null null null". "" (reported) when
// a number it needs is not finite.
std::string fvox_makeDestString(int fitMode, float p1, float p2, float p3, float p4);
void fvox_freeOutlineTree(FvoxDoc* doc);
// A copy of a text; none gives "".
std::string fvox_dupString(const char* text);

// ---- Plot domains -------------------------------------------------------------

// Types: 0 linear, 1 base-10 logarithmic. Returns nothing for a range that is
// not finite.
FvoxPlotDomain* fvox_createPlotDomain(float x, float y, float w, float h, float xLow, float xHigh,
                                      float yLow, float yHigh, int xType, int yType, int option);
// A domain whose x runs in days from start (0) to end, both in local time.
FvoxPlotDomain* fvox_createTimePlotDomain(float x, float y, float w, float h, const std::tm* start,
                                          const std::tm* end, float yLow, float yHigh, int xType,
                                          int yType, int option);
// A page's default domain is refused (reported): it goes with its page,
// and freeing it after the page went is refused just the same. A domain
// freed already is reported, not freed again.
void fvox_freePlotDomain(FvoxPlotDomain* domain);
// Makes the domain current and returns the previous one (nothing when
// either argument is missing). The previous one may be a page's default
// domain; freeing it is refused, so the usual pattern of freeing what comes
// back stays safe, also after the document closed.
FvoxPlotDomain* fvox_setPlotDomain(FvoxDoc* doc, FvoxPlotDomain* domain);
// which: 0 x, 1 y.
int fvox_setLinearMeshParams(FvoxPlotDomain* domain, int which, float majorStart, float majorStep,
                             float minorStart, float minorStep);
// Points per unit of every page's default domain (72).
int fvox_setDefaultDomainUnit(FvoxDoc* doc, float points);
float fvox_xDomain2Points(FvoxDoc* doc, float x);
float fvox_yDomain2Points(FvoxDoc* doc, float y);
float fvox_xPoints2Domain(FvoxDoc* doc, float points);
float fvox_yPoints2Domain(FvoxDoc* doc, float points);

// Drawing on the page of the document the domain was last set on.
int fvox_fillDomainWithGray(FvoxPlotDomain* domain, float gray);
int fvox_fillDomainWithRGBcolor(FvoxPlotDomain* domain, float r, float g, float b);
int fvox_clipDomain(FvoxPlotDomain* domain);
// Major red, green, blue, then minor red, green, blue.
int fvox_setMeshColor(FvoxPlotDomain* domain, float majorR, float majorG, float majorB,
                      float minorR, float minorG, float minorB);
// Dashed lines across the domain at the minor and major steps: linear axes
// at their mesh steps, logarithmic ones at the decades and their 2 to 9
// multiples, a time axis at calendar steps.
int fvox_drawMeshForDomain(FvoxPlotDomain* domain);

// ---- Axes ---------------------------------------------------------------------------

// Axis types: 0 linear, 1 logarithmic, 2 time (days from start).
enum : int { kFvoxLinearAxis = 0, kFvoxLogAxis = 1, kFvoxTimeAxis = 2 };

// An axis of the given length in points, turned by the angle in degrees,
// over the value range low to high. Linear axes get nice tick steps.
// Nothing (reported) for numbers that are not finite.
FvoxAxis* fvox_createAxis(float angle, float length, int type, float low, float high);
// An axis over the days from start to end; with the type kFvoxTimeAxis it
// ticks at calendar steps from start (widen the range with
// fvox_stepTimeTicks first for ticks on whole units) and shows dates.
FvoxAxis* fvox_createTimeAxis(float angle, float length, int type, const std::tm* start,
                              const std::tm* end);
void fvox_freeAxis(FvoxAxis* axis);
// The axis starts at the domain's origin moved by the offsets in points.
int fvox_attachAxisToDomain(FvoxAxis* axis, FvoxPlotDomain* domain, float xOffset, float yOffset);
int fvox_setAxisTicks(FvoxAxis* axis, int majorOn, int minorOn, int option);
// Ticks 0 below the axis line, 1 across it, 2 above it; numbers on the
// upper side when numberSide is not 0, else below. uprightNumbers keeps
// numbers level on the page whatever the angle; numberGap is the space
// between a tick and its number in points.
int fvox_setAxisTickPosition(FvoxAxis* axis, int tickPosition, int numberSide, int uprightNumbers,
                             float numberGap);
int fvox_setAxisTickSteps(FvoxAxis* axis, float majorStart, float majorStep, float minorStart,
                          float minorStep);
// The numbers' printf-style format takes one floating point number ("%g",
// "%.1f"); a format that does not fit prints empty or 0, never more.
int fvox_setAxisNumberFont(FvoxAxis* axis, const char* format, const char* font, float size);
int fvox_setAxisNumberFontEnc(FvoxAxis* axis, const char* format, const char* font,
                              const char* encoding, float size);
int fvox_setTimeAxisLabelFont(FvoxAxis* axis, const char* font, float size);
int fvox_setTimeAxisLabelFontEnc(FvoxAxis* axis, const char* font, const char* encoding,
                                 float size);
int fvox_setAxisLineAndTicks(FvoxAxis* axis, float lineWidth, float majorLength, float minorLength,
                             float majorWidth, float minorWidth);
int fvox_setAxisTitle(FvoxAxis* axis, const char* text, const char* font, const char* encoding,
                      float size);
// Option A is kept for the caller; option B bit 1 (set by default) writes
// years as two digits in month labels.
int fvox_setAxisOptionA(FvoxAxis* axis, int option);
int fvox_setAxisOptionB(FvoxAxis* axis, int option);
// Draws the axis line, its ticks, numbers (or date labels) and title on the
// current page. -1 (reported) for an axis without a domain or an empty range.
int fvox_drawAxis(FvoxDoc* doc, FvoxAxis* axis);

// Month names of date labels (default "Jan" to "Dec"); fvox_freeMonthNames
// brings the defaults back.
int fvox_setMonthNames(FvoxDoc* doc, const char* const names[12]);
void fvox_freeMonthNames(FvoxDoc* doc);

// ---- Calendar -------------------------------------------------------------------------

// Calendar records are the C library's broken-down local time; normalising
// is mktime.
enum : int { kFvoxSecond = 0, kFvoxMinute, kFvoxHour, kFvoxDay, kFvoxMonth, kFvoxYear };

// Normalises both and gives the days from a to b (negative when b is
// earlier), counted in wall-clock time.
double fvox_daysBetween(std::tm* a, std::tm* b);
int fvox_isLeapYear(int year);
// Prints "YYYY-MM-DD hh:mm:ss" and a line feed to standard output.
void fvox_printCalendar(const std::tm* t);
std::tm* fvox_localtime(const std::time_t* time, std::tm* out);
std::time_t fvox_normalizeCalendar(std::tm* t);
// Adds n units to t; day steps of 5 and 10 stay on the grids 1, 5, 10, 15 …
// and 1, 10, 20, 30, and a day step shorter than a month that runs past the
// month's end lands on the 1st of the next month. Returns the days from
// start to the new t.
double fvox_addToCalendar(std::tm* start, std::tm* t, int unit, int n);
// The minor and major tick units and steps for a span of days.
void fvox_chooseTimeTicks(double spanDays, int* minorUnit, int* majorUnit, int* minorStep,
                          int* majorStep);
// Widens start..end to whole major steps of the tick choice, until the
// choice for the widened range stays the same. -1 (reported) when end is
// before start.
int fvox_stepTimeTicks(const std::tm* start, const std::tm* end, std::tm* outStart,
                       std::tm* outEnd);

// ---- Nice axis ranges -----------------------------------------------------

// Widens [min, max] to whole multiples of a plain step. -1 (reported, outputs
// untouched) when an end is not finite, or when a widened end or a step
// would not be (a range reaching close to the largest float).
int fvox_niceNumbers(float min, float max, float* lo, float* hi, float* majorStart,
                     float* majorStep, float* minorStart, float* minorStep);
int fvox_niceRange(float min, float max, float* lo, float* hi);

// ---- Helpers ----------------------------------------------------------------

// Gives id the next process-wide serial number when it is below 1.
void fvox_assignDocumentId(int* id);
// m becomes n x m for affine matrices [a b c d e f] (row vectors, as "cm").
void fvox_multiplyMatrix(float* m, const float* n);
// 0-15 for a hex digit, 255 for anything else.
int fvox_hexDigitValue(int c);
// Upper-case hex digits of n bytes; withMarker puts FEFF first unless the
// bytes start with a UTF-16 byte-order mark.
std::string fvox_binToHex(const void* bytes, size_t n, int withMarker);
// Pairs of hex digits to bytes, high digit first; other characters are
// skipped and an unpaired last digit is dropped. On entry count is the room
// in dst, on return the bytes written: never more than that room. -1
// (reported) when digits were left over for want of room.
int fvox_hexToBin(const char* digits, unsigned char* dst, int* count);
// Text shows, notes and outline titles then take hex digits.
void fvox_setHexTextMode(FvoxDoc* doc, int flag);
std::string fvox_slashToBackslash(const char* path);
// Appends n in decimal; the name stays at most 250 characters.
void fvox_appendNumber(std::string& name, int n);
int fvox_isBigEndian();
// Stores v and returns it when v >= 1; else 0 and the slot stays.
int fvox_setPositive(int* slot, int v);
// v = mantissa x 10^exponent with 1 <= |mantissa| < 10; 0 for 0 (and, reported,
// for a value that is not finite).
float fvox_splitMantissa(float v, int* exponent);
// The clock's local time as "YYYY-MM-DD hh:mm:ss" or "YYYYMMDDhhmmss".
std::string fvox_timestamp(int withSeparators);
// Replaces the clock (nothing: the system clock) and returns the previous one.
FvoxClock fvox_setClock(FvoxClock clock);
