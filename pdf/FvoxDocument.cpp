// The document context: opening it with its capacity limits, pages and
// their boxes, switching between pages, finalising them, the settings, and
// opening the finished file in the viewer.

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <new>

#include "FvoxPrivate.h"

namespace {

// Process-wide fallbacks for the five capacity limits. fvox_open copies them into each new
// document, so a change through fvox_setGlobalDocumentLimits affects only documents opened
// afterwards.
FvoxDocLimits globalLimits{100, 100, 100, 100, 5000};

// Zero or below means the value was not given. For example, limitOrDefault(0, 100) gives 100,
// limitOrDefault(-5, 100) gives 100, and limitOrDefault(250, 100) gives 250.
int limitOrDefault(int32_t value, int32_t fallback) {
    return value > 0 ? value : fallback;
}

// A PDF number: optional sign, digits with at most one point. Exponents and
// words such as "inf" are not numbers in a PDF file.
bool parsePdfNumber(std::string_view& text, float& value) {
    // Leading blanks (space, tab, CR, LF) are skipped and are not part of the number.
    size_t i = 0;
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    // start marks the sign or the first digit, so the text handed to from_chars leaves out the
    // blanks.
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // The scan accepts a sign and a point before any digit. Counting digits is what rejects "-",
    // "." or "+." here. A second point ends the number, so "1.2.3" reads as 1.2 and leaves ".3" in
    // the text.
    size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            ++digits;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0)
        return false;
    std::string_view number = text.substr(start, i - start);
    // from_chars does not accept a leading '+', so it is dropped. A '-' stays because from_chars
    // reads it itself.
    if (number.front() == '+')
        number.remove_prefix(1);
    // The whole scanned text must be consumed and the value must be finite. A value too large for
    // a float gives result_out_of_range and is refused.
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return false;
    // Only a successful parse moves the view past the number, so the next call starts at the
    // blanks that follow it.
    text.remove_prefix(i);
    return true;
}

// Exactly four numbers, nothing else but blanks.
bool parseBox(const std::string& text, std::array<float, 4>& numbers) {
    std::string_view rest = text;
    // The numbers are read in order into numbers[0] to numbers[3]. A failure partway leaves the
    // earlier ones filled: "0 0 612" fills three and then fails.
    for (float& n : numbers)
        if (!parsePdfNumber(rest, n))
            return false;
    // Anything after the fourth number other than blanks fails the whole box, such as a fifth
    // number in "0 0 612 792 1" or a word.
    for (char c : rest)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}

// Result of resolveBoxes. media and crop hold the box texts as given, or the media text in place
// of a bad crop. cropNumbers holds the parsed crop values that size the page's default domain.
struct Boxes {
    std::string media;
    std::string crop;
    std::array<float, 4> cropNumbers{};
};

// The media box must be four numbers; a crop box that is not falls back to
// the media box, so the page never carries a box a reader cannot take.
bool resolveBoxes(FvoxDoc* doc, const char* mediaBox, const char* cropBox, Boxes& boxes) {
    // A null pointer becomes the empty string, which parseBox rejects because it has no digits. So
    // a null media box fails, and a null crop box falls back to the media box.
    boxes.media = mediaBox ? mediaBox : "";
    boxes.crop = cropBox ? cropBox : "";
    std::array<float, 4> mediaNumbers{};
    if (!parseBox(boxes.media, mediaNumbers)) {
        fvox_error(doc, 1, kFvoxTag, "Media box \"%s\" is not four numbers", boxes.media);
        return false;
    }
    // The crop box is parsed straight into boxes.cropNumbers, which may be left partly filled on
    // failure. That is why they are overwritten with the media numbers below.
    if (!parseBox(boxes.crop, boxes.cropNumbers)) {
        fvox_error(doc, 1, kFvoxTag, "Crop box \"%s\" is not four numbers; the media box is used",
                   boxes.crop);
        boxes.crop = boxes.media;
        boxes.cropNumbers = mediaNumbers;
    }
    return true;
}

void storeBoxes(FvoxDoc* doc, FvoxPage* page, const Boxes& boxes) {
    // The document keeps copies cut to kFvoxBoxTextMax characters, while the page record keeps the
    // full texts.
    doc->mediaBox = boxes.media.substr(0, kFvoxBoxTextMax);
    doc->cropBox = boxes.crop.substr(0, kFvoxBoxTextMax);
    // page is null when no page is active. Then only the document's box texts change.
    if (page) {
        page->mediaBox = boxes.media;
        page->cropBox = boxes.crop;
    }
}

// Reports at level 2 when no page is both initialised and not yet finalised.
FvoxPage* activePageOrReport(FvoxDoc* doc) {
    FvoxPage* page = fvox_activePage(doc);
    if (!page)
        fvox_error(doc, 2, kFvoxTag, "No current page: call fvox_pageInit() first");
    return page;
}

// Clears the document's drawing targets only when they point into this page. A stream chosen
// through fvox_selectContentStream for something else stays selected.
void forgetCurrentContent(FvoxDoc* doc, FvoxPage& page) {
    if (page.content && doc->content == page.content.get())
        doc->content = nullptr;
    if (page.tempFile && doc->contentFile == page.tempFile.get())
        doc->contentFile = nullptr;
}

// For example, boxText(0, 0, 612, 792) gives "0 0 612 792", the same text form that parseBox
// accepts.
std::string boxText(int x1, int y1, int x2, int y2) {
    return fvox_format("%d %d %d %d", x1, y1, x2, y2);
}

} // namespace

// Writable means state 2, which only fvox_init sets, and not finalised. fvox_open leaves state 1
// and fvox_close sets 0.
bool fvox_isWritable(FvoxDoc* doc) {
    if (!doc)
        return false;
    if (doc->state != 2) {
        fvox_error(doc, 1, kFvoxTag, "fvox_init() has not been called.");
        return false;
    }
    if (doc->finalized) {
        // The file is written: another page or a second pass would come
        // after its end.
        fvox_error(doc, 1, kFvoxTag, "fvox_finalizeAll() has already been called");
        return false;
    }
    return true;
}

// After fvox_finalizePage this returns null even though currentPage still names the page.
FvoxPage* fvox_activePage(FvoxDoc* doc) {
    FvoxPage* page = fvox_pageSlot(doc, doc->currentPage);
    if (page && page->isInitialised() && !page->isFinalised())
        return page;
    return nullptr;
}

// find never adds an entry, so a null result means no page with that number has been stored.
FvoxPage* fvox_pageSlot(FvoxDoc* doc, int page) {
    if (!doc)
        return nullptr;
    const auto found = doc->pages.find(page);
    return found == doc->pages.end() ? nullptr : &found->second;
}

// Numbers above highestPage are refused without a lookup. what names the caller's purpose in the
// error text.
bool fvox_isExistingPage(FvoxDoc* doc, int page, const char* what) {
    if (!doc)
        return false;
    const FvoxPage* record = page <= doc->highestPage ? fvox_pageSlot(doc, page) : nullptr;
    if (record && record->isInitialised())
        return true;
    fvox_error(doc, 1, kFvoxTag, "Page %d has not yet been created for %s.", page, what);
    return false;
}

// ---- Opening and closing ----------------------------------------------------

void fvox_setGlobalDocumentLimits(int maxPages, int maxFonts, int maxImages, int maxAnnots,
                                  int maxObjects) {
    // Each limit keeps its present value when its argument is zero or below. So
    // fvox_setGlobalDocumentLimits(0, 0, 0, 0, 10000) changes only the object limit.
    globalLimits.maxPages = limitOrDefault(maxPages, globalLimits.maxPages);
    globalLimits.maxFonts = limitOrDefault(maxFonts, globalLimits.maxFonts);
    globalLimits.maxImages = limitOrDefault(maxImages, globalLimits.maxImages);
    globalLimits.maxAnnots = limitOrDefault(maxAnnots, globalLimits.maxAnnots);
    globalLimits.maxObjects = limitOrDefault(maxObjects, globalLimits.maxObjects);
}

FvoxDoc* fvox_open(int mode, const FvoxDocLimits* limits) {
    // The nothrow form gives null instead of throwing, so the failure is reported here and null is
    // returned.
    auto* doc = new (std::nothrow) FvoxDoc;
    if (!doc) {
        fvox_reportAllocFailure();
        return nullptr;
    }
    // Each field of the asked limits that is not above zero falls back to the process-wide value.
    const FvoxDocLimits asked = limits ? *limits : FvoxDocLimits{};
    // The tables grow as they fill, so a large limit costs no memory up front.
    doc->maxPages = limitOrDefault(asked.maxPages, globalLimits.maxPages);
    doc->maxFonts = limitOrDefault(asked.maxFonts, globalLimits.maxFonts);
    doc->maxImages = limitOrDefault(asked.maxImages, globalLimits.maxImages);
    doc->maxAnnots = limitOrDefault(asked.maxAnnots, globalLimits.maxAnnots);
    doc->maxObjects = limitOrDefault(asked.maxObjects, globalLimits.maxObjects);
    doc->mode = mode;
    doc->creator = "A Folivox program";
    doc->title = "No Title";
    doc->subject = "None";
    doc->keywords = "Folivox";
    doc->fontMapFile = "fontmap.lst";
    doc->pfmDirectory = "/usr/local/font/pfm";
    doc->pfbDirectory = "/usr/local/font/pfb";
    // The default filter name contains FlateDecode, so fvox_enableCompression accepts it without a
    // further call.
    fvox_setExternalCompressor(doc, "\\Bin\\zlibcomp", "/FlateDecode");
    doc->monthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    doc->errorHandler = fvox_defaultErrorHandler;
    // Linux has no text mode for files, so there is no default file mode to
    // switch to binary.
    doc->state = 1;
    return doc;
}

void fvox_init(FvoxDoc* doc) {
    if (!doc)
        return;
    doc->author = fvox_copyText("Windows NT/95/98 User", kFvoxAuthorMax);
    // Only a document still in state 1 can be initialised. A second call after a successful one
    // finds state 2 and is reported at level -1.
    if (doc->state != 1) {
        fvox_error(doc, -1, kFvoxTag, "fvox_open() has not been called.");
        return;
    }
    doc->state = 2;
    // Starting over drops all pages. Page 1 becomes current and highest before it exists, so
    // fvox_activePage returns null until fvox_pageInit creates it.
    doc->pages.clear();
    doc->kids.clear();
    doc->currentPage = 1;
    doc->highestPage = 1;
    doc->content = nullptr;
    doc->contentFile = nullptr;
    // outputInMemory chooses a memory stream over the output file. fvox_setOutputFilename resets
    // it to false.
    if (doc->outputInMemory)
        doc->output.reset(fvox_openMemoryStream());
    else
        fvox_openOutputFile(doc);
}

int fvox_close(FvoxDoc* doc) {
    if (!doc)
        return 0;
    int result = 0;
    // A failed close of the output file only changes the result to -1. Cleanup goes on, so the
    // document is freed either way.
    if (doc->outputFile && fvox_closeOutputFile(doc) != 0)
        result = -1;
    // The pointers are cleared before the pages that own their targets are destroyed.
    doc->content = nullptr;
    doc->contentFile = nullptr;
    // Pages first: their default domains let go of the document themselves.
    doc->pages.clear();
    fvox_releaseDomains(doc);
    doc->state = 0;
    // The pointer is invalid after this, and the caller must not use it again.
    delete doc;
    return result;
}

// ---- Pages ------------------------------------------------------------------

namespace {

// Everything that needs memory is made first, into a record of its own;
// only then does the page join the document, by steps that cannot fail.
int initPage(FvoxDoc* doc, int page, int rotationCode, const char* mediaBox, const char* cropBox) {
    // Initialising a page that already exists leaves it as it is. The call is reported, the page
    // is made current, and the result of fvox_setCurrentPage is returned: 0, or -2 for a finalised
    // page.
    if (FvoxPage* existing = fvox_pageSlot(doc, page); existing && existing->isInitialised()) {
        fvox_error(doc, 1, kFvoxTag, "Page %d is already initialized", page);
        return fvox_setCurrentPage(doc, page);
    }
    Boxes boxes;
    if (!resolveBoxes(doc, mediaBox, cropBox, boxes))
        return -1;

    FvoxPage record;
    record.number = page;
    // Code 1 gives 270 degrees, code 2 gives 90, and any other code gives 0.
    record.rotation = rotationCode == 1 ? 270 : rotationCode == 2 ? 90 : 0;
    // The document's copies are made now, so that once the page is stored they can be put in place
    // by swap, which does not allocate.
    std::string docMediaBox = boxes.media.substr(0, kFvoxBoxTextMax);
    std::string docCropBox = boxes.crop.substr(0, kFvoxBoxTextMax);
    record.mediaBox = boxes.media;
    record.cropBox = boxes.crop;
    const auto& crop = boxes.cropNumbers;
    // The crop numbers, not the media numbers, give the extent of the page's default domain.
    if (!fvox_buildDefaultDomain(doc, crop[0], crop[1], crop[2], crop[3], record.defaultDomain)) {
        fvox_reportNoMemory(doc, "a page");
        return -1;
    }
    if (record.defaultDomain) {
        // Room for setting it on the document below, which then cannot fail.
        record.defaultDomain->documents.reserve(1);
        doc->domainsSet.reserve(doc->domainsSet.size() + 1);
    }
    // Each failure below returns before the page is stored. The document is unchanged, and the
    // local record with whatever it made is discarded.
    if (doc->contentInMemory) {
        record.content.reset(fvox_openMemoryStream());
        if (!record.content) {
            fvox_reportNoMemory(doc, "a page");
            return -1;
        }
    } else {
        record.tempFile = std::make_unique<FvoxTempFile>();
        // The prefix carries the document serial and the page number. Serial 4 and page 2 give
        // "_fvox123-4-2-".
        record.tempFile->file = fvox_makeTempFile(
            fvox_format("_fvox%d-%d-%d-", 123, doc->serial, page), "", record.tempFile->name);
        if (!record.tempFile->file) {
            fvox_error(doc, 2, kFvoxTag, "Cannot open %s as temporary content file",
                       record.tempFile->name);
            record.tempFile->name.clear(); // nothing was made
            // -2 tells a temporary-file failure apart from the -1 for bad boxes or memory.
            return -2;
        }
    }
    // insert_or_assign replaces an uninitialised entry with the same number, which is why only an
    // initialised one was refused above. stored refers to the map's own element, not the
    // moved-from record.
    FvoxPage& stored = doc->pages.insert_or_assign(page, std::move(record)).first->second;

    doc->currentPage = page;
    // Pages may be created in any order, and highestPage only grows. Creating page 5 and then page
    // 3 leaves it at 5.
    doc->highestPage = std::max(doc->highestPage, page);
    doc->rotation = stored.rotation;
    doc->mediaBox.swap(docMediaBox);
    doc->cropBox.swap(docCropBox);
    if (stored.defaultDomain)
        fvox_setPlotDomain(doc, stored.defaultDomain.get());
    else
        doc->currentDomain = nullptr; // no domain rather than the previous page's one
    // Every new page starts with the identity text matrix.
    doc->textMatrix = {1, 0, 0, 1, 0, 0};
    doc->content = stored.content.get();
    doc->contentFile = stored.tempFile.get();
    return 0;
}

} // namespace

int fvox_pageInit(FvoxDoc* doc, int page, int rotationCode, const char* mediaBox,
                  const char* cropBox) {
    if (!fvox_isWritable(doc))
        return -1;
    if (page < 1) {
        fvox_error(doc, 1, kFvoxTag, "Page number must be 1 or greater");
        return -1;
    }
    // Page numbers must be below maxPages, so with a limit of 100 the last page allowed is 99.
    if (page >= doc->maxPages) {
        fvox_error(doc, 1, kFvoxTag, "Too many pages: %d. Increase limit by fvox_open()", page);
        return -1;
    }
    // A bad_alloc from initPage (string copies, reserve or the map insert) becomes a reported -1.
    // All allocation happens before the page joins the document, so the document is left as it
    // was.
    try {
        return initPage(doc, page, rotationCode, mediaBox, cropBox);
    } catch (const std::bad_alloc&) {
        fvox_reportNoMemory(doc, "a page");
        return -1;
    }
}

int fvox_setCurrentPage(FvoxDoc* doc, int page) {
    if (!doc)
        return -1;
    FvoxPage* record = fvox_pageSlot(doc, page);
    // Asking for the page that is already current and active does nothing and succeeds.
    if (page == doc->currentPage && record && record == fvox_activePage(doc))
        return 0;
    // A missing or uninitialised page gives -1, and a finalised one gives -2.
    if (!record || !record->isInitialised()) {
        fvox_error(doc, 2, kFvoxTag, "Cannot switch to page %d because it has not been initialized",
                   page);
        return -1;
    }
    if (record->isFinalised()) {
        fvox_error(doc, 2, kFvoxTag,
                   "Cannot switch to page %d because it has already been finalized", page);
        return -2;
    }
    doc->currentPage = page;
    // The page's default domain becomes the plot domain, and its memory stream or temporary file
    // becomes the drawing target again.
    fvox_setPlotDomain(doc, record->defaultDomain.get());
    doc->content = record->content.get();
    doc->contentFile = record->tempFile.get();
    doc->mediaBox = record->mediaBox.substr(0, kFvoxBoxTextMax);
    doc->cropBox = record->cropBox.substr(0, kFvoxBoxTextMax);
    return 0;
}

int fvox_finalizePage(FvoxDoc* doc, int page) {
    if (!doc)
        return -1;
    FvoxPage* record = fvox_pageSlot(doc, page);
    if (!record || !record->isInitialised()) {
        fvox_error(doc, 2, kFvoxTag, "Cannot finalize page %d because it has not been initialized",
                   page);
        return -1;
    }
    // A page that is already finalised or compressed returns 0 without further work.
    if (record->flags & (kFvoxPageFinalized | kFvoxPageCompressed))
        return 0;
    // Whatever draws next must not reach a page that is done.
    forgetCurrentContent(doc, *record);
    int result = 0;
    // Memory content is compressed, and the result comes from fvox_compressPageContent. For a
    // file, the record's pointer is cleared before fclose and the file name stays on the record.
    if (record->content) {
        result = fvox_compressPageContent(doc, page);
    } else if (record->tempFile && record->tempFile->file) {
        std::FILE* file = record->tempFile->file;
        record->tempFile->file = nullptr;
        if (std::fclose(file) != 0) {
            fvox_reportWriteFailure(doc, fvox_format("Cannot write temporary content file %s (%s)",
                                                     record->tempFile->name, std::strerror(errno)));
            result = -1;
        }
    }
    // The page is marked even when compressing or closing failed. A second call then returns 0,
    // and fvox_setCurrentPage refuses the page.
    record->flags |= kFvoxPageFinalized;
    return result;
}

int fvox_setPageBoxes(FvoxDoc* doc, const char* mediaBox, const char* cropBox) {
    if (!doc)
        return -1;
    // The same checks as for a new page: a bad media box fails, and a bad crop box falls back to
    // the media box.
    Boxes boxes;
    if (!resolveBoxes(doc, mediaBox, cropBox, boxes))
        return -1;
    storeBoxes(doc, fvox_activePage(doc), boxes);
    return 0;
}

// Media box and crop box get the same rectangle.
void fvox_setPageSize(FvoxDoc* doc, int x1, int y1, int x2, int y2) {
    fvox_setMediaBox(doc, x1, y1, x2, y2);
    fvox_setCropBox(doc, x1, y1, x2, y2);
}

// Only the document's box text changes here, not the page record's. Unlike fvox_setPageBoxes, the
// numbers are written without parsing.
void fvox_setMediaBox(FvoxDoc* doc, int x1, int y1, int x2, int y2) {
    if (doc)
        doc->mediaBox = boxText(x1, y1, x2, y2);
}

void fvox_setCropBox(FvoxDoc* doc, int x1, int y1, int x2, int y2) {
    if (doc)
        doc->cropBox = boxText(x1, y1, x2, y2);
}

int fvox_setPageDuration(FvoxDoc* doc, float seconds) {
    if (!doc)
        return -1;
    FvoxPage* page = activePageOrReport(doc);
    if (!page)
        return -1;
    // A PDF number cannot be NaN or infinite, so such a duration is refused and the previous one
    // is kept.
    if (!std::isfinite(seconds)) {
        fvox_error(doc, 1, kFvoxTag, "Cannot write a non-finite number: /Dur %g", seconds);
        return -1;
    }
    page->duration = seconds;
    return 0;
}

int fvox_setPageTransition(FvoxDoc* doc, int effect, float duration, float direction,
                           int horizontal, int inward) {
    if (!doc)
        return -1;
    FvoxPage* page = activePageOrReport(doc);
    if (!page)
        return -1;
    // Only the effects whose format names /Dm or /M use these two choices.
    const char* dimension = horizontal ? "/H" : "/V";
    const char* motion = inward ? "/I" : "/O";
    std::string_view format;
    std::vector<FvoxArg> args;
    // Effects 1 to 6 give Split, Blinds, Box, Wipe, Dissolve and Glitter, and any other number
    // gives "/S /R" with no arguments. Effect 4 with duration 1.5 and direction 90 gives "/S /Wipe
    // /D 1.500 /Di 90.00".
    switch (effect) {
    case 1:
        format = "/S /Split /D %.3f /Dm %s /M %s";
        args = {duration, dimension, motion};
        break;
    case 2:
        format = "/S /Blinds /D %.3f /Dm %s";
        args = {duration, dimension};
        break;
    case 3:
        format = "/S /Box /D %.3f /M %s";
        args = {duration, motion};
        break;
    case 4:
        format = "/S /Wipe /D %.3f /Di %.2f";
        args = {duration, direction};
        break;
    case 5:
        format = "/S /Dissolve /D %.3f";
        args = {duration};
        break;
    case 6:
        format = "/S /Glitter /D %.3f /Di %.2f";
        args = {duration, direction};
        break;
    default:
        format = "/S /R";
        break;
    }
    std::string text;
    // On failure the page's previous transition text is kept.
    if (!fvox_formatTo(text, format, args, true)) {
        fvox_error(doc, 1, kFvoxTag, "Cannot write a non-finite number: %s", format);
        return -1;
    }
    page->transition = std::move(text);
    return 0;
}

// Any stream can be selected, null included, with no page check. The previous one is returned so
// the caller can restore it.
FvoxMemStream* fvox_selectContentStream(FvoxDoc* doc, FvoxMemStream* stream) {
    if (!doc)
        return nullptr;
    FvoxMemStream* previous = doc->content;
    doc->content = stream;
    return previous;
}

// ---- Settings -----------------------------------------------------------------

void fvox_enableCompression(FvoxDoc* doc, int on) {
    if (!doc)
        return;
    // Turning compression off always takes effect. Turning it on needs a non-empty filter name,
    // and an empty name leaves the setting as it was without an error.
    if (!on) {
        doc->compression = 0;
        return;
    }
    if (doc->filterName.empty())
        return;
    // The streams are always deflated by zlib; any other filter name would
    // label them wrongly and no reader could open the pages.
    if (doc->filterName.find("FlateDecode") == std::string::npos) {
        fvox_error(doc, 1, kFvoxTag, "Compression needs the filter /FlateDecode, not %s",
                   doc->filterName);
        return;
    }
    doc->compression = 1;
    // Enabling compression raises the required PDF version to at least 1.2.
    fvox_requirePDFVersion(doc, 1, 2);
}

void fvox_setExternalCompressor(FvoxDoc* doc, const char* compressorPath, const char* filterName) {
    if (!doc)
        return;
    // A null argument becomes the empty string, and an empty filter name makes later calls to
    // fvox_enableCompression with on set do nothing.
    doc->compressorPath = compressorPath ? compressorPath : "";
    doc->filterName = filterName ? filterName : "";
}

void fvox_setOutputFilename(FvoxDoc* doc, const char* fileName) {
    if (!doc)
        return;
    // The whole name: a shortened one would write the file somewhere else.
    doc->outputFileName = fileName ? fileName : "";
    // Naming a file sends output to that file instead of memory. outputSaved stays false until a
    // save succeeds, so fvox_shellOpen refuses to open the file before then.
    doc->outputNameSet = true;
    doc->outputSaved = false; // nothing is written under the new name yet
    doc->outputInMemory = false;
}

void fvox_setStdoutOutput(FvoxDoc* doc, int flag) {
    if (doc)
        doc->stdoutOutput = flag != 0;
}

void fvox_setContentMemoryMode(FvoxDoc* doc, int inMemory) {
    // initPage reads this flag, so it affects only pages initialised afterwards.
    if (doc)
        doc->contentInMemory = inMemory != 0;
}

void fvox_setCreator(FvoxDoc* doc, const char* text) {
    // The text is copied and cut at kFvoxInfoTextMax. Keywords have their own length limit.
    if (doc)
        doc->creator = fvox_copyText(text, kFvoxInfoTextMax);
}

void fvox_setTitle(FvoxDoc* doc, const char* text) {
    if (doc)
        doc->title = fvox_copyText(text, kFvoxInfoTextMax);
}

void fvox_setSubject(FvoxDoc* doc, const char* text) {
    if (doc)
        doc->subject = fvox_copyText(text, kFvoxInfoTextMax);
}

void fvox_setKeywords(FvoxDoc* doc, const char* text) {
    if (doc)
        doc->keywords = fvox_copyText(text, kFvoxKeywordsMax);
}

void fvox_setViewerPreferences(FvoxDoc* doc, const FvoxViewerPreferences* preferences) {
    if (doc && preferences)
        doc->viewer = *preferences;
}

void fvox_requirePDFVersion(FvoxDoc* doc, int major, int minor) {
    if (!doc)
        return;
    // Raise only: asking for 1.2 must never turn 2.0 into 2.2.
    if (major > doc->versionMajor || (major == doc->versionMajor && minor > doc->versionMinor)) {
        doc->versionMajor = major;
        doc->versionMinor = minor;
    }
}

const char* fvox_getOutputFileName(FvoxDoc* doc) {
    // A null document gives an empty string rather than null, so callers can always print the
    // result.
    return doc ? doc->outputFileName.c_str() : "";
}

const char* fvox_libraryVersion() {
    return "2.02-r1-2";
}

const char* fvox_platform() {
    return "Windows 9x/NT";
}

// ---- Viewer -------------------------------------------------------------------

int fvox_launchPreview(FvoxDoc* doc) {
    // With no name given, the document's saved output file is opened.
    return fvox_shellOpen(doc, nullptr);
}

int fvox_shellOpen(FvoxDoc* doc, const char* fileName) {
    std::string name;
    // A name given by the caller is opened even when doc is null or nothing has been saved.
    if (fileName) {
        name = fileName;
    } else {
        // After a failed save the name holds nothing, an older file or a
        // broken one: none of them is what the caller just made. The
        // failure itself was reported by the save.
        if (!doc || doc->stdoutOutput || !doc->outputSaved)
            return -1;
        name = doc->outputFileName;
    }
    // Standard output or no name at all: there is no file to show.
    if (name.empty() || name == "-")
        return -1;
    // An absolute path also keeps a name that starts with "-" from being
    // taken for an option.
    std::error_code ec;
    // If the absolute path cannot be formed, the name is used as given.
    std::filesystem::path path = std::filesystem::absolute(name, ec);
    if (ec)
        path = name;
    // The program and the path are passed as separate entries. A failure is reported with the name
    // as given, and the function returns -1.
    if (fvox_launch({"xdg-open", path.string()}) != 0) {
        fvox_error(doc, 2, kFvoxTag, "Cannot open %s in the viewer", name);
        return -1;
    }
    return 0;
}
