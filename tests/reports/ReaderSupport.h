#pragma once
// What the users' programs read from our exports: the cells of a worksheet
// as xlrd and as LibreOffice see them, and the document Chromium builds
// from an HTML page.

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

// Every file converted by one LibreOffice run; rows of fields per file
// (by its name without extension).
inline std::map<std::string, std::vector<std::vector<std::string>>>
readSheetsWithLibreOffice(const TempDir& dir, const std::vector<std::string>& files,
                          std::string* log) {
    std::vector<std::string> args = {"soffice",
                                     "-env:UserInstallation=file://" + dir.file("profile"),
                                     "--headless",
                                     "--convert-to",
                                     "csv:Text - txt - csv (StarCalc):44,34,76",
                                     "--outdir",
                                     dir.file("csv")};
    args.insert(args.end(), files.begin(), files.end());
    const ToolResult r =
        runTool(args, std::chrono::seconds(240), {"LC_ALL=C.UTF-8", "HOME=" + dir.path().string()});
    *log = r.output;
    std::map<std::string, std::vector<std::vector<std::string>>> sheets;
    for (const std::string& file : files) {
        const std::string stem = std::filesystem::path(file).stem().string();
        std::istringstream lines(readTextFile(dir.file("csv/" + stem + ".csv")));
        std::string line;
        auto& rows = sheets[stem];
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            rows.push_back(splitCsv(line));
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
