#pragma once
// JPEG pictures decoded into a TBitmap (libjpeg-turbo). Any file, however
// damaged or large, ends in a picture or in false with a reason: libjpeg's
// errors never end the process, and the size is checked against the limits
// below before any pixel memory is taken.

#include <cstddef>
#include <string>

#include "Ansi.h"
#include "Bitmap.h"

// Pictures with more pixels than this are refused before decoding.
inline constexpr long long kJpegMaxSourcePixels = 100'000'000;
// Files larger than this are refused before they are read.
inline constexpr std::size_t kJpegMaxFileBytes = 64u << 20;
// Pictures wider or higher than this are decoded scaled down (by 1/2, 1/4
// or 1/8) until both sides fit; a sponsor band never needs more.
inline constexpr int kJpegMaxDecodedSide = 2048;

struct JpegDecodeResult {
    bool ok = false;
    std::string error; // English, for logs and tests; the caller words the message
};

// Decodes size bytes at data into bitmap (replaced only on success).
JpegDecodeResult DecodeJpeg(const unsigned char* data, std::size_t size, TBitmap& bitmap,
                            int maxSide = kJpegMaxDecodedSide);
// Reads and decodes a file.
JpegDecodeResult LoadJpegFile(const AnsiString& fileName, TBitmap& bitmap,
                              int maxSide = kJpegMaxDecodedSide);
