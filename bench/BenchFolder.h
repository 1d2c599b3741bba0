#pragma once
// A folder for a benchmark's files, removed with them at the end.

#include <cstdlib>
#include <filesystem>
#include <string>

class Folder {
public:
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kavalkado-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : ".";
    }
    ~Folder() {
        std::error_code ignored;
        if (path_ != ".")
            std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline Folder& folder() {
    static Folder f;
    return f;
}
