// The report pages: each shows its report's preview frame, filling the
// room the page leaves, with its report from the start: a report with
// pages shows its first, one without (no patrols or posts yet) none. A
// setting changed on the page being read redraws it where the reader is;
// another page, another report or another event starts at the top.

#include <QCheckBox>
#include <QRadioButton>
#include <QScrollBar>
#include <functional>

#include "MainFixture.h"
#include "MaskEdit.h"
#include "PageControl.h"
#include "PaintBox.h"
#include "PreviewShots.h"
#include "ReportWindow.h"
#include "Startlistframe.h"

namespace {

// A window of 30 patrols in two categories with their addresses and their
// results at one post: 60 address labels on three sheets. Every preview
// is taller than its frame.
class PreviewPages : public ReportWindow {
protected:
    void SetUp() override {
        ReportWindow::SetUp();
        form->resize(900, 700);
        form->Posten->Add()->Titel = "Start";
        for (int i = 1; i <= 30; ++i) {
            StarterData* p = form->Starter->Add();
            p->Id = i;
            p->StartNummer = i;
            p->Kategorie = i % 2 + 1;
            for (int rider = 0; rider < 2; ++rider) {
                const std::string n = std::to_string(2 * i - 1 + rider);
                p->Reiter[rider] = "Reiter " + n;
                p->Strasse[rider] = "Weg " + n;
                p->Ort[rider] = "8000 Ort " + n;
            }
        }
        form->SyncAllValueLists();
        // Everyone has ridden the post, so the ranking has details to show.
        PostenData& post = *form->Posten->GetItem(1);
        for (int k = 1; k <= post.Werte.Count(); ++k) {
            post.Werte.GetItem(k)->Erfasst = 1;
            post.Werte.GetItem(k)->Punkte = k;
        }
    }

    QScrollBar* Scroll(TPrintFrame* frame) { return frame->verticalScrollBar(); }

    // Types keys into a masked edit from position on, as the user does.
    static void TypeAt(TMaskEdit* edit, int position, const char* keys) {
        edit->setFocus();
        edit->setCursorPosition(position);
        QTest::keyClicks(edit, QString::fromLatin1(keys));
    }
};

TEST_F(PreviewPages, AChangedSettingRedrawsThePageWhereTheReaderIs) {
    ASSERT_TRUE(form->SaveEvent(Path("ritt.pat")));
    TMainForm& f = *form;
    struct Case {
        const char* what;
        QWidget* page;
        TPrintFrame* frame;
        std::function<void()> act;
        bool kept; // else at the top
    };
    TPrintFrame* labels = f.PrintFrameEtiketten;
    TPrintFrame* ranking = f.PrintFrameRangliste;
    const Case cases[] = {
        {"Offset X", f.tabEtiketten, labels, [&] { TypeAt(f.txtOfsX, 1, "1"); }, true},
        {"Offset Y", f.tabEtiketten, labels, [&] { TypeAt(f.txtOfsY, 1, "1"); }, true},
        {"label width", f.tabEtiketten, labels, [&] { TypeAt(f.txtEtikettX, 1, "6"); }, true},
        {"label height", f.tabEtiketten, labels, [&] { TypeAt(f.txtEtikettY, 3, "5"); }, true},
        {"first label", f.tabEtiketten, labels, [&] { TypeAt(f.txtErstesEtikett, 1, "4"); }, true},
        {"first rider only", f.tabEtiketten, labels, [&] { f.rdoErsterReiter->click(); }, true},
        {"both riders", f.tabEtiketten, labels, [&] { f.rdoBeideReiter->click(); }, true},
        {"frame", f.tabEtiketten, labels, [&] { f.chkEtikettenRahmen->click(); }, true},
        {"details", f.tabAuswertung, ranking, [&] { f.chkDetails->click(); }, true},
        {"category column", f.tabAuswertung, ranking, [&] { f.chkIncludeClass->click(); }, true},
        {"next page", f.tabEtiketten, labels, [&] { f.actNextPage->trigger(); }, false},
        {"another page and back", f.tabEtiketten, labels,
         [&] {
             f.Pages->setCurrentWidget(f.tabStarter);
             f.Pages->setCurrentWidget(f.tabEtiketten);
         },
         false},
        {"category chosen", f.tabAuswertung, ranking,
         [&] {
             f.cboKategorie2->setCurrentIndex(1);
             f.cboKategorie2Change();
         },
         false},
        {"event opened", f.tabEtiketten, labels,
         [&] {
             dialogs.answers = {Path("ritt.pat")};
             f.acOpen->trigger();
             f.Pages->setCurrentWidget(f.tabEtiketten);
         },
         false},
        {"new event", f.tabEtiketten, labels,
         [&] {
             f.acNew->trigger();
             f.Pages->setCurrentWidget(f.tabEtiketten);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->Pages->setCurrentWidget(c.page);
        QApplication::processEvents();
        QScrollBar* scroll = Scroll(c.frame);
        ASSERT_GT(scroll->maximum(), 0);
        const int place = scroll->maximum() / 2;
        scroll->setValue(place);
        const QImage before = ShownPage(*c.frame);
        c.act();
        QApplication::processEvents();
        EXPECT_EQ(scroll->value(), c.kept ? place : 0);
        const QImage after = ShownPage(*c.frame);
        if (c.kept) {
            EXPECT_FALSE(after == before) << "the change shows nowhere";
        }
        EXPECT_TRUE(after == PaintedPage(*c.frame)) << "the preview shows an old page";
    }
    EXPECT_TRUE(boxes.shown.empty()) << boxes.LastText().toStdString();
}

// A label setting can leave fewer or more sheets: the page read gives way
// to the last one there is when it is gone, and the page commands page
// through the sheets there are now.
TEST_F(PreviewPages, ALabelSettingThatChangesTheSheetsMovesThePageAndItsCommands) {
    form->Pages->setCurrentWidget(form->tabEtiketten);
    QApplication::processEvents();
    TPrintFrame* frame = form->PrintFrameEtiketten;
    QScrollBar* scroll = Scroll(frame);
    ASSERT_EQ(frame->GetPageCount(), 3);
    struct Step {
        const char* what;
        std::function<void()> act;
        int page;
        bool kept;
        bool next, previous;
    };
    const Step steps[] = {
        {"third sheet",
         [&] {
             form->actNextPage->trigger();
             form->actNextPage->trigger();
         },
         3, false, false, true},
        // 30 labels: two sheets.
        {"first rider only", [&] { form->rdoErsterReiter->click(); }, 2, false, false, true},
        {"both riders again", [&] { form->rdoBeideReiter->click(); }, 2, true, true, true},
        // Labels 2.7 cm high, 3 x 10 a sheet: the 60 fill two sheets.
        {"lower labels", [&] { TypeAt(form->txtEtikettY, 1, "2"); }, 2, true, false, true},
        // Printing from the 14th label of the first sheet on: three sheets.
        {"a used sheet fed again", [&] { TypeAt(form->txtErstesEtikett, 0, "14"); }, 2, true, true,
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int place = scroll->maximum() / 2;
        scroll->setValue(place);
        step.act();
        QApplication::processEvents();
        EXPECT_EQ(frame->Page(), step.page);
        EXPECT_EQ(scroll->value(), step.kept ? place : 0);
        EXPECT_EQ(form->actNextPage->isEnabled(), step.next);
        EXPECT_EQ(form->actPreviousPage->isEnabled(), step.previous);
        EXPECT_TRUE(ShownPage(*frame) == PaintedPage(*frame)) << "the preview shows an old page";
    }
}

TEST_F(MainWindow, EveryReportPageHoldsItsPreviewFrame) {
    Open();
    const struct {
        TPrintFrame* frame;
        QWidget* page;
        int shownPage;
    } frames[] = {
        {form->PrintFrameStartliste, form->tabStartliste, 1},
        {form->PrintFrameRangliste, form->tabAuswertung, 1},
        {form->PrintFrameStatistik, form->tabStatistik, 1},
        {form->PrintFramePostenblatt, form->tabPostenblatt, 0},
        {form->PrintFramePatrouillenblatt, form->tabPatrouillenblatt, 0},
        {form->PrintFrameEtiketten, form->tabEtiketten, 0},
    };
    for (const auto& [frame, page, shownPage] : frames) {
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(page->isAncestorOf(frame)) << frame->objectName().toStdString();
        EXPECT_NE(frame->Report(), nullptr);
        EXPECT_EQ(frame->Page(), shownPage);
    }
    // A page shown lays its frame out with a page-shaped preview.
    form->Pages->setCurrentWidget(form->tabStartliste);
    QApplication::processEvents();
    TPrintFrame* frame = form->PrintFrameStartliste;
    EXPECT_EQ(frame->PaintBox->width(), frame->viewport()->width() - 15);
    EXPECT_GT(frame->PaintBox->height(), frame->PaintBox->width());
}

} // namespace
