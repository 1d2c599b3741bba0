// The outline (bookmark) tree: entries that lead to a page or run an
// action, nested under each other, open or closed. Every count says how
// many entries a viewer shows below an entry when it is opened.

#include "FvoxPrivate.h"

namespace {

// The destination text, or false when a number it needs is not finite.
bool destination(int fitMode, float p1, float p2, float p3, float p4, std::string& out) {
    out.clear();
    switch (fitMode) {
    case 1:
        return fvox_formatTo(out, "/XYZ %.0f %.0f %.3f",
                             std::array{FvoxArg(p1), FvoxArg(p2), FvoxArg(p3)}, true);
    case 2:
        out = "/Fit";
        return true;
    case 3:
        return fvox_formatTo(out, "/FitH %.0f", std::array{FvoxArg(p1)}, true);
    case 4:
        return fvox_formatTo(out, "/FitV %.0f", std::array{FvoxArg(p1)}, true);
    case 5:
        return fvox_formatTo(out, "/FitR %.0f %.0f %.0f %.0f",
                             std::array{FvoxArg(p1), FvoxArg(p2), FvoxArg(p3), FvoxArg(p4)}, true);
    case 6:
        out = "/FitB";
        return true;
    case 7:
        return fvox_formatTo(out, "/FitBH %.0f", std::array{FvoxArg(p1)}, true);
    case 8:
        return fvox_formatTo(out, "/FitBV %.0f", std::array{FvoxArg(p1)}, true);
    case 9:
        return fvox_formatTo(out, "/XYZ null %.0f null", std::array{FvoxArg(p1)}, true);
    default:
        out = "/XYZ null null null";
        return true;
    }
}

// Links the entry into the tree and counts it where a viewer shows it.
void place(FvoxDoc* doc, FvoxOutline* entry, FvoxOutline* reference, bool asChild) {
    if (reference && asChild) {
        entry->parent = reference;
        entry->prev = reference->last;
        if (reference->last)
            reference->last->next = entry;
        else
            reference->first = entry;
        reference->last = entry;
    } else if (reference) {
        // Spliced in right after the reference: its old next sibling
        // follows the new entry.
        entry->parent = reference->parent;
        entry->prev = reference;
        entry->next = reference->next;
        if (reference->next)
            reference->next->prev = entry;
        else if (reference->parent)
            reference->parent->last = entry;
        else
            doc->outlineLast = entry;
        reference->next = entry;
    } else {
        entry->prev = doc->outlineLast;
        if (doc->outlineLast)
            doc->outlineLast->next = entry;
        else
            doc->outlineFirst = entry;
        doc->outlineLast = entry;
    }
    // Each ancestor up to the first closed one shows the entry once opened;
    // above a closed ancestor, and at the top level, it is hidden.
    for (FvoxOutline* a = entry->parent; a; a = a->parent) {
        ++a->count;
        if (!a->open)
            return;
    }
    ++doc->outlineTopCount;
}

FvoxOutline* addEntry(FvoxDoc* doc, FvoxOutline* reference, int asChild, int open, int page,
                      const char* title, std::string destinationText) {
    if (reference && reference->owner != doc) {
        fvox_error(doc, 1, kFvoxTag, "The outline entry to add to belongs to another document");
        return nullptr;
    }
    auto entry = std::make_unique<FvoxOutline>();
    entry->owner = doc;
    entry->page = page;
    entry->open = open != 0;
    entry->destination = std::move(destinationText);
    const std::string_view raw = title ? title : "";
    entry->title = fvox_escapeLiteral(doc->hexTextMode ? fvox_hexToBytes(raw) : std::string(raw));
    FvoxOutline* added = entry.get();
    doc->outlines.push_back(std::move(entry));
    place(doc, added, reference, asChild != 0);
    return added;
}

} // namespace

std::string fvox_makeDestString(int fitMode, float p1, float p2, float p3, float p4) {
    std::string text;
    if (!destination(fitMode, p1, p2, p3, p4, text)) {
        fvox_globalError(1, kFvoxTag, "Cannot write a non-finite number: destination mode %d",
                         fitMode);
        return std::string();
    }
    return text;
}

FvoxOutline* fvox_addOutlineEntry(FvoxDoc* doc, FvoxOutline* reference, int asChild, int open,
                                  int page, const char* title, int fitMode, float p1, float p2,
                                  float p3, float p4) {
    if (!doc || !fvox_isExistingPage(doc, page, "outline (book mark)"))
        return nullptr;
    std::string text;
    if (!destination(fitMode, p1, p2, p3, p4, text)) {
        fvox_error(doc, 1, kFvoxTag, "Cannot write a non-finite number: destination mode %d",
                   fitMode);
        return nullptr;
    }
    return addEntry(doc, reference, asChild, open, page, title, std::move(text));
}

FvoxOutline* fvox_addOutlineAction(FvoxDoc* doc, FvoxOutline* reference, int asChild, int open,
                                   const char* title, const char* action) {
    if (!doc)
        return nullptr;
    return addEntry(doc, reference, asChild, open, -1, title, fvox_dupString(action));
}

void fvox_freeOutlineTree(FvoxDoc* doc) {
    if (!doc)
        return;
    doc->outlineFirst = nullptr;
    doc->outlineLast = nullptr;
    doc->outlineTopCount = 0;
    doc->outlines.clear();
}

FvoxOutline* fvox_nextOutlineInOrder(FvoxOutline* entry) {
    if (entry->first)
        return entry->first;
    // No children: the next sibling of the entry or of its nearest ancestor
    // that has one. Walking the links keeps deep trees off the stack.
    for (FvoxOutline* e = entry; e; e = e->parent)
        if (e->next)
            return e->next;
    return nullptr;
}

// ---- File writer's part -----------------------------------------------------------------

int fvox_numberOutlines(FvoxDoc* doc, int next) {
    for (FvoxOutline* e = doc->outlineFirst; e; e = fvox_nextOutlineInOrder(e))
        e->objectNumber = next++;
    return next;
}

void fvox_writeOutlineTree(FvoxDoc* doc) {
    for (FvoxOutline* e = doc->outlineFirst; e; e = fvox_nextOutlineInOrder(e))
        fvox_writeOutlineEntry(doc, *e);
}

void fvox_writeOutlineEntry(FvoxDoc* doc, const FvoxOutline& e) {
    fvox_beginObject(doc, e.objectNumber);
    fvox_writeOutFormatted(doc, "<<\n/Parent %d 0 R\n",
                           {e.parent ? e.parent->objectNumber : doc->fixedObjects.outlines});
    if (e.page >= 1) {
        const FvoxPage* target = fvox_pageSlot(doc, e.page);
        fvox_writeOutFormatted(doc, "/Dest [%d 0 R %s]\n",
                               {target ? target->objectNumber : 0, e.destination});
    } else {
        fvox_writeOutFormatted(doc, "/A <<\n%s\n>>\n", {e.destination});
    }
    fvox_writeOutFormatted(doc, "/Title (%s)\n", {e.title});
    const std::pair<const char*, const FvoxOutline*> links[] = {
        {"Next", e.next}, {"Prev", e.prev}, {"First", e.first}, {"Last", e.last}};
    for (const auto& [key, other] : links)
        if (other)
            fvox_writeOutFormatted(doc, "/%s %d 0 R\n", {key, other->objectNumber});
    if (e.count != 0)
        fvox_writeOutFormatted(doc, e.open ? "/Count %d\n" : "/Count -%d\n", {e.count});
    fvox_writeOutString(doc, ">>\n");
    fvox_endObject(doc);
}
