// Test entry for binaries that need a QApplication. Widgets are drawn
// offscreen, so the tests run without a display. With
// KAVALKADO_TEST_SCREEN=<width>x<height> the offscreen screen has that
// size instead of the platform's own.
//
// The user's folders for settings, data and caches ($XDG_CONFIG_HOME,
// $XDG_DATA_HOME, $XDG_CACHE_HOME) lie in a folder of the run, removed
// at its end: what Qt's dialogs or the program keep there never reaches
// the real home.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "TempDir.h"

namespace {

// The platform to ask for: the offscreen one, with a configuration file
// (written to configFile) when a screen size is given.
std::string offscreenPlatform(const std::string& configFile) {
    const char* screen = std::getenv("KAVALKADO_TEST_SCREEN");
    int width = 0;
    int height = 0;
    if (!screen || std::sscanf(screen, "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
        return "offscreen";
    std::ofstream(configFile) << R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": )"
                              << width << R"(, "height": )" << height
                              << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    return "offscreen:configfile=" + configFile;
}

} // namespace

int main(int argc, char** argv) {
    const TempDir run;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const std::string folder = run.file(variable);
        std::filesystem::create_directory(folder);
        ::setenv(variable, folder.c_str(), 1);
    }
    ::setenv("QT_QPA_PLATFORM", offscreenPlatform(run.file("screen.json")).c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
