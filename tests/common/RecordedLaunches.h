#pragma once
// A program starter for the PDF writer that starts nothing and keeps the
// argument lists it was given.

#include <string>
#include <vector>

inline std::vector<std::vector<std::string>>& launches() {
    static std::vector<std::vector<std::string>> all;
    return all;
}

inline int recordLaunch(const std::vector<std::string>& arguments) {
    launches().push_back(arguments);
    return 0;
}
