/*
 * Keeps the whole INI file as a vector of untrimmed lines, read once by the constructor and
 * rewritten in full on every write. Each lookup rescans those lines: findSection finds a header,
 * findKey walks the lines after it up to the next header, and sectionEnd says where a new key
 * goes. Because lines are kept as read, comments, spacing and unknown entries come back unchanged
 * on save. Each Write call edits lines_ first, then save writes a temporary file and renames it
 * over the original; if that fails, the edit is undone so that memory matches the disk.
 */
#include "IniFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "Convert.h"
#include "Exceptions.h"
#include "StringList.h"

namespace {

// Text after the ']' is ignored, so "[Main] ; note" is a header for the section "Main".
bool isSectionLine(const AnsiString& trimmed) {
    return trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.find(']') != AnsiString::npos;
}

// Takes the text from after the '[' up to the first ']' and trims it: "[ Main ]" gives "Main".
AnsiString sectionName(const AnsiString& trimmed) {
    return Trim(trimmed.substr(1, trimmed.find(']') - 1));
}

bool sameName(const AnsiString& a, const AnsiString& b) {
    return AnsiUpperCase(a) == AnsiUpperCase(b);
}

} // namespace

IniFile::IniFile(std::string fileName) : fileName_(std::move(fileName)) {
    // A missing or unreadable file leaves lines_ empty and raises nothing; the first write creates
    // the file.
    std::ifstream in(fileName_, std::ios::binary);
    if (!in)
        return;
    std::ostringstream text;
    text << in.rdbuf();
    lines_ = SplitLines(text.str());
}

int IniFile::findSection(const AnsiString& section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        AnsiString t = Trim(lines_[i]);
        if (isSectionLine(t) && sameName(sectionName(t), section))
            return static_cast<int>(i);
    }
    return -1;
}

int IniFile::findKey(int header, const AnsiString& key) const {
    // The scan stops at the next header, so a key in another section never matches. Blank lines,
    // ';' comments and lines without '=' are skipped, and when a key appears twice the first one
    // wins.
    for (size_t i = static_cast<size_t>(header) + 1; i < lines_.size(); ++i) {
        AnsiString t = Trim(lines_[i]);
        if (isSectionLine(t))
            break;
        if (t.empty() || t[0] == ';')
            continue;
        size_t eq = t.find('=');
        if (eq != AnsiString::npos && sameName(Trim(t.substr(0, eq)), key))
            return static_cast<int>(i);
    }
    return -1;
}

int IniFile::sectionEnd(int header) const {
    // Trailing blank lines are not counted, so a new key lands right after the last entry and the
    // blank line before the next section stays there. Example: header at 0, key at 1, blank at 2,
    // next header at 3: last ends as 1 and the result is 2.
    int last = header;
    for (size_t i = static_cast<size_t>(header) + 1; i < lines_.size(); ++i) {
        AnsiString t = Trim(lines_[i]);
        if (isSectionLine(t))
            break;
        if (!t.empty())
            last = static_cast<int>(i);
    }
    return last + 1;
}

AnsiString IniFile::ReadString(const AnsiString& section, const AnsiString& key,
                               const AnsiString& fallback) const {
    int header = findSection(section);
    if (header < 0)
        return fallback;
    int line = findKey(header, key);
    if (line < 0)
        return fallback;
    const AnsiString& l = lines_[static_cast<size_t>(line)];
    // The value starts after the first '=', so "a=b=c" gives the value "b=c".
    AnsiString value = Trim(l.substr(l.find('=') + 1));
    // The system's reader takes one pair of enclosing quotes off.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

int IniFile::ReadInteger(const AnsiString& section, const AnsiString& key, int fallback) const {
    // StrToIntDef also accepts hex after "$" or "0x"; a missing key or a value that is not an
    // integer gives the fallback.
    return StrToIntDef(Trim(ReadString(section, key, "")), fallback);
}

bool IniFile::ReadBool(const AnsiString& section, const AnsiString& key, bool fallback) const {
    // The fallback goes in as 1 or 0, so a missing key or a value such as "yes" returns the
    // fallback unchanged.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::SectionExists(const AnsiString& section) const {
    return findSection(section) >= 0;
}

bool IniFile::ValueExists(const AnsiString& section, const AnsiString& key) const {
    int header = findSection(section);
    return header >= 0 && findKey(header, key) >= 0;
}

void IniFile::WriteString(const AnsiString& section, const AnsiString& key,
                          const AnsiString& value) {
    // Snapshot taken before any edit, so a failed save can restore lines_ exactly.
    std::vector<AnsiString> before = lines_;
    // A matching line is replaced as a whole, so its old spacing and the case of its old key name
    // give way to the caller's spelling.
    AnsiString entry = key + "=" + value;
    int header = findSection(section);
    if (header < 0) {
        // Adds a blank separator before the new section unless the file is empty or already ends
        // with a blank line.
        if (!lines_.empty() && !Trim(lines_.back()).empty())
            lines_.emplace_back();
        lines_.push_back("[" + section + "]");
        lines_.push_back(entry);
    } else {
        int line = findKey(header, key);
        if (line >= 0)
            lines_[static_cast<size_t>(line)] = entry;
        else
            lines_.insert(lines_.begin() + sectionEnd(header), entry);
    }
    try {
        save();
    } catch (...) {
        lines_ = std::move(before);
        throw;
    }
}

void IniFile::WriteInteger(const AnsiString& section, const AnsiString& key, int value) {
    WriteString(section, key, IntToStr(value));
}

void IniFile::WriteBool(const AnsiString& section, const AnsiString& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::save() const {
    // Write beside the file and rename, so a full disk or a crash leaves
    // the old settings rather than half a file.
    std::string temp = fileName_ + ".tmp";
    // fflush and fclose run even after a short write, so the handle is closed on every path, and
    // ok stays false if any step fails.
    bool ok = false;
    if (FILE* f = std::fopen(temp.c_str(), "wb")) {
        std::string text;
        for (const AnsiString& l : lines_) {
            text += l;
            text += '\n';
        }
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        ok = std::fflush(f) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
        // The rename happens only when every byte was written, so the old file is replaced only by
        // a complete one.
        if (ok)
            ok = std::rename(temp.c_str(), fileName_.c_str()) == 0;
        // A failed temporary file is removed so it is not left beside the settings.
        if (!ok)
            ::unlink(temp.c_str());
    }
    // The message is text: the name in it is read as such.
    if (!ok)
        throw Exception("Unable to write to " + Utf8ToAnsi(fileName_));
}
