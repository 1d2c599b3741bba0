// The report pages: each shows its report's preview frame, filling the
// room the page leaves, before any report is attached.

#include "MainFixture.h"
#include "PageControl.h"
#include "PaintBox.h"
#include "Startlistframe.h"

namespace {

TEST_F(MainWindow, EveryReportPageHoldsItsPreviewFrame) {
    Open();
    const std::pair<TPrintFrame*, QWidget*> frames[] = {
        {form->PrintFrameStartliste, form->tabStartliste},
        {form->PrintFrameRangliste, form->tabAuswertung},
        {form->PrintFrameStatistik, form->tabStatistik},
        {form->PrintFramePostenblatt, form->tabPostenblatt},
        {form->PrintFramePatrouillenblatt, form->tabPatrouillenblatt},
        {form->PrintFrameEtiketten, form->tabEtiketten},
    };
    for (const auto& [frame, page] : frames) {
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(page->isAncestorOf(frame)) << frame->objectName().toStdString();
    }
    // A page shown lays its frame out with a page-shaped preview.
    form->Pages->setCurrentWidget(form->tabStartliste);
    QApplication::processEvents();
    TPrintFrame* frame = form->PrintFrameStartliste;
    EXPECT_EQ(frame->PaintBox->width(), frame->viewport()->width() - 15);
    EXPECT_GT(frame->PaintBox->height(), frame->PaintBox->width());
}

} // namespace
