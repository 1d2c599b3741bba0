// Feeds arbitrary bytes to the JPEG decoder behind the sponsor picture,
// under a side limit the input chooses too (JpegFuzzInput.h), so the fuzzer
// walks the scaled decoding as well. It must decode or refuse; a picture it
// returns has pixels.

#include <cstdint>
#include <cstdlib>

#include "JpegFuzzInput.h"
#include "JpegImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const JpegFuzzInput input = SplitJpegFuzzInput(data, size);
    TBitmap bitmap;
    const JpegDecodeResult r = DecodeJpeg(input.picture, input.size, bitmap, input.maxSide);
    if (r.ok && bitmap.Empty())
        std::abort();
    return 0;
}
