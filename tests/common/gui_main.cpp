// Test entry for binaries that need a QApplication. Widgets are drawn
// offscreen, so the tests run without a display. With
// KAVALKADO_TEST_SCREEN=<width>x<height> the offscreen screen has that
// size instead of the platform's own.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// The platform to ask for: the offscreen one, with a configuration file
// (written to configFile) when a screen size is given.
std::string offscreenPlatform(const std::filesystem::path& configFile) {
    const char* screen = std::getenv("KAVALKADO_TEST_SCREEN");
    int width = 0;
    int height = 0;
    if (!screen || std::sscanf(screen, "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
        return "offscreen";
    std::ofstream(configFile) << R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": )"
                              << width << R"(, "height": )" << height
                              << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    return "offscreen:configfile=" + configFile.string();
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path configFile =
        std::filesystem::temp_directory_path() /
        ("kavalkado-screen-" + std::to_string(::getpid()) + ".json");
    ::setenv("QT_QPA_PLATFORM", offscreenPlatform(configFile).c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The platform has read it.
    std::error_code ignored;
    std::filesystem::remove(configFile, ignored);
    return RUN_ALL_TESTS();
}
