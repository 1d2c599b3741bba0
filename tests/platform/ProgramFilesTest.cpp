// Where the settings file lives.

#include <filesystem>
#include <gtest/gtest.h>

#include "ProgramFiles.h"
#include "TempDir.h"

namespace {

TEST(ProgramFiles, SettingsLiveBesideTheProgramWhileItsFolderIsWritable) {
    TempDir dir;
    EXPECT_EQ(SettingsFileName(dir.file("kavalkado"), dir.file("config")),
              dir.file("kavalkado.ini"));
    EXPECT_EQ(SettingsFileName(dir.file("kavalkado.bin"), dir.file("config")),
              dir.file("kavalkado.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("config")));
}

TEST(ProgramFiles, OtherwiseInTheUsersConfigurationFolder) {
    TempDir dir;
    // A folder that is not there cannot take a file either.
    std::string program = dir.file("missing/bin/kavalkado");
    EXPECT_EQ(SettingsFileName(program, dir.file("config")),
              dir.file("config/kavalkado/kavalkado.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("config/kavalkado")));
}

} // namespace
