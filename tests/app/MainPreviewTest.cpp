// The report pages: each shows its report's preview frame, filling the
// room the page leaves; the two lists have their reports from the start.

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
        bool hasReport;
    } frames[] = {
        {form->PrintFrameStartliste, form->tabStartliste, true},
        {form->PrintFrameRangliste, form->tabAuswertung, true},
        {form->PrintFrameStatistik, form->tabStatistik, false},
        {form->PrintFramePostenblatt, form->tabPostenblatt, false},
        {form->PrintFramePatrouillenblatt, form->tabPatrouillenblatt, false},
        {form->PrintFrameEtiketten, form->tabEtiketten, false},
    };
    for (const auto& [frame, page, hasReport] : frames) {
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(page->isAncestorOf(frame)) << frame->objectName().toStdString();
        EXPECT_EQ(frame->Report() != nullptr, hasReport);
        EXPECT_EQ(frame->Page(), hasReport ? 1 : 0);
    }
    // A page shown lays its frame out with a page-shaped preview.
    form->Pages->setCurrentWidget(form->tabStartliste);
    QApplication::processEvents();
    TPrintFrame* frame = form->PrintFrameStartliste;
    EXPECT_EQ(frame->PaintBox->width(), frame->viewport()->width() - 15);
    EXPECT_GT(frame->PaintBox->height(), frame->PaintBox->width());
}

} // namespace
