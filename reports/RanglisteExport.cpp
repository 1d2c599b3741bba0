// The ranking list as an Excel worksheet and as an HTML page. Both find a
// patrol's result at a post by its Id, whatever order the result lists are
// in (the evaluation leaves them sorted by result).

#include "ExportedFiles.h"
#include "Printrangliste.h"
#include "Utils.h"

namespace {

// Rows counted from 1 alternate their shading: odd rows (1, 3, …) get "gray1" and even rows get
// "grayback". The post table below uses the same rule, keyed by post number.
const char* rowClass(size_t i) {
    return i % 2 == 1 ? "gray1" : "grayback";
}

// A post's minimum, maximum or mean in its judged values.
AnsiString postStatistic(const PostenData& post, double points, double time) {
    // A post without any entered result shows kNoValueText ("---") instead of a minimum, maximum
    // or mean.
    if (!HasStatistics(post))
        return kNoValueText;
    // Points only or time only shows one line. The combined judgings show both, the deciding value
    // first. Any judging other than the three named ones falls to time first, then points.
    switch (post.Bewertung) {
    case kJudgePoints:
        return FormatZahl(points);
    case kJudgeTime:
        return FormatZeit(time);
    case kJudgePointsThenTime:
        return FormatZahl(points) + "<BR>" + FormatZeit(time);
    default:
        return FormatZeit(time) + "<BR>" + FormatZahl(points);
    }
}

// A result's detail lines as the page shows them, written straight into it.
struct DetailLines {
    const FoundResult& value;
    ResultDetailLines lines;
    // The room needed is two result values of at most kResultValueTextMax characters each, plus
    // the four characters of "<br>" between them.
    size_t MaxSize() const { return 2 * kResultValueTextMax + 4; }
    char* WriteTo(char* out) const {
        out = WriteResultValue(out, value, lines.first);
        // A second line is written only when the post's detail order names one.
        if (lines.second != ResultValue::None) {
            out = std::copy_n("<br>", 4, out);
            out = WriteResultValue(out, value, lines.second);
        }
        return out;
    }
};

// About the size of a ranking page's body, so that it is made room for
// once.
size_t expectedHtmlSize(size_t patrols, size_t posts) {
    // The estimate grows with both patrols and posts. For example, 20 patrols and 8 posts give 28
    // × (640 + 768) + 4096 = 43,520.
    return (patrols + posts) * (640 + 96 * posts) + 4096;
}

} // namespace

void CPrintRangliste::ExportExcel(const AnsiString& fileName, int /*layout*/) {
    const std::vector<const StarterData*> patrols = FilteredPatrols(*patrols_);
    const std::vector<const PostenData*> posts = AllPosts(*posts_);
    // Each post's result for each filtered patrol is copied out once, so the rows below find it by
    // post number and row without walking the result lists.
    const ResultLookup results(posts, patrols);
    const int n = static_cast<int>(posts.size());

    FileStream file = CreateExportFile(fileName);
    Stream* s = &file;
    // Cells are given column first, then row. Row 0 holds the title, row 1 the headings, and each
    // patrol takes three rows from row 2. Columns 0–4 hold patrol data, 5 to 4+n the posts, and
    // 5+n the total.
    XlsWriteBof(s);
    XlsWriteString(s, 0, 0, "Rangliste " + title_);
    XlsWriteString(s, 5, 0, subTitle_);
    static constexpr const char* headings[] = {"Rang", "Nr", "Patrouille", "Reiter 1", "Reiter 2"};
    for (int c = 0; c < 5; ++c)
        XlsWriteString(s, c, 1, headings[c]);
    for (int k = 1; k <= n; ++k)
        XlsWriteString(s, 4 + k, 1, PostLabel(k));
    XlsWriteString(s, 5 + n, 1, "Total");

    int r = 2;
    for (size_t row = 0; row < patrols.size(); ++row) {
        const StarterData* p = patrols[row];
        if (IsPrintable(p->Punkte))
            XlsWriteInt(s, 0, r, p->Rang);
        else
            XlsWriteString(s, 0, r, "---");
        XlsWriteInt(s, 1, r, p->StartNummer);
        XlsWriteString(s, 2, r, p->GruppenName);
        // Each rider's column spans the patrol's three rows: rider, horse, place.
        for (int rider = 0; rider < 2; ++rider) {
            XlsWriteString(s, 3 + rider, r, p->Reiter[rider]);
            XlsWriteString(s, 3 + rider, r + 1, p->Pferd[rider]);
            XlsWriteString(s, 3 + rider, r + 2, p->Ort[rider]);
        }
        if (IsPrintable(p->Punkte))
            XlsWriteInt(s, 5 + n, r, p->Punkte);
        else
            XlsWriteString(s, 5 + n, r, "---");
        // Wertung is read by post number k, so the loop stops at kMaxPosten even when more posts
        // are listed.
        for (int k = 1; k <= n && k <= kMaxPosten; ++k) {
            const int c = 4 + k;
            const int32_t score = p->Wertung[k];
            if (!IsPrintable(score)) {
                XlsWriteString(s, c, r, "---");
                continue;
            }
            XlsWriteInt(s, c, r, score);
            // row is the patrol's place in patrols, the same order the lookup was built from.
            const FoundResult* v = results.Find(k, row);
            if (v == nullptr)
                continue; // no result in the post's list: the cells stay empty
            // The measured values go below the score in the post's judging order, matching
            // postStatistic. For example, points then time puts the points in row r+1 and the time
            // in row r+2.
            switch (posts[k - 1]->Bewertung) {
            case kJudgePoints:
                XlsWriteNumber(s, c, r + 1, v->Punkte);
                break;
            case kJudgeTime:
                XlsWriteString(s, c, r + 1, FormatZeit(v->Zeit));
                break;
            case kJudgePointsThenTime:
                XlsWriteNumber(s, c, r + 1, v->Punkte);
                XlsWriteString(s, c, r + 2, FormatZeit(v->Zeit));
                break;
            default:
                XlsWriteString(s, c, r + 1, FormatZeit(v->Zeit));
                XlsWriteNumber(s, c, r + 2, v->Punkte);
                break;
            }
        }
        // Each patrol advances by three rows, matching the rider lines above.
        r += 3;
    }
    XlsWriteEof(s);
    CloseExportFile(file);
}

void CPrintRangliste::ExportHtml(const AnsiString& fileName, bool open) {
    const std::vector<const StarterData*> patrols = FilteredPatrols(*patrols_);
    const std::vector<const PostenData*> posts = AllPosts(*posts_);
    // Without details no result is ever asked for, so an empty lookup is enough; its Find would
    // give null for every cell.
    const ResultLookup results = details_ ? ResultLookup(posts, patrols) : ResultLookup();
    const size_t n = posts.size();
    using Escaped = HtmlPage::Escaped;

    HtmlPage page;
    // Room is made once up front so the page text is not moved repeatedly as it grows.
    page.Reserve(expectedHtmlSize(patrols.size(), n));
    page.Add("<h2>Rangliste ", Escaped{title_}, "</h2>");
    if (!subTitle_.empty())
        page.Add("<h3>Rangliste ", Escaped{subTitle_}, "</h3>");
    page.Add("<table class=data border=0 cellpadding=3 cellspacing=0 width=100%>");
    page.Add("<tr class=theader>");
    for (const char* heading : {"Rang", "Nr", "Patrouille", "Reiter 1", "Reiter 2"})
        page.Add("<td>", heading, "</td>");
    for (size_t k = 1; k <= n; ++k)
        page.Add("<td class=center> P ", k, " </td>");
    page.Add("<td>Total</td>");
    page.Add("</tr>");

    for (size_t i = 1; i <= patrols.size(); ++i) {
        const StarterData& p = *patrols[i - 1];
        // The row number, counted from 1, serves both as the row's id and for its shading.
        const char* cls = rowClass(i);
        page.RowStart("row", i, cls);
        if (IsPrintable(p.Punkte))
            page.Add("<td class=mark>", p.Rang, "</td>");
        else
            page.Add("<td class=mark>---</td>");
        page.Add("<td>", p.StartNummer, "</td>");
        // A category line appears only when categories are switched on and the patrol's category
        // number has a name.
        const AnsiString* category = showCategory_ ? categoryNames_.Find(p.Kategorie) : nullptr;
        if (category)
            page.Add("<td>", Escaped{p.GruppenName}, "<br><i>", Escaped{*category}, "</i></td>");
        else
            page.Add("<td>", Escaped{p.GruppenName}, "</td>");
        for (int rider = 0; rider < 2; ++rider)
            page.Add("<td>", Escaped{p.Reiter[rider]}, "<br>", Escaped{p.Pferd[rider]}, "</td>");
        // A withdrawn or waiting-list patrol gets one cell spanning all n post columns. If both
        // flags are set, "abgemeldet" wins.
        if (p.Abgemeldet || p.Warteliste) {
            page.Add("<td colspan=", n, ">", p.Abgemeldet ? "abgemeldet" : "Warteliste", "</td>");
        } else {
            for (size_t k = 1; k <= n && k <= static_cast<size_t>(kMaxPosten); ++k) {
                const int32_t score = p.Wertung[k];
                if (!IsPrintable(score)) {
                    page.Add("<td class=center>---</td>");
                    continue;
                }
                const FoundResult* v =
                    details_ ? results.Find(static_cast<int>(k), i - 1) : nullptr;
                // Without a detail result (details off, or none in the post's list), the cell
                // holds just the score.
                if (v == nullptr) {
                    page.Add("<td class=center>", score, "</td>");
                    continue;
                }
                // Numbers and times: nothing to escape.
                page.Add("<td class=center>", score, "<br><span class=small>",
                         DetailLines{*v, ResultDetailOrder(*posts[k - 1])}, "</span></td>");
            }
        }
        if (IsPrintable(p.Punkte))
            page.Add("<td class=center>", p.Punkte, "</td>");
        else
            page.Add("<td class=center>---</td>");
        page.Add("</tr>");
    }
    page.Add("<tr class=blackback style=\"height:1px\">");
    // The span covers the n post columns plus rank, number, name, two riders and total, giving n +
    // 6.
    page.Add("<td colspan=", n + 6, " style=\"height:1px\"></td></tr>");
    page.Add("</table>");
    page.Add("<br>");

    page.Add("<table class=data border=0 cellpadding=3 cellspacing=0>");
    page.Add("<tr class=theader>");
    page.Add("<td colspan=4>Postenliste</td>");
    page.Add("<td>Minimalwert</td>");
    page.Add("<td>Maximalwert</td>");
    page.Add("<td>Mittelwert</td>");
    page.Add("</tr>");
    for (size_t j = 1; j <= n; ++j) {
        const PostenData& post = *posts[j - 1];
        page.RowStart("row2_", j, rowClass(j));
        // The post's place in the list, as its heading "P j" names it.
        page.Add("<td class=mark>", j, "</td>");
        page.Add("<td class=fett>", Escaped{post.Titel}, "</td>");
        // The factor is shown as a percentage; for example, 1.5 becomes 150%.
        page.Add("<td>", FloatToStr(100 * post.Wertungsfaktor), "%</td>");
        page.Add(post.Entscheidung ? "<td class=small>Entscheidungsposten bei Gleichstand</td>"
                                   : "<td></td>");
        page.Add("<td class=center>", postStatistic(post, post.MinPunkte, post.MinZeit), "</td>");
        page.Add("<td class=center>", postStatistic(post, post.MaxPunkte, post.MaxZeit), "</td>");
        page.Add("<td class=centerb>", postStatistic(post, post.MittelPunkte, post.MittelZeit),
                 "</td>");
        page.Add("</tr>");
    }
    page.Add("<tr class=blackback style=\"height:1px\">");
    // The span is seven columns: four under the "Postenliste" heading and three statistics.
    page.Add("<td colspan=7 style=\"height:1px\"></td></tr>");
    page.Add("</table>");
    // The file is opened only after it has been saved.
    page.Save(*this, fileName);
    if (open)
        OpenExportedFile(fileName);
}
