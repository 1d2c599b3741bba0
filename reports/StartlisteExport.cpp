// The start list as an Excel worksheet in three layouts and as an HTML page.

#include "ExportedFiles.h"
#include "Printstartliste.h"
#include "Utils.h"

namespace {

const char* flag(uint8_t value) {
    // The German yes and no for a stored flag.
    return value ? "Ja" : "Nein";
}

// Rider i and horse i in the order name, street, town, e-mail, phone,
// horse, breed, age, from column on.
void writeRider(CPrintBase& report, Stream* s, int column, int row, const StarterData& p, int i) {
    // Seven texts go into consecutive columns and the age into the eighth, so a rider takes
    // columns column to column + 7.
    const AnsiString* texts[] = {&p.Reiter[i],  &p.Strasse[i], &p.Ort[i],  &p.EMail[i],
                                 &p.Telefon[i], &p.Pferd[i],   &p.Rasse[i]};
    for (const AnsiString* text : texts)
        report.XlsWriteString(s, column++, row, *text);
    report.XlsWriteInt(s, column, row, p.Alter[i]);
}

void writeFlags(CPrintBase& report, Stream* s, int column, int row, const StarterData& p) {
    // Four columns in the order trailer, paid, withdrawn, waiting list, as the headings name them.
    for (uint8_t value : {p.Anhaenger, p.Startgeld, p.Abgemeldet, p.Warteliste})
        report.XlsWriteString(s, column++, row, flag(value));
}

void writeHeadings(CPrintBase& report, Stream* s, std::initializer_list<const char*> headings) {
    // Row 0 holds the title, so the headings go in row 1.
    int column = 0;
    for (const char* heading : headings)
        report.XlsWriteString(s, column++, 1, heading);
}

} // namespace

void CPrintStartliste::ExportExcel(const AnsiString& fileName, int layout) {
    const std::vector<const StarterData*> patrols = FilteredPatrols(*patrols_);
    FileStream file = CreateExportFile(fileName);
    Stream* s = &file;
    XlsWriteBof(s);
    // Any other layout writes only the start and end records.
    if (layout >= 1 && layout <= 3) {
        XlsWriteString(s, 0, 0, titleRow());
        if (layout == 1)
            writeHeadings(*this, s,
                          {"Nr.",       "Startzeit",  "Patrouille", "Reiter 1", "Strasse 1",
                           "Ort 1",     "Email 1",    "Telefon 1",  "Pferd 1",  "Rasse 1",
                           "Alter 1",   "Reiter 2",   "Strasse 2",  "Ort 2",    "Email 2",
                           "Telefon 2", "Pferd 2",    "Rasse 2",    "Alter 2",  "Anh\xe4nger",
                           "Bezahlt",   "Abgemeldet", "Warteliste"});
        else if (layout == 2)
            writeHeadings(*this, s,
                          {"Nr.", "Startzeit", "Patrouille", "Reiter", "Strasse", "Ort", "Email",
                           "Telefon", "Pferd", "Rasse", "Alter", "Anh\xe4nger", "Bezahlt",
                           "Abgemeldet", "Warteliste"});
        else
            writeHeadings(*this, s, {"Nr.", "Startzeit", "Patrouille", "Pferde"});
    }
    int i = 0;
    // For any other layout the loop runs over an empty list.
    for (const StarterData* p :
         layout >= 1 && layout <= 3 ? patrols : std::vector<const StarterData*>()) {
        ++i;
        // Layout 1 gives one row per patrol from row 2, layout 2 two rows (2 and 3, then 4 and 5),
        // layout 3 three rows (2 to 4, then 5 to 7).
        const int r = layout == 1 ? i + 1 : layout == 2 ? 2 * i : 3 * i - 1;
        XlsWriteInt(s, 0, r, p->StartNummer);
        XlsWriteString(s, 1, r, FormatTimeOfDay(p->IstStart));
        XlsWriteString(s, 2, r, p->GruppenName);
        if (layout == 1) {
            // Rider 1 fills columns 3 to 10, rider 2 columns 11 to 18 and the flags 19 to 22,
            // matching the 23 headings.
            writeRider(*this, s, 3, r, *p, 0);
            writeRider(*this, s, 11, r, *p, 1);
            writeFlags(*this, s, 19, r, *p);
        } else if (layout == 2) {
            writeRider(*this, s, 3, r, *p, 0);
            writeFlags(*this, s, 11, r, *p);
            // The second rider goes on the next row in the same columns; the flags stand only on
            // the first row.
            writeRider(*this, s, 3, r + 1, *p, 1);
        } else {
            // The category, when there is one, stands below the start time.
            if (const AnsiString* category = categoryOf(*p))
                XlsWriteString(s, 1, r + 1, *category);
            for (int rider = 0; rider < 2; ++rider) {
                // Each rider takes a row of their own below the patrol's row.
                XlsWriteString(s, 2, r + 1 + rider, p->Reiter[rider] + ", " + p->Ort[rider]);
                XlsWriteString(s, 3, r + 1 + rider, p->Pferd[rider] + " / " + p->Rasse[rider]);
            }
        }
    }
    XlsWriteEof(s);
    CloseExportFile(file);
}

void CPrintStartliste::ExportHtml(const AnsiString& fileName, bool open) {
    const std::vector<const StarterData*> patrols = FilteredPatrols(*patrols_);
    using Escaped = HtmlPage::Escaped;
    HtmlPage page;
    // About the size of the body, so that it is made room for once.
    page.Reserve(patrols.size() * 640 + 4096);
    page.Add("<h2>", Escaped{titleRow()}, "</h2>");
    page.Add("<table class=data border=0 cellpadding=3 cellspacing=0>");
    page.Add("<tr class=theader>");
    for (const char* heading : {"Nr.", "Startzeit", "Patrouille", "Reiter 1", "Reiter 2"})
        page.Add("<td>", heading, "</td>");
    page.Add("</tr>");
    page.Add("<tr class=blackback style=\"height:10px\"></tr>");
    for (size_t i = 1; i <= patrols.size(); ++i) {
        const StarterData& p = *patrols[i - 1];
        // The rows take the two background classes in turn, the first getting gray1.
        page.RowStart("row", i, i % 2 == 1 ? "gray1" : "grayback");
        // A withdrawn or waiting patrol shows its state across the number and time columns;
        // withdrawn wins when both are set.
        if (p.Abgemeldet)
            page.Add("<td colspan=2>abgemeldet</td>");
        else if (p.Warteliste)
            page.Add("<td colspan=2>Warteliste</td>");
        else {
            page.Add("<td class=mark>", p.StartNummer, "</td>");
            page.Add("<td>", FormatTimeOfDay(p.IstStart), "</td>");
        }
        page.Add("<td>", Escaped{p.GruppenName}, "</td>");
        for (int rider = 0; rider < 2; ++rider)
            page.Add("<td>", Escaped{p.Reiter[rider]}, "<br>", Escaped{p.Pferd[rider]}, "</td>");
        page.Add("</tr>");
    }
    page.Add("<tr class=blackback style=\"height:1px\">");
    // The closing rule spans the five heading columns.
    page.Add("<td colspan=5 style=\"height:1px\"></td></tr>");
    page.Add("</table>");
    page.Save(*this, fileName);
    if (open)
        OpenExportedFile(fileName);
}
