#include "AutoSaveFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Eventfile.h"
#include "ProgramFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxTitleLength = 60;

// Characters no file name should hold: the folder separators, what other
// file systems refuse (a USB stick, a Windows share), control characters
// and the bytes Windows-1252 leaves undefined.
bool isUnsafe(unsigned char c) {
    if (c < 0x20 || c == 0x7F)
        return true;
    switch (c) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D:
        return true;
    default:
        return false;
    }
}

bool isBlank(char c) {
    return c == ' ' || c == '\xA0';
}

bool isTaken(const std::string& fileName) {
    std::error_code ec;
    // A dangling link counts too: writing would follow it.
    return fs::exists(fs::symlink_status(fileName, ec)) ||
           fs::exists(fs::symlink_status(BackupFileName(fileName), ec));
}

} // namespace

// A leading dot would hide the file, a leading "-" reads as an option to
// the programs it is handed to; a trailing dot or blank is dropped by some
// file systems.
AnsiString FileNameOfTitle(const AnsiString& title) {
    AnsiString out;
    for (char c : title)
        out += isUnsafe(static_cast<unsigned char>(c)) ? '_' : isBlank(c) ? ' ' : c;
    const size_t first = out.find_first_not_of(" .-");
    out = first == AnsiString::npos ? AnsiString() : out.substr(first, kMaxTitleLength);
    const size_t last = out.find_last_not_of(" .");
    out.resize(last == AnsiString::npos ? 0 : last + 1);
    return out;
}

std::string AutoSaveFolder(const std::string& dataHome) {
    const std::string folder = (fs::path(dataHome) / "kavalkado" / "AutoSave").string();
    MakePrivateFolders(folder);
    return folder + "/";
}

std::string NewAutoSaveFileName(const std::string& folder, const AnsiString& title,
                                const std::tm& when) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, " %04d-%02d-%02d_%02d-%02d", when.tm_year + 1900,
                  when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min);
    const AnsiString name = FileNameOfTitle(title);
    const std::string base = folder + AnsiToUtf8(name.empty() ? "unbenannt" : name) + stamp;
    std::string fileName = base + ".pat";
    for (int n = 2; isTaken(fileName); ++n)
        fileName = base + " (" + std::to_string(n) + ").pat";
    return fileName;
}
