/*
 * Checks IniFile against files on disk in a temporary folder. Reads fall back on the given value
 * for a missing file, section or key and for a non-number, and they match sections and keys
 * without regard to case. Each Write goes to the file at once and keeps the lines it does not
 * know. The helpers read and write in binary, so line endings are compared byte for byte.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "Exceptions.h"
#include "IniFile.h"
#include "TempDir.h"

namespace {

std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // IniFile reads it.
    std::ofstream(name, std::ios::binary) << text;
}

} // namespace

TEST(IniFile, MissingFileAndKeysGiveTheFallbacks) {
    TempDir dir;
    IniFile ini(dir.file("none.ini"));
    EXPECT_EQ(ini.ReadInteger("Form", "Top", 100), 100);
    EXPECT_TRUE(ini.ReadBool("Optionen", "NewLook", true));
    EXPECT_EQ(ini.ReadString("Etiketten", "Groesse_X", "07.0"), "07.0");
    EXPECT_FALSE(ini.SectionExists("Form"));
}

TEST(IniFile, ReadsValuesIgnoringCaseAndBlanks) {
    TempDir dir;
    writeFile(dir.file("a.ini"), "; comment\r\n[form]\r\n top = 42 \r\nINITMAX=1\r\n"
                                 "[Optionen]\nExcelExportMode=abc\nNewLook=0\nZeigeExcel=7\n"
                                 "Quoted=\"07.0\"\n");
    IniFile ini(dir.file("a.ini"));
    struct Case {
        const char* section;
        const char* key;
        int fallback;
        int value;
    } ints[] = {
        {"Form", "Top", 100, 42},
        {"FORM", "InitMax", 0, 1},
        {"Optionen", "ExcelExportMode", 2, 2}, // text where a number belongs
        {"Optionen", "NewLook", 1, 0},
        {"Optionen", "Missing", 5, 5},
    };
    for (const Case& c : ints)
        EXPECT_EQ(ini.ReadInteger(c.section, c.key, c.fallback), c.value) << c.key;
    EXPECT_TRUE(ini.ReadBool("Optionen", "ZeigeExcel", false)); // any non-zero integer
    // Text that is no integer gives the fallback here too, so true comes back.
    EXPECT_TRUE(ini.ReadBool("Optionen", "ExcelExportMode", true));
    EXPECT_EQ(ini.ReadString("optionen", "quoted", ""), "07.0");
}

TEST(IniFile, WritesAtOnceAndKeepsWhatItDoesNotKnow) {
    TempDir dir;
    std::string name = dir.file("k.ini");
    writeFile(name, "; kept\n[Fremd]\nx=1\n\n[Form]\nTop=5\n");
    IniFile ini(name);
    ini.WriteInteger("form", "TOP", 7);     // replaced in place, original spelling gone
    ini.WriteBool("Form", "InitMax", true); // appended to its section
    ini.WriteString("Etiketten", "Offset_X", "00.0");
    // The replaced line takes the spelling of the write, a new key goes after its section's last
    // line, and a new section follows a blank line.
    EXPECT_EQ(readFile(name), "; kept\n[Fremd]\nx=1\n\n[Form]\nTOP=7\nInitMax=1\n\n"
                              "[Etiketten]\nOffset_X=00.0\n");
    IniFile again(name);
    EXPECT_EQ(again.ReadInteger("Form", "Top", 0), 7);
    EXPECT_EQ(again.ReadString("Fremd", "x", ""), "1");
}

TEST(IniFile, AnUnwritableFileRaisesAndKeepsTheOldState) {
    TempDir dir;
    std::string name = dir.file("missing-folder/k.ini");
    IniFile ini(name);
    try {
        ini.WriteInteger("Form", "Top", 1);
        FAIL() << "write into a missing folder succeeded";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + name);
    }
    // The failed write is not kept in memory either.
    EXPECT_FALSE(ini.ValueExists("Form", "Top"));
}
