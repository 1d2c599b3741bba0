// Replays the JPEG decoder's fuzz corpus through the fuzz target itself,
// without libFuzzer: the seeds are whole pictures and must decode; inputs
// that once found a fault are named "found-...".

#include <filesystem>
#include <gtest/gtest.h>

#include "JpegImage.h"
#include "Streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(JpegFuzzCorpus, EveryInputIsDecodedOrRefusedCleanly) {
    const std::filesystem::path corpus =
        std::filesystem::path(KAVALKADO_SOURCE_DIR) / "fuzz" / "corpus" / "jpeg";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        MemoryStream bytes;
        bytes.LoadFromFile(entry.path().string());
        SCOPED_TRACE(entry.path().filename().string());
        LLVMFuzzerTestOneInput(bytes.Data().data(), bytes.Data().size());
        if (!entry.path().filename().string().starts_with("found-")) {
            TBitmap bitmap;
            EXPECT_TRUE(DecodeJpeg(bytes.Data().data(), bytes.Data().size(), bitmap).ok);
            ++seeds;
        }
    }
    EXPECT_GT(seeds, 0);
}
