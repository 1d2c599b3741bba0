// The report pages of the main window: what showing each page prepares,
// the print, paging and export commands that follow the page shown, the
// category the ranking page leaves for the start list, and the sponsor
// picture. Dialogs are scripted; no program starts.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <filesystem>

#include "Btchkbox.h"
#include "JpegFixtures.h"
#include "Lbbutton.h"
#include "MaskEdit.h"
#include "PreviewShots.h"
#include "Printrangliste.h"
#include "Printstartliste.h"
#include "QtAnsi.h"
#include "RadioGroup.h"
#include "ReportWindow.h"
#include "Startlistframe.h"

namespace {

// Test fixture for the report pages. Each test builds patrols directly in the form's lists, shows
// pages, and reads back two things: which commands are enabled, and what the start list lays out
// on its first page.
class ReportPages : public ReportWindow {
protected:
    // One post, patrols * categories: patrol i in category i % 2 + 1.
    void AddPatrols(int count) {
        // A post is added only when there is none, so calling this more than once still leaves the
        // single post "Start".
        if (form->Posten->Count() == 0)
            form->Posten->Add()->Titel = "Start";
        // i counts from 0 within each call, so categories alternate starting with 1. For example,
        // 3 patrols fall in categories 1, 2, 1, and 10 patrols fall 5 and 5.
        for (int i = 0; i < count; ++i) {
            StarterData* p = form->Starter->Add();
            // The id is the list's count right after Add, so ids continue across calls.
            // AddPatrols(4) followed by 60 more gives ids 1 to 64, and each start number equals
            // its id.
            p->Id = form->Starter->Count();
            p->StartNummer = p->Id;
            p->Reiter[0] = "Reiter";
            p->Kategorie = i % 2 + 1;
        }
        // Called once, after the whole loop, as the other fixture does before reading a post's
        // values.
        form->SyncAllValueLists();
    }
    // One flag per command, in the same order as the initializer in Commands(). The defaulted ==
    // compares all eight, so a case fails if any single command differs.
    struct Enabled {
        bool print, next, previous, excel, html, pdf, mail, del;
        bool operator==(const Enabled&) const = default;
    };
    // Reads the actions' state as it is now and processes no events, so callers must show the page
    // first.
    Enabled Commands() const {
        return {form->actPrint->isEnabled(),        form->actNextPage->isEnabled(),
                form->actPreviousPage->isEnabled(), form->actExportExcel->isEnabled(),
                form->actExportHTML->isEnabled(),   form->actExportPDF->isEnabled(),
                form->actSendEmail->isEnabled(),    form->actDelete->isEnabled()};
    }
    // Lays out page 1 afresh; tests compare the result with texts such as "Total 10 Patrouillen".
    AnsiString StartListTotal() { return form->Startliste->LayoutPage(1).footerTotal; }
    // The texts of the start list's header on its first page, joined by "|".
    AnsiString StartListHeader() {
        // Every text is followed by "|", so the result always ends with "|", and a header with no
        // texts gives an empty string.
        AnsiString all;
        for (const PageText& t : form->Startliste->LayoutPage(1).header)
            all += t.text + "|";
        return all;
    }
};

// Walks through the pages in table order and checks which preview frame becomes active and which
// commands it enables. Pages without a report expect a null frame.
TEST_F(ReportPages, EachPageOffersWhatItsReportCan) {
    AddPatrols(3);
    // The shared expectations: nothing enabled; a list that prints and exports; and a sheet that
    // prints and pages but exports nothing.
    const Enabled none{false, false, false, false, false, false, false, false};
    const Enabled list{true, false, false, true, true, true, true, false};
    const Enabled sheet{true, true, false, false, false, false, false, false};
    struct Case {
        const char* name;
        QWidget* page;
        TPrintFrame* frame;
        Enabled commands;
    } cases[] = {
        {"Startliste", form->tabStartliste, form->PrintFrameStartliste, list},
        {"Teilnehmer",
         form->tabStarter,
         nullptr,
         {false, false, false, false, false, false, false, true}},
        {"Rangliste", form->tabAuswertung, form->PrintFrameRangliste, list},
        // The statistics of the one post: one page, shown from the start,
        // and the PDF export.
        {"Statistik",
         form->tabStatistik,
         form->PrintFrameStatistik,
         {true, false, false, false, false, true, false, false}},
        // The sheets and labels had no pages when attached: first shown at
        // page 0, "nächste Seite" is on once. They export nothing.
        {"Postenblatt", form->tabPostenblatt, form->PrintFramePostenblatt, sheet},
        {"Patrouillenblatt", form->tabPatrouillenblatt, form->PrintFramePatrouillenblatt, sheet},
        {"Adressetiketten", form->tabEtiketten, form->PrintFrameEtiketten, sheet},
        {"Optionen", form->tabOptions, nullptr, none},
        {"Daten Eingabe",
         form->tabEingabe,
         nullptr,
         {false, false, false, false, false, false, false, true}},
    };
    // Each case only shows its page, so the sheet pages are checked on their first showing, when
    // they are still at page 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPage(c.page);
        EXPECT_EQ(PrintForm->ActiveFrame, c.frame);
        // EXPECT_TRUE is used because Enabled has no printer. On failure, SCOPED_TRACE names the
        // page, but not the flag that differs.
        EXPECT_TRUE(Commands() == c.commands);
    }
}

// With 60 patrols the start list has three pages. Next page is expected to be off only on page 3,
// and previous page only on page 1.
TEST_F(ReportPages, PagingFollowsTheFrameAndLeavesMailOff) {
    AddPatrols(60); // 22 units each: 3 pages
    ShowPage(form->tabStartliste);
    TPrintFrame* frame = form->PrintFrameStartliste;
    EXPECT_EQ(frame->Page(), 1);
    EXPECT_TRUE(form->actNextPage->isEnabled());
    EXPECT_FALSE(form->actPreviousPage->isEnabled());
    form->actNextPage->trigger();
    EXPECT_EQ(frame->Page(), 2);
    EXPECT_TRUE(form->actNextPage->isEnabled());
    EXPECT_TRUE(form->actPreviousPage->isEnabled());
    // On page 2 of this 60-patrol list, mail is expected to be off, although the three-patrol list
    // in the previous test has it on.
    EXPECT_FALSE(form->actSendEmail->isEnabled());
    form->actNextPage->trigger();
    EXPECT_EQ(frame->Page(), 3);
    EXPECT_FALSE(form->actNextPage->isEnabled());
    form->actPreviousPage->trigger();
    form->actPreviousPage->trigger();
    EXPECT_EQ(frame->Page(), 1);
    EXPECT_FALSE(form->actPreviousPage->isEnabled());
}

// 10 patrols split 5 and 5. Choosing combo index 2 sets CategoryFilter to 2, and the start list
// then counts 5 until a page other than the ranking is shown.
TEST_F(ReportPages, TheRankingCategoryFiltersTheStartListUntilAnotherPageResetsIt) {
    AddPatrols(10);
    ShowPage(form->tabStartliste);
    EXPECT_EQ(StartListTotal(), "Total 10 Patrouillen");
    ShowPage(form->tabAuswertung);
    form->cboKategorie2->setCurrentIndex(2);
    // The change handler is called directly after setting the index, as every test here does.
    form->cboKategorie2Change();
    EXPECT_EQ(form->CategoryFilter, 2);
    EXPECT_EQ(form->Rangliste->LayoutPage(1).header[1].text,
              "Kategorie " + FromQString(form->cboKategorie2->itemText(2)));
    ShowPage(form->tabStartliste);
    EXPECT_EQ(StartListTotal(), "Total 5 Patrouillen");
    // Below its title, the start list names the category it holds.
    EXPECT_EQ(StartListHeader(), "Startliste|Kategorie " +
                                     FromQString(form->cboKategorie2->itemText(2)) +
                                     "|Nr.|Startzeit|Patrouille|Pferde|");
    // Showing the post sheet in between is what resets the filter. Afterwards the start list
    // counts all 10 again and its header loses the category line.
    ShowPage(form->tabPostenblatt);
    ShowPage(form->tabStartliste);
    EXPECT_EQ(StartListTotal(), "Total 10 Patrouillen");
    EXPECT_EQ(StartListHeader(), "Startliste|Nr.|Startzeit|Patrouille|Pferde|");
}

// An opened event used to inherit the ranking page's category as the
// filter of its patrols (the status line and the start list counted only
// that category) and the page each preview showed of the event before.
TEST_F(ReportPages, AnOpenedEventShowsAllItsPatrolsFromTheFirstPage) {
    // Saved before any paging or category choice, and this same file is opened again below.
    AddPatrols(60); // 3 pages, 2 of them in one category
    ASSERT_TRUE(form->SaveEvent(Path("gross.pat")));
    ShowPage(form->tabStartliste);
    form->actNextPage->trigger();
    form->actNextPage->trigger();
    ASSERT_EQ(form->PrintFrameStartliste->Page(), 3);
    ShowPage(form->tabAuswertung);
    form->cboKategorie2->setCurrentIndex(2);
    form->cboKategorie2Change();
    form->actNextPage->trigger();
    ASSERT_EQ(form->PrintFrameRangliste->Page(), 2);

    // Scripted answer for the open dialog.
    dialogs.answers = {Path("gross.pat")};
    form->acOpen->trigger();
    // The status line must count all 60 patrols, not just one category; its text is printed if it
    // does not.
    EXPECT_TRUE(form->StatusLabel->text().startsWith(" 1 Posten    60 Patrouillen"))
        << form->StatusLabel->text().toStdString();
    ShowPage(form->tabStartliste);
    EXPECT_EQ(StartListTotal(), "Total 60 Patrouillen");
    EXPECT_EQ(form->PrintFrameStartliste->Page(), 1);
    EXPECT_FALSE(form->actPreviousPage->isEnabled());
    // The ranking page keeps the category chosen there, from its first page.
    ShowPage(form->tabAuswertung);
    // The category survives the reopening, but the ranking restarts at page 1 instead of page 2.
    EXPECT_EQ(form->CategoryFilter, 2);
    EXPECT_EQ(form->PrintFrameRangliste->Page(), 1);
}

TEST_F(ReportPages, AShrunkListShowsItsLastPageInsteadOfAnEmptyOne) {
    // 4 patrols give 2 per category. The 60 added below are all in category 1, so category 1 holds
    // 62 patrols and category 2 holds 2.
    AddPatrols(4);
    for (int i = 0; i < 60; ++i) { // many more in category 1
        StarterData* p = form->Starter->Add();
        p->Id = form->Starter->Count();
        p->Kategorie = 1;
    }
    form->SyncAllValueLists();
    // The index is set before the page is shown, and the change handler is not called here.
    form->cboKategorie2->setCurrentIndex(1);
    ShowPage(form->tabAuswertung);
    TPrintFrame* frame = form->PrintFrameRangliste;
    const int pages = frame->GetPageCount();
    ASSERT_GE(pages, 3);
    // Pages forward until next page turns off, which should happen on the last page.
    while (form->actNextPage->isEnabled())
        form->actNextPage->trigger();
    EXPECT_EQ(frame->Page(), pages);
    // Category 2 holds 2 patrols: one page. The frame must then show page 1 with both paging
    // commands off, not page 3 of a list that no longer exists.
    form->cboKategorie2->setCurrentIndex(2); // two patrols
    form->cboKategorie2Change();
    EXPECT_EQ(frame->Page(), 1);
    EXPECT_FALSE(form->actNextPage->isEnabled());
    EXPECT_FALSE(form->actPreviousPage->isEnabled());
}

TEST_F(ReportPages, ChoosingACategoryShowsTheShorterRankingFromTheTop) {
    AddPatrols(40);
    // At 900 x 700 the 40-patrol ranking is taller than its frame, so there is room to scroll.
    form->resize(900, 700);
    ShowPage(form->tabAuswertung);
    QApplication::processEvents();
    QScrollBar* scroll = form->PrintFrameRangliste->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    scroll->setValue(scroll->maximum());
    form->cboKategorie2->setCurrentIndex(1);
    form->cboKategorie2Change();
    EXPECT_EQ(scroll->value(), 0);
}

// Whatever changes what a preview shows, through its own page or another
// one, the next paint shows the report as it is now.
TEST_F(ReportPages, ThePreviewShowsEveryChangeAtOnce) {
    // 6 patrols, followed by a refresh of the post lists before any result is typed.
    AddPatrols(6);
    form->RefreshPostenLists(false);
    form->resize(900, 700);
    struct Case {
        const char* what;
        QWidget* page;
        TPrintFrame* frame;
        // A plain function pointer; the captureless lambdas below convert to it.
        void (*change)(TMainForm&);
    };
    const Case cases[] = {
        {"title typed", form->tabAuswertung, form->PrintFrameRangliste,
         [](TMainForm& f) { f.txtTitel->setText(QStringLiteral("Frühlingsritt")); }},
        {"title typed", form->tabStartliste, form->PrintFrameStartliste,
         [](TMainForm& f) { f.txtTitel->setText(QStringLiteral("Herbstritt")); }},
        {"result typed", form->tabAuswertung, form->PrintFrameRangliste,
         [](TMainForm& f) {
             // Typing the result needs the entry page. The test returns to the ranking page
             // itself, so the frame checked is the one it left.
             f.Pages->setCurrentWidget(f.tabEingabe);
             ClickRow(f.lstEingabePatrouille, 0);
             f.txtEingabe1->setFocus();
             QTest::keyClicks(f.txtEingabe1, QStringLiteral("77"));
             QTest::keyClick(f.txtEingabe1, Qt::Key_Return);
             f.Pages->setCurrentWidget(f.tabAuswertung);
         }},
        {"category chosen", form->tabAuswertung, form->PrintFrameRangliste,
         [](TMainForm& f) {
             f.cboKategorie2->setCurrentIndex(1); // with the patrol's result
             f.cboKategorie2Change();
         }},
        {"details off", form->tabAuswertung, form->PrintFrameRangliste,
         [](TMainForm& f) { f.chkDetails->setChecked(false); }},
        {"category column on", form->tabAuswertung, form->PrintFrameRangliste,
         [](TMainForm& f) { f.chkIncludeClass->setChecked(true); }},
        {"patrol edited", form->tabStartliste, form->PrintFrameStartliste,
         [](TMainForm& f) {
             f.Pages->setCurrentWidget(f.tabStarter);
             f.lstStarter->SetItemIndex(0);
             f.ShowStarter(0);
             f.txtReiter1->setText(QStringLiteral("Geändert"));
             f.btnTeilnehmerAendern->Click();
             f.Pages->setCurrentWidget(f.tabStartliste);
         }},
        {"first label moved", form->tabEtiketten, form->PrintFrameEtiketten,
         [](TMainForm& f) { f.txtErstesEtikett->SetText("03"); }},
        {"window resized", form->tabAuswertung, form->PrintFrameRangliste,
         [](TMainForm& f) { f.resize(1000, 700); }},
    };
    // The changes pile up: each case starts from the state the one before left. The preview must
    // both differ from before and match a fresh paint of the report.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowPage(c.page);
        QApplication::processEvents();
        const QImage before = ShownPage(*c.frame);
        c.change(*form);
        QApplication::processEvents();
        const QImage after = ShownPage(*c.frame);
        EXPECT_FALSE(after == before) << "the change shows nowhere";
        EXPECT_TRUE(after == PaintedPage(*c.frame)) << "the preview shows an old page";
    }
}

// Three scripted answers, taken in order by the Excel, HTML and PDF dialogs. A missing extension
// is added to each, so "rangliste" becomes rangliste.xls.
TEST_F(ReportPages, ExportsWriteTheChosenFileWithItsExtension) {
    AddPatrols(3);
    ShowPage(form->tabAuswertung);
    form->rdoExcelExportMode->SetItemIndex(2);

    dialogs.answers = {Path("rangliste"), Path("web"), Path("druck")};
    // With this box off, the Excel file is written but not opened.
    form->chkShowExcel->SetChecked(false);
    form->actExportExcel->trigger();
    form->actExportHTML->trigger();
    form->actExportPDF->trigger();
    EXPECT_TRUE(std::filesystem::exists(dir.file("rangliste.xls")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("web.html")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("druck.pdf")));
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[0].title, "Export nach MS Excel");
    EXPECT_EQ(dialogs.shown[1].title, "Export in eine Webseite");
    EXPECT_EQ(dialogs.shown[2].title, "Erstellen einer PDF Datei");
    // The page opens in the browser, the PDF in the viewer; the sheet only
    // when asked for.
    ASSERT_EQ(programs.started.size(), 1u);
    EXPECT_EQ(programs.started[0].program, "xdg-open");
    EXPECT_EQ(programs.started[0].arguments.last(), Path("web.html"));
    EXPECT_EQ(launches(),
              (std::vector<std::vector<std::string>>{{"xdg-open", dir.file("druck.pdf")}}));

    form->chkShowExcel->SetChecked(true);
    // This answer already ends in .xls, and the started program gets exactly that path.
    dialogs.answers = {Path("zeigen.xls")};
    form->actExportExcel->trigger();
    ASSERT_EQ(programs.started.size(), 2u);
    EXPECT_EQ(programs.started[1].arguments.last(), Path("zeigen.xls"));

    // A cancelled dialog writes and opens nothing.
    dialogs.answers.clear();
    form->actExportExcel->trigger();
    form->actExportHTML->trigger();
    form->actExportPDF->trigger();
    EXPECT_EQ(programs.started.size(), 2u);
    EXPECT_EQ(launches().size(), 1u);
}

TEST_F(ReportPages, StartListExcelTakesTheChosenLayout) {
    AddPatrols(2);
    ShowPage(form->tabStartliste);
    // Mode 1 writes two rows per patrol, which gives a file larger than 16 bytes.
    form->rdoExcelExportMode->SetItemIndex(1); // "zweizeilig": two rows a patrol
    dialogs.answers = {Path("start.xls")};
    form->actExportExcel->trigger();
    // BOF + heading + 15 headings + 2 x (3 + 8 + 4 + 8) cells + EOF.
    EXPECT_GT(std::filesystem::file_size(dir.file("start.xls")), 16u);
    // With no mode chosen, the file is exactly 16 bytes: no cells at all.
    form->rdoExcelExportMode->SetItemIndex(-1);
    dialogs.answers = {Path("leer.xls")};
    form->actExportExcel->trigger();
    EXPECT_EQ(std::filesystem::file_size(dir.file("leer.xls")), 16u);
}

TEST_F(ReportPages, ADamagedSponsorPictureIsToldOnceAndLeftOutEverywhere) {
    AddPatrols(3);
    auto bytes = MakeJpeg({380, 200});
    // Cut to a third of its bytes, so the picture cannot be loaded.
    bytes.resize(bytes.size() / 3);
    WriteBytes(dir.file("sponsor.jpg"), bytes);
    form->txtSponsorFile->setText(Path("sponsor.jpg"));
    form->chkSponsorRang->SetChecked(true);
    boxes.shown.clear();
    ShowPage(form->tabAuswertung);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Bild kann nicht geladen werden.");
    EXPECT_FALSE(form->Rangliste->Sponsor().HasPicture());
    // Without a picture the ranking's bottom is 540. The good 760 x 150 picture below brings it to
    // 460.
    EXPECT_EQ(form->Rangliste->Bottom(), 540);
    // Shown again: no second message; the PDF has no picture either.
    ShowPage(form->tabOptions);
    // Leaving for the options page and coming back prepares the ranking again, but without a
    // second message.
    ShowPage(form->tabAuswertung);
    EXPECT_EQ(boxes.shown.size(), 1u);
    dialogs.answers = {Path("rang.pdf")};
    form->actExportPDF->trigger();
    EXPECT_EQ(std::filesystem::file_size(dir.file("rang.pdf")) > 0, true);
    const std::string pdf = FileText(dir.file("rang.pdf"));
    // "/Subtype /Image" marks an image object in a PDF, so finding none means the picture was left
    // out.
    EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos);
    // A good picture replaces it, on the page and in the preview.
    WriteBytes(dir.file("gut.jpg"), MakeJpeg({760, 150}));
    // The new file name is picked up only once the ranking page is shown again.
    form->txtSponsorFile->setText(Path("gut.jpg"));
    ShowPage(form->tabOptions);
    ShowPage(form->tabAuswertung);
    EXPECT_TRUE(form->Rangliste->Sponsor().HasPicture());
    EXPECT_EQ(form->Rangliste->Bottom(), 460);
    // With the box off, no picture is kept even though the file is good.
    form->chkSponsorRang->SetChecked(false);
    ShowPage(form->tabOptions);
    ShowPage(form->tabAuswertung);
    EXPECT_FALSE(form->Rangliste->Sponsor().HasPicture());
}

TEST_F(ReportPages, TitleAndRankingOptionsReachTheReports) {
    // The title is set before any patrol exists, and both headers still carry it.
    form->txtTitel->setText("Herbstritt");
    AddPatrols(1);
    EXPECT_EQ(form->Rangliste->LayoutPage(1).header[0].text, "Rangliste Herbstritt");
    EXPECT_EQ(form->Startliste->LayoutPage(1).header[0].text, "Startliste Herbstritt");
    // Details follows the box at once, without the ranking page being shown.
    form->chkDetails->setChecked(false);
    EXPECT_FALSE(form->Rangliste->Details());
    form->chkDetails->setChecked(true);
    EXPECT_TRUE(form->Rangliste->Details());
}

} // namespace
