#pragma once
// Folivox, the program's own PDF writer: plain functions named fvox_… on a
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
// through the document's handler.
int fvox_savePDFmemoryStreamToFile(FvoxDoc* doc, const char* fileName);
const char* fvox_getBufferForPDF(FvoxDoc* doc, int* length);

// Opens the output file (or the named file) in the user's viewer through
// xdg-open; -1 when there is no file (standard output, "" or "-") or the
// viewer could not be started.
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
// 0, 1 table full, -1 cannot open or unsupported type, -2 not a JPEG, -3 a
// damaged JPEG, -4 an unknown type.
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

// ---- Plot domains -------------------------------------------------------------

// Types: 0 linear, 1 base-10 logarithmic. Returns nothing for a range that is
// not finite.
FvoxPlotDomain* fvox_createPlotDomain(float x, float y, float w, float h, float xLow, float xHigh,
                                      float yLow, float yHigh, int xType, int yType, int option);
void fvox_freePlotDomain(FvoxPlotDomain* domain);
// Makes the domain current and returns the previous one (nothing when
// either argument is missing).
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

// ---- Nice axis ranges -----------------------------------------------------

// Widens [min, max] to whole multiples of a plain step. -1 (reported, outputs
// untouched) when an end is not finite.
int fvox_niceNumbers(float min, float max, float* lo, float* hi, float* majorStart,
                     float* majorStep, float* minorStart, float* minorStep);
int fvox_niceRange(float min, float max, float* lo, float* hi);

// ---- Helpers ----------------------------------------------------------------

// Gives id the next process-wide serial number when it is below 1.
void fvox_assignDocumentId(int* id);
// v = mantissa x 10^exponent with 1 <= |mantissa| < 10; 0 for 0 (and, reported,
// for a value that is not finite).
float fvox_splitMantissa(float v, int* exponent);
// The clock's local time as "YYYY-MM-DD hh:mm:ss" or "YYYYMMDDhhmmss".
std::string fvox_timestamp(int withSeparators);
// Replaces the clock (nothing: the system clock) and returns the previous one.
FvoxClock fvox_setClock(FvoxClock clock);
