#pragma once
// A Windows-style INI file: "[Section]" lines and "key=value" lines.
// Section and key names compare without regard to case; everything the file
// holds that we don't touch (comments, unknown sections and keys, their
// order) is kept. Every write goes to the disk at once, so a crash never
// loses settings already written.

#include <string>
#include <vector>

#include "Ansi.h"

class IniFile {
public:
    // Reads the file when it exists; a missing or unreadable file is empty.
    // fileName is in the file system's bytes.
    explicit IniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

    AnsiString ReadString(const AnsiString& section, const AnsiString& key,
                          const AnsiString& fallback) const;
    // A value that is not an integer gives the fallback.
    int ReadInteger(const AnsiString& section, const AnsiString& key, int fallback) const;
    // Any integer other than 0 is true; a value that is no integer gives the fallback.
    bool ReadBool(const AnsiString& section, const AnsiString& key, bool fallback) const;

    bool SectionExists(const AnsiString& section) const;
    bool ValueExists(const AnsiString& section, const AnsiString& key) const;

    // Each throws Exception "Unable to write to <file>" when the file cannot
    // be written; the file then keeps its previous contents.
    void WriteString(const AnsiString& section, const AnsiString& key, const AnsiString& value);
    void WriteInteger(const AnsiString& section, const AnsiString& key, int value);
    void WriteBool(const AnsiString& section, const AnsiString& key, bool value);

private:
    // Index of the section's header line, or -1.
    int findSection(const AnsiString& section) const;
    // Index of the key's line inside the section starting at header, or -1.
    int findKey(int header, const AnsiString& key) const;
    // One past the section's last line that is not blank.
    int sectionEnd(int header) const;
    void save() const;

    std::string fileName_;
    std::vector<AnsiString> lines_;
};
