// Replays the event-file reader's fuzz corpus through the fuzz check itself,
// without libFuzzer: the seeds, valid files named after their format
// version ("v3-..."), a file of a newer version, and inputs that once found
// a fault, named "found-...".

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "Eventfile.h"

int FuzzEventFileReader(const uint8_t* data, size_t size);

TEST(EventFileFuzzCorpus, EveryInputIsReadOrRefusedCleanly) {
    const std::filesystem::path corpus =
        std::filesystem::path(KAVALKADO_SOURCE_DIR) / "fuzz" / "corpus" / "eventfile";
    bool versionSeen[kEventFileVersion + 1] = {};
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        MemoryStream bytes;
        bytes.LoadFromFile(entry.path().string());
        FuzzEventFileReader(bytes.Data().data(), bytes.Data().size());

        if (name.size() > 2 && name[0] == 'v' && name[2] == '-') {
            const int32_t version = name[1] - '0';
            EventData event;
            const EventFileResult r = ReadEvent(bytes, event);
            EXPECT_TRUE(r.Ok) << r.Message;
            EXPECT_EQ(r.Version, version);
            if (version >= 0 && version <= kEventFileVersion)
                versionSeen[version] = true;
        }
    }
    for (int32_t version = 0; version <= kEventFileVersion; ++version)
        EXPECT_TRUE(versionSeen[version]) << "no seed of version " << version;
}
