// Turns a finished document into the bytes of a PDF file: the content sink
// of the drawing operators, the output sink, compression of page contents,
// the numbering and writing passes, the cross-reference table and trailer,
// and saving the file.

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "FvoxPrivate.h"

// Holds the single zlib stream that deflateBytes reuses for every page, together with its output
// buffer. deflateBytes creates it on first use, and FvoxDeflaterCloser frees it.
struct FvoxDeflater {
    // Value-initialised, so state stays null until deflateInit succeeds. The closer reads state to
    // decide whether deflateEnd is owed.
    z_stream stream{};
    // What deflate writes, kept at the largest bound a page needed so far.
    std::vector<unsigned char> packed;
};

// A deflater whose deflateInit failed has a null state, and deflateBytes drops it at once. It is
// then deleted here without calling deflateEnd on a stream zlib never set up.
void FvoxDeflaterCloser::operator()(FvoxDeflater* deflater) const {
    if (deflater->stream.state)
        deflateEnd(&deflater->stream);
    delete deflater;
}

namespace {

// A comment line of bytes above 127 right after the header tells transfer
// programs that the file is binary.
constexpr char kBinaryComment[] = "%\xC6\xEF\xEC\xE9\xF6\xEF\xF8\xA0\xD0\xC4\xC6\xA0\xF7\xF2\xE9"
                                  "\xF4\xE5\xF2\xA0\xB2\xAE\xB0";
// Compile-time check that the comment line, counting its leading percent sign, is exactly 23
// bytes. Editing the byte string must keep that count or the build stops.
static_assert(sizeof(kBinaryComment) - 1 == 23);

// Indexed by the viewer page mode, masked with 3 in writeCatalog, so any stored value picks one of
// these four names. Index 0 is the default and is never written.
const char* const kPageModes[] = {"UseNone", "UseOutlines", "UseThumbs", "FullScreen"};
// Same scheme as kPageModes, for the page layout.
const char* const kPageLayouts[] = {"SinglePage", "OneColumn", "TwoColumnLeft", "TwoColumnRight"};

// Strips only leading and trailing newlines, so an error message quoting a format stays compact.
// For example, "<<\n/Length %ld\n" becomes "<<\n/Length %ld", with the inner newline kept.
std::string_view withoutNewlines(std::string_view text) {
    while (!text.empty() && text.front() == '\n')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    return text;
}

// zlib's deflate at the default level, as compress() makes it, into a
// buffer of zlib's own bound. One stream serves every page: reset, it
// gives the same bytes as a new one, without making its tables again.
bool deflateBytes(FvoxDoc* doc, const unsigned char* data, size_t length,
                  std::vector<unsigned char>& out) {
    // Starts at Z_OK so each later step runs only while nothing has failed yet. The final error
    // message then reports whichever step set the code.
    int code = Z_OK;
    try {
        // The first call creates and initialises the stream. If deflateInit fails, the deflater is
        // dropped, so the next call tries initialising again instead of resetting a stream that
        // was never set up.
        if (!doc->deflater) {
            doc->deflater.reset(new FvoxDeflater);
            code = deflateInit(&doc->deflater->stream, Z_DEFAULT_COMPRESSION);
            if (code != Z_OK)
                doc->deflater.reset();
        } else {
            code = deflateReset(&doc->deflater->stream);
        }
        // avail_in is a uInt, so one Z_FINISH call cannot take more than UINT_MAX bytes. Larger
        // input is turned into an error here.
        if (code == Z_OK && length > UINT_MAX)
            code = Z_BUF_ERROR; // more than one call of deflate takes
        if (code == Z_OK) {
            std::vector<unsigned char>& packed = doc->deflater->packed;
            // The buffer only grows: it becomes the larger of its current size and zlib's bound
            // for this input. After pages needing bounds of 1000 and then 500, it stays 1000 bytes
            // with no reallocation. The bound lets a single Z_FINISH call complete.
            packed.resize(
                std::max<size_t>(packed.size(), compressBound(static_cast<uLong>(length))));
            z_stream& stream = doc->deflater->stream;
            stream.next_in = const_cast<Bytef*>(data);
            stream.avail_in = static_cast<uInt>(length);
            stream.next_out = packed.data();
            // Clamped because the buffer may have grown beyond what a uInt can describe.
            stream.avail_out = static_cast<uInt>(std::min<size_t>(packed.size(), UINT_MAX));
            // One call with Z_FINISH. Any result other than Z_STREAM_END, such as running out of
            // output space, falls through to the error report.
            code = deflate(&stream, Z_FINISH);
            if (code == Z_STREAM_END) {
                // total_out counts from the last init or reset, so it is exactly this page's
                // compressed size. Only that prefix of the shared buffer is copied out.
                out.assign(packed.begin(),
                           packed.begin() + static_cast<ptrdiff_t>(stream.total_out));
                return true;
            }
        }
    } catch (const std::bad_alloc&) {
        // Allocation failures, whether from new or from resize, go to the allocation report rather
        // than the zlib error. out is emptied so the caller never sees partial bytes.
        fvox_reportAllocFailure();
        out.clear();
        return false;
    }
    // Reached when init or reset fails, when the input is too long, or when deflate does not
    // finish.
    fvox_error(doc, -1, "ZLIB compress", "code=%d", code);
    out.clear();
    return false;
}

// /Length is the byte count of data alone. The newline after "stream" and the one before
// "endstream" are not counted. A compressed stream also names doc->filterName as its filter.
void writeStreamObject(FvoxDoc* doc, int number, const unsigned char* data, size_t length,
                       bool compressed) {
    fvox_beginObject(doc, number);
    if (compressed)
        fvox_writeOutFormatted(doc, "<<\n/Length %ld\n/Filter [%s]\n>>\nstream\n",
                               {length, doc->filterName});
    else
        fvox_writeOutFormatted(doc, "<</Length %ld>>\nstream\n", {length});
    fvox_writeOutBytes(doc, data, length);
    fvox_writeOutString(doc, "\nendstream\n");
    fvox_endObject(doc);
}

// ---- Numbering pass --------------------------------------------------------------

void numberObjects(FvoxDoc* doc) {
    // Numbers 1 to 4 are fixed, so the catalog, the page objects and the trailer can refer to them
    // without waiting for the variable numbering.
    doc->fixedObjects.catalog = 1;
    doc->fixedObjects.outlines = 2;
    doc->fixedObjects.pages = 3;
    doc->fixedObjects.procSet = 4;
    // Each initialised page takes two consecutive numbers, one for the page and one for its
    // contents. With two pages, they get 5/6 and 7/8, and fonts start at 9. Uninitialised slots
    // take none, and writeObjects skips them by the same test.
    int next = 5;
    doc->kids.clear();
    for (auto& [number, page] : doc->pages) {
        if (!page.isInitialised())
            continue;
        page.objectNumber = next++;
        page.contentsObject = next++;
        page.parent = doc->fixedObjects.pages;
        doc->kids.push_back(page.objectNumber);
        // Any page not yet finalised is finished here, before its contents are written.
        if (!page.isFinalised())
            fvox_finalizePage(doc, number);
    }
    // Each numbering step takes the next free number and returns one past the last number it used.
    // The order of these calls therefore fixes the number ranges.
    next = fvox_numberFontObjects(doc, next);
    next = fvox_numberImageObjects(doc, next);
    next = fvox_numberAnnotationObjects(doc, next);
    next = fvox_numberOutlines(doc, next);
    // Info takes the last number. nextObject, one past it, becomes the cross-reference /Size.
    doc->fixedObjects.info = next++;
    doc->nextObject = next;
    // Sized by the objects numbered, never by the limit: a document may
    // allow millions of objects and hold a dozen.
    doc->offsets.assign(static_cast<size_t>(next), 0);
}

// ---- Document-level objects ------------------------------------------------

void writeCatalog(FvoxDoc* doc) {
    const FvoxViewerPreferences& v = doc->viewer;
    fvox_beginObject(doc, doc->fixedObjects.catalog);
    fvox_writeOutFormatted(doc, "<<\n/Type /Catalog\n/Pages %d 0 R\n/Outlines %d 0 R\n",
                           {doc->fixedObjects.pages, doc->fixedObjects.outlines});
    if (v.pageMode != 0)
        fvox_writeOutFormatted(doc, "/PageMode /%s\n", {kPageModes[v.pageMode & 3]});
    if (v.pageLayout != 0)
        fvox_writeOutFormatted(doc, "/PageLayout /%s\n", {kPageLayouts[v.pageLayout & 3]});
    // Full screen alone forces the ViewerPreferences dictionary, because NonFullScreenPageMode has
    // to be written inside it.
    const bool fullScreen = v.pageMode == 3;
    if (fullScreen || v.hideToolbar || v.hideMenubar || v.hideWindowUI || v.fitWindow ||
        v.centerWindow) {
        fvox_writeOutString(doc, "/ViewerPreferences <<\n");
        if (v.hideToolbar)
            fvox_writeOutString(doc, "/HideToolbar true\n");
        if (v.hideMenubar)
            fvox_writeOutString(doc, "/HideMenubar true\n");
        if (v.hideWindowUI)
            fvox_writeOutString(doc, "/HideWindowUI true\n");
        if (v.fitWindow)
            fvox_writeOutString(doc, "/FitWindow true\n");
        if (v.centerWindow)
            fvox_writeOutString(doc, "/CenterWindow true\n");
        if (fullScreen) {
            // A value outside 0..2 is overwritten with 0 in the document itself before indexing,
            // so it names UseNone. FullScreen, index 3, can never be chosen here.
            if (doc->viewer.nonFullScreenPageMode < 0 || doc->viewer.nonFullScreenPageMode > 2)
                doc->viewer.nonFullScreenPageMode = 0;
            fvox_writeOutFormatted(doc, "/NonFullScreenPageMode /%s\n",
                                   {kPageModes[doc->viewer.nonFullScreenPageMode]});
        }
        fvox_writeOutString(doc, ">>\n");
    }
    fvox_writeOutString(doc, ">>\n");
    fvox_endObject(doc);
}

void writeOutlinesRoot(FvoxDoc* doc) {
    fvox_beginObject(doc, doc->fixedObjects.outlines);
    // An empty outline gets only /Type and /Count. /First and /Last are written only when at least
    // one outline item exists.
    fvox_writeOutFormatted(doc, "<<\n/Type /Outlines\n/Count %d\n", {doc->outlineTopCount});
    if (doc->outlineFirst)
        fvox_writeOutFormatted(doc, "/First %d 0 R\n/Last %d 0 R\n",
                               {doc->outlineFirst->objectNumber, doc->outlineLast->objectNumber});
    fvox_writeOutString(doc, ">>\n");
    fvox_endObject(doc);
}

void writePagesRoot(FvoxDoc* doc) {
    fvox_beginObject(doc, doc->fixedObjects.pages);
    // Every numbered page is a direct kid of this single pages node, so /Count is simply the
    // number of kids collected in numberObjects.
    fvox_writeOutFormatted(doc, "<<\n/Type /Pages\n/Count %d\n/Kids [ ", {doc->kids.size()});
    for (int kid : doc->kids)
        fvox_writeOutFormatted(doc, "%d 0 R ", {kid});
    fvox_writeOutString(doc, "]\n>>\n");
    fvox_endObject(doc);
}

void writeProcSet(FvoxDoc* doc) {
    fvox_beginObject(doc, doc->fixedObjects.procSet);
    // Image procsets are considered only when the document has images. Bit 1 adds ImageB and bit 2
    // adds ImageC.
    if (!doc->images.empty()) {
        fvox_writeOutString(doc, "[/PDF /Text ");
        if (doc->procSetImageFlags & 1)
            fvox_writeOutString(doc, "/ImageB ");
        if (doc->procSetImageFlags & 2)
            fvox_writeOutString(doc, "/ImageC ");
        fvox_writeOutString(doc, "]\n");
    } else {
        fvox_writeOutString(doc, "[/PDF /Text]\n");
    }
    fvox_endObject(doc);
}

// One resource dictionary of a page: "/Name N 0 R" per table entry used.
template <typename Entry>
void writeResources(FvoxDoc* doc, const char* kind, const std::vector<int>& used,
                    const std::vector<Entry>& table) {
    // A page that uses nothing of this kind writes no dictionary for it at all.
    if (used.empty())
        return;
    fvox_writeOutFormatted(doc, "/%s <<\n", {kind});
    for (int index : used) {
        // used holds indices into the document-wide table. Each entry supplies the name the
        // content stream uses and its object number.
        const Entry& entry = table[static_cast<size_t>(index)];
        fvox_writeOutFormatted(doc, "/%s %d 0 R\n", {entry.resourceName, entry.objectNumber});
    }
    fvox_writeOutString(doc, ">>\n");
}

void writePage(FvoxDoc* doc, const FvoxPage& page) {
    fvox_beginObject(doc, page.objectNumber);
    // The /Resources dictionary opened here is closed by the ProcSet line below, after the font
    // and XObject dictionaries.
    fvox_writeOutFormatted(doc, "<<\n/Type /Page\n/Parent %d 0 R\n/Resources <<\n", {page.parent});
    writeResources(doc, "Font", page.fontsUsed, doc->fonts);
    writeResources(doc, "XObject", page.imagesUsed, doc->images);
    fvox_writeOutFormatted(doc, "/ProcSet %d 0 R >>\n", {doc->fixedObjects.procSet});
    // mediaBox and cropBox are strings already formatted, placed as they are between the brackets.
    fvox_writeOutFormatted(doc, "/MediaBox [%s]\n/CropBox [%s]\n/Rotate %d\n/Contents %d 0 R\n",
                           {page.mediaBox, page.cropBox, page.rotation, page.contentsObject});
    if (!page.annotsUsed.empty()) {
        fvox_writeOutString(doc, "/Annots [ ");
        for (int index : page.annotsUsed)
            fvox_writeOutFormatted(doc, "%d 0 R ",
                                   {doc->annots[static_cast<size_t>(index)].objectNumber});
        fvox_writeOutString(doc, "]\n");
    }
    // /Dur is written only for a positive duration. The transition text is inserted unchanged as
    // the body of the /Trans dictionary.
    if (page.duration > 0)
        fvox_writeOutFormatted(doc, "/Dur %.3f\n", {page.duration});
    if (!page.transition.empty())
        fvox_writeOutFormatted(doc, "/Trans << %s >>\n", {page.transition});
    fvox_writeOutString(doc, ">>\n");
    fvox_endObject(doc);
}

void writeContentsFromMemory(FvoxDoc* doc, FvoxPage& page) {
    // A page compressed earlier by fvox_compressPageContent writes its deflated bytes with the
    // filter, then frees them.
    if (page.flags & kFvoxPageCompressed) {
        writeStreamObject(doc, page.contentsObject, page.compressed.data(), page.compressed.size(),
                          true);
        page.compressed = {};
        return;
    }
    char* data = nullptr;
    int count = 0;
    // Reads the memory stream's buffer and byte count. The bytes are written as they are,
    // uncompressed, and the stream is then released.
    fvox_getMemoryBuffer(page.content.get(), &data, &count, nullptr);
    writeStreamObject(doc, page.contentsObject, reinterpret_cast<unsigned char*>(data),
                      static_cast<size_t>(count), false);
    page.content.reset();
}

// Content kept in a temporary file is compressed here, at write time, rather than by
// fvox_compressPageContent.
void writeContentsFromFile(FvoxDoc* doc, FvoxPage& page) {
    std::vector<unsigned char> data;
    const std::string name = page.tempFile ? page.tempFile->name : std::string();
    if (!fvox_readWholeFile(name, data)) {
        // The object is still written, empty, so that the file stays whole.
        fvox_reportWriteFailure(doc, fvox_format("Cannot read temporary content file %s (%s)", name,
                                                 std::strerror(errno)));
        data.clear();
    }
    std::vector<unsigned char> packed;
    // When compression is off or deflate fails, the raw bytes are written without a filter, so the
    // page is still readable.
    if (doc->compression && deflateBytes(doc, data.data(), data.size(), packed))
        writeStreamObject(doc, page.contentsObject, packed.data(), packed.size(), true);
    else
        writeStreamObject(doc, page.contentsObject, data.data(), data.size(), false);
    page.tempFile.reset(); // removes the file
}

void writeInfo(FvoxDoc* doc) {
    fvox_beginObject(doc, doc->fixedObjects.info);
    // Each user-supplied text is escaped before it goes between literal-string parentheses.
    fvox_writeOutFormatted(doc, "<<\n/Creator (%s)\n/CreationDate (D:%s)\n",
                           {fvox_escapeLiteral(doc->creator), fvox_timestamp(0)});
    fvox_writeOutFormatted(doc, "/Producer ([%s %s] %s)\n/Author (User: %s)\n",
                           {"Folivox Library", fvox_libraryVersion(), fvox_platform(),
                            fvox_escapeLiteral(doc->author)});
    fvox_writeOutFormatted(doc, "/Title (%s)\n/Subject (%s)\n/Keywords (%s)\n>>\n",
                           {fvox_escapeLiteral(doc->title), fvox_escapeLiteral(doc->subject),
                            fvox_escapeLiteral(doc->keywords)});
    fvox_endObject(doc);
}

// Offsets are recorded by object number, so the order of writing does not matter to the
// cross-reference table. However, every number given out in numberObjects has to be written here,
// or its offset stays 0.
void writeObjects(FvoxDoc* doc) {
    writeCatalog(doc);
    writeOutlinesRoot(doc);
    writePagesRoot(doc);
    writeProcSet(doc);
    for (auto& [number, page] : doc->pages) {
        if (!page.isInitialised())
            continue;
        writePage(doc, page);
        if (page.tempFile)
            writeContentsFromFile(doc, page);
        else
            writeContentsFromMemory(doc, page);
    }
    fvox_writeFontObjects(doc);
    fvox_writeImageObjects(doc);
    fvox_writeAnnotationObjects(doc);
    fvox_writeOutlineTree(doc);
    writeInfo(doc);
}

void writeCrossReference(FvoxDoc* doc) {
    const int size = doc->nextObject;
    // Taken before "xref" is written, so startxref points at the first byte of the table.
    doc->xrefOffset = doc->byteCount;
    // Each entry is exactly 20 bytes: a 10-digit offset, a space, a 5-digit generation, a space,
    // the type letter, a space and a newline. Entry 0 heads the free list with generation 65535.
    fvox_writeOutFormatted(doc, "xref\n0 %d\n0000000000 65535 f \n", {size});
    for (int k = 1; k < size; ++k)
        fvox_writeOutFormatted(doc, "%010ld 00000 n \n", {doc->offsets[static_cast<size_t>(k)]});
    fvox_writeOutFormatted(doc, "trailer\n<<\n/Size %d\n/Root %d 0 R\n/Info %d 0 R\n>>\n",
                           {size, doc->fixedObjects.catalog, doc->fixedObjects.info});
    fvox_writeOutFormatted(doc, "startxref\n%ld\n%%%%EOF\n", {doc->xrefOffset});
}

} // namespace

// ---- Object framing -------------------------------------------------------------

void fvox_beginObject(FvoxDoc* doc, int number) {
    // Grows offsets when an object is begun beyond the numbered range. The offset recorded is the
    // byte count at the start of its "N 0 obj" line.
    if (doc->offsets.size() <= static_cast<size_t>(number))
        doc->offsets.resize(static_cast<size_t>(number) + 1);
    doc->offsets[static_cast<size_t>(number)] = doc->byteCount;
    fvox_writeOutFormatted(doc, "%d 0 obj\n", {number});
}

void fvox_endObject(FvoxDoc* doc) {
    fvox_writeOutString(doc, "endobj\n");
}

// ---- Content sink -------------------------------------------------------------

FvoxContent::FvoxContent(FvoxDoc* doc) : doc_(doc) {
    // doc->line is the buffer that fvox_writeOutFormatted also clears and fills. A content
    // statement being built must therefore be committed before any output call, or its text is
    // lost.
    if (doc_)
        doc_->line.clear();
}

FvoxContent& FvoxContent::line(std::string_view format, std::initializer_list<FvoxArg> args) {
    // After the first refused format, later lines are ignored. That format is kept so commit can
    // quote it in its error.
    if (doc_ && !refused_ &&
        !fvox_formatTo(doc_->line, format, std::span<const FvoxArg>(args.begin(), args.size()),
                       true)) {
        refused_ = true;
        refusedFormat_ = format;
    }
    return *this;
}

// Appended raw, with no escaping. literal, below, wraps bytes in parentheses and escapes them
// instead.
FvoxContent& FvoxContent::text(std::string_view bytes) {
    if (doc_)
        doc_->line.append(bytes);
    return *this;
}

FvoxContent& FvoxContent::literal(std::string_view bytes) {
    if (doc_) {
        doc_->line += '(';
        fvox_appendEscapedLiteral(doc_->line, bytes);
        doc_->line += ')';
    }
    return *this;
}

// Returns 0 on success and -1 on any failure. A current page is needed, either as a memory stream
// or as an open temporary content file. The whole built line goes out in one write.
int FvoxContent::commit() {
    if (!doc_)
        return -1;
    if (!doc_->content && !(doc_->contentFile && doc_->contentFile->file)) {
        fvox_error(doc_, 2, kFvoxTag, "No current page: call fvox_pageInit() first");
        return -1;
    }
    if (refused_) {
        fvox_error(doc_, 1, kFvoxTag, "Cannot write a non-finite number: %s",
                   withoutNewlines(refusedFormat_));
        return -1;
    }
    const std::string& bytes = doc_->line;
    if (doc_->content) {
        // The memory stream takes an int length, so anything above INT_MAX is refused.
        if (bytes.size() > INT_MAX ||
            fvox_writeToMemoryStream(doc_->content, bytes.data(), static_cast<int>(bytes.size())) !=
                0) {
            fvox_reportWriteFailure(doc_, "Cannot add to the page contents");
            return -1;
        }
        return 0;
    }
    // With no memory stream, the bytes go to the page's temporary content file.
    if (std::fwrite(bytes.data(), 1, bytes.size(), doc_->contentFile->file) != bytes.size()) {
        fvox_reportWriteFailure(doc_, fvox_format("Cannot write temporary content file %s (%s)",
                                                  doc_->contentFile->name, std::strerror(errno)));
        return -1;
    }
    return 0;
}

// ---- Output sink ----------------------------------------------------------------

int fvox_writeOutBytes(FvoxDoc* doc, const void* bytes, size_t length) {
    if (!doc)
        return -1;
    // A zero length succeeds without touching either sink.
    if (length == 0)
        return 0;
    if (doc->outputInMemory) {
        if (!doc->output || length > INT_MAX ||
            fvox_writeToMemoryStream(doc->output.get(), bytes, static_cast<int>(length)) != 0) {
            fvox_reportWriteFailure(doc, "Cannot add to the PDF in memory");
            return -1;
        }
    } else if (!doc->outputFile || std::fwrite(bytes, 1, length, doc->outputFile) != length) {
        fvox_reportWriteFailure(
            doc, fvox_format("Cannot write %s (%s)", doc->outputFileName, std::strerror(errno)));
        return -1;
    }
    // Only bytes actually written are counted. This count is the source of every object offset and
    // of the startxref value.
    doc->byteCount += length;
    return 0;
}

int fvox_writeOutString(FvoxDoc* doc, const char* text) {
    // A null text writes nothing and counts as success.
    return text ? fvox_writeOutBytes(doc, text, std::strlen(text)) : 0;
}

int fvox_writeOutFormatted(FvoxDoc* doc, std::string_view format,
                           std::initializer_list<FvoxArg> args) {
    if (!doc)
        return -1;
    doc->line.clear();
    if (!fvox_formatTo(doc->line, format, std::span<const FvoxArg>(args.begin(), args.size()),
                       true)) {
        fvox_reportWriteFailure(
            doc, fvox_format("Cannot write a non-finite number: %s", withoutNewlines(format)));
        return -1;
    }
    return fvox_writeOutBytes(doc, doc->line.data(), doc->line.size());
}

// Returns 0 when the file is already open or opens now, and 1 on failure. With no name set, a
// temporary file is made and its name stored as outputFileName. The name "-" selects standard
// output.
int fvox_openOutputFile(FvoxDoc* doc) {
    if (!doc)
        return 1;
    if (doc->outputFile)
        return 0;
    if (!doc->outputNameSet) {
        doc->outputFile = fvox_makeTempFile(fvox_format("_fvox%d-%d-", 123, doc->serial), ".pdf",
                                            doc->outputFileName);
        doc->outputNameSet = true;
    } else {
        if (doc->outputFileName == "-")
            doc->stdoutOutput = true;
        doc->outputFile =
            doc->stdoutOutput ? stdout : std::fopen(doc->outputFileName.c_str(), "wb");
    }
    if (!doc->outputFile) {
        fvox_error(doc, 2, kFvoxTag, "Cannot open %s for PDF output", doc->outputFileName);
        return 1;
    }
    return 0;
}

int fvox_closeOutputFile(FvoxDoc* doc) {
    if (!doc || !doc->outputFile)
        return 0;
    std::FILE* file = doc->outputFile;
    // Cleared before closing, so a second call returns 0 without closing the file again.
    doc->outputFile = nullptr;
    // Standard output is flushed, never closed: the process may go on
    // writing to it.
    const bool ok = file == stdout ? std::fflush(file) == 0 : std::fclose(file) == 0;
    if (!ok) {
        fvox_reportWriteFailure(
            doc, fvox_format("Cannot write %s (%s)", doc->outputFileName, std::strerror(errno)));
        return -1;
    }
    return 0;
}

int fvox_compressPageContent(FvoxDoc* doc, int page) {
    FvoxPage* record = fvox_pageSlot(doc, page);
    // Applies only to pages held in memory, and only when compression is on. Otherwise it returns
    // 0 and leaves the page as it is.
    if (!record || !record->content || !doc->compression)
        return 0;
    // If this page is the current page, the document no longer points at the stream about to be
    // freed. A later commit then reports that there is no current page.
    if (doc->content == record->content.get())
        doc->content = nullptr;
    char* data = nullptr;
    int count = 0;
    fvox_getMemoryBuffer(record->content.get(), &data, &count, nullptr);
    std::vector<unsigned char> packed;
    // On failure the contents stay as they are and are written uncompressed.
    if (!deflateBytes(doc, reinterpret_cast<unsigned char*>(data), static_cast<size_t>(count),
                      packed))
        return -1;
    // The flag makes writeContentsFromMemory write these bytes with the filter instead of reading
    // the released stream.
    record->compressed = std::move(packed);
    record->flags |= kFvoxPageCompressed;
    record->content.reset();
    return 0;
}

// ---- The whole file -------------------------------------------------------------

int fvox_finalizeAll(FvoxDoc* doc) {
    // Opens the output on demand, then writes the header, numbers all objects and writes them, and
    // ends with the cross-reference table and trailer. The result is -1 whenever doc->writeFailed
    // is set.
    if (!fvox_isWritable(doc))
        return -1;
    if (!doc->outputInMemory && !doc->outputFile && fvox_openOutputFile(doc) != 0)
        return -1;
    if (doc->outputInMemory && !doc->output)
        return -1;
    doc->finalized = true;
    // Reset so that offsets count from the first byte of the header.
    doc->byteCount = 0;
    try {
        // The header line comes first, then the binary comment line.
        fvox_writeOutFormatted(doc, "%%PDF-%d.%d\n%s\n",
                               {doc->versionMajor, doc->versionMinor, kBinaryComment});
        // Numbering has to come before writing, because the catalog, pages and trailer refer to
        // numbers that are only given out here.
        numberObjects(doc);
        writeObjects(doc);
        writeCrossReference(doc);
    } catch (const std::bad_alloc&) {
        // What was written is no whole file, and the result says so.
        fvox_reportNoMemory(doc, "the finished file");
        doc->writeFailed = true;
    }
    // File output is closed, and outputSaved records whether it finished. Output in memory stays
    // with the document for fvox_getBufferForPDF or fvox_savePDFmemoryStreamToFile.
    if (!doc->outputInMemory) {
        fvox_closeOutputFile(doc);
        doc->outputSaved = !doc->writeFailed;
    }
    return doc->writeFailed ? -1 : 0;
}

int fvox_savePDFmemoryStreamToFile(FvoxDoc* doc, const char* fileName) {
    if (!doc)
        return -1;
    // The name is recorded, and outputSaved cleared, even if one of the checks below refuses the
    // save.
    doc->outputFileName = fileName ? fileName : "";
    doc->outputNameSet = true;
    doc->outputSaved = false;
    if (!doc->outputInMemory || !doc->output) {
        fvox_error(doc, 2, kFvoxTag, "There is no PDF in memory to save as %s",
                   doc->outputFileName);
        return -1;
    }
    if (!doc->finalized) {
        fvox_error(doc, 2, kFvoxTag, "fvox_finalizeAll() has not been called");
        return -1;
    }
    // A file that failed to finish would open as a broken PDF; the old file
    // of that name is better kept.
    if (doc->writeFailed) {
        fvox_error(doc, 2, kFvoxTag, "The PDF is incomplete and is not saved as %s",
                   doc->outputFileName);
        return -1;
    }
    std::string failure;
    // Writes exactly output->count bytes of the memory buffer. Any failure text comes back in
    // failure and is reported as it is.
    if (fvox_writeBytesToFile(doc->output->buffer, static_cast<size_t>(doc->output->count),
                              doc->outputFileName, failure) != 0) {
        fvox_errorMessage(doc, 1, kFvoxTag, failure);
        return -1;
    }
    doc->outputSaved = true;
    return 0;
}

// Returns the document's own buffer and its byte count. With no PDF in memory, it returns null and
// sets the length to 0.
const char* fvox_getBufferForPDF(FvoxDoc* doc, int* length) {
    if (!doc || !doc->outputInMemory || !doc->output) {
        if (length)
            *length = 0;
        return nullptr;
    }
    if (length)
        *length = doc->output->count;
    return doc->output->buffer;
}
