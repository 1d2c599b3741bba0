#pragma once
// The C library's numbers in German for the length of a test: printf
// writes a decimal comma then. Numbers of the program must not notice.
// The locale de_DE.UTF-8 comes with scripts/install-deps; a test that
// could not switch fails rather than pass in the C locale, where a decimal
// comma never shows.

#include <clocale>
#include <cstdio>
#include <string>

class GermanLocale {
public:
    GermanLocale() {
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        active_ = std::string(probe) == "1,5";
    }
    ~GermanLocale() { std::setlocale(LC_ALL, "C"); }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    // Whether printf writes "1,5" now.
    bool Active() const { return active_; }
    static constexpr const char* kMissing =
        "the locale de_DE.UTF-8 is not installed: run scripts/install-deps";

private:
    bool active_ = false;
};
