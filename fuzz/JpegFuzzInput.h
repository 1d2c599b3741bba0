#pragma once
// How the JPEG decoder's fuzz target reads its input: the last two bytes
// choose the side limit, the bytes before them are the picture. A JPEG
// ends at its end marker, so a picture with those two bytes appended is
// still the same picture to any viewer; the seeds carry them.

#include <cstddef>
#include <cstdint>

#include "JpegImage.h"

struct JpegFuzzInput {
    const uint8_t* picture;
    std::size_t size;
    int maxSide;
};

// The limit is the two bytes' number (low byte first) modulo 4096, less 8:
// from -8 to 4087, so limits of nothing at all, every scale, and more than
// the program's own limit, without unscaled pictures of hundreds of
// megabytes. An input of fewer bytes is all picture, under the program's
// limit.
inline JpegFuzzInput SplitJpegFuzzInput(const uint8_t* data, std::size_t size) {
    if (size < 2)
        return {data, size, kJpegMaxDecodedSide};
    const std::size_t at = size - 2;
    const int chosen = (data[at] | data[at + 1] << 8) % 4096;
    return {data, at, chosen - 8};
}
