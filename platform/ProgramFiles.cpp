#include "ProgramFiles.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

bool IsWritableDirectory(const std::string& dir) {
    std::error_code ec;
    return fs::is_directory(dir, ec) && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

std::string SettingsFileName(const std::string& programPath, const std::string& userConfigDir) {
    fs::path program(programPath);
    fs::path beside = program;
    beside.replace_extension(".ini");
    fs::path folder = program.parent_path();
    if (IsWritableDirectory(folder.empty() ? "." : folder.string()))
        return beside.string();
    fs::path own = fs::path(userConfigDir) / "kavalkado";
    std::error_code ec;
    fs::create_directories(own, ec);
    return (own / "kavalkado.ini").string();
}
