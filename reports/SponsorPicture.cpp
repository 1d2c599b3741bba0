#include "SponsorPicture.h"

#include <sys/stat.h>

#include "JpegImage.h"
#include "Printbase.h"

SponsorFit FitSponsor(int width, int height) {
    SponsorFit fit;
    fit.width = 380;
    fit.height = static_cast<int>(height * (380.0 / width));
    if (fit.height > 100) {
        fit.width = static_cast<int>(100.0 / height * 380);
        fit.height = 100;
    }
    fit.x = (380 - fit.width) / 2 + 10;
    fit.y = 540 - fit.height;
    fit.bottom = fit.y - 5;
    return fit;
}

void SponsorPicture::clear() {
    bitmap_ = TBitmap();
    scaled_ = TBitmap();
    file_.clear();
    systemFile_.clear();
    fit_ = SponsorFit();
}

void SponsorPicture::Set(const AnsiString& fileName) {
    const std::string path = SystemPath(fileName);
    struct stat info {};
    const bool exists =
        !fileName.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (!exists) {
        seenName_.clear();
        seenSize_ = -1;
        clear();
        return;
    }
    const long long time =
        static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    if (fileName == seenName_ && info.st_size == seenSize_ && time == seenTime_)
        return;
    seenName_ = fileName;
    seenSize_ = info.st_size;
    seenTime_ = time;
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

const TBitmap& SponsorPicture::ScaledTo(int width, int height) {
    if (width == bitmap_.Width() && height == bitmap_.Height())
        return bitmap_;
    if (scaled_.Width() != width || scaled_.Height() != height)
        scaled_ = ScaleBitmap(bitmap_, width, height);
    return scaled_;
}

TBitmap ScaleBitmap(const TBitmap& source, int width, int height) {
    TBitmap out(width, height);
    if (source.Empty() || out.Empty())
        return out;
    const int sw = source.Width(), sh = source.Height();
    const std::uint32_t* src = source.Bits();
    std::uint32_t* dst = out.Bits();
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(static_cast<long long>(y) * sh / height);
        const int y1 =
            std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * sh / height));
        for (int x = 0; x < width; ++x) {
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
            dst[static_cast<size_t>(y) * width + x] =
                0xFF000000u | ((r / n) << 16) | ((g / n) << 8) | (b / n);
        }
    }
    return out;
}
