// The Excel and HTML exports of the ranking and start lists, read by the
// programs users open them with: xlrd and LibreOffice for the worksheets,
// Chromium for the pages. Result lists are left in the evaluation's order
// (not by Id), and the details of the pages are off where it matters.

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Evaluation.h"
#include "ExportedFiles.h"
#include "ListFixture.h"
#include "Printrangliste.h"
#include "Printstartliste.h"
#include "ReaderSupport.h"

namespace {

// Three posts (points, time, time and points); Blitz scored everywhere,
// Cleo without total and without a score at post 2, Dora withdrawn.
struct RankingEvent : ListEvent {
    RankingEvent() {
        AddPost("Start", kJudgePoints, 0.9, true);
        AddPost("Zeit", kJudgeTime);
        AddPost("Ziel", kJudgeTimeThenPoints);
        StarterData& a = AddPatrol("Blitz", "Anna", "Ben");
        a.Pferd[0] = "Max";
        a.Ort[0] = "Bern";
        a.Kategorie = 1;
        StarterData& c = AddPatrol("", "Cleo");
        c.Punkte = kNoScoreRankPoints;
        c.Wertung[2] = kNoScorePercentage;
        AddPatrol("", "Dora").Abgemeldet = 1;
        SyncResults();
    }
};

StringList categoryNames() {
    StringList names;
    names.Add("<keine Kategorie>");
    names.Add("Junioren");
    return names;
}

// LibreOffice keeps no cell for an empty text, which looks the same to a
// user: emptyTextIsNoCell lets "T:" be missing.
void expectCells(const SheetCells& cells, const SheetCells& expected, const std::string& log,
                 bool emptyTextIsNoCell = false) {
    for (const auto& [at, value] : expected) {
        const auto it = cells.find(at);
        if (value.empty() || (emptyTextIsNoCell && value == "T:" && it == cells.end())) {
            EXPECT_TRUE(it == cells.end())
                << "cell (" << at.first << ", " << at.second << ") holds " << it->second;
            continue;
        }
        ASSERT_TRUE(it != cells.end()) << "cell (" << at.first << ", " << at.second << ") missing\n"
                                       << log.substr(0, 3000);
        EXPECT_EQ(it->second, value) << "cell (" << at.first << ", " << at.second << ")";
    }
}

// What both exports of the ranking must hold, details shown or not.
const SheetCells kRankingCells = {
    {{0, 0}, "T:Rangliste Herbstritt"},
    {{5, 0}, "T:"},
    {{0, 1}, "T:Rang"},
    {{1, 1}, "T:Nr"},
    {{2, 1}, "T:Patrouille"},
    {{3, 1}, "T:Reiter 1"},
    {{4, 1}, "T:Reiter 2"},
    {{5, 1}, "T:P1"},
    {{6, 1}, "T:P2"},
    {{7, 1}, "T:P3"},
    {{8, 1}, "T:Total"},
    {{9, 1}, ""},
    // Blitz, Id 101: 151.5 points, 101 seconds.
    {{0, 2}, "N:1"},
    {{1, 2}, "N:1"},
    {{2, 2}, "T:Blitz"},
    {{3, 2}, "T:Anna"},
    {{3, 3}, "T:Max"},
    {{3, 4}, "T:Bern"},
    {{4, 2}, "T:Ben"},
    {{8, 2}, "N:101"},
    {{5, 2}, "N:10"},
    {{5, 3}, "N:151.5"},
    {{6, 2}, "N:20"},
    {{6, 3}, "T:1:41"},
    {{7, 2}, "N:30"},
    {{7, 3}, "T:1:41"},
    {{7, 4}, "N:151.5"},
    // Cleo, Id 102: no total, no score at post 2 and so no result there.
    {{0, 5}, "T:---"},
    {{1, 5}, "N:2"},
    {{8, 5}, "T:---"},
    {{5, 6}, "N:153"},
    {{6, 5}, "T:---"},
    {{6, 6}, ""},
    // Dora, withdrawn: written like the others.
    {{5, 8}, "N:10"},
    {{5, 9}, "N:154.5"},
};

// Blitz with every field of rider 1, two horses, a trailer, category 1 and
// 08:30; Cleo alone, category 0, start time 0, unpaid, on the waiting list.
struct StartEvent : ListEvent {
    StartEvent() {
        StarterData& a = AddPatrol("Blitz", "Anna", "Ben");
        a.Strasse[0] = "Weg 1";
        a.Ort[0] = "Bern";
        a.EMail[0] = "anna@example.org";
        a.Telefon[0] = "031 123";
        a.Pferd[0] = "Max";
        a.Rasse[0] = "Haflinger";
        a.Alter[0] = 12;
        a.Pferd[1] = "Moritz";
        a.Alter[1] = 7;
        a.IstStart = 8.5 / 24;
        a.Anhaenger = 1;
        a.Kategorie = 1;
        StarterData& b = AddPatrol("", "Cleo"); // no second rider, category 0
        b.IstStart = 0;
        b.Startgeld = 0;
        b.Warteliste = 1;
    }
};

// Blitz's first row up to horse 1's age, the same in layouts 1 and 2.
const SheetCells kBlitzFirstRow = {
    {{0, 2}, "N:1"},
    {{1, 2}, "T:08:30"},
    {{2, 2}, "T:Blitz"},
    {{3, 2}, "T:Anna"},
    {{4, 2}, "T:Weg 1"},
    {{5, 2}, "T:Bern"},
    {{6, 2}, "T:anna@example.org"},
    {{7, 2}, "T:031 123"},
    {{8, 2}, "T:Max"},
    {{9, 2}, "T:Haflinger"},
    {{10, 2}, "N:12"},
};

// A layout's cells: the shared ones, its own, the title and row 1 with its
// headings from column 0 on.
SheetCells layoutCells(SheetCells cells, const SheetCells& own,
                       std::initializer_list<const char*> headings) {
    cells.insert(own.begin(), own.end());
    cells[{0, 0}] = "T:Startliste Herbstritt";
    int column = 0;
    for (const char* heading : headings)
        cells[{column++, 1}] = std::string("T:") + heading;
    return cells;
}

// The cells of the start list's three layouts.
const struct StartLayout {
    int layout;
    SheetCells cells;
} kStartLayouts[] = {
    {1,
     layoutCells(
         kBlitzFirstRow,
         {
             {{11, 2}, "T:Ben"},  {{16, 2}, "T:Moritz"}, {{18, 2}, "N:7"},    {{19, 2}, "T:Ja"},
             {{20, 2}, "T:Ja"},   {{21, 2}, "T:Nein"},   {{22, 2}, "T:Nein"}, {{0, 3}, "N:2"},
             {{1, 3}, "T:00:00"}, {{2, 3}, "T:"},        {{3, 3}, "T:Cleo"},  {{10, 3}, "N:0"},
             {{11, 3}, "T:"},     {{18, 3}, "N:0"},      {{19, 3}, "T:Nein"}, {{20, 3}, "T:Nein"},
             {{21, 3}, "T:Nein"}, {{22, 3}, "T:Ja"},     {{0, 4}, ""},        {{23, 2}, ""},
         },
         {"Nr.",       "Startzeit",       "Patrouille", "Reiter 1",   "Strasse 1", "Ort 1",
          "Email 1",   "Telefon 1",       "Pferd 1",    "Rasse 1",    "Alter 1",   "Reiter 2",
          "Strasse 2", "Ort 2",           "Email 2",    "Telefon 2",  "Pferd 2",   "Rasse 2",
          "Alter 2",   "Anh\xC3\xA4nger", "Bezahlt",    "Abgemeldet", "Warteliste"})},
    {2, layoutCells(
            kBlitzFirstRow,
            {
                {{11, 2}, "T:Ja"},    {{12, 2}, "T:Ja"},   {{13, 2}, "T:Nein"}, {{14, 2}, "T:Nein"},
                {{0, 3}, ""},         {{1, 3}, ""},        {{2, 3}, ""},        {{3, 3}, "T:Ben"},
                {{8, 3}, "T:Moritz"}, {{10, 3}, "N:7"},    {{11, 3}, ""},       {{14, 3}, ""},
                {{0, 4}, "N:2"},      {{1, 4}, "T:00:00"}, {{3, 4}, "T:Cleo"},  {{12, 4}, "T:Nein"},
                {{14, 4}, "T:Ja"},    {{3, 5}, "T:"},      {{10, 5}, "N:0"},    {{0, 6}, ""},
                {{3, 6}, ""},
            },
            {"Nr.", "Startzeit", "Patrouille", "Reiter", "Strasse", "Ort", "Email", "Telefon",
             "Pferd", "Rasse", "Alter", "Anh\xC3\xA4nger", "Bezahlt", "Abgemeldet", "Warteliste"})},
    {3, layoutCells({},
                    {
                        {{0, 2}, "N:1"},
                        {{1, 2}, "T:08:30"},
                        {{2, 2}, "T:Blitz"},
                        {{1, 3}, "T:Junioren"},
                        {{2, 3}, "T:Anna, Bern"},
                        {{3, 3}, "T:Max / Haflinger"},
                        {{2, 4}, "T:Ben, "},
                        {{3, 4}, "T:Moritz / "},
                        {{0, 5}, "N:2"},
                        {{1, 5}, "T:00:00"},
                        {{2, 6}, "T:Cleo, "},
                        {{1, 6}, ""},
                        {{2, 7}, "T:, "},
                        {{3, 7}, "T: / "},
                        {{0, 8}, ""},
                        {{4, 3}, ""},
                    },
                    {"Nr.", "Startzeit", "Patrouille", "Pferde"})},
};

} // namespace

// Every workbook is read by xlrd and by LibreOffice, which converts them all
// in one run. The ranking's worksheet carries the results with the details
// shown or not, found by Id in result lists left in the evaluation's order.
TEST(ListExcel, XlrdAndLibreOfficeReadTheRankingAndEveryStartListLayout) {
    TempDir dir;
    struct Workbook {
        std::string name;
        SheetCells cells; // empty: a worksheet without cells
    };
    std::vector<Workbook> workbooks;

    RankingEvent ranked;
    ASSERT_NE(ranked.posts.At(1)->Werte.At(1)->StarterId, 101); // not in Id order
    CPrintRangliste ranking(&ranked.patrols, &ranked.posts);
    ranking.SetTitle("Herbstritt");
    for (const bool details : {true, false}) {
        const std::string name = details ? "Rangliste-Details" : "Rangliste";
        ranking.SetOptions(details, false);
        ranking.ExportExcel(dir.file(name + ".xls"), details ? 2 : 1); // layout ignored
        workbooks.push_back({name, kRankingCells});
    }

    StartEvent listed;
    CPrintStartliste start(&listed.patrols);
    start.SetTitle("Herbstritt");
    start.SetCategoryNames(categoryNames());
    for (const StartLayout& l : kStartLayouts) {
        const std::string name = "Startliste" + std::to_string(l.layout);
        start.ExportExcel(dir.file(name + ".xls"), l.layout);
        workbooks.push_back({name, l.cells});
    }
    start.ExportExcel(dir.file("leer.xls"), 4);
    EXPECT_EQ(std::filesystem::file_size(dir.file("leer.xls")), 16u); // BOF and EOF
    workbooks.push_back({"leer", {}});

    std::vector<std::string> files;
    for (const Workbook& w : workbooks) {
        SCOPED_TRACE("xlrd, " + w.name);
        files.push_back(dir.file(w.name + ".xls"));
        std::string log;
        const SheetCells cells = readCellsWithXlrd(files.back(), &log);
        expectCells(cells, w.cells, log);
        if (w.cells.empty()) {
            EXPECT_TRUE(cells.empty()) << log;
        }
    }
    std::string log;
    const auto sheets = readCellsWithLibreOffice(dir, files, &log);
    for (const Workbook& w : workbooks) {
        SCOPED_TRACE("LibreOffice, " + w.name);
        const auto sheet = sheets.find(w.name);
        ASSERT_TRUE(sheet != sheets.end()) << "not converted\n" << log;
        expectCells(sheet->second, w.cells, log, true);
        if (w.cells.empty()) {
            EXPECT_TRUE(sheet->second.empty()) << log;
        }
    }
}

TEST(RanglisteHtml, LinesOfTheTablesAndOpening) {
    RankingEvent event;
    CPrintRangliste report(&event.patrols, &event.posts);
    report.SetTitle("Herbstritt");
    report.SetSubTitle("Kategorie Junioren");
    report.SetCategoryNames(categoryNames());
    report.SetOptions(true, true);
    TempDir dir;
    std::vector<AnsiString> opened;
    const ExportedFileOpener previous =
        SetExportedFileOpener([&](const AnsiString& name) { opened.push_back(name); });
    report.ExportHtml(dir.file("a.html"), false);
    EXPECT_TRUE(opened.empty());
    report.ExportHtml(dir.file("Rangliste.html"), true);
    SetExportedFileOpener(previous);
    EXPECT_EQ(opened, std::vector<AnsiString>{dir.file("Rangliste.html")});

    const std::string html = readTextFile(dir.file("Rangliste.html"));
    for (const char* line : {
             "<h2>Rangliste Herbstritt</h2>\r\n<h3>Rangliste Kategorie Junioren</h3>\r\n",
             "<td class=center> P 3 </td>\r\n<td>Total</td>\r\n</tr>\r\n",
             "<tr valign=top class=gray1 ID=\"row1\"\r\nonmouseover=\"setClass(row1,'attention')\""
             "\r\nonmouseout=\"setClass(row1,'gray1')\">\r\n<td class=mark>1</td>\r\n",
             "<td>Blitz<br><i>Junioren</i></td>\r\n<td>Anna<br>Max</td>\r\n<td>Ben<br></td>\r\n",
             "<td class=center>10<br><span class=small>151.5</span></td>\r\n",
             "<td class=center>30<br><span class=small>1:41<br>151.5</span></td>\r\n"
             "<td class=center>101</td>\r\n</tr>\r\n",
             "class=grayback ID=\"row2\"",
             "<td class=mark>---</td>\r\n<td>2</td>\r\n<td></td>\r\n<td>Cleo<br></td>\r\n",
             "<td class=center>---</td>\r\n<td class=center>",
             "<td colspan=3>abgemeldet</td>\r\n",
             "<td colspan=9 style=\"height:1px\"></td></tr>\r\n</table>\r\n<br>\r\n",
             "ID=\"row2_1\"",
             "<td class=mark>1</td>\r\n<td class=fett>Start</td>\r\n<td>90%</td>\r\n"
             "<td class=small>Entscheidungsposten bei Gleichstand</td>\r\n",
             "<td colspan=7 style=\"height:1px\"></td></tr>\r\n</table>\r\n</body>\r\n</html>\r\n",
         })
        EXPECT_NE(html.find(line), std::string::npos) << line;

    report.SetOptions(false, false);
    report.ExportHtml(dir.file("plain.html"), false);
    const std::string plain = readTextFile(dir.file("plain.html"));
    EXPECT_NE(plain.find("<td class=center>10</td>\r\n"), std::string::npos);
    EXPECT_EQ(plain.find("span class=small"), std::string::npos);
}

namespace {

// The texts of the table cells of a page as Chromium built it, markup
// inside a cell left out, in document order.
std::vector<std::string> cellTexts(const std::string& dom) {
    std::vector<std::string> cells;
    for (size_t at = dom.find("<td"); at != std::string::npos; at = dom.find("<td", at + 1)) {
        const size_t open = dom.find('>', at);
        const size_t close = dom.find("</td>", open);
        if (open == std::string::npos || close == std::string::npos)
            break;
        std::string text;
        bool inTag = false;
        for (size_t i = open + 1; i < close; ++i) {
            if (dom[i] == '<')
                inTag = true;
            else if (dom[i] == '>')
                inTag = false;
            else if (!inTag && dom[i] != '\n' && dom[i] != '\r')
                text += dom[i];
        }
        cells.push_back(text);
    }
    return cells;
}

} // namespace

// Two posts of factor 5000, evaluated by rank points: every total is one
// of 10000 and more, and Cleo lacks her result at post 2. The worksheet
// and the page give every total and rank as they are; Cleo's show "---"
// and her row comes last.
TEST(RanglisteExports, LargeTotalsAreReadAsTheyAreAndAMissingOneAsDashes) {
    ListEvent event;
    event.AddPost("Start", kJudgePoints, 5000.0);
    event.AddPost("Ziel", kJudgePoints, 5000.0);
    for (const char* rider : {"Anna", "Ben", "Cleo", "Dora"})
        event.AddPatrol("", rider); // Dora best everywhere, Anna last
    event.SyncResults();
    event.Result(2, *event.patrols.At(3))->Erfasst = 0;
    Evaluate(kMethodRankPoints, event.posts, event.patrols);
    CPrintRangliste report(&event.patrols, &event.posts);
    report.SetTitle("Herbstritt");
    report.SetOptions(false, false);
    TempDir dir;

    report.ExportExcel(dir.file("Rangliste.xls"), 1);
    std::string log;
    expectCells(readCellsWithXlrd(dir.file("Rangliste.xls"), &log),
                {
                    {{0, 2}, "N:1"},
                    {{3, 2}, "T:Dora"},
                    {{7, 2}, "N:10000"},
                    {{0, 5}, "N:2"},
                    {{3, 5}, "T:Ben"},
                    {{7, 5}, "N:25000"},
                    {{0, 8}, "N:3"},
                    {{3, 8}, "T:Anna"},
                    {{5, 8}, "N:20000"},
                    {{6, 8}, "N:15000"},
                    {{7, 8}, "N:35000"},
                    {{0, 11}, "T:---"},
                    {{3, 11}, "T:Cleo"},
                    {{5, 11}, "N:10000"},
                    {{6, 11}, "T:---"},
                    {{7, 11}, "T:---"},
                    {{0, 14}, ""},
                },
                log);

    report.ExportHtml(dir.file("Rangliste.html"), false);
    const std::string dom = domOfPage(dir, dir.file("Rangliste.html"), &log);
    ASSERT_NE(dom.find("</html>"), std::string::npos) << log;
    const std::vector<std::string> cells = cellTexts(dom);
    // Rank, number, name, riders, the two scores and the total.
    const std::vector<std::vector<std::string>> rows = {
        {"1", "4", "", "Dora", "", "5000", "5000", "10000"},
        {"2", "2", "", "Ben", "", "15000", "10000", "25000"},
        {"3", "1", "", "Anna", "", "20000", "15000", "35000"},
        {"---", "3", "", "Cleo", "", "10000", "---", "---"},
    };
    const auto first = std::find(cells.begin(), cells.end(), "Total");
    ASSERT_NE(first, cells.end()) << dom.substr(0, 3000);
    std::vector<std::vector<std::string>> shown;
    for (auto at = first + 1; shown.size() < rows.size() && cells.end() - at >= 8; at += 8)
        shown.emplace_back(at, at + 8);
    EXPECT_EQ(shown, rows);
}

// Posts A to E, A and B deleted; at D nobody has a result, at E the two
// results entered were cleared again. The page's post list numbers the
// posts by their place and shows statistics only where results are.
TEST(RanglisteHtml, ThePostListNumbersByPlaceAndShowsNoStatisticsWithoutResults) {
    ListEvent event;
    for (const char* title : {"A", "B", "C"})
        event.AddPost(title);
    event.AddPost("D", kJudgeTime);
    event.AddPost("E");
    event.AddPatrol("", "Anna");
    event.AddPatrol("", "Ben");
    event.posts.Sort(PostenData::kByPosition); // as the post list holds them
    event.posts.Delete(1);
    event.posts.Delete(1);
    event.SyncResults(); // C, D and E: 151.5 and 153 points, 1:41 and 1:42
    for (const StarterData* patrol : {event.patrols.At(1), event.patrols.At(2)})
        event.Result(2, *patrol)->Erfasst = 0;
    event.Result(3, *event.patrols.At(1))->Punkte = 50;
    event.Result(3, *event.patrols.At(2))->Punkte = 70;
    Evaluate(kMethodRankPoints, event.posts, event.patrols);
    for (const StarterData* patrol : {event.patrols.At(1), event.patrols.At(2)})
        event.Result(3, *patrol)->Erfasst = 0; // "Löschen"
    Evaluate(kMethodRankPoints, event.posts, event.patrols);

    CPrintRangliste report(&event.patrols, &event.posts);
    TempDir dir;
    report.ExportHtml(dir.file("Rangliste.html"), false);
    std::string log;
    const std::string dom = domOfPage(dir, dir.file("Rangliste.html"), &log);
    ASSERT_NE(dom.find("</html>"), std::string::npos) << log;
    const std::vector<std::string> cells = cellTexts(dom);
    const auto list = std::find(cells.begin(), cells.end(), "Postenliste");
    ASSERT_NE(list, cells.end()) << dom.substr(0, 3000);
    // Heading: the list's name and three statistics, then a row per post:
    // number, title, factor, deciding flag, minimum, maximum and mean.
    const std::vector<std::vector<std::string>> rows = {
        {"1", "C", "100%", "", "151.5", "153", "152.25"},
        {"2", "D", "100%", "", "---", "---", "---"},
        {"3", "E", "100%", "", "---", "---", "---"},
    };
    std::vector<std::vector<std::string>> shown;
    for (auto at = list + 4; cells.end() - at >= 7; at += 7)
        shown.emplace_back(at, at + 7);
    EXPECT_EQ(shown, rows);
}

TEST(ListHtml, HostileTextsShowLiterallyInChromium) {
    // Names a rider might type, or someone mailing the list to every rider
    // might try: markup, entities, quotes and a handler that would run.
    const std::vector<std::string> hostile = {
        "<b>fett</b>",
        "Tom &amp; Jerry",
        "\"Blitz\" & 'Donner'",
        "<img src=x onerror=\"document.title='gekapert'\">",
    };
    ListEvent event;
    PostenData& post = event.AddPost(hostile[3]);
    post.Titel = hostile[0];
    for (const std::string& text : hostile) {
        StarterData& p = event.AddPatrol(text, text, text);
        p.Pferd[0] = text;
        p.Kategorie = 1;
    }
    event.patrols.At(2)->Abgemeldet = 1;
    event.SyncResults();
    StringList names;
    names.Add("<keine Kategorie>");
    names.Add(hostile[3]);
    TempDir dir;
    CPrintRangliste ranking(&event.patrols, &event.posts);
    ranking.SetTitle(hostile[3]);
    ranking.SetSubTitle(hostile[0]);
    ranking.SetCategoryNames(names);
    ranking.SetOptions(true, true);
    ranking.ExportHtml(dir.file("Rangliste.html"), false);
    CPrintStartliste start(&event.patrols);
    start.SetTitle(hostile[3]);
    start.ExportHtml(dir.file("Startliste.html"), false);

    for (const char* page : {"Rangliste.html", "Startliste.html"}) {
        SCOPED_TRACE(page);
        std::string log;
        const std::string dom = domOfPage(dir, dir.file(page), &log);
        ASSERT_NE(dom.find("</html>"), std::string::npos) << log;
        // Nothing injected: no picture, no bold element, no title set.
        EXPECT_EQ(dom.find("<img"), std::string::npos) << dom;
        EXPECT_EQ(dom.find("<b>"), std::string::npos) << dom;
        EXPECT_EQ(dom.find("<title"), std::string::npos) << dom;
        EXPECT_EQ(dom.find("gekapert</"), std::string::npos) << dom;
        // The texts as typed.
        EXPECT_NE(dom.find("&lt;b&gt;fett&lt;/b&gt;"), std::string::npos);
        EXPECT_NE(dom.find("Tom &amp;amp; Jerry"), std::string::npos);
        EXPECT_NE(dom.find("\"Blitz\" &amp; 'Donner'"), std::string::npos);
        EXPECT_NE(dom.find("&lt;img src=x onerror=\"document.title='gekapert'\"&gt;"),
                  std::string::npos);
        // Rows keep their ids, classes and spans.
        EXPECT_NE(dom.find("class=\"gray1\" id=\"row1\""), std::string::npos);
        EXPECT_NE(dom.find("class=\"grayback\" id=\"row2\""), std::string::npos);
    }
    std::string log;
    const std::string rankingDom = domOfPage(dir, dir.file("Rangliste.html"), &log);
    EXPECT_NE(rankingDom.find("<td colspan=\"1\">abgemeldet</td>"), std::string::npos);
    EXPECT_NE(rankingDom.find("id=\"row2_1\""), std::string::npos);
    const std::string startDom = domOfPage(dir, dir.file("Startliste.html"), &log);
    EXPECT_NE(startDom.find("<td colspan=\"2\">abgemeldet</td>"), std::string::npos);
    EXPECT_NE(startDom.find("<td colspan=\"5\" style=\"height:1px\">"), std::string::npos);
}

// After the ranking page showed one category, the start list's worksheets
// and page hold that category's patrols only, and their title row says so.
TEST(StartlisteExports, ACategoryFilterIsNamedInTheTitleRow) {
    TempDir dir;
    StartEvent listed; // Blitz in category 1, Cleo in none
    CPrintStartliste start(&listed.patrols);
    start.SetTitle(Utf8ToAnsi("Herbstritt Zürich"));
    start.SetCategoryNames(categoryNames());
    listed.filter = 1;
    for (int layout = 1; layout <= 3; ++layout) {
        SCOPED_TRACE(layout);
        const std::string file = dir.file("Startliste" + std::to_string(layout) + ".xls");
        start.ExportExcel(file, layout);
        std::string log;
        const SheetCells cells = readCellsWithXlrd(file, &log);
        const int nextPatrol = layout == 1 ? 3 : layout == 2 ? 4 : 5;
        expectCells(cells,
                    {{{0, 0}, "T:Startliste Herbstritt Zürich - Kategorie Junioren"},
                     {{2, 2}, "T:Blitz"},
                     {{0, nextPatrol}, ""}},
                    log);
    }
    start.ExportHtml(dir.file("Startliste.html"), false);
    listed.filter = 0;
    start.ExportHtml(dir.file("Alle.html"), false);
    struct Page {
        const char* file;
        const char* heading;
        bool hasCleo;
    } pages[] = {
        {"Startliste.html", "<h2>Startliste Herbstritt Zürich - Kategorie Junioren</h2>", false},
        {"Alle.html", "<h2>Startliste Herbstritt Zürich</h2>", true},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.file);
        std::string log;
        const std::string dom = domOfPage(dir, dir.file(p.file), &log);
        ASSERT_NE(dom.find("</html>"), std::string::npos) << log;
        EXPECT_NE(dom.find(p.heading), std::string::npos) << dom.substr(0, 3000);
        EXPECT_EQ(dom.find("Cleo") != std::string::npos, p.hasCleo);
    }
}
