/*
 * Works out where the settings and user data live from the program's path and the environment, and
 * creates data folders. SettingsFileName prefers the program's own folder, UserDataFolder falls
 * back from XDG_DATA_HOME to the folder UserHomeFolder finds, and MakePrivateFolders builds a path
 * one component at a time with mode 0700.
 */
#include "ProgramFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "Ansi.h"
#include "Exceptions.h"

namespace fs = std::filesystem;

bool IsWritableDirectory(const std::string& dir) {
    std::error_code ec;
    // A directory needs both write and search permission before files can be created in it.
    return fs::is_directory(dir, ec) && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

std::string SettingsFileName(const std::string& programPath, const std::string& userConfigDir) {
    fs::path program(programPath);
    fs::path beside = program;
    beside.replace_extension(".ini");
    fs::path folder = program.parent_path();
    // A bare program name has no parent folder, so the current folder is tested: "kavalkado" gives
    // "kavalkado.ini".
    if (IsWritableDirectory(folder.empty() ? "." : folder.string()))
        return beside.string();
    fs::path own = fs::path(userConfigDir) / "kavalkado";
    std::error_code ec;
    // Errors go into ec and raise nothing here.
    fs::create_directories(own, ec);
    return (own / "kavalkado.ini").string();
}

std::string UserHomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        return user->pw_dir;
    return std::string();
}

std::string UserDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return xdg;
    const std::string home = UserHomeFolder();
    if (home.empty())
        throw Exception(Utf8ToAnsi("Der Benutzerordner ist nicht bekannt."));
    return home + "/.local/share";
}

void MakePrivateFolders(const std::string& path) {
    std::string folder;
    // Each '/' ends one prefix: "/a/b" gives "", "/a" and "/a/b"; the empty prefix from a leading
    // slash is skipped.
    for (size_t from = 0; from < path.size();) {
        const size_t slash = path.find('/', from);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        folder = path.substr(0, end);
        from = end + 1;
        struct stat st {};
        if (folder.empty() || (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ||
            ::mkdir(folder.c_str(), 0700) == 0)
            continue;
        // errno is saved at once because building the message could change it.
        const int error = errno;
        throw Exception(Utf8ToAnsi("Der Ordner \"" + folder +
                                   "\" kann nicht angelegt werden: " + std::strerror(error)));
    }
}
