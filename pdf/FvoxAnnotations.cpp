// Annotations on a page: text notes and links to an address, to a page of
// the document, or to any action. Each is one object of the finished file,
// listed in its page's /Annots.

#include <cmath>

#include "FvoxPrivate.h"

namespace {

// Collects text notes and links into the document's annotation table while pages are built, then
// writes each one as its own object when the file is finished. The plot-domain entry points map
// their corners to page points and hand off to the raw forms. The raw forms build an FvoxAnnot,
// and addAnnotation checks the table limit, the current page and that every number is finite
// before it appends the annotation to doc->annots and records its index in the page's annotsUsed.
// When the file is written, fvox_numberAnnotationObjects must run before
// fvox_writeAnnotationObjects, so that each dictionary is emitted under a number the page's
// /Annots can refer to. fvox_freeAnnotations clears the table and every page's index list
// together, so the two stay consistent.
struct Look {
    std::array<float, 3> color;
    const char* border; // without an attribute record
};

// Notes default to yellow and leave the border unset, so the writer falls back to "/Border [0 0
// 1]".
constexpr Look kNoteLook{{1, 1, 0}, nullptr};
// Address and action links default to blue with the border array "[0 0 0]", whose zero width draws
// no outline.
constexpr Look kLinkLook{{0, 0, 1}, "[0 0 0]"};
// Page links are blue but leave the border unset, so they get the writer's "[0 0 1]" fallback.
constexpr Look kPageLinkLook{{0, 0, 1}, nullptr};

// A note's contents as a literal string: line breaks become "\r\n" so that
// the note keeps its lines in every viewer.
std::string escapeNoteContents(std::string_view text) {
    // Each '\r' or '\n' character starts a new segment. For example, "a\nb" becomes the escaped
    // text a\r\nb.
    std::string out;
    for (size_t start = 0;;) {
        const size_t lineBreak = text.find_first_of("\r\n", start);
        // When no break is left, lineBreak is npos, so the length passed to substr reaches past
        // the end and the rest of the text is taken.
        out += fvox_escapeLiteral(text.substr(start, lineBreak - start));
        if (lineBreak == std::string_view::npos)
            return out;
        out += "\\r\\n";
        start = lineBreak + 1;
    }
}

// A title for a literal string; in hex mode it arrives as hex digits.
std::string titleBytes(const FvoxDoc* doc, const char* title) {
    // A null title is written as an empty one.
    const std::string_view raw = title ? title : "";
    // In hex mode the digits are turned back into bytes first; the result is escaped in both
    // modes.
    return fvox_escapeLiteral(doc->hexTextMode ? fvox_hexToBytes(raw) : std::string(raw));
}

// Registers the annotation on the current page and in the table, with the
// attributes or the kind's defaults. -1 (reported) when the table is full,
// there is no page to put it on, or a number is not finite.
int addAnnotation(FvoxDoc* doc, FvoxAnnot annot, const FvoxAnnotAttributes* attributes,
                  const Look& look) {
    if (!doc)
        return -1;
    // The count is compared before the append, so the table never holds more than maxAnnots
    // entries.
    if (doc->annots.size() >= static_cast<size_t>(doc->maxAnnots)) {
        fvox_error(doc, 1, kFvoxTag, "too many annotations in this PDF: %d", doc->maxAnnots);
        return -1;
    }
    // The annotation belongs to whichever page is active now, not to a page chosen by the caller.
    FvoxPage* page = fvox_activePage(doc);
    if (!page) {
        fvox_error(doc, 2, kFvoxTag, "No current page: call fvox_pageInit() first");
        return -1;
    }
    // Given attributes replace the kind's defaults entirely. A border style outranks a border
    // array, and with neither the writer uses its fallback border.
    if (attributes) {
        annot.flags = attributes->flags;
        annot.color = {attributes->r, attributes->g, attributes->b};
        if (attributes->borderStyle) {
            annot.hasBorderStyle = true;
            annot.borderStyle = attributes->borderStyle;
        } else if (attributes->border) {
            annot.hasBorder = true;
            annot.border = attributes->border;
        }
    } else {
        annot.color = look.color;
        if (look.border) {
            annot.hasBorder = true;
            annot.border = look.border;
        }
    }
    // The check runs after the colour is chosen, so caller colours are checked too. A refused
    // annotation leaves both the table and the page unchanged.
    for (float v : {annot.rect[0], annot.rect[1], annot.rect[2], annot.rect[3], annot.color[0],
                    annot.color[1], annot.color[2]}) {
        if (!std::isfinite(v)) {
            fvox_error(doc, 1, kFvoxTag, "Cannot write a non-finite number: annotation at %g %g",
                       annot.rect[0], annot.rect[1]);
            return -1;
        }
    }
    // The index is taken before the push, so it equals the new entry's position in doc->annots.
    page->annotsUsed.push_back(static_cast<int>(doc->annots.size()));
    doc->annots.push_back(std::move(annot));
    return 0;
}

// Starts an annotation of the given kind at the given corners; the remaining fields keep
// FvoxAnnot's defaults.
FvoxAnnot annotation(int kind, float x1, float y1, float x2, float y2) {
    FvoxAnnot annot;
    annot.kind = kind;
    annot.rect = {x1, y1, x2, y2};
    return annot;
}

// Shared by both note forms; contents arrive already escaped, and only the title is escaped here.
int addNote(FvoxDoc* doc, float x1, float y1, float x2, float y2, const char* title,
            std::string contents, const FvoxAnnotAttributes* attributes) {
    if (!doc)
        return -1;
    FvoxAnnot annot = annotation(kFvoxTextNote, x1, y1, x2, y2);
    annot.title = titleBytes(doc, title);
    annot.text = std::move(contents);
    return addAnnotation(doc, std::move(annot), attributes, kNoteLook);
}

// The rectangle is written rounded to whole points. Every kind other than a text note is written
// with subtype Link.
void writeAnnotation(FvoxDoc* doc, const FvoxAnnot& a) {
    fvox_beginObject(doc, a.objectNumber);
    fvox_writeOutFormatted(
        doc, "<<\n/Type /Annot\n/Subtype /%s\n/Rect [%.0f %.0f %.0f %.0f]\n",
        {a.kind == kFvoxTextNote ? "Text" : "Link", a.rect[0], a.rect[1], a.rect[2], a.rect[3]});
    switch (a.kind) {
    case kFvoxTextNote:
        fvox_writeOutFormatted(doc, "/T (%s)\n/Contents (%s)\n", {a.title, a.text});
        break;
    case kFvoxUriLink:
        // The address was escaped when the link was made.
        fvox_writeOutFormatted(doc, "/A << /S /URI\n/URI (%s)\n>>\n", {a.text});
        break;
    case kFvoxPageLink: {
        // If the slot cannot be found, object number 0 is written. The destination text follows
        // the page reference, e.g. "/Dest [12 0 R /Fit]".
        const FvoxPage* target = fvox_pageSlot(doc, a.targetPage);
        fvox_writeOutFormatted(doc, "/Dest [%d 0 R %s]\n",
                               {target ? target->objectNumber : 0, a.text});
        break;
    }
    default:
        // An action's text goes into the /A dictionary unescaped, exactly as given.
        fvox_writeOutFormatted(doc, "/A <<\n%s\n>>\n", {a.text});
        break;
    }
    // A border style takes precedence over a border array, which takes precedence over the
    // fallback.
    if (a.hasBorderStyle)
        fvox_writeOutFormatted(doc, "/BS <<\n%s\n>>\n", {a.borderStyle});
    else if (a.hasBorder)
        fvox_writeOutFormatted(doc, "/Border %s\n", {a.border});
    else
        fvox_writeOutString(doc, "/Border [0 0 1]\n");
    // Colour components are written with four decimals and the flags as an integer.
    fvox_writeOutFormatted(doc, "/C [%.4f %.4f %.4f]\n/F %d\n>>\n",
                           {a.color[0], a.color[1], a.color[2], a.flags});
    fvox_endObject(doc);
}

} // namespace

// ---- Creation ---------------------------------------------------------------------

int fvox_rawAddTextAnnotation(FvoxDoc* doc, float x1, float y1, float x2, float y2,
                              const char* title, const char* contents,
                              const FvoxAnnotAttributes* attributes) {
    if (!doc)
        return -1;
    const std::string_view raw = contents ? contents : "";
    // In hex mode the contents are decoded and escaped without turning line breaks into \r\n; in
    // text mode escapeNoteContents converts them.
    std::string text =
        doc->hexTextMode ? fvox_escapeLiteral(fvox_hexToBytes(raw)) : escapeNoteContents(raw);
    return addNote(doc, x1, y1, x2, y2, title, std::move(text), attributes);
}

int fvox_rawAddTextFileAnnotation(FvoxDoc* doc, float x1, float y1, float x2, float y2,
                                  const char* title, const char* fileName,
                                  const FvoxAnnotAttributes* attributes) {
    if (!doc)
        return -1;
    std::vector<unsigned char> bytes;
    // A null name fails the same way as a file that cannot be read.
    if (!fileName || !fvox_readWholeFile(fileName, bytes)) {
        fvox_error(doc, 1, kFvoxTag, "cannot open annotation text file: %s", fileName);
        return -1;
    }
    // The file's lines stay as they are: a line end inside a literal string
    // is a line end of the note.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Only the escape is applied here; the title goes through titleBytes inside addNote.
    return addNote(doc, x1, y1, x2, y2, title, fvox_escapeLiteral(text), attributes);
}

int fvox_rawAddURILink(FvoxDoc* doc, float x1, float y1, float x2, float y2, const char* uri,
                       const FvoxAnnotAttributes* attributes) {
    FvoxAnnot annot = annotation(kFvoxUriLink, x1, y1, x2, y2);
    // A null address gives an empty /URI. A null doc is refused later, in addAnnotation.
    annot.text = fvox_escapeLiteral(uri ? uri : "");
    return addAnnotation(doc, std::move(annot), attributes, kLinkLook);
}

int fvox_rawAddPageLink(FvoxDoc* doc, float x1, float y1, float x2, float y2, int page,
                        const char* destination, const FvoxAnnotAttributes* attributes) {
    // The target page is checked when the link is made; the writer still copes with a missing slot
    // by writing object 0.
    if (!fvox_isExistingPage(doc, page, "link"))
        return -1;
    FvoxAnnot annot = annotation(kFvoxPageLink, x1, y1, x2, y2);
    annot.targetPage = page;
    // The destination is written unescaped after the page reference.
    annot.text = fvox_dupString(destination);
    return addAnnotation(doc, std::move(annot), attributes, kPageLinkLook);
}

int fvox_rawAddActionLink(FvoxDoc* doc, float x1, float y1, float x2, float y2, const char* action,
                          const FvoxAnnotAttributes* attributes) {
    FvoxAnnot annot = annotation(kFvoxActionLink, x1, y1, x2, y2);
    // The action text becomes the body of the /A dictionary as is.
    annot.text = fvox_dupString(action);
    return addAnnotation(doc, std::move(annot), attributes, kLinkLook);
}

// ---- Plot-domain forms ------------------------------------------------------------

namespace {

struct MappedRect {
    float x1, y1, x2, y2;
};

// Both corners go through the document's domain-to-points mapping, x values with the x mapping and
// y values with the y mapping.
MappedRect mapped(FvoxDoc* doc, float x1, float y1, float x2, float y2) {
    return {fvox_xDomain2Points(doc, x1), fvox_yDomain2Points(doc, y1),
            fvox_xDomain2Points(doc, x2), fvox_yDomain2Points(doc, y2)};
}

} // namespace

int fvox_addTextAnnotation(FvoxDoc* doc, float x1, float y1, float x2, float y2, const char* title,
                           const char* contents, const FvoxAnnotAttributes* attributes) {
    const MappedRect r = mapped(doc, x1, y1, x2, y2);
    return fvox_rawAddTextAnnotation(doc, r.x1, r.y1, r.x2, r.y2, title, contents, attributes);
}

int fvox_addURILink(FvoxDoc* doc, float x1, float y1, float x2, float y2, const char* uri,
                    const FvoxAnnotAttributes* attributes) {
    const MappedRect r = mapped(doc, x1, y1, x2, y2);
    return fvox_rawAddURILink(doc, r.x1, r.y1, r.x2, r.y2, uri, attributes);
}

int fvox_addPageLink(FvoxDoc* doc, float x1, float y1, float x2, float y2, int page,
                     const char* destination, const FvoxAnnotAttributes* attributes) {
    const MappedRect r = mapped(doc, x1, y1, x2, y2);
    return fvox_rawAddPageLink(doc, r.x1, r.y1, r.x2, r.y2, page, destination, attributes);
}

int fvox_addActionLink(FvoxDoc* doc, float x1, float y1, float x2, float y2, const char* action,
                       const FvoxAnnotAttributes* attributes) {
    const MappedRect r = mapped(doc, x1, y1, x2, y2);
    return fvox_rawAddActionLink(doc, r.x1, r.y1, r.x2, r.y2, action, attributes);
}

int fvox_addTextFileAnnotation(FvoxDoc* doc, float x1, float y1, float x2, float y2,
                               const char* title, const char* fileName,
                               const FvoxAnnotAttributes* attributes) {
    const MappedRect r = mapped(doc, x1, y1, x2, y2);
    return fvox_rawAddTextFileAnnotation(doc, r.x1, r.y1, r.x2, r.y2, title, fileName, attributes);
}

// The page lists hold indexes into doc->annots, so both are cleared together and no page keeps an
// index past the empty table.
void fvox_freeAnnotations(FvoxDoc* doc) {
    if (!doc)
        return;
    doc->annots.clear();
    for (auto& [number, page] : doc->pages)
        page.annotsUsed.clear();
}

// ---- File writer's part ----------------------------------------------------------------

int fvox_numberAnnotationObjects(FvoxDoc* doc, int next) {
    // Numbers are consecutive in table order. For example, next = 10 with three annotations gives
    // 10, 11 and 12, and 13 is returned as the next free number.
    for (FvoxAnnot& annot : doc->annots)
        annot.objectNumber = next++;
    return next;
}

void fvox_writeAnnotationObjects(FvoxDoc* doc) {
    // Writes in the same table order as the numbering, each under the number it was given.
    for (const FvoxAnnot& annot : doc->annots)
        writeAnnotation(doc, annot);
}
