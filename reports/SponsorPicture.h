#pragma once
// The sponsor picture of the ranking and start lists: loaded from a JPEG
// file, fitted into the band from x 10 to 390 standing on the footer rule
// at 540, at most 100 units high. A file that exists but does not load is
// reported once and then counts as no picture, so the page, the fit and
// the PDF all see the same thing.

#include <string>
#include <sys/types.h>

#include "Ansi.h"
#include "Bitmap.h"
#include "Geometry.h"

// The text and caption of the message for a file that does not load.
inline constexpr const char* kSponsorLoadFailed = "Bild kann nicht geladen werden.";

struct SponsorFit {
    int x = 0, y = 0, width = 0, height = 0; // units
    int bottom = 540;                        // where the rows end
};

// The place of a picture width x height pixels (both above 0).
SponsorFit FitSponsor(int width, int height);

class SponsorPicture {
public:
    // Loads fileName (a name as the event keeps it, Windows-1252), or
    // clears the picture for an empty or missing file. Setting the same
    // unchanged file again keeps what was loaded (and tells a failure only
    // once).
    void Set(const AnsiString& fileName);

    bool HasPicture() const { return !bitmap_.Empty(); }
    const TBitmap& Bitmap() const { return bitmap_; }
    // The file the picture came from; empty without a picture.
    const AnsiString& File() const { return file_; }
    // The same file in the file system's bytes, for the PDF writer.
    const std::string& SystemFile() const { return systemFile_; }
    const SponsorFit& Fit() const { return fit_; }
    int Bottom() const { return fit_.bottom; }

    // The part shown of the picture stretched over rect (both in pixels, shown
    // inside rect), computed once per size: the preview draws it on every
    // paint. Only what is shown is scaled, however large rect is.
    const TBitmap& ScaledPart(const TRect& rect, const TRect& shown);

private:
    void clear();

    TBitmap bitmap_;
    AnsiString file_;
    std::string systemFile_;
    SponsorFit fit_;
    // What the last Set saw, so an unchanged file is not read again.
    AnsiString seenName_;
    off_t seenSize_ = -1;
    long long seenTime_ = 0;
    TBitmap scaled_;
    int scaledWidth_ = 0, scaledHeight_ = 0;
    TRect scaledPart_;
};

// The bitmap scaled to width x height by averaging the source pixels under
// each target pixel.
TBitmap ScaleBitmap(const TBitmap& source, int width, int height);
// Only the pixels inside part (in the scaled picture, 0..width, 0..height)
// of the same.
TBitmap ScaleBitmap(const TBitmap& source, int width, int height, const TRect& part);
