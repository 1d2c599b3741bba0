/*
 * Loads the sponsor JPEG, places it in the footer band and scales it for the preview. Set
 * remembers the file's name, size and modification time, so an unchanged file is not read again
 * and a failed load is reported only once. It clears everything before it loads, so a file that
 * fails leaves no picture, name or fit behind. ScaledPart keeps one scaled copy, made by
 * ScaleBitmap, which averages the source pixels under each target pixel.
 */
#include "SponsorPicture.h"

#include <sys/stat.h>

#include "JpegImage.h"
#include "Printbase.h"

SponsorFit FitSponsor(int width, int height) {
    SponsorFit fit;
    fit.width = 380;
    // In whole numbers: 624 x 156 pixels are exactly 95 units high, where
    // the factor 380.0 / 624, rounded, would give 94.99999.
    fit.height = static_cast<int>(static_cast<long long>(height) * 380 / width);
    // A 400 x 600 picture first comes out 570 high, so it becomes 100 high and 38000 / 570 = 66
    // wide.
    if (fit.height > 100) {
        // Narrowed by the height just found, so the picture keeps its
        // proportions whatever its pixel size.
        fit.width = 100 * 380 / fit.height;
        fit.height = 100;
    }
    // Centred in the band from 10 to 390: for the 66-wide picture, (380 - 66) / 2 + 10 = 167.
    fit.x = (380 - fit.width) / 2 + 10;
    fit.y = 540 - fit.height;
    // The rows end 5 units above the picture's top.
    fit.bottom = fit.y - 5;
    return fit;
}

void SponsorPicture::clear() {
    bitmap_ = TBitmap();
    scaled_ = TBitmap();
    scaledWidth_ = scaledHeight_ = 0;
    scaledPart_ = TRect();
    file_.clear();
    systemFile_.clear();
    fit_ = SponsorFit();
}

void SponsorPicture::Set(const AnsiString& fileName) {
    const std::string path = SystemPath(fileName);
    struct stat info {};
    // Only a regular file counts, so a directory or any other kind of entry clears the picture
    // just as a missing file does.
    const bool exists =
        !fileName.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (!exists) {
        seenName_.clear();
        // -1 matches no real size, so the next Set of an existing file always reads it.
        seenSize_ = -1;
        clear();
        return;
    }
    const long long time =
        static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    // Also true after an earlier failed load, so that failure is not reported again.
    if (fileName == seenName_ && info.st_size == seenSize_ && time == seenTime_)
        return;
    seenName_ = fileName;
    seenSize_ = info.st_size;
    seenTime_ = time;
    // Cleared before loading, so a failure returns with no picture, file or fit.
    clear();
    TBitmap loaded;
    if (!LoadJpegFile(path, loaded).ok) {
        // Kept as it was, the name would make the PDF embed the file while
        // the page shows nothing; so it counts as no picture.
        ShowReportMessage(kSponsorLoadFailed);
        return;
    }
    bitmap_ = std::move(loaded);
    file_ = fileName;
    systemFile_ = path;
    fit_ = FitSponsor(bitmap_.Width(), bitmap_.Height());
}

const TBitmap& SponsorPicture::ScaledPart(const TRect& rect, const TRect& shown) {
    const TRect part{shown.Left - rect.Left, shown.Top - rect.Top, shown.Right - rect.Left,
                     shown.Bottom - rect.Top};
    // The whole picture at its own pixel size is returned as it is, with no scaled copy.
    if (part == TRect{0, 0, bitmap_.Width(), bitmap_.Height()} && rect.Width() == bitmap_.Width() &&
        rect.Height() == bitmap_.Height())
        return bitmap_;
    // Scaled anew only when the size or the shown part changes; the preview's paint events
    // otherwise reuse scaled_.
    if (scaledWidth_ != rect.Width() || scaledHeight_ != rect.Height() || scaledPart_ != part) {
        scaled_ = ScaleBitmap(bitmap_, rect.Width(), rect.Height(), part);
        scaledWidth_ = rect.Width();
        scaledHeight_ = rect.Height();
        scaledPart_ = part;
    }
    return scaled_;
}

TBitmap ScaleBitmap(const TBitmap& source, int width, int height) {
    return ScaleBitmap(source, width, height, {0, 0, width, height});
}

TBitmap ScaleBitmap(const TBitmap& source, int width, int height, const TRect& part) {
    // Only the part inside the scaled picture is produced.
    const TRect inside = IntersectRect(part, {0, 0, width, height});
    TBitmap out(inside.Width(), inside.Height());
    if (source.Empty() || out.Empty())
        return out;
    const int sw = source.Width(), sh = source.Height();
    const std::uint32_t* src = source.Bits();
    std::uint32_t* dst = out.Bits();
    for (int y = inside.Top; y < inside.Bottom; ++y) {
        const int y0 = static_cast<int>(static_cast<long long>(y) * sh / height);
        // Rows y0 up to y1 of the source lie under target row y: source height 100 into 40 gives
        // rows 2 to 4 for y = 1. When enlarging, the max keeps one row, so n is never 0.
        const int y1 =
            std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * sh / height));
        for (int x = inside.Left; x < inside.Right; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * sw / width);
            const int x1 =
                std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * sw / width));
            unsigned long r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint32_t p = src[static_cast<size_t>(sy) * sw + sx];
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                    ++n;
                }
            // Each channel is the average of the covered pixels, with the alpha byte set full.
            dst[static_cast<size_t>(y - inside.Top) * out.Width() + (x - inside.Left)] =
                0xFF000000u | ((r / n) << 16) | ((g / n) << 8) | (b / n);
        }
    }
    return out;
}
