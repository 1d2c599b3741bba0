#pragma once
// What a save left on the disk, for the tests of saving: a file's bytes,
// the names in a folder, and the bytes an event is saved as.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "Eventfile.h"

// The file's bytes, none for a missing file.
inline std::vector<unsigned char> contents(const std::string& fileName) {
    std::error_code missing;
    std::vector<unsigned char> bytes(std::filesystem::file_size(fileName, missing));
    if (missing)
        return {};
    std::ifstream(fileName, std::ios::binary)
        .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

inline std::set<std::string> filesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

inline std::vector<unsigned char> written(const EventData& event) {
    MemoryStream s;
    EXPECT_TRUE(WriteEvent(s, event).Ok);
    return s.Data();
}
