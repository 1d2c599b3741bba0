// Decoding of sponsor pictures: colours, scaled decoding of big pictures,
// and refusal (never a crash or an exit) of damaged, cut and oversized files.

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include "JpegFixtures.h"
#include "JpegImage.h"
#include "TempDir.h"

namespace {

// Channels within the loss JPEG allows for flat colours.
bool near(TColor a, TColor b) {
    // Checks red, green and blue (bytes at shifts 0, 8 and 16) separately and fails on any that
    // differs by more than 6; the top byte is ignored. For example, 0x0000FF against 0x0300F9
    // passes, since red differs by 6 and blue by 3.
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 6)
            return false;
    return true;
}

} // namespace

TEST(JpegImage, DecodesColoursOfEveryKind) {
    struct Case {
        const char* name;
        JpegSpec spec;
        // The baseline case shows the byte swap: red given to MakeJpeg as 0xFF0000 is expected
        // back as 0x0000FF.
        TColor left, right; // 0x00BBGGRR
    } cases[] = {
        {"baseline", {40, 20, 0xFF0000, 0x0000FF}, 0x0000FF, 0xFF0000},
        {"progressive", {40, 20, 0x00FF00, 0xFFFFFF, true}, 0x00FF00, 0xFFFFFF},
        {"grey", {40, 20, 0x000000, 0x0000FF, false, true}, 0x000000, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = MakeJpeg(c.spec);
        TBitmap bitmap;
        const JpegDecodeResult r = DecodeJpeg(bytes.data(), bytes.size(), bitmap);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(bitmap.Width(), 40);
        EXPECT_EQ(bitmap.Height(), 20);
        // Columns 2 and 37 lie well inside the left and right halves of the 40-pixel width, away
        // from the middle where the two colours meet.
        EXPECT_TRUE(near(bitmap.Pixel(2, 10), c.left)) << std::hex << bitmap.Pixel(2, 10);
        EXPECT_TRUE(near(bitmap.Pixel(37, 10), c.right)) << std::hex << bitmap.Pixel(37, 10);
    }
}

TEST(JpegImage, BigPicturesAreDecodedScaledDown) {
    struct Case {
        // The expected sizes come from the smallest of a half, a quarter and an eighth that brings
        // both sides to 2048 or less, rounding up. 2049 / 2 = 1024.5 gives 1025. For 9000 high, a
        // quarter is still 2250, so an eighth is used and the width of 100 becomes 12.5, rounded
        // up to 13.
        int width, height, expectWidth, expectHeight;
    } cases[] = {
        {2048, 16, 2048, 16}, // fits
        {2049, 16, 1025, 8},  // halved
        {4100, 40, 1025, 10}, // quartered
        {100, 9000, 13, 1125} // an eighth, whatever the width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const auto bytes = MakeJpeg({c.width, c.height, 0x336699, 0x336699});
        TBitmap bitmap;
        ASSERT_TRUE(DecodeJpeg(bytes.data(), bytes.size(), bitmap).ok);
        EXPECT_EQ(bitmap.Width(), c.expectWidth);
        EXPECT_EQ(bitmap.Height(), c.expectHeight);
        // 0x336699 given to MakeJpeg reads back byte-swapped as 0x996633.
        EXPECT_TRUE(near(bitmap.Pixel(c.expectWidth / 2, c.expectHeight / 2), 0x996633));
    }
}

TEST(JpegImage, DamagedInputIsRefusedAndTheBitmapKept) {
    const auto good = MakeJpeg({64, 64, 0xFF0000, 0x00FF00});
    std::vector<unsigned char> cut(good.begin(), good.begin() + good.size() / 2);
    std::vector<unsigned char> garbage(good.begin(), good.begin() + 200);
    // Keeps the first 200 bytes and fills the rest with 0xFF, so the damaged copy is exactly as
    // long as the good one.
    garbage.resize(good.size(), 0xFF);
    const std::vector<unsigned char> text = {'n', 'o', ' ', 'j', 'p', 'e', 'g'};
    const auto huge = WithFrameSize(good, 20000, 20000); // 400 megapixels
    const auto zeroWide = WithFrameSize(good, 0, 64);
    struct Case {
        const char* name;
        const std::vector<unsigned char>* bytes;
    } cases[] = {{"cut in half", &cut},     {"garbage after the header", &garbage},
                 {"not a JPEG", &text},     {"400 megapixels", &huge},
                 {"zero width", &zeroWide}, {"empty", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh 3 x 2 red bitmap on each case makes any write by a refused decode show up in the
        // comparison below.
        TBitmap bitmap(3, 2, clRed);
        // The empty case passes a null pointer with size zero.
        const JpegDecodeResult r = c.bytes ? DecodeJpeg(c.bytes->data(), c.bytes->size(), bitmap)
                                           : DecodeJpeg(nullptr, 0, bitmap);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(bitmap, TBitmap(3, 2, clRed));
    }
}

TEST(JpegImage, LoadsFilesAndNamesWhatFailed) {
    TempDir dir;
    WriteBytes(dir.file("ok.jpg"), MakeJpeg({30, 10}));
    WriteBytes(dir.file("empty.jpg"), {});
    TBitmap bitmap;
    EXPECT_TRUE(LoadJpegFile(dir.file("ok.jpg"), bitmap).ok);
    EXPECT_EQ(bitmap.Width(), 30);
    EXPECT_FALSE(LoadJpegFile(dir.file("empty.jpg"), bitmap).ok);
    const JpegDecodeResult missing = LoadJpegFile(dir.file("missing.jpg"), bitmap);
    EXPECT_FALSE(missing.ok);
    // A missing file's error names the file.
    EXPECT_NE(missing.error.find("missing.jpg"), std::string::npos);
    // The failed loads left in place the 30-wide picture that the first load decoded.
    EXPECT_EQ(bitmap.Width(), 30);
}

TEST(JpegImage, PrintersInksKeepTheirColours) {
    struct Colour {
        const char* name;
        std::vector<unsigned char> inks; // C, M, Y, K
        // Worked example, sky: cyan 255 and magenta 128 leave red 0, green 127 and blue 255, which
        // is 0xFF7F00. For olive, black 128 scales red and green to 127, giving 0x007F7F.
        TColor rgb;                      // 0x00BBGGRR
    } colours[] = {
        {"red", {0, 255, 255, 0}, 0x0000FF},   {"sky", {255, 128, 0, 0}, 0xFF7F00},
        {"olive", {0, 0, 255, 128}, 0x007F7F}, {"white", {0, 0, 0, 0}, 0xFFFFFF},
        {"black", {0, 0, 0, 255}, 0x000000},
    };
    struct Kind {
        const char* name;
        J_COLOR_SPACE stored;
        bool adobe;
    } kinds[] = {
        {"Adobe CMYK", JCS_CMYK, true},
        {"Adobe YCCK", JCS_YCCK, true},
        {"plain CMYK", JCS_CMYK, false},
    };
    // Every colour is decoded in each of the three stored kinds, and each must give the same RGB.
    for (const Kind& kind : kinds)
        for (const Colour& colour : colours) {
            SCOPED_TRACE(std::string(kind.name) + ", " + colour.name);
            const auto bytes = MakeCmykJpeg(24, 16, colour.inks, kind.stored, kind.adobe);
            TBitmap bitmap;
            const JpegDecodeResult r = DecodeJpeg(bytes.data(), bytes.size(), bitmap);
            ASSERT_TRUE(r.ok) << r.error;
            EXPECT_EQ(bitmap.Width(), 24);
            EXPECT_EQ(bitmap.Height(), 16);
            EXPECT_TRUE(near(bitmap.Pixel(12, 8), colour.rgb)) << std::hex << bitmap.Pixel(12, 8);
        }
}

TEST(JpegImage, APictureOfExactlyThePixelLimitDecodes) {
    // Pins the pixel limit so the 10,000 x 10,000 picture sits exactly at it.
    static_assert(kJpegMaxSourcePixels == 10'000LL * 10'000);
    const auto bytes =
        EncodeJpeg(10'000, 10'000, 1, 50, false, [](int y, std::vector<unsigned char>& row) {
            if (y == 0)
                std::fill(row.begin(), row.end(), 0x80);
        });
    TBitmap bitmap;
    const JpegDecodeResult r = DecodeJpeg(bytes.data(), bytes.size(), bitmap);
    ASSERT_TRUE(r.ok) << r.error;
    // 10,000 / 4 = 2500 is still over 2048, so the picture is cut to an eighth: 10,000 / 8 = 1250.
    EXPECT_EQ(bitmap.Width(), 1250); // an eighth
    EXPECT_EQ(bitmap.Height(), 1250);
    EXPECT_TRUE(near(bitmap.Pixel(600, 600), 0x808080));

    // One row more is refused by its header alone.
    const auto over = WithFrameSize(bytes, 10'000, 10'001);
    // Only the frame size in the header changes. 10,000 x 10,001 is 10,000 pixels over the limit,
    // so the picture is refused before any pixel data is read.
    const JpegDecodeResult refused = DecodeJpeg(over.data(), over.size(), bitmap);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "Picture too large (10000 x 10001 pixels)");
}

TEST(JpegImage, AFileOverTheSizeLimitIsRefusedBeforeItIsRead) {
    // A small picture at the front, and the file filled up to the size.
    TempDir dir;
    const std::string file = dir.file("gross.jpg");
    WriteBytes(file, MakeJpeg({30, 10}));
    // Tries the limit exactly and one byte over. resize_file pads the small picture with zero
    // bytes up to each size.
    for (const std::size_t size : {kJpegMaxFileBytes, kJpegMaxFileBytes + 1}) {
        SCOPED_TRACE(size);
        std::filesystem::resize_file(file, size);
        TBitmap bitmap;
        const JpegDecodeResult r = LoadJpegFile(file, bitmap);
        EXPECT_EQ(r.ok, size == kJpegMaxFileBytes);
        EXPECT_EQ(r.error, r.ok ? "" : "File too large for a picture");
        // The exact-limit file decodes to the 30-wide picture. The oversized one leaves the fresh
        // bitmap empty, with width 0.
        EXPECT_EQ(bitmap.Width(), r.ok ? 30 : 0);
    }
}
