#pragma once
// What the mail tests share: a patrol list with riders and addresses, a
// scoped environment variable, and exports that write a marked file.

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Dataclasses.h"
#include "Mailunit.h"

// Sets name to value while it lives (nullopt: unset) and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        set(value);
    }
    ~ScopedEnv() { set(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    std::string name_;
    std::optional<std::string> old_;
};

struct RiderPair {
    const char* reiter1; // UTF-8
    const char* email1;
    const char* reiter2;
    const char* email2;
    int32_t kategorie;
};

inline void AddPatrols(StarterListe& starter, const std::vector<RiderPair>& pairs) {
    for (const RiderPair& p : pairs) {
        StarterData* s = starter.Add();
        s->Id = starter.Count();
        s->Reiter[0] = Utf8ToAnsi(p.reiter1);
        s->EMail[0] = Utf8ToAnsi(p.email1);
        s->Reiter[1] = Utf8ToAnsi(p.reiter2);
        s->EMail[1] = Utf8ToAnsi(p.email2);
        s->Kategorie = p.kategorie;
    }
}

// An export that writes its file name into the file, so a test can tell a
// fresh file from an old one; every written path is recorded. Paths are
// named as the program holds names and written as the exports write them.
struct MarkedWriters {
    std::vector<AnsiString> written;

    MailFileWriter writer(const std::string& mark) {
        return [this, mark](const AnsiString& path) {
            written.push_back(path);
            std::ofstream(SystemPath(path)) << mark;
            return true;
        };
    }
    MailListWriters all() { return {writer("html"), writer("pdf"), writer("statistik")}; }
};

inline std::string FileText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
