#pragma once
// The inside of the PDF writer: the document context, page records, memory
// streams and plot domains, and the helpers the modules share.

#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Fvox.h"

inline constexpr const char* kFvoxTag = "Folivox";
inline constexpr uint32_t kFvoxMemStreamMagic = 0xA5B5CAFE;
inline constexpr uint32_t kFvoxAxisMagic = 0xAFAFAFAF;

// The longest box and Info texts a document keeps; longer ones are cut.
inline constexpr size_t kFvoxBoxTextMax = 62;
inline constexpr size_t kFvoxInfoTextMax = 62;
inline constexpr size_t kFvoxKeywordsMax = 126;
inline constexpr size_t kFvoxAuthorMax = 60;

struct FvoxMemStream {
    uint32_t magic = kFvoxMemStreamMagic;
    char* buffer = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};

struct FvoxMemStreamCloser {
    void operator()(FvoxMemStream* stream) const { fvox_closeMemoryStream(stream); }
};
using FvoxMemStreamPtr = std::unique_ptr<FvoxMemStream, FvoxMemStreamCloser>;

// Room for length more bytes at the end of the stream, for writing them in
// place: the result points at the first free byte (null when the stream is
// not sound or cannot grow, reported). fvox_memoryStreamAdvance then counts
// the bytes written there (at most length).
char* fvox_memoryStreamRoom(FvoxMemStream* stream, size_t length);
void fvox_memoryStreamAdvance(FvoxMemStream* stream, size_t written);

struct FvoxPlotDomain {
    FvoxDoc* doc = nullptr; // the document it was last set on
    // Every open document it has been set on: each may still hold it as
    // its current domain, so freeing it must reach them all.
    std::vector<FvoxDoc*> documents;
    float x = 0, y = 0, w = 0, h = 0;
    float xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
    // A time domain's x runs in days from start to end (normalised).
    bool isTime = false;
    std::tm start{}, end{};
    int xType = 0, yType = 0; // 0 linear, 1 logarithmic
    int option = 0;
    int meshX = 1, meshY = 1;
    std::string majorDash = "[2 3] 0";
    std::string minorDash = "[2 3] 0";
    float majorWidth = 0.15f, minorWidth = 0.15f;
    std::array<float, 6> meshColor{}; // major r g b, minor r g b
    // Per axis (0 x, 1 y): major start, major step, minor start, minor step.
    std::array<std::array<float, 4>, 2> mesh{};
    // Axes attached to it, let go of when the domain is freed.
    std::vector<FvoxAxis*> axes;
};

// A font of an axis's texts: name, encoding and size.
struct FvoxAxisFont {
    std::string name = "Helvetica";
    std::string encoding = "MacRomanEncoding";
    float size = 12;
};

struct FvoxAxis {
    uint32_t magic = kFvoxAxisMagic;
    FvoxPlotDomain* domain = nullptr;
    float xOffset = 0, yOffset = 0;
    float angle = 0; // degrees
    int type = kFvoxLinearAxis;
    float length = 0;
    float lineWidth = 1.0f;
    float low = 0, high = 0;
    bool majorTicks = true, minorTicks = true;
    int tickOption = 0;
    float majorLength = 10, minorLength = 5;
    float majorWidth = 2, minorWidth = 1;
    int tickPosition = 2; // 0 below, 1 across, 2 above the axis line
    int numberSide = 0;   // not 0: numbers above the axis line
    std::string numberFormat = "%g";
    FvoxAxisFont numberFont;
    float numberGap = 7;
    bool uprightNumbers = true;
    float titleGap = 7;
    // Major start, major step, minor start, minor step.
    std::array<float, 4> steps{};
    std::string title;
    FvoxAxisFont titleFont{"Helvetica", "MacRomanEncoding", 18};
    int optionA = 1022;
    int optionB = 2;
    // Time axes: the range and what the previous date label showed (year,
    // month, day, hour; 99 at the start of each label pass).
    std::tm start{}, end{};
    std::array<int, 4> lastLabel{99, 99, 99, 99};
};

// A page's default domain goes with its page (fvox_freePlotDomain refuses
// it): the page record holds it through this.
void fvox_releasePageDomain(FvoxPlotDomain* domain) noexcept;
struct FvoxPlotDomainDeleter {
    void operator()(FvoxPlotDomain* domain) const { fvox_releasePageDomain(domain); }
};
using FvoxPlotDomainPtr = std::unique_ptr<FvoxPlotDomain, FvoxPlotDomainDeleter>;

// A page's contents when they go to a temporary file instead of memory.
// The file is removed when the record goes, unless it was written already.
struct FvoxTempFile {
    std::FILE* file = nullptr;
    std::string name;
    ~FvoxTempFile();
};

enum : int { kFvoxPageFinalized = 1, kFvoxPageCompressed = 2 };

struct FvoxPage {
    int number = -1; // -1: not initialised
    int objectNumber = 0;
    int parent = 0;
    int contentsObject = 0;
    int flags = 0;
    std::vector<unsigned char> compressed;
    FvoxMemStreamPtr content;
    FvoxPlotDomainPtr defaultDomain;
    int rotation = 0;
    // Indexes into the font, image and annotation tables, in order of use.
    std::vector<int> fontsUsed;
    std::vector<int> imagesUsed;
    std::vector<int> annotsUsed;
    std::string mediaBox;
    std::string cropBox;
    std::unique_ptr<FvoxTempFile> tempFile;
    float duration = -1.0f;
    std::string transition;

    bool isInitialised() const { return number != -1; }
    bool isFinalised() const { return (flags & kFvoxPageFinalized) != 0; }
};

// ---- Fonts ------------------------------------------------------------------

// Object states of the parts that several font entries may share.
enum : int { kFvoxObjectNew = 0, kFvoxObjectNumbered = 1, kFvoxObjectWritten = 2 };

// Font kinds: the standard fonts every reader has, further Type 1 fonts with
// our own metrics, Type 1 fonts loaded from PFM/PFB files, CJK fonts.
enum : int { kFvoxBaseFont = 0, kFvoxBuiltinType1 = 1, kFvoxExternalType1 = 2, kFvoxCjkFont = 3 };

// The glyph program of a loaded Type 1 font, embedded as it was read: the
// ASCII part, the binary part and the trailing ASCII part, one after another.
struct FvoxFontFile {
    int objectNumber = 0;
    int state = kFvoxObjectNew;
    long length1 = 0, length2 = 0, length3 = 0;
    std::vector<unsigned char> data;
};

struct FvoxFontDescriptor {
    int objectNumber = 0;
    int state = kFvoxObjectNew;
    int ascent = 0, capHeight = 0, descent = 0;
    long flags = 0;
    std::array<int, 4> fontBBox{};
    std::string fontName;
    float italicAngle = 0;
    int stemV = 0, stemH = 0, xHeight = 0, missingWidth = 0, leading = 0, maxWidth = 0,
        avgWidth = 0;
    std::string style;
    std::shared_ptr<FvoxFontFile> fontFile;
};

struct FvoxCidFont {
    int objectNumber = 0;
    int state = kFvoxObjectNew;
    int dw = 1000;
    std::string systemInfo;
    std::string widths;
};

// Glyph slots of a width row: 0-255 in WinAnsiEncoding order, then 13 glyphs
// WinAnsiEncoding lacks.
inline constexpr int kFvoxWidthSlots = 269;
using FvoxWidths = std::array<uint16_t, kFvoxWidthSlots>;

// One entry of the document's font table: a font with one encoding.
// Entries of the same loaded font share its widths and descriptor.
struct FvoxFont {
    int objectNumber = 0;
    std::string resourceName;
    std::string baseFont;
    std::string requestedName;
    bool hasEncoding = false;
    std::string encodingName;
    int fontIndex = 0; // 0-47 built in, 48 + n the n-th loaded font
    int encodingIndex = 0;
    int kind = kFvoxBaseFont;
    int firstChar = 0, lastChar = 0;
    std::shared_ptr<const FvoxWidths> widths;
    std::shared_ptr<FvoxFontDescriptor> descriptor;
    std::shared_ptr<FvoxCidFont> cidFont;
};

// A font loaded from PFM and PFB files, found again by its name.
struct FvoxLoadedFont {
    std::string name;
    std::shared_ptr<const FvoxWidths> widths;
    std::shared_ptr<FvoxFontDescriptor> descriptor;
    int firstChar = 0, lastChar = 0;
};

// ---- Images -----------------------------------------------------------------

enum : int { kFvoxImageJpeg = 0, kFvoxImageTiff = 3, kFvoxImageRaw = 4, kFvoxImageOther = 5 };

struct FvoxImage {
    int objectNumber = 0;
    std::string resourceName;
    int type = kFvoxImageJpeg;
    bool imageMask = false;
    bool invert = false;
    int sofMarker = 0;
    int frameIndex = 0;
    int32_t width = 0, height = 0;
    int32_t components = 0;
    int32_t bitsPerComponent = 0;
    long fileSize = 0;
    std::string fileName;
};

// ---- Annotations and outlines ---------------------------------------------------

enum : int { kFvoxTextNote = 0, kFvoxUriLink = 1, kFvoxPageLink = 2, kFvoxActionLink = 3 };

struct FvoxAnnot {
    int objectNumber = 0;
    int kind = kFvoxTextNote;
    int targetPage = 0;
    int32_t flags = 0;
    std::array<float, 4> rect{};
    std::array<float, 3> color{};
    bool hasBorder = false;
    std::string border;
    bool hasBorderStyle = false;
    std::string borderStyle;
    // The note's contents, the address, the destination or the action,
    // as it goes into the file (literal strings already escaped).
    std::string text;
    std::string title; // escaped
};

struct FvoxOutline {
    FvoxDoc* owner = nullptr;
    int objectNumber = 0;
    int count = 0; // descendants shown when it is open
    int page = -1; // -1: an action entry
    bool open = false;
    std::string destination; // or the action dictionary's contents
    std::string title;       // escaped
    FvoxOutline* parent = nullptr;
    FvoxOutline* prev = nullptr;
    FvoxOutline* next = nullptr;
    FvoxOutline* first = nullptr;
    FvoxOutline* last = nullptr;
};

struct FvoxFixedObjects {
    int catalog = 0;
    int outlines = 0;
    int pages = 0;
    int procSet = 0;
    int info = 0;
};

// zlib's stream for the page contents, kept from page to page (FvoxFile.cpp).
struct FvoxDeflater;
struct FvoxDeflaterCloser {
    void operator()(FvoxDeflater* deflater) const;
};

struct FvoxDoc {
    // Identity and state
    int serial = -1;
    int mode = 0;
    int versionMajor = 1;
    int versionMinor = 1;
    int state = 0; // 0 closed, 1 opened, 2 initialised
    std::array<std::string, 12> monthNames;

    // Page and output settings
    float defaultDomainUnit = 72.0f;
    int rotation = 270;
    bool stdoutOutput = false;
    int compression = 0;
    std::unique_ptr<FvoxDeflater, FvoxDeflaterCloser> deflater;
    std::string compressorPath;
    std::string filterName;
    bool outputNameSet = false;
    bool insideText = false;
    FvoxViewerPreferences viewer;
    FvoxErrorHandler errorHandler = nullptr;

    // Plot domains: the current one with its scale factors and, for
    // logarithmic axes, log10 of its bounds; every domain set on this
    // document, so that closing it can let go of them.
    FvoxPlotDomain* currentDomain = nullptr;
    float xScale = 0, yScale = 0;
    double xLogLow = 0, xLogHigh = 0, yLogLow = 0, yLogHigh = 0;
    std::vector<FvoxPlotDomain*> domainsSet;
    // The scale and log bounds of the axis being drawn.
    double axisScale = 0, axisLogLow = 0, axisLogHigh = 0;

    // Tables and their limits
    int maxFonts = 0;
    int currentFont = -1;
    std::vector<FvoxFont> fonts;
    std::vector<FvoxLoadedFont> externalFonts;
    int maxImages = 0;
    std::vector<FvoxImage> images;
    int procSetImageFlags = 0; // bit 0 gray image, bit 1 colour image
    int frameIndex = 0;
    int outlineTopCount = 0; // entries shown with every outline closed as it is
    FvoxOutline* outlineFirst = nullptr;
    FvoxOutline* outlineLast = nullptr;
    std::vector<std::unique_ptr<FvoxOutline>> outlines; // every entry, in creation order
    bool hexTextMode = false;

    // Text state
    float fontSize = 12.0f;
    float wordSpacing = 0;
    float charSpacing = 0;
    float textRise = 0;
    float horizontalScaling = 100.0f;
    float leading = 0;
    std::array<float, 6> textMatrix{1, 0, 0, 1, 0, 0};

    // Output and pages
    bool outputInMemory = true;
    FvoxMemStreamPtr output;
    bool contentInMemory = true;
    FvoxMemStream* content = nullptr;    // current content stream (not owned)
    FvoxTempFile* contentFile = nullptr; // current content file (not owned)
    int currentPage = 1;
    int maxPages = 0;
    int highestPage = 1;
    // The pages made so far by number: a page far up costs one record, not
    // one per number below it.
    std::map<int, FvoxPage> pages;
    std::vector<int> kids;
    std::FILE* outputFile = nullptr;
    int maxAnnots = 0;
    std::vector<FvoxAnnot> annots;

    // Page boxes and Info
    std::string mediaBox;
    std::string cropBox;
    uint64_t byteCount = 0;
    std::string creator, title, subject, keywords, author;

    // Paths
    std::string outputFileName;
    std::string fontMapFile;
    std::string pfmDirectory;
    std::string pfbDirectory;

    // Object bookkeeping
    int maxObjects = 0;
    std::vector<uint64_t> offsets; // grows past maxObjects when needed
    FvoxFixedObjects fixedObjects;
    int nextObject = 1;
    uint64_t xrefOffset = 0;

    // Scratch for one formatted line or operator.
    std::string line;

    // Current point of the path operators.
    float currentX = 0, currentY = 0;

    bool finalized = false;   // fvox_finalizeAll has run
    bool writeFailed = false; // a write or close of output or contents failed
    bool outputSaved = false; // the output file holds the whole finished PDF
};

// ---- Shared helpers -----------------------------------------------------

// True for an initialised document whose file is not written yet;
// otherwise reported.
bool fvox_isWritable(FvoxDoc* doc);

// The page record for a page number, or nothing outside the table.
FvoxPage* fvox_pageSlot(FvoxDoc* doc, int page);

// The current page when it can still be drawn on, or nothing.
FvoxPage* fvox_activePage(FvoxDoc* doc);

// Copies at most max characters of a C string (none gives "").
std::string fvox_copyText(const char* text, size_t max);

// Writes value as "%.Nf" (N = precision) gives it in the C locale, starting
// at to, with room for kFvoxFixedRoom bytes there; the result is the end.
// Nothing (null) when the value is not finite, N is not 0 to 9 or the
// value times 10^N reaches 2^52: fvox_formatTo covers those.
constexpr size_t kFvoxFixedRoom = 24;
char* fvox_putFixed(char* to, double value, int precision);

// One content operator: its lines are collected and appended to the current
// page's content only when every number in them was finite and there is a
// current page; otherwise the whole operator is reported and dropped.
class FvoxContent {
public:
    explicit FvoxContent(FvoxDoc* doc);
    FvoxContent& line(std::string_view format, std::initializer_list<FvoxArg> args = {});
    FvoxContent& text(std::string_view bytes);
    // A literal string: the bytes escaped, in parentheses.
    FvoxContent& literal(std::string_view bytes);
    // 0 written, -1 dropped (reported).
    int commit();

private:
    FvoxDoc* doc_;
    bool refused_ = false;
    std::string_view refusedFormat_; // the first format that met a non-finite number
};

// Appends a formatted line to the document's output.
int fvox_writeOutFormatted(FvoxDoc* doc, std::string_view format,
                           std::initializer_list<FvoxArg> args = {});

// Records a failed write or close: reported once per document, and the
// finished file then counts as failed.
void fvox_reportWriteFailure(FvoxDoc* doc, const std::string& message);

// Writes bytes to a file, or with "-" to standard output (flushed, left
// open). On failure the result is -1 and failure holds the message.
int fvox_writeBytesToFile(const char* bytes, size_t count, const std::string& fileName,
                          std::string& failure);

// v = m x 10^exponent with 1 <= |m| < 10 (0 for 0 or a value not finite).
double fvox_splitMantissaExact(double v, int& exponent);
// v x 10^exponent, rounded once.
double fvox_scaleByPowerOfTen(double v, int exponent);

// Starts a program through the current starter (see fvox_setViewerLauncher).
int fvox_launch(const std::vector<std::string>& arguments);

// Reports a failed allocation through the global handler.
void fvox_reportAllocFailure();
// Reports through the document's handler that memory ran out for a task;
// never throws, even when the report itself finds no memory.
void fvox_reportNoMemory(FvoxDoc* doc, const char* what) noexcept;

// Reads a whole file to its end; false (errno set) when it cannot be
// opened or read.
bool fvox_readWholeFile(const std::string& name, std::vector<unsigned char>& data);

// Makes a temporary file "<temp folder>/<stem>XXXXXX<suffix>"; its name is
// stored. Nothing on failure (errno set).
std::FILE* fvox_makeTempFile(const std::string& stem, const std::string& suffix, std::string& name);

// A page's default plot domain over its crop box, not yet set on the
// document. False only when memory ran out; a box too large for a domain
// gives true and no domain (reported).
bool fvox_buildDefaultDomain(FvoxDoc* doc, float x1, float y1, float x2, float y2,
                             FvoxPlotDomainPtr& domain);
// Called by fvox_close: forgets the domains set on the document.
void fvox_releaseDomains(FvoxDoc* doc);
// A domain that lives: a caller's or a page's. Told by its address alone,
// so a pointer kept after the domain went may be asked about.
bool fvox_isLiveDomain(const FvoxPlotDomain* domain);

// ---- Text, fonts and images ---------------------------------------------

// A literal string's bytes: "\\", "(" and ")" get a backslash, a carriage
// return becomes "\\r"; everything else is kept. The append form adds them
// to out.
std::string fvox_escapeLiteral(std::string_view bytes);
void fvox_appendEscapedLiteral(std::string& out, std::string_view bytes);
// A name's bytes after its "/": anything outside "!".."~", the delimiters
// and "#" itself as #xx, so that a name with blanks stays one name.
std::string fvox_escapeName(std::string_view name);
// Pairs of hex digits to bytes, high digit first; other characters are
// skipped and an unpaired last digit is dropped.
std::string fvox_hexToBytes(std::string_view digits);
// m becomes n x m (row-vector convention, as a "cm" concatenation).
void fvox_multiplyMatrix(std::array<float, 6>& m, const std::array<float, 6>& n);

// The width slot of a character code in a font: the code itself, or its
// translation when the font has an encoding other than WinAnsiEncoding.
// Measuring and the written /Widths both go through it.
int fvox_widthSlot(const FvoxFont& font, int code);

// The file writer's part of the fonts and images: numbers for their
// objects after the pages, and the objects themselves in the same order.
int fvox_numberFontObjects(FvoxDoc* doc, int next);
void fvox_writeFontObjects(FvoxDoc* doc);
int fvox_numberImageObjects(FvoxDoc* doc, int next);
void fvox_writeImageObjects(FvoxDoc* doc);

// The same for annotations and the outline tree, which follow the images.
int fvox_numberAnnotationObjects(FvoxDoc* doc, int next);
void fvox_writeAnnotationObjects(FvoxDoc* doc);
int fvox_numberOutlines(FvoxDoc* doc, int next);
void fvox_writeOutlineTree(FvoxDoc* doc);
void fvox_writeOutlineEntry(FvoxDoc* doc, const FvoxOutline& entry);
// The entry after this one in depth-first order (children before the next
// sibling), or nothing.
FvoxOutline* fvox_nextOutlineInOrder(FvoxOutline* entry);

// Reports and refuses a page that does not exist (yet) as the target of a
// link or an outline entry: "Page %d has not yet been created for <what>."
bool fvox_isExistingPage(FvoxDoc* doc, int page, const char* what);

// ---- Ticks ---------------------------------------------------------------------

// Positions of ticks or mesh lines as values of their scale, at most this
// many per set.
inline constexpr int kFvoxMaxTicks = 10000;

// start + k x step within low..high (a ten-thousandth of the range to
// spare). False (reported) for a step that is not positive or too many ticks.
bool fvox_linearTicks(double start, double step, double low, double high,
                      std::vector<double>& values);
// Decades (major) or their 2 to 9 multiples (minor) within low..high > 0.
bool fvox_logTicks(double low, double high, bool major, std::vector<double>& values);
// Calendar steps from start while within span days: each with its day
// offset and its date.
struct FvoxCalendarTick {
    double offset;
    std::tm date;
};
bool fvox_calendarTicks(const std::tm& start, double span, int unit, int step,
                        std::vector<FvoxCalendarTick>& ticks);
// The label of a major time tick, by the major unit; the axis remembers
// what the previous label showed.
std::string fvox_dateLabel(const FvoxDoc* doc, FvoxAxis& axis, const std::tm& date, int unit);

// Object framing shared by every object writer.
void fvox_beginObject(FvoxDoc* doc, int number);
void fvox_endObject(FvoxDoc* doc);

// Loads a Type 1 font by name from its PFM and PFB files (in the current
// folder, the font folders, or as the font map says) into the entry and the
// descriptor. 0, or the code of the step that failed (reported).
int _fvox_loadExternalFont(FvoxDoc* doc, const char* name, FvoxFont& font,
                           FvoxFontDescriptor& descriptor, FvoxWidths& widths);

// Reads a JPEG file's markers into the image entry. The last marker read
// (0xDA start of scan, 0xD9 end of image), -1 when the file cannot be
// opened, -2 when it is not a JPEG, -3 when it is damaged (truncated, a bad
// segment length, no frame header or an empty frame).
int read_JPEG_header(const char* fileName, FvoxImage& image);

// The readers of a Type 1 font's two files. ReadPFM: 0, 1 cannot open, 2 not
// a Type 1 PFM, 3 no width table, 4 width table cut short. ReadPFB: 0, 1
// cannot open, 2 bad segment marker, 3 wrong segment type, 4-6 segment 1-3
// cut short.
int ReadPFM(const char* path, FvoxFont& font, FvoxFontDescriptor& descriptor, FvoxWidths& widths);
int ReadPFB(const char* path, FvoxFontFile& fontFile);
int fvox_readPFBSegmentHeader(const std::vector<unsigned char>& file, size_t& pos, const char* path,
                              int expectedType, int section);
