// Plot domains map a rectangle of the page to a value range, so that the
// domain variants of the drawing operators take the caller's own units.
// Every page gets a default domain over its crop box in inches.

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>
#include <unordered_map>

#include "FvoxPrivate.h"

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace {

enum class DomainKind {
    Unknown,  // never a domain, or a caller's domain freed already
    Caller,   // made by fvox_createPlotDomain, alive
    Page,     // a page's default domain, alive
    GonePage, // a slot whose page's domain went with its page
};

// Every plot domain there is, known by its address alone. Callers hold on
// to pointers longer than the domains live: fvox_setPlotDomain hands out
// the page's own domain as the previous one, and closing the document takes
// the page and its domain away. So a domain is recognised without reading
// through the pointer.
//
// A page's domain lives in a slot that only ever holds pages' domains and
// is never given back to the heap. A caller freeing a page's domain after
// its document closed is told so, and cannot reach a domain of its own that
// the heap would otherwise have put at the same address. The slots are as
// many as pages were ever open at once.
class DomainRegistry {
public:
    static DomainRegistry& instance() {
        // Never destroyed: a document may still close while the program ends.
        static DomainRegistry* registry = new DomainRegistry;
        return *registry;
    }

    DomainKind kindOf(const FvoxPlotDomain* domain) {
        const std::lock_guard lock(mutex_);
        const auto found = kinds_.find(domain);
        return found == kinds_.end() ? DomainKind::Unknown : found->second;
    }

    // False when memory ran out.
    bool addCaller(const FvoxPlotDomain* domain) {
        const std::lock_guard lock(mutex_);
        try {
            kinds_.emplace(domain, DomainKind::Caller);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    void removeCaller(const FvoxPlotDomain* domain) {
        const std::lock_guard lock(mutex_);
        kinds_.erase(domain);
    }

    // Memory for a page's domain: a slot given back earlier, or a new one.
    // Nothing when memory ran out.
    void* takePageSlot() {
        const std::lock_guard lock(mutex_);
        if (!freeSlots_.empty()) {
            void* slot = freeSlots_.back();
            freeSlots_.pop_back();
            ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(FvoxPlotDomain));
            return slot;
        }
        void* slot = ::operator new(sizeof(FvoxPlotDomain), std::nothrow);
        if (!slot)
            return nullptr;
        try {
            // Room to give every slot back without allocating.
            freeSlots_.reserve(slotCount_ + 1);
            kinds_.emplace(slot, DomainKind::GonePage);
        } catch (const std::bad_alloc&) {
            ::operator delete(slot);
            return nullptr;
        }
        ++slotCount_;
        return slot;
    }

    void markPage(const FvoxPlotDomain* domain) {
        const std::lock_guard lock(mutex_);
        kinds_.find(domain)->second = DomainKind::Page;
    }

    // Takes a slot back from takePageSlot, its domain destroyed already.
    void returnPageSlot(void* slot) noexcept {
        const std::lock_guard lock(mutex_);
        kinds_.find(slot)->second = DomainKind::GonePage;
        freeSlots_.push_back(slot);
        // Whatever still reads through an old pointer is caught by the
        // sanitizer build, as it would be for memory given back.
        ASAN_POISON_MEMORY_REGION(slot, sizeof(FvoxPlotDomain));
    }

private:
    std::mutex mutex_;
    std::unordered_map<const void*, DomainKind> kinds_;
    std::vector<void*> freeSlots_;
    size_t slotCount_ = 0;
};

constexpr const char* kNotADomain = "Not a plot domain, or one that was freed";

// A domain that is alive; anything else is reported.
bool isDomain(const FvoxPlotDomain* domain) {
    if (!domain)
        return false;
    switch (DomainRegistry::instance().kindOf(domain)) {
    case DomainKind::Caller:
    case DomainKind::Page:
        return true;
    case DomainKind::GonePage:
        fvox_globalError(1, kFvoxTag, "A page's default plot domain is gone with its document");
        return false;
    case DomainKind::Unknown:
        break;
    }
    fvox_globalError(1, kFvoxTag, kNotADomain);
    return false;
}

const FvoxPlotDomain* currentDomainOrReport(FvoxDoc* doc, int level) {
    if (!doc)
        return nullptr;
    if (!doc->currentDomain)
        fvox_error(doc, level, kFvoxTag, "Plot domain has not been set. See fvox_setPlotDomain()");
    return doc->currentDomain;
}

// One axis of the current domain with the factors the document keeps.
struct AxisView {
    float origin;
    float size;
    float low;
    int type; // 0 linear, 1 logarithmic
    float scale;
    double logLow;
    double logHigh;
};

AxisView xAxisOf(const FvoxDoc* doc, const FvoxPlotDomain* d) {
    return {d->x, d->w, d->xLow, d->xType, doc->xScale, doc->xLogLow, doc->xLogHigh};
}

AxisView yAxisOf(const FvoxDoc* doc, const FvoxPlotDomain* d) {
    return {d->y, d->h, d->yLow, d->yType, doc->yScale, doc->yLogLow, doc->yLogHigh};
}

float toPoints(const AxisView& a, float v) {
    if (a.type != 1)
        return a.origin + (v - a.low) * a.scale;
    // Zero and below have no logarithm: they sit at the origin.
    if (v <= 0)
        return a.origin;
    return static_cast<float>(a.origin +
                              a.size * (std::log10(v) - a.logLow) / (a.logHigh - a.logLow));
}

float toDomain(const AxisView& a, float points) {
    if (a.type != 1)
        return a.low + (points - a.origin) / a.scale;
    return static_cast<float>(
        std::pow(10.0, a.logLow + (points - a.origin) / a.size * (a.logHigh - a.logLow)));
}

// An axis of a domain with its own factors, for drawing on a domain that
// need not be the current one.
AxisView ownAxisOf(const FvoxPlotDomain* d, int which) {
    const bool x = which == 0;
    const float low = x ? d->xLow : d->yLow;
    const float high = x ? d->xHigh : d->yHigh;
    const int type = x ? d->xType : d->yType;
    const float size = x ? d->w : d->h;
    const double logLow = type == 1 ? std::log10(low) : 0;
    const double logHigh = type == 1 ? std::log10(high) : 0;
    return {x ? d->x : d->y, size, low, type, size / (high - low), logLow, logHigh};
}

// The document to draw a domain on: the one it was last set on.
FvoxDoc* documentOrReport(const FvoxPlotDomain* domain) {
    if (!isDomain(domain))
        return nullptr;
    if (!domain->doc)
        fvox_globalError(1, kFvoxTag, "Plot domain has not been set. See fvox_setPlotDomain()");
    return domain->doc;
}

// The values of one axis's minor or major mesh lines.
std::vector<double> meshValues(const FvoxPlotDomain* d, int which, bool major) {
    std::vector<double> values;
    const bool x = which == 0;
    if (x && d->isTime) {
        const double span = d->xHigh - d->xLow;
        int minorUnit, majorUnit, minorStep, majorStep;
        fvox_chooseTimeTicks(span, &minorUnit, &majorUnit, &minorStep, &majorStep);
        std::vector<FvoxCalendarTick> ticks;
        fvox_calendarTicks(d->start, span, major ? majorUnit : minorUnit,
                           major ? majorStep : minorStep, ticks);
        for (const FvoxCalendarTick& t : ticks)
            values.push_back(t.offset);
        return values;
    }
    const double low = x ? d->xLow : d->yLow;
    const double high = x ? d->xHigh : d->yHigh;
    if ((x ? d->xType : d->yType) == 1) {
        fvox_logTicks(low, high, major, values);
        return values;
    }
    const auto& m = d->mesh[static_cast<size_t>(which)];
    fvox_linearTicks(major ? m[0] : m[2], major ? m[1] : m[3], low, high, values);
    return values;
}

// Lines across the domain at one axis's minor, then major mesh values.
void drawMeshLines(FvoxDoc* doc, const FvoxPlotDomain* d, int which) {
    const AxisView axis = ownAxisOf(d, which);
    for (bool major : {false, true}) {
        const std::vector<double> values = meshValues(d, which, major);
        if (values.empty())
            continue;
        const size_t c = major ? 0 : 3;
        fvox_setdash(doc, (major ? d->majorDash : d->minorDash).c_str());
        fvox_setlinewidth(doc, major ? d->majorWidth : d->minorWidth);
        fvox_setrgbcolorStroke(doc, d->meshColor[c], d->meshColor[c + 1], d->meshColor[c + 2]);
        for (double v : values) {
            const float p = toPoints(axis, static_cast<float>(v));
            if (which == 0) {
                fvox_rawMoveto(doc, p, d->y);
                fvox_rawLineto(doc, p, d->y + d->h);
            } else {
                fvox_rawMoveto(doc, d->x, p);
                fvox_rawLineto(doc, d->x + d->w, p);
            }
        }
        fvox_stroke(doc);
    }
}

void setMeshFromRange(FvoxPlotDomain* domain, int which, float low, float high) {
    float lo, hi, majorStart, majorStep, minorStart, minorStep;
    if (fvox_niceNumbers(low, high, &lo, &hi, &majorStart, &majorStep, &minorStart, &minorStep) ==
        0)
        domain->mesh[static_cast<size_t>(which)] = {majorStart, majorStep, minorStart, minorStep};
}

bool hasFiniteBounds(std::initializer_list<float> bounds) {
    if (std::all_of(bounds.begin(), bounds.end(), [](float v) { return std::isfinite(v); }))
        return true;
    fvox_globalError(1, kFvoxTag, "fvox_createPlotDomain(): a bound is not finite");
    return false;
}

void setBounds(FvoxPlotDomain* domain, float x, float y, float w, float h, float xLow, float xHigh,
               float yLow, float yHigh, int xType, int yType, int option) {
    domain->x = x;
    domain->y = y;
    domain->w = w;
    domain->h = h;
    domain->xLow = xLow;
    domain->xHigh = xHigh;
    domain->yLow = yLow;
    domain->yHigh = yHigh;
    domain->xType = xType;
    domain->yType = yType;
    domain->option = option;
    if (xType == 0)
        setMeshFromRange(domain, 0, xLow, xHigh);
    if (yType == 0)
        setMeshFromRange(domain, 1, yLow, yHigh);
}

// Lets go of the axes attached to the domain and of every document that
// holds it.
void detach(FvoxPlotDomain* domain) {
    for (FvoxAxis* axis : domain->axes)
        axis->domain = nullptr;
    for (FvoxDoc* doc : domain->documents) {
        std::erase(doc->domainsSet, domain);
        if (doc->currentDomain == domain)
            doc->currentDomain = nullptr;
    }
}

} // namespace

FvoxPlotDomain* fvox_createPlotDomain(float x, float y, float w, float h, float xLow, float xHigh,
                                      float yLow, float yHigh, int xType, int yType, int option) {
    if (!hasFiniteBounds({x, y, w, h, xLow, xHigh, yLow, yHigh}))
        return nullptr;
    auto* domain = new (std::nothrow) FvoxPlotDomain;
    if (!domain || !DomainRegistry::instance().addCaller(domain)) {
        delete domain;
        fvox_reportAllocFailure();
        return nullptr;
    }
    setBounds(domain, x, y, w, h, xLow, xHigh, yLow, yHigh, xType, yType, option);
    return domain;
}

FvoxPlotDomain* fvox_createTimePlotDomain(float x, float y, float w, float h, const std::tm* start,
                                          const std::tm* end, float yLow, float yHigh, int xType,
                                          int yType, int option) {
    if (!start || !end) {
        fvox_globalError(1, kFvoxTag, "fvox_createTimePlotDomain() needs a start and an end");
        return nullptr;
    }
    std::tm s = *start;
    std::tm e = *end;
    const auto days = static_cast<float>(fvox_daysBetween(&s, &e));
    // Days have no logarithm worth drawing: the time axis is linear.
    if (xType != 0)
        fvox_globalError(1, kFvoxTag, "A time domain's x axis is linear, not of type %d", xType);
    FvoxPlotDomain* domain =
        fvox_createPlotDomain(x, y, w, h, 0, days, yLow, yHigh, 0, yType, option);
    if (!domain)
        return nullptr;
    domain->isTime = true;
    domain->start = s;
    domain->end = e;
    domain->majorWidth = 0.16f;
    domain->minorWidth = 0.1f;
    return domain;
}

void fvox_freePlotDomain(FvoxPlotDomain* domain) {
    if (!domain)
        return;
    // fvox_setPlotDomain hands out a page's domain as the previous one, and
    // callers free what they get back, also after the document closed; the
    // page draws with it as long as it lives.
    const char* pageDomain =
        "A page's default plot domain is freed with its page, not by fvox_freePlotDomain()";
    switch (DomainRegistry::instance().kindOf(domain)) {
    case DomainKind::Caller:
        break;
    case DomainKind::Page:
        if (domain->doc)
            fvox_error(domain->doc, 1, kFvoxTag, pageDomain);
        else
            fvox_globalError(1, kFvoxTag, pageDomain);
        return;
    case DomainKind::GonePage:
        fvox_globalError(1, kFvoxTag, pageDomain);
        return;
    case DomainKind::Unknown:
        fvox_globalError(1, kFvoxTag, kNotADomain);
        return;
    }
    detach(domain);
    DomainRegistry::instance().removeCaller(domain);
    delete domain;
}

FvoxPlotDomain* fvox_setPlotDomain(FvoxDoc* doc, FvoxPlotDomain* domain) {
    if (!doc || !isDomain(domain))
        return nullptr;
    // The document and the domain get to know each other first: the only
    // step that can run out of memory, and then nothing has changed yet.
    if (std::find(domain->documents.begin(), domain->documents.end(), doc) ==
        domain->documents.end()) {
        try {
            domain->documents.reserve(domain->documents.size() + 1);
            doc->domainsSet.reserve(doc->domainsSet.size() + 1);
        } catch (const std::bad_alloc&) {
            fvox_reportNoMemory(doc, "a plot domain");
            return nullptr;
        }
        domain->documents.push_back(doc);
        doc->domainsSet.push_back(domain);
    }
    FvoxPlotDomain* previous = doc->currentDomain;
    doc->currentDomain = domain;
    domain->doc = doc;
    doc->xScale = domain->w / (domain->xHigh - domain->xLow);
    doc->yScale = domain->h / (domain->yHigh - domain->yLow);
    if (domain->xType == 1) {
        doc->xLogLow = std::log10(domain->xLow);
        doc->xLogHigh = std::log10(domain->xHigh);
    }
    if (domain->yType == 1) {
        doc->yLogLow = std::log10(domain->yLow);
        doc->yLogHigh = std::log10(domain->yHigh);
    }
    return previous;
}

int fvox_setLinearMeshParams(FvoxPlotDomain* domain, int which, float majorStart, float majorStep,
                             float minorStart, float minorStep) {
    if (!isDomain(domain) || which < 0 || which > 1)
        return -1;
    domain->mesh[static_cast<size_t>(which)] = {majorStart, majorStep, minorStart, minorStep};
    return 0;
}

int fvox_setDefaultDomainUnit(FvoxDoc* doc, float points) {
    if (!doc)
        return -1;
    if (!std::isfinite(points) || points <= 0) {
        fvox_error(doc, 1, kFvoxTag, "The default domain unit must be a positive number, not %g",
                   points);
        return -1;
    }
    doc->defaultDomainUnit = points;
    return 0;
}

float fvox_xDomain2Points(FvoxDoc* doc, float x) {
    const FvoxPlotDomain* d = currentDomainOrReport(doc, 2);
    return d ? toPoints(xAxisOf(doc, d), x) : 0;
}

float fvox_yDomain2Points(FvoxDoc* doc, float y) {
    const FvoxPlotDomain* d = currentDomainOrReport(doc, 1);
    return d ? toPoints(yAxisOf(doc, d), y) : 0;
}

float fvox_xPoints2Domain(FvoxDoc* doc, float points) {
    const FvoxPlotDomain* d = currentDomainOrReport(doc, 2);
    return d ? toDomain(xAxisOf(doc, d), points) : 0;
}

float fvox_yPoints2Domain(FvoxDoc* doc, float points) {
    const FvoxPlotDomain* d = currentDomainOrReport(doc, 1);
    return d ? toDomain(yAxisOf(doc, d), points) : 0;
}

// ---- Drawing on a domain ---------------------------------------------------------

namespace {

template <typename SetColour> int fillDomain(FvoxPlotDomain* domain, SetColour setColour) {
    FvoxDoc* doc = documentOrReport(domain);
    if (!doc)
        return -1;
    fvox_gsave(doc);
    fvox_rawRect(doc, domain->x, domain->y, domain->w, domain->h);
    setColour(doc);
    fvox_fill(doc);
    return fvox_grestore(doc);
}

} // namespace

int fvox_fillDomainWithGray(FvoxPlotDomain* domain, float gray) {
    return fillDomain(domain, [gray](FvoxDoc* doc) { fvox_setgrayFill(doc, gray); });
}

int fvox_fillDomainWithRGBcolor(FvoxPlotDomain* domain, float r, float g, float b) {
    return fillDomain(domain, [=](FvoxDoc* doc) { fvox_setrgbcolorFill(doc, r, g, b); });
}

int fvox_clipDomain(FvoxPlotDomain* domain) {
    FvoxDoc* doc = documentOrReport(domain);
    if (!doc)
        return -1;
    fvox_newpath(doc);
    fvox_rawRect(doc, domain->x, domain->y, domain->w, domain->h);
    fvox_clip(doc);
    return fvox_newpath(doc);
}

int fvox_setMeshColor(FvoxPlotDomain* domain, float majorR, float majorG, float majorB,
                      float minorR, float minorG, float minorB) {
    if (!isDomain(domain))
        return -1;
    domain->meshColor = {majorR, majorG, majorB, minorR, minorG, minorB};
    return 0;
}

int fvox_drawMeshForDomain(FvoxPlotDomain* domain) {
    FvoxDoc* doc = documentOrReport(domain);
    if (!doc)
        return -1;
    fvox_gsave(doc);
    fvox_setMeshMode(doc, 1);
    if (domain->meshX)
        drawMeshLines(doc, domain, 0);
    if (domain->meshY)
        drawMeshLines(doc, domain, 1);
    return fvox_grestore(doc);
}

bool fvox_buildDefaultDomain(FvoxDoc* doc, float x1, float y1, float x2, float y2,
                             FvoxPlotDomainPtr& domain) {
    // The range runs between the box's corners in units, so that a unit is
    // the same number of points wherever the box starts.
    const float unit = doc->defaultDomainUnit;
    const float bounds[] = {x1, y1, x2 - x1, y2 - y1, x1 / unit, x2 / unit, y1 / unit, y2 / unit};
    domain.reset();
    if (!hasFiniteBounds({bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5],
                          bounds[6], bounds[7]}))
        return true; // reported; the page goes without a domain
    DomainRegistry& registry = DomainRegistry::instance();
    void* slot = registry.takePageSlot();
    if (!slot)
        return false;
    FvoxPlotDomain* made = nullptr;
    try {
        made = new (slot) FvoxPlotDomain;
    } catch (const std::bad_alloc&) {
        registry.returnPageSlot(slot);
        return false;
    }
    setBounds(made, bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5], bounds[6],
              bounds[7], 0, 0, 0);
    made->mesh[0] = {0, 1.0f, 0, 0.5f};
    made->mesh[1] = {0, 1.0f, 0, 0.5f};
    registry.markPage(made);
    domain.reset(made);
    return true;
}

void fvox_releasePageDomain(FvoxPlotDomain* domain) noexcept {
    if (!domain)
        return;
    detach(domain);
    domain->~FvoxPlotDomain();
    DomainRegistry::instance().returnPageSlot(domain);
}

bool fvox_isLiveDomain(const FvoxPlotDomain* domain) {
    const DomainKind kind = DomainRegistry::instance().kindOf(domain);
    return kind == DomainKind::Caller || kind == DomainKind::Page;
}

void fvox_releaseDomains(FvoxDoc* doc) {
    for (FvoxPlotDomain* domain : doc->domainsSet) {
        std::erase(domain->documents, doc);
        if (domain->doc == doc)
            domain->doc = nullptr;
    }
    doc->domainsSet.clear();
    doc->currentDomain = nullptr;
}
