// The post sheet printed through QPrinter into a PDF file and read back by
// poppler: a note line longer than the page goes on below itself inside
// the right margin, every word of it in its order.

#include <gtest/gtest.h>

#include "Ansi.h"
#include "PdfWords.h"
#include "Printer.h"
#include "Printpostenblatt.h"
#include "ReportEvent.h"
#include "Startlistframe.h"
#include "TempDir.h"

namespace {

std::string withoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

TEST(PostenblattPrint, LongNoteLineStaysInsideTheRightMargin) {
    ReportEvent event;
    event.AddPosts(3);
    event.AddPatrol();
    CPrintPostenblatt report(&event.patrols, &event.posts);
    const AnsiString sentence = "Bitte die Z\xFCgel k\xFCrzen, am Posten absitzen und das Pferd "
                                "f\xFChren, bis der Richter das Zeichen gibt. ";
    const AnsiString url = "https://www.kavalkado.example/anmeldung/" + AnsiString(90, 'x');
    const AnsiString note =
        "Wichtig: " + sentence + "<B>" + sentence + "</B>" + sentence + "\n" + url;
    report.SetNote(note);
    ASSERT_GT(report.NoteLines().size(), 4u);

    TempDir dir;
    for (double margin : {0.0, 10.0}) {
        SCOPED_TRACE(margin);
        const std::string file = dir.file("blatt" + std::to_string(int(margin)) + ".pdf");
        Printer printer;
        printer.SetOutputFileName(QString::fromStdString(file));
        printer.SetMarginsMillimetres(margin);
        TPrintFrame frame(nullptr, &printer);
        frame.SetReport(&report);
        frame.PrintPages(1, 1, 1, 1);

        // Units to points on A4: the 400 units span what the printer prints on.
        const double edge = margin / 25.4 * 72;
        const double pointsPerUnit = (595.28 - 2 * edge) / 400;
        const double notesTop = edge + report.ContentBottom() * pointsPerUnit - 1;
        const double footer = edge + 540 * pointsPerUnit;
        const auto pages = wordsByPage(file);
        ASSERT_EQ(pages.size(), 1u);
        std::string shown;
        for (const Word& w : pages[0]) {
            if (w.yMin < notesTop || w.yMax > footer)
                continue;
            EXPECT_LE(w.xMax, edge + 390 * pointsPerUnit) << w.text;
            shown += w.text;
        }
        EXPECT_EQ(shown,
                  withoutBlanks(AnsiToUtf8("Wichtig: " + sentence + sentence + sentence + url)));
    }
}

} // namespace
