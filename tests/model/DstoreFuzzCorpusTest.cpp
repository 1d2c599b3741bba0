// Replays the DataStore reader's fuzz corpus through the fuzz target itself,
// without libFuzzer: the seeds, valid trees ("-zlib" in the name when
// compressed), and inputs that once found a fault, named "found-...".

#include <filesystem>
#include <gtest/gtest.h>

#include "Dstore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(DataStoreFuzzCorpus, EveryInputIsReadOrRefusedCleanly) {
    const std::filesystem::path corpus =
        std::filesystem::path(KAVALKADO_SOURCE_DIR) / "fuzz" / "corpus" / "dstore";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        MemoryStream bytes;
        bytes.LoadFromFile(entry.path().string());
        SCOPED_TRACE(entry.path().filename().string());
        LLVMFuzzerTestOneInput(bytes.Data().data(), bytes.Data().size());
        // The seeds are valid trees, plain or compressed.
        if (!entry.path().filename().string().starts_with("found-")) {
            DataStore tree;
            bytes.SetPosition(0);
            const bool compressed = entry.path().stem().string().ends_with("-zlib");
            EXPECT_NO_THROW(tree.LoadFromStream(bytes, compressed, false));
            ++seeds;
        }
    }
    EXPECT_GT(seeds, 0);
}
