// Feeds arbitrary bytes to the JPEG decoder behind the sponsor picture. It
// must decode or refuse; a picture it returns has pixels.

#include <cstdint>
#include <cstdlib>

#include "JpegImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBitmap bitmap;
    // A small limit, so the fuzzer also walks the scaled decoding.
    const JpegDecodeResult r = DecodeJpeg(data, size, bitmap, 64);
    if (r.ok && bitmap.Empty())
        std::abort();
    return 0;
}
