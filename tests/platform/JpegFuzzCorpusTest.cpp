// Replays the JPEG decoder's fuzz corpus through the fuzz target itself,
// without libFuzzer: the seeds are whole pictures with the target's side
// limit appended and must decode both ways; inputs that once found a fault
// are named "found-...".

#include <filesystem>
#include <gtest/gtest.h>

#include "JpegFuzzInput.h"
#include "JpegImage.h"
#include "Streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(JpegFuzzCorpus, EveryInputIsDecodedOrRefusedCleanly) {
    const std::filesystem::path corpus =
        std::filesystem::path(KAVALKADO_SOURCE_DIR) / "fuzz" / "corpus" / "jpeg";
    int seeds = 0, scaledSeeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        MemoryStream bytes;
        bytes.LoadFromFile(entry.path().string());
        SCOPED_TRACE(entry.path().filename().string());
        const uint8_t* data = bytes.Data().data();
        const size_t size = bytes.Data().size();
        LLVMFuzzerTestOneInput(data, size);
        if (entry.path().filename().string().starts_with("found-"))
            continue;
        ++seeds;
        // A viewer shows the whole file; the fuzz target decodes the
        // picture before the limit under that limit.
        TBitmap whole, picture;
        ASSERT_TRUE(DecodeJpeg(data, size, whole).ok);
        const JpegFuzzInput input = SplitJpegFuzzInput(data, size);
        const JpegDecodeResult r = DecodeJpeg(input.picture, input.size, picture, input.maxSide);
        ASSERT_TRUE(r.ok) << r.error;
        if (picture.Width() < whole.Width())
            ++scaledSeeds;
    }
    EXPECT_GT(seeds, scaledSeeds);
    EXPECT_GT(scaledSeeds, 0);
}
