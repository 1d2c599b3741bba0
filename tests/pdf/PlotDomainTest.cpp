#include <cfloat>
#include <cmath>
#include <limits>

#include "PdfTestSupport.h"

namespace {

constexpr const char* kA4 = "0 0 595 842";
const float kNaN = std::numeric_limits<float>::quiet_NaN();

using PlotDomainTest = PdfTest;

} // namespace

// The default domain maps inches to points over the page's crop box.
TEST_F(PlotDomainTest, DefaultDomainMapsInchesOverTheCropBox) {
    FvoxDoc* doc = openDocument();
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    EXPECT_FLOAT_EQ(fvox_xDomain2Points(doc, 1.0f), 72);
    EXPECT_FLOAT_EQ(fvox_yDomain2Points(doc, 11.0f), 792);
    EXPECT_FLOAT_EQ(fvox_xPoints2Domain(doc, 144), 2);
    EXPECT_FLOAT_EQ(fvox_yPoints2Domain(doc, 36), 0.5f);
    const FvoxPlotDomain* domain = doc->pages[1].defaultDomain.get();
    EXPECT_EQ(domain->mesh[0], (std::array<float, 4>{0, 1, 0, 0.5f}));
    EXPECT_EQ(domain->mesh[1], (std::array<float, 4>{0, 1, 0, 0.5f}));

    // A crop box away from the origin starts the range at its corner, and
    // an inch is still 72 points.
    fvox_pageInit(doc, 2, 0, kA4, "36 72 595 842");
    EXPECT_FLOAT_EQ(fvox_xDomain2Points(doc, 0.5f), 36);
    EXPECT_FLOAT_EQ(fvox_yDomain2Points(doc, 1.0f), 72);
    EXPECT_FLOAT_EQ(fvox_xDomain2Points(doc, 1.5f), 108);
    EXPECT_FLOAT_EQ(fvox_yDomain2Points(doc, 11.0f), 792);
    EXPECT_FLOAT_EQ(fvox_xPoints2Domain(doc, 595), 595 / 72.0f);

    EXPECT_EQ(fvox_setDefaultDomainUnit(doc, 36), 0);
    fvox_pageInit(doc, 3, 0, kA4, kA4);
    EXPECT_FLOAT_EQ(fvox_xDomain2Points(doc, 1.0f), 36);
    EXPECT_EQ(fvox_setDefaultDomainUnit(doc, 0), -1);
    EXPECT_EQ(fvox_setDefaultDomainUnit(doc, kNaN), -1);
    EXPECT_TRUE(hasReport(1, "The default domain unit must be a positive number, not 0"));
    EXPECT_EQ(doc->defaultDomainUnit, 36);
}

// A page too wide for a float gets no domain, not the previous page's one.
TEST_F(PlotDomainTest, PageWithoutARepresentableDomain) {
    FvoxDoc* doc = openDocument();
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    const std::string huge = "300000000000000000000000000000000000000";
    const std::string box = "-" + huge + " 0 " + huge + " 842";
    ASSERT_EQ(fvox_pageInit(doc, 2, 0, box.c_str(), box.c_str()), 0);
    EXPECT_EQ(doc->currentDomain, nullptr);
    EXPECT_TRUE(hasReport(1, "fvox_createPlotDomain(): a bound is not finite"));
    EXPECT_EQ(fvox_xDomain2Points(doc, 1), 0);
    EXPECT_TRUE(hasReport(2, "Plot domain has not been set. See fvox_setPlotDomain()"));
}

TEST_F(PlotDomainTest, LogarithmicAxesSendZeroAndBelowToTheOrigin) {
    FvoxDoc* doc = openDocument();
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    FvoxPlotDomain* domain = fvox_createPlotDomain(100, 50, 300, 200, 1, 1000, 0.1f, 10, 1, 1, 0);
    FvoxPlotDomain* previous = fvox_setPlotDomain(doc, domain);
    EXPECT_EQ(previous, doc->pages[1].defaultDomain.get());
    EXPECT_NEAR(fvox_xDomain2Points(doc, 10), 200, 1e-3);
    EXPECT_NEAR(fvox_yDomain2Points(doc, 1), 150, 1e-3);
    EXPECT_EQ(fvox_xDomain2Points(doc, 0), 100);
    EXPECT_EQ(fvox_yDomain2Points(doc, -5), 50);
    EXPECT_NEAR(fvox_xPoints2Domain(doc, 300), 100, 1e-3);
    EXPECT_TRUE(reports().empty()) << reportList();
    EXPECT_EQ(fvox_setPlotDomain(doc, nullptr), nullptr);
    EXPECT_EQ(fvox_setPlotDomain(nullptr, domain), nullptr);
    EXPECT_EQ(doc->currentDomain, domain);
    fvox_freePlotDomain(domain);
}

TEST_F(PlotDomainTest, LinearDomainsGetNiceMeshSteps) {
    FvoxPlotDomain* domain = fvox_createPlotDomain(0, 0, 100, 100, 0, 7, -3, 12, 0, 0, 0);
    EXPECT_EQ(domain->mesh[0], (std::array<float, 4>{0, 2, 0, 1}));
    EXPECT_EQ(domain->mesh[1], (std::array<float, 4>{-4, 4, -4, 1}));
    EXPECT_EQ(fvox_setLinearMeshParams(domain, 2, 0, 1, 0, 1), -1);
    fvox_freePlotDomain(domain);
    EXPECT_EQ(fvox_createPlotDomain(0, 0, 100, kNaN, 0, 1, 0, 1, 0, 0, 0), nullptr);
    EXPECT_TRUE(hasReport(1, "fvox_createPlotDomain(): a bound is not finite"));
}

// Freed or never set: the conversions say so and give 0, and the drawing
// goes on at 0.
TEST_F(PlotDomainTest, WithoutADomainConversionsReportAndGiveZero) {
    FvoxDoc* doc = openDocument();
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    FvoxPlotDomain* domain = fvox_createPlotDomain(0, 0, 10, 10, 0, 1, 0, 1, 0, 0, 0);
    fvox_setPlotDomain(doc, domain);
    fvox_freePlotDomain(domain);
    EXPECT_EQ(doc->currentDomain, nullptr);
    EXPECT_EQ(fvox_translate(doc, 5, 5), 0);
    EXPECT_EQ(currentContent(doc), "1.0000 0.0000 0.0000 1.0000 0.0000 0.0000 cm\n");
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[0].level, 2);
    EXPECT_EQ(reports()[1].level, 1);
    for (const Report& r : reports())
        EXPECT_EQ(r.message, "Plot domain has not been set. See fvox_setPlotDomain()");
    EXPECT_EQ(fvox_xPoints2Domain(doc, 5), 0);
}

// fvox_setPlotDomain hands back the page's own default domain as the
// previous one. A caller that frees what it gets back (the usual pattern)
// is refused, and the page goes on drawing with its domain.
TEST_F(PlotDomainTest, FreeingThePreviousDomainLeavesThePageItsOwn) {
    FvoxDoc* doc = pageDocument();
    ASSERT_EQ(fvox_pageInit(doc, 2, 0, kA4, kA4), 0);
    ASSERT_EQ(fvox_setCurrentPage(doc, 1), 0);
    FvoxPlotDomain* chart = fvox_createPlotDomain(100, 100, 200, 100, 0, 10, 0, 5, 0, 0, 0);
    FvoxPlotDomain* previous = fvox_setPlotDomain(doc, chart);
    ASSERT_EQ(previous, doc->pages[1].defaultDomain.get());
    EXPECT_EQ(fvox_translate(doc, 5, 2.5f), 0);
    fvox_freePlotDomain(previous);
    EXPECT_TRUE(hasReport(1, "A page's default plot domain is freed with its page, not by "
                             "fvox_freePlotDomain()"))
        << reportList();
    EXPECT_EQ(doc->currentDomain, chart);
    fvox_freePlotDomain(chart);

    // Away and back: the page's own domain is current again and still maps
    // inches, on the page and for what is drawn there.
    ASSERT_EQ(fvox_setCurrentPage(doc, 2), 0);
    ASSERT_EQ(fvox_setCurrentPage(doc, 1), 0);
    EXPECT_EQ(doc->currentDomain, doc->pages[1].defaultDomain.get());
    EXPECT_FLOAT_EQ(fvox_xDomain2Points(doc, 1), 72);
    EXPECT_EQ(fvox_translate(doc, 1, 2), 0);
    EXPECT_EQ(currentContent(doc), "1.0000 0.0000 0.0000 1.0000 200.0000 150.0000 cm\n"
                                   "1.0000 0.0000 0.0000 1.0000 72.0000 144.0000 cm\n");
    // Set again by hand, and freed again through the same pattern.
    EXPECT_EQ(fvox_setPlotDomain(doc, previous), previous);
    fvox_freePlotDomain(fvox_setPlotDomain(doc, previous));
    EXPECT_FLOAT_EQ(fvox_yDomain2Points(doc, 11), 792);
    finishChecked(doc);
}

// The usual pattern again, with the free coming late: the document that
// handed out its page's domain is closed by then, and the memory may hold
// something else. The late free is refused every time without reading
// through the pointer (the sanitizer build would stop on a read), and it
// takes away neither a second document's page domain nor a caller's own
// domain.
TEST_F(PlotDomainTest, APagesDomainFreedLateIsRefusedWithoutTouchingItsMemory) {
    const std::string refused =
        "A page's default plot domain is freed with its page, not by fvox_freePlotDomain()";
    FvoxDoc* first = pageDocument();
    FvoxDoc* blank = openDocument();
    FvoxPlotDomain* chart = fvox_createPlotDomain(100, 100, 200, 100, 0, 10, 0, 5, 0, 0, 0);
    FvoxPlotDomain* previous = fvox_setPlotDomain(first, chart);
    ASSERT_EQ(previous, first->pages[1].defaultDomain.get());
    closeDocument(first);

    // After the close, nothing lives there.
    fvox_freePlotDomain(previous);
    EXPECT_TRUE(hasReport(1, refused)) << reportList();
    EXPECT_EQ(fvox_setPlotDomain(blank, previous), nullptr);
    EXPECT_TRUE(hasReport(1, "A page's default plot domain is gone with its document"))
        << reportList();
    EXPECT_EQ(blank->currentDomain, nullptr);

    // A caller's own domain made now is not put where a page's domain was.
    FvoxPlotDomain* own = fvox_createPlotDomain(0, 0, 100, 100, 0, 1, 0, 1, 0, 0, 0);
    EXPECT_NE(own, previous);

    // A second document's page reuses the memory.
    FvoxDoc* second = pageDocument();
    ASSERT_EQ(second->pages[1].defaultDomain.get(), previous);
    reports().clear();
    fvox_freePlotDomain(previous);
    EXPECT_TRUE(hasReport(1, refused)) << reportList();
    EXPECT_EQ(second->currentDomain, previous);
    EXPECT_FLOAT_EQ(fvox_xDomain2Points(second, 1), 72);

    // While it is open, the same: refused, and the page keeps its domain.
    fvox_freePlotDomain(fvox_setPlotDomain(second, own));
    EXPECT_EQ(reports().size(), 2u) << reportList();
    EXPECT_FLOAT_EQ(fvox_xDomain2Points(second, 0.5f), 50);
    EXPECT_EQ(fvox_setPlotDomain(second, previous), own);
    EXPECT_FLOAT_EQ(fvox_yDomain2Points(second, 11), 792);

    fvox_freePlotDomain(chart);
    fvox_freePlotDomain(own);
    EXPECT_EQ(reports().size(), 2u) << reportList();
    // Freed twice, a caller's domain is not read either.
    fvox_freePlotDomain(own);
    EXPECT_TRUE(hasReport(1, "Not a plot domain, or one that was freed")) << reportList();
}

TEST_F(PlotDomainTest, ADomainMayOutliveItsDocument) {
    FvoxDoc* doc = openDocument();
    fvox_pageInit(doc, 1, 0, kA4, kA4);
    FvoxPlotDomain* domain = fvox_createPlotDomain(0, 0, 10, 10, 0, 1, 0, 1, 0, 0, 0);
    fvox_setPlotDomain(doc, domain);
    fvox_setCurrentPage(doc, 1); // domain no longer current, still known
    closeDocument(doc);
    EXPECT_EQ(domain->doc, nullptr);
    fvox_freePlotDomain(domain);
}

// A domain set on two documents is current in both; freed, it leaves
// neither holding it, and each says so instead of reading freed memory.
TEST_F(PlotDomainTest, AFreedDomainLeavesEveryDocumentItWasSetOn) {
    FvoxDoc* first = pageDocument();
    FvoxDoc* second = pageDocument();
    FvoxPlotDomain* shared = fvox_createPlotDomain(0, 0, 100, 100, 0, 1, 0, 1, 0, 0, 0);
    fvox_setPlotDomain(first, shared);
    fvox_setPlotDomain(second, shared);
    EXPECT_FLOAT_EQ(fvox_xDomain2Points(first, 0.5f), 50);
    EXPECT_FLOAT_EQ(fvox_xDomain2Points(second, 0.5f), 50);
    fvox_freePlotDomain(shared);
    for (FvoxDoc* doc : {first, second}) {
        reports().clear();
        EXPECT_EQ(doc->currentDomain, nullptr);
        EXPECT_EQ(fvox_xDomain2Points(doc, 0.5f), 0);
        EXPECT_TRUE(hasReport(2, "Plot domain has not been set. See fvox_setPlotDomain()"));
    }
    // Closing one document first, then freeing, reaches only the other.
    FvoxPlotDomain* kept = fvox_createPlotDomain(0, 0, 100, 100, 0, 1, 0, 1, 0, 0, 0);
    fvox_setPlotDomain(first, kept);
    fvox_setPlotDomain(second, kept);
    closeDocument(second);
    EXPECT_EQ(kept->doc, nullptr);
    EXPECT_EQ(fvox_fillDomainWithGray(kept, 0.5f), -1);
    fvox_freePlotDomain(kept);
    EXPECT_EQ(first->currentDomain, nullptr);
}

// ---- Nice ranges ------------------------------------------------------------

TEST(NiceNumbers, WidenRangesToPlainSteps) {
    struct Case {
        float min, max;
        float lo, hi, major, minor;
    };
    const Case cases[] = {
        {0, 7, 0, 8, 2, 1},
        {0, 0, -10, 0, 5, 1},
        {-3, 12, -4, 12, 4, 1},
        {-120, -20, -120, 0, 40, 10},
        {0.5f, 3.3f, 0.5f, 3.5f, 1, 0.5f},
        {1, 100, 0, 100, 50, 10},
        {0, 1000, 0, 1000, 500, 100},
        {-0.25f, 0.125f, -0.25f, 0.15f, 0.05f, 0.01f},
        {2000, 2500, 2000, 2500, 500, 100},
    };
    for (const Case& c : cases) {
        float lo, hi, majorStart, major, minorStart, minor;
        ASSERT_EQ(
            fvox_niceNumbers(c.min, c.max, &lo, &hi, &majorStart, &major, &minorStart, &minor), 0);
        EXPECT_FLOAT_EQ(lo, c.lo) << c.min << " " << c.max;
        EXPECT_FLOAT_EQ(hi, c.hi) << c.min << " " << c.max;
        EXPECT_FLOAT_EQ(major, c.major) << c.min << " " << c.max;
        EXPECT_FLOAT_EQ(minor, c.minor) << c.min << " " << c.max;
        EXPECT_EQ(majorStart, lo);
        EXPECT_EQ(minorStart, lo);
        float shortLo, shortHi;
        fvox_niceRange(c.min, c.max, &shortLo, &shortHi);
        EXPECT_EQ(shortLo, lo);
        EXPECT_EQ(shortHi, hi);
    }
}

// Every finite range ends, from the smallest to the largest float. Near
// the largest one the next plain step lies beyond it: such a range is
// refused like any other bad input, never given infinite bounds.
TEST(NiceNumbers, EndForEveryFiniteRange) {
    reports().clear();
    FvoxErrorHandler previous = fvox_setGlobalErrorHandler(recordReport);
    const float tiny = std::numeric_limits<float>::denorm_min();
    const struct {
        float min, max;
        int result;
    } cases[] = {
        {0, FLT_MAX, -1}, {-FLT_MAX, FLT_MAX, -1}, {-FLT_MAX, -FLT_MAX, -1},
        {0, 3e38f, -1},   {0, 3.4e37f, 0},         {-3e37f, 3e37f, 0},
        {0, tiny, 0},     {-tiny, tiny, 0},        {-tiny, 0, 0},
        {5, -3, 0},       {FLT_MIN, FLT_MIN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " " << c.max);
        reports().clear();
        float lo = 42, hi = 43, majorStart = 44, major = 45, minorStart = 46, minor = 47;
        EXPECT_EQ(
            fvox_niceNumbers(c.min, c.max, &lo, &hi, &majorStart, &major, &minorStart, &minor),
            c.result);
        if (c.result == 0) {
            EXPECT_TRUE(reports().empty()) << reportList();
            for (float v : {lo, hi, major, minor})
                EXPECT_TRUE(std::isfinite(v)) << v;
            EXPECT_LE(lo, hi);
            continue;
        }
        EXPECT_EQ(reports().size(), 1u) << reportList();
        EXPECT_EQ(reports().at(0).level, 1);
        EXPECT_NE(reports().at(0).message.find("has no plain steps within the float range"),
                  std::string::npos)
            << reportList();
        EXPECT_EQ((std::array<float, 6>{lo, hi, majorStart, major, minorStart, minor}),
                  (std::array<float, 6>{42, 43, 44, 45, 46, 47}));
        float shortLo = 42, shortHi = 43;
        EXPECT_EQ(fvox_niceRange(c.min, c.max, &shortLo, &shortHi), -1);
        EXPECT_EQ(shortLo, 42);
        EXPECT_EQ(shortHi, 43);
    }
    fvox_setGlobalErrorHandler(previous);
}

TEST(NiceNumbers, NonFiniteRangesAreRefused) {
    reports().clear();
    FvoxErrorHandler previous = fvox_setGlobalErrorHandler(recordReport);
    float lo = 42, hi = 43;
    EXPECT_EQ(fvox_niceRange(0, std::numeric_limits<float>::infinity(), &lo, &hi), -1);
    EXPECT_EQ(fvox_niceRange(kNaN, 1, &lo, &hi), -1);
    EXPECT_EQ(lo, 42);
    EXPECT_EQ(hi, 43);
    EXPECT_EQ(reports().size(), 2u);
    fvox_setGlobalErrorHandler(previous);
}

TEST(SplitMantissa, GivesOneDigitBeforeThePoint) {
    struct Case {
        float v;
        float mantissa;
        int exponent;
    };
    const Case cases[] = {{0, 0, 0},
                          {1234, 1.234f, 3},
                          {-0.05f, -5, -2},
                          {1000, 1, 3},
                          {0.001f, 1, -3},
                          {9.99999f, 9.99999f, 0},
                          {FLT_MAX, 3.4028235f, 38},
                          {FLT_MIN, 1.1754944f, -38}};
    for (const Case& c : cases) {
        int exponent = 99;
        EXPECT_FLOAT_EQ(fvox_splitMantissa(c.v, &exponent), c.mantissa) << c.v;
        EXPECT_EQ(exponent, c.exponent) << c.v;
    }
    int exponent = 99;
    EXPECT_EQ(fvox_splitMantissa(kNaN, &exponent), 0);
    EXPECT_EQ(exponent, 0);
}
