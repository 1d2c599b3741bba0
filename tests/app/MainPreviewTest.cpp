// The report pages: each shows its report's preview frame, filling the
// room the page leaves, with its report from the start: a report with
// pages shows its first, one without (no patrols or posts yet) none.

#include "MainFixture.h"
#include "PageControl.h"
#include "PaintBox.h"
#include "Startlistframe.h"

namespace {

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
