// Drawing operators: colours, graphics state, transformations, line state,
// paths and their painting, circles and arcs from Bézier curves. Each call
// appends its lines of content-stream syntax to the current page; the exact
// text is the contract.

#include <cmath>

#include "FvoxPrivate.h"

namespace {

// Multiplying a value in degrees by this gives radians. It is used by fvox_rotateXY and
// fvox_rotate; the arc code uses kArcPi / 180 instead.
constexpr double kDegreesToRadians = 0.017453292522222223;
constexpr double kArcPi = 3.141592654;

// Queues one formatted line on a fresh content builder and returns the result of commit. The path
// calls treat any nonzero result as failure and report it as -1.
int one(FvoxDoc* doc, std::string_view format, std::initializer_list<FvoxArg> args = {}) {
    return FvoxContent(doc).line(format, args).commit();
}

// Stops at the first NaN or infinity; an empty list counts as finite.
bool allFinite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Rotates (x, y) about the origin by angle degrees, then shifts the result by the origin. The
// inputs are narrowed to float before rotating. For example, rotated(1, 0, 90, 10, 20) gives about
// (10, 21).
void rotated(double x, double y, double angle, float originX, float originY, float& outX,
             float& outY) {
    fvox_rotateXY(static_cast<float>(x), static_cast<float>(y), static_cast<float>(angle), &outX,
                  &outY);
    outX += originX;
    outY += originY;
}

// Says what comes before a segment's curve: nothing (it continues from the previous end), a
// moveto, or a lineto from the current point.
enum class SegmentStart { None, Move, Line };

// One Bézier segment of at most 90 degrees, symmetric about its mid angle:
// built in its own frame about the x axis, then turned by the mid angle.
void arcSegment(FvoxContent& content, float x, float y, float r, double mid, double half,
                SegmentStart start, double direction, float& endX, float& endY) {
    // phi is half the segment's sweep in radians, always positive. The sweep direction is carried
    // by direction alone, which flips the y signs below.
    const double phi = std::fabs(half) * kArcPi / 180;
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    // Control points of a curve from angle -phi to +phi about the x axis. For a 90-degree segment
    // (phi 45), c and s are about 0.7071, so p1x is about 1.0976r and p1y about -0.3166r when
    // direction is 1.
    const double p1x = r * (4 - c) / 3;
    const double p1y = (1 - c) * (r * direction) * (c - 3) / (3 * s);
    float x0, y0, x1, y1, x2, y2, x3, y3;
    // P0 lands at mid - half and P3 at mid + half. Because half is negative for a falling span,
    // the curve always starts at the arc's start angle.
    rotated(r * c, -direction * r * s, mid, x, y, x0, y0);
    rotated(p1x, p1y, mid, x, y, x1, y1);
    rotated(p1x, -p1y, mid, x, y, x2, y2);
    rotated(r * c, direction * r * s, mid, x, y, x3, y3);
    // Only the first segment of an arc writes m or l; each later curve begins where the previous
    // one ended.
    if (start == SegmentStart::Move)
        content.line("%.3f %.3f m\n", {x0, y0});
    else if (start == SegmentStart::Line)
        content.line("%.3f %.3f l\n", {x0, y0});
    content.line("%.3f %.3f %.3f %.3f %.3f %.3f c\n", {x1, y1, x2, y2, x3, y3});
    // The end point goes back to fvox_rawArc, which stores it as the document's current point.
    endX = x3;
    endY = y3;
}

// The radius of a domain circle or arc, measured along the domain's x axis.
float domainRadius(FvoxDoc* doc, float x, float r) {
    // Only the x mapping is used, so the circle's radius in points follows the x domain scale
    // whatever the y scale is.
    return fvox_xDomain2Points(doc, x + r) - fvox_xDomain2Points(doc, x);
}

} // namespace

// Counterclockwise rotation: (1, 0) at 90 gives about (0, 1). The angle is turned into radians in
// float, then cos and sin are taken in double. Either output pointer may be null and is then left
// unwritten.
void fvox_rotateXY(float x, float y, float angle, float* xOut, float* yOut) {
    const float a = static_cast<float>(angle * kDegreesToRadians);
    const double c = std::cos(a);
    const double s = std::sin(a);
    if (xOut)
        *xOut = static_cast<float>(c * x - s * y);
    if (yOut)
        *yOut = static_cast<float>(s * x + c * y);
}

// ---- Colour -------------------------------------------------------------------

int fvox_setgrayFill(FvoxDoc* doc, float gray) {
    return one(doc, "%.4f g\n", {gray});
}

int fvox_setgrayStroke(FvoxDoc* doc, float gray) {
    return one(doc, "%.4f G\n", {gray});
}

// Both the fill and stroke lines are queued on one builder and sent by a single commit, whose
// result is returned.
int fvox_setgray(FvoxDoc* doc, float gray) {
    return FvoxContent(doc).line("%.4f g\n", {gray}).line("%.4f G\n", {gray}).commit();
}

int fvox_setrgbcolorFill(FvoxDoc* doc, float r, float g, float b) {
    return one(doc, "%.4f %.4f %.4f rg\n", {r, g, b});
}

int fvox_setrgbcolorStroke(FvoxDoc* doc, float r, float g, float b) {
    return one(doc, "%.4f %.4f %.4f RG\n", {r, g, b});
}

int fvox_setrgbcolor(FvoxDoc* doc, float r, float g, float b) {
    return FvoxContent(doc)
        .line("%.4f %.4f %.4f rg\n", {r, g, b})
        .line("%.4f %.4f %.4f RG\n", {r, g, b})
        .commit();
}

int fvox_setcmykcolorFill(FvoxDoc* doc, float c, float m, float y, float k) {
    return one(doc, "%.4f %.4f %.4f %.4f k\n", {c, m, y, k});
}

int fvox_setcmykcolorStroke(FvoxDoc* doc, float c, float m, float y, float k) {
    return one(doc, "%.4f %.4f %.4f %.4f K\n", {c, m, y, k});
}

int fvox_setcmykcolor(FvoxDoc* doc, float c, float m, float y, float k) {
    return FvoxContent(doc)
        .line("%.4f %.4f %.4f %.4f k\n", {c, m, y, k})
        .line("%.4f %.4f %.4f %.4f K\n", {c, m, y, k})
        .commit();
}

// ---- Graphics state, transformation, line state ---------------------------

int fvox_gsave(FvoxDoc* doc) {
    // The leading newline puts a blank line before each q; Q is written without one.
    return one(doc, "\nq\n");
}

int fvox_grestore(FvoxDoc* doc) {
    return one(doc, "Q\n");
}

int fvox_rawConcat(FvoxDoc* doc, float a, float b, float c, float d, float e, float f) {
    return one(doc, "%.4f %.4f %.4f %.4f %.4f %.4f cm\n", {a, b, c, d, e, f});
}

// Only the translation part e, f is mapped from domain units to points; a to d pass through
// unchanged, so scale and rotation stay in raw units.
int fvox_concat(FvoxDoc* doc, float a, float b, float c, float d, float e, float f) {
    const float x = fvox_xDomain2Points(doc, e);
    const float y = fvox_yDomain2Points(doc, f);
    return fvox_rawConcat(doc, a, b, c, d, x, y);
}

int fvox_rawTranslate(FvoxDoc* doc, float tx, float ty) {
    return fvox_rawConcat(doc, 1, 0, 0, 1, tx, ty);
}

int fvox_translate(FvoxDoc* doc, float tx, float ty) {
    const float x = fvox_xDomain2Points(doc, tx);
    const float y = fvox_yDomain2Points(doc, ty);
    return fvox_rawTranslate(doc, x, y);
}

// The factors are written as given, with no domain mapping, just like fvox_rotate.
int fvox_scale(FvoxDoc* doc, float sx, float sy) {
    return fvox_rawConcat(doc, sx, 0, 0, sy, 0, 0);
}

// Writes the matrix c s -s c 0 0, a counterclockwise turn; 90 degrees gives about 0 1 -1 0 0 0.
int fvox_rotate(FvoxDoc* doc, float degrees) {
    const float radians = static_cast<float>(degrees * kDegreesToRadians);
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    return fvox_rawConcat(doc, c, s, -s, c, 0, 0);
}

int fvox_setlinewidth(FvoxDoc* doc, float width) {
    return one(doc, "%.4f w\n", {width});
}

// The integer is written with %d as given, with no range check; fvox_setlinejoin and fvox_setflat
// behave the same way.
int fvox_setlinecap(FvoxDoc* doc, int cap) {
    return one(doc, "%d J\n", {cap});
}

int fvox_setlinejoin(FvoxDoc* doc, int join) {
    return one(doc, "%d j\n", {join});
}

int fvox_setmiterlimit(FvoxDoc* doc, float limit) {
    return one(doc, "%.4f M\n", {limit});
}

int fvox_setflat(FvoxDoc* doc, int flatness) {
    return one(doc, "%d i\n", {flatness});
}

// The string is written verbatim before d, so it must already hold an array and a phase, such as
// "[3 2] 0". A null string gives "[] 0", the same as fvox_nodash.
int fvox_setdash(FvoxDoc* doc, const char* dash) {
    return one(doc, "%s d\n", {dash ? dash : "[] 0"});
}

int fvox_nodash(FvoxDoc* doc) {
    return fvox_setdash(doc, "[] 0");
}

int fvox_setMeshMode(FvoxDoc*, int) {
    // Writes nothing: the mode only matters to the mesh drawing.
    return 0;
}

// A null text writes nothing and reports success. The text goes through text() rather than through
// a format line.
int fvox_comment(FvoxDoc* doc, const char* text) {
    if (!text)
        return 0;
    return FvoxContent(doc).text(text).commit();
}

// ---- Path construction ----------------------------------------------------------

int fvox_rawMoveto(FvoxDoc* doc, float x, float y) {
    // The current point changes only after a successful commit. fvox_rmoveto and fvox_rlineto
    // build on it.
    if (one(doc, "%.3f %.3f m\n", {x, y}) != 0)
        return -1;
    doc->currentX = x;
    doc->currentY = y;
    return 0;
}

int fvox_rawLineto(FvoxDoc* doc, float x, float y) {
    if (one(doc, "%.3f %.3f l\n", {x, y}) != 0)
        return -1;
    doc->currentX = x;
    doc->currentY = y;
    return 0;
}

// doc is checked here because its current point is read before the raw call. The offset starts
// from whatever point a raw path call last stored.
int fvox_rmoveto(FvoxDoc* doc, float dx, float dy) {
    if (!doc)
        return -1;
    return fvox_rawMoveto(doc, doc->currentX + dx, doc->currentY + dy);
}

int fvox_rlineto(FvoxDoc* doc, float dx, float dy) {
    if (!doc)
        return -1;
    return fvox_rawLineto(doc, doc->currentX + dx, doc->currentY + dy);
}

int fvox_rawCurveto(FvoxDoc* doc, float x1, float y1, float x2, float y2, float x3, float y3) {
    if (one(doc, "%.3f %.3f %.3f %.3f %.3f %.3f c\n", {x1, y1, x2, y2, x3, y3}) != 0)
        return -1;
    doc->currentX = x3;
    doc->currentY = y3;
    return 0;
}

// The current point becomes the rectangle's corner (x, y), where re starts its subpath.
int fvox_rawRect(FvoxDoc* doc, float x, float y, float w, float h) {
    if (one(doc, "%.3f %.3f %.3f %.3f re\n", {x, y, w, h}) != 0)
        return -1;
    doc->currentX = x;
    doc->currentY = y;
    return 0;
}

// The corners are turned about (x, y). With w 10, h 5 and angle 90 at the origin, they come out as
// (0, 10), (-5, 10) and (-5, 0). The current point is left at that last corner, not at the start.
int fvox_rawRotatedRect(FvoxDoc* doc, float x, float y, float w, float h, float angle) {
    float x1, y1, x2, y2, x3, y3;
    rotated(w, 0, angle, x, y, x1, y1);
    rotated(w, h, angle, x, y, x2, y2);
    rotated(0, h, angle, x, y, x3, y3);
    const int result = FvoxContent(doc)
                           .line("%.3f %.3f m\n", {x, y})
                           .line("%.3f %.3f l\n", {x1, y1})
                           .line("%.3f %.3f l\n", {x2, y2})
                           .line("%.3f %.3f l\n", {x3, y3})
                           .line("h\n")
                           .commit();
    if (result != 0)
        return -1;
    doc->currentX = x3;
    doc->currentY = y3;
    return 0;
}

int fvox_rawQuickCircle(FvoxDoc* doc, float x, float y, float r) {
    // One unit in the last place below 4/3: two curves nearly round.
    const float q = 1.33333325f;
    // The path starts at (x - r, y), but the centre is what gets recorded as the current point.
    const float qr = q * r;
    const int result =
        FvoxContent(doc)
            .line("%.3f %.3f m\n", {x - r, y})
            .line("%.3f %.3f %.3f %.3f %.3f %.3f c\n", {x - r, y + qr, x + r, y + qr, x + r, y})
            .line("%.3f %.3f %.3f %.3f %.3f %.3f c\n", {x + r, y - qr, x - r, y - qr, x - r, y})
            .line("h\n")
            .commit();
    if (result != 0)
        return -1;
    doc->currentX = x;
    doc->currentY = y;
    return 0;
}

int fvox_rawCircle(FvoxDoc* doc, float x, float y, float r) {
    // Four quarter curves run counterclockwise from (x + r, y) through the top, left and bottom.
    // Their control points sit k·r along each tangent. The current point is stored as the start
    // and end point, (x + r, y).
    const float k = 0.552f;
    const float kr = k * r;
    const int result =
        FvoxContent(doc)
            .line("%.3f %.3f m\n", {x + r, y})
            .line("%.3f %.3f %.3f %.3f %.3f %.3f c\n", {x + r, y + kr, x + kr, y + r, x, y + r})
            .line("%.3f %.3f %.3f %.3f %.3f %.3f c\n", {x - kr, y + r, x - r, y + kr, x - r, y})
            .line("%.3f %.3f %.3f %.3f %.3f %.3f c\n", {x - r, y - kr, x - kr, y - r, x, y - r})
            .line("%.3f %.3f %.3f %.3f %.3f %.3f c\n", {x + kr, y - r, x + r, y - kr, x + r, y})
            .line("h\n")
            .commit();
    if (result != 0)
        return -1;
    doc->currentX = x + r;
    doc->currentY = y;
    return 0;
}

int fvox_circle(FvoxDoc* doc, float x, float y, float r) {
    const float px = fvox_xDomain2Points(doc, x);
    const float py = fvox_yDomain2Points(doc, y);
    return fvox_rawCircle(doc, px, py, domainRadius(doc, x, r));
}

int fvox_rawArc(FvoxDoc* doc, float x, float y, float r, float startAngle, float endAngle,
                int moveFlag) {
    if (!doc)
        return -1;
    // Non-finite input is refused before anything is queued, so nothing reaches the page.
    if (!allFinite({x, y, r, startAngle, endAngle})) {
        fvox_error(doc, 1, kFvoxTag, "Cannot draw an arc through a non-finite number");
        return -1;
    }
    // The cast makes the subtraction run in double. Spans up to 720 are kept as they are; 1000
    // becomes 360 + 280 = 640, and -800 becomes -440.
    double span = static_cast<double>(endAngle) - startAngle;
    // Past two full turns an arc only goes round again: keep one turn and
    // the remainder, so that the segment count stays small for any angle.
    if (std::fabs(span) > 720)
        span = std::copysign(360 + std::fmod(std::fabs(span), 360.0), span);
    // One segment more than the whole quarter turns, so every segment is under 90 degrees: 45
    // gives 1, 90 gives 2 of 45, and 640 gives 8 of 80.
    const int segments = static_cast<int>(std::floor(std::fabs(span) / 90)) + 1;
    const double seg = span / segments;
    const double half = seg / 2;
    const SegmentStart first = moveFlag ? SegmentStart::Move : SegmentStart::Line;
    FvoxContent content(doc);
    float endX = 0, endY = 0;
    // Since every segment is under 90 degrees, half lies within ±45, and its sine is zero only for
    // an empty span. That case also keeps arcSegment from dividing by a zero sine.
    if (std::sin(std::fabs(half) * kArcPi / 180) == 0) {
        // An empty arc has no curve to draw: only its start point.
        rotated(r, 0, startAngle, x, y, endX, endY);
        content.line(first == SegmentStart::Move ? "%.3f %.3f m\n" : "%.3f %.3f l\n", {endX, endY});
    } else {
        const double direction = endAngle >= startAngle ? 1 : -1;
        // The first segment centres half past the start angle, and each next one centres a full
        // segment further on.
        double mid = startAngle + half;
        for (int i = 0; i < segments; ++i) {
            arcSegment(content, x, y, r, mid, half, i == 0 ? first : SegmentStart::None, direction,
                       endX, endY);
            mid += seg;
        }
    }
    // All of the arc's lines go out in one commit, and the current point moves only if that commit
    // succeeds.
    if (content.commit() != 0)
        return -1;
    doc->currentX = endX;
    doc->currentY = endY;
    return 0;
}

int fvox_arc(FvoxDoc* doc, float x, float y, float r, float startAngle, float endAngle,
             int moveFlag) {
    const float px = fvox_xDomain2Points(doc, x);
    const float py = fvox_yDomain2Points(doc, y);
    // Only the centre and radius are mapped to points; the angles are passed on in degrees
    // unchanged.
    return fvox_rawArc(doc, px, py, domainRadius(doc, x, r), startAngle, endAngle, moveFlag);
}

// ---- Path painting --------------------------------------------------------------

int fvox_closepath(FvoxDoc* doc) {
    // None of the painting calls read or change the stored current point.
    return one(doc, "h\n");
}

int fvox_stroke(FvoxDoc* doc) {
    return one(doc, "S\n");
}

int fvox_fill(FvoxDoc* doc) {
    return one(doc, "f\n");
}

int fvox_eofill(FvoxDoc* doc) {
    return one(doc, "f*\n");
}

int fvox_fillAndStroke(FvoxDoc* doc) {
    return one(doc, "B\n");
}

int fvox_eofillAndStroke(FvoxDoc* doc) {
    return one(doc, "B*\n");
}

// W only marks the current path as a clip; a painting operator or n must follow to end the path.
int fvox_clip(FvoxDoc* doc) {
    return one(doc, "W\n");
}

int fvox_eoclip(FvoxDoc* doc) {
    return one(doc, "W*\n");
}

// Ends the path without painting it, as needed after a clip that should not be drawn.
int fvox_newpath(FvoxDoc* doc) {
    return one(doc, "n\n");
}
