#pragma once
// What the users' programs read from our exports: the cells of a worksheet
// as xlrd and as LibreOffice see them, and the document Chromium builds
// from an HTML page.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "RunTool.h"
#include "TempDir.h"

// (column, row) -> "T:text" or "N:number" (shortest form, "7", "151.5").
using SheetCells = std::map<std::pair<int, int>, std::string>;

inline SheetCells readCellsWithXlrd(const std::string& file, std::string* log = nullptr) {
    static const char* script = R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], encoding_override="cp1252")
sheet = book.sheet_by_index(0)
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_TEXT:
            sys.stdout.write("%d\t%d\tT:%s\n" % (c, r, cell.value))
        elif cell.ctype == xlrd.XL_CELL_NUMBER:
            sys.stdout.write("%d\t%d\tN:%s\n" % (c, r, ("%.15g" % cell.value)))
)";
    const ToolResult r = runTool({"/usr/bin/python3", "-c", script, file});
    if (log)
        *log = r.output;
    SheetCells cells;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        int c = 0, row = 0;
        std::string value;
        if (fields >> c >> row && fields.get() == '\t' && std::getline(fields, value))
            cells[{c, row}] = value;
    }
    return cells;
}

inline std::string readTextFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

inline std::vector<std::string> splitCsv(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted) {
            fields.push_back(field);
            field.clear();
        } else
            field += c;
    }
    fields.push_back(field);
    return fields;
}

// The cells of every file as LibreOffice reads them, all files converted by
// one run (each start costs seconds), keyed by the file's name without
// extension; a file it did not convert has no entry. Text cells come back
// quoted and numbers bare, so the cells take the same "T:"/"N:" form as
// from xlrd.
inline std::map<std::string, SheetCells>
readCellsWithLibreOffice(const TempDir& dir, const std::vector<std::string>& files,
                         std::string* log) {
    // Its own profile, so no other run's settings or locks come into play;
    // a C locale, so numbers come back with a decimal point. The options:
    // comma, double quote, UTF-8, first line 1, no column formats, default
    // language, every text cell quoted, cells as shown.
    std::vector<std::string> args = {
        "soffice",      "-env:UserInstallation=file://" + dir.file("profile"),     "--headless",
        "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true", "--outdir",
        dir.file("csv")};
    args.insert(args.end(), files.begin(), files.end());
    const ToolResult r =
        runTool(args, std::chrono::seconds(240), {"LC_ALL=C.UTF-8", "HOME=" + dir.path().string()});
    *log = r.output;
    std::map<std::string, SheetCells> sheets;
    for (const std::string& file : files) {
        const std::string stem = std::filesystem::path(file).stem().string();
        const std::string converted = dir.file("csv/" + stem + ".csv");
        if (!std::filesystem::exists(converted))
            continue;
        const std::string csv = readTextFile(converted);
        SheetCells& cells = sheets[stem];
        int column = 0, row = 0;
        for (size_t i = 0; i < csv.size();) {
            if (csv[i] == '"') {
                std::string text;
                for (++i; i < csv.size(); ++i) {
                    if (csv[i] == '"' && (i + 1 >= csv.size() || csv[i + 1] != '"'))
                        break;
                    if (csv[i] == '"')
                        ++i; // a doubled quote stands for one
                    text += csv[i];
                }
                ++i;
                cells[{column, row}] = "T:" + text;
            } else if (csv[i] != ',' && csv[i] != '\r' && csv[i] != '\n') {
                const size_t stop = csv.find_first_of(",\r\n", i);
                cells[{column, row}] = "N:" + csv.substr(i, stop - i);
                i = std::min(stop, csv.size());
            }
            if (i >= csv.size())
                break;
            if (csv[i] == ',') {
                ++column;
                ++i;
            } else {
                ++row;
                column = 0;
                i += csv[i] == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n' ? 2 : 1;
            }
        }
    }
    return sheets;
}

// The document Chromium made of the page, serialised.
inline std::string domOfPage(const TempDir& dir, const std::string& file, std::string* log) {
    const ToolResult r =
        runTool({"chromium", "--headless", "--no-sandbox", "--disable-gpu",
                 "--disable-background-networking", "--no-first-run", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + dir.file("profile-chromium"), "--dump-dom",
                 "file://" + file},
                std::chrono::seconds(60), {"HOME=" + dir.path().string()});
    *log = r.output;
    return r.timedOut ? std::string() : r.output;
}
