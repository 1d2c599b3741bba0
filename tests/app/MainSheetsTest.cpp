// The statistics, the two sheets and the labels in the main window: each
// attached to its preview, the title reaching the statistics, the label
// settings driving the label preview keystroke by keystroke, the note of
// the post sheet and its marker picture.

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "MainFixture.h"
#include "MaskEdit.h"
#include "PageControl.h"
#include "PaintBox.h"
#include "Printdialog.h"
#include "Printetiketten.h"
#include "Printpatrouillenblatt.h"
#include "Printpostenblatt.h"
#include "Printstatistik.h"
#include "RecordingCanvas.h"
#include "Startlistframe.h"

namespace {

// Counts the paintings of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

TEST_F(MainWindow, SheetReportsAreAttachedToTheirFrames) {
    Open();
    EXPECT_EQ(form->PrintFrameStatistik->Report(), form->StatistikReport.get());
    EXPECT_EQ(form->PrintFramePostenblatt->Report(), form->PostenblattReport.get());
    EXPECT_EQ(form->PrintFramePatrouillenblatt->Report(), form->PatrouillenblattReport.get());
    EXPECT_EQ(form->PrintFrameEtiketten->Report(), form->EtikettenReport.get());
    // The statistics page offers the PDF export alone, the others nothing.
    EXPECT_TRUE(form->StatistikReport->CanExportPdf());
    for (CPrintBase* report : {static_cast<CPrintBase*>(form->PostenblattReport.get()),
                               static_cast<CPrintBase*>(form->PatrouillenblattReport.get()),
                               static_cast<CPrintBase*>(form->EtikettenReport.get())}) {
        EXPECT_FALSE(report->CanExportPdf());
        EXPECT_FALSE(report->CanExportExcel());
        EXPECT_FALSE(report->CanExportHtml());
    }

    form->txtTitel->setText(QStringLiteral("Herbstritt Grüningen"));
    EXPECT_EQ(form->StatistikReport->Title(), "Herbstritt Gr\xFCningen");
}

TEST_F(MainWindow, LabelSettingsFromTheSettingsFileReachTheReport) {
    WriteSettings("[Etiketten]\nOffset_X=01.5\nOffset_Y=00.5\nGroesse_X=06.0\nGroesse_Y=04.0\n"
                  "ErstesEtikett=05\nRahmen=0\nErsterReiter=1\nBeideReiter=0\n");
    Open();
    const CPrintEtiketten& labels = *form->EtikettenReport;
    EXPECT_EQ(labels.SizeX(), 6.0);
    EXPECT_EQ(labels.SizeY(), 4.0);
    EXPECT_EQ(labels.FirstLabel(), 5);
    EXPECT_FALSE(labels.BothRiders());
    EXPECT_EQ(labels.Grid().Columns, 3); // (400 - 28.6) / 114.3

    form->rdoBeideReiter->click();
    EXPECT_TRUE(labels.BothRiders());
}

// The label settings as the controls first show them, with no settings
// file or one that says the same as the controls (as every file the
// program wrote itself does): the report used to keep its own
// defaults, so the preview and the print had no frames while "Rahmen"
// was ticked.
TEST_F(MainWindow, TheLabelReportFollowsTheSettingsAsFirstShown) {
    for (const char* settings : {"", "[Etiketten]\nRahmen=1\nErsterReiter=0\nBeideReiter=1\n"}) {
        WriteSettings(settings);
        Open();
        ASSERT_TRUE(form->chkEtikettenRahmen->isChecked()) << settings;
        EXPECT_TRUE(form->EtikettenReport->Frame()) << settings;
        EXPECT_EQ(form->EtikettenReport->SizeY(), 3.7) << settings;
        Destroy();
    }
}

// Typing "99.9" over "07.0" passes through sizes larger than the sheet;
// every keystroke reaches the preview, and a text that is no number is
// told and changes nothing.
TEST_F(MainWindow, TypingALabelSizeUpdatesThePreviewAtEveryStep) {
    Open();
    for (int i = 0; i < 3; ++i)
        form->Starter->Add()->Reiter[0] = "Anna";
    form->Pages->setCurrentWidget(form->tabEtiketten);
    QApplication::processEvents();
    const CPrintEtiketten& labels = *form->EtikettenReport;
    PaintCounter paints(form->PrintFrameEtiketten->PaintBox);
    TMaskEdit* edit = form->txtEtikettX;
    edit->setFocus();

    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("'.' is not a valid floating point value"));
    EXPECT_EQ(labels.SizeX(), 7.0);

    struct Step {
        double size;
        int pages; // 6 labels of 3 patrols
    };
    // "9 . ", "99. " and "99.9": the cursor passes over the point.
    const Step steps[] = {{9.0, 1}, {99.0, 0}, {99.9, 0}};
    edit->setCursorPosition(0);
    int painted = paints.count;
    for (const Step& step : steps) {
        QTest::keyClick(edit, '9');
        QApplication::processEvents();
        EXPECT_EQ(labels.SizeX(), step.size) << edit->Text();
        EXPECT_EQ(form->EtikettenReport->GetPageCount(), step.pages) << step.size;
        EXPECT_GT(paints.count, painted) << "the preview was drawn anew at " << step.size;
        painted = paints.count;
    }
    EXPECT_EQ(edit->Text(), "99.9");
    EXPECT_EQ(boxes.shown.size(), 1u) << "every step a number";
    // Back to a label that fits, digit by digit from the front.
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, "070");
    QApplication::processEvents();
    EXPECT_EQ(edit->Text(), "07.0");
    EXPECT_EQ(labels.SizeX(), 7.0);
    EXPECT_EQ(form->EtikettenReport->GetPageCount(), 1);
}

TEST_F(MainWindow, PostSheetTakesTheNoteAndMarksDecidingPosts) {
    Open();
    form->memoZusatzinfo->setPlainText(QStringLiteral("eins\nzwei\ndrei\nvier"));
    form->SetPostenblattNote();
    EXPECT_EQ(form->PostenblattReport->Notes().Count(), 4);
    EXPECT_EQ(form->PostenblattReport->ContentBottom(), 502);

    form->Posten->Add()->Entscheidung = 1;
    form->Starter->Add();
    RecordingCanvas canvas(1000, 1414);
    form->PostenblattReport->GetPageCount();
    form->PostenblattReport->PrintPage(1, 1000, 1414, &canvas);
    const auto pictures = canvas.Find(CanvasRecord::StretchDraw);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->bitmap.Width(), 200);
    EXPECT_EQ(pictures[0]->bitmap.Height(), 200);
    // Gold in the middle of the rosette, white around it.
    EXPECT_EQ(pictures[0]->bitmap.Pixel(0, 0), clWhite);
    EXPECT_NE(pictures[0]->bitmap.Pixel(100, 40), clWhite);
}

// The post sheet page of a window with 18 posts and one patrol, whose
// page commands act on the print dialog's frame.
class PostSheetPage : public MainWindow {
protected:
    void SetUp() override {
        PrintForm = &print;
        Open();
        for (int i = 0; i < 18; ++i)
            form->Posten->Add()->Titel = "Posten";
        form->Starter->Add();
    }
    void TearDown() override {
        Destroy();
        PrintForm = nullptr;
    }

    TPrintForm print;
};

// The post sheet page hands the note over before it sets the page
// commands: with the note's four lines 18 posts need a second page.
TEST_F(PostSheetPage, CountsItsPagesWithTheNote) {
    // Without a note one page, shown.
    form->Pages->setCurrentWidget(form->tabPostenblatt);
    QApplication::processEvents();
    ASSERT_EQ(form->PrintFramePostenblatt->Page(), 1);

    form->Pages->setCurrentWidget(form->tabOptions);
    form->memoZusatzinfo->setPlainText(QStringLiteral("eins\nzwei\ndrei\nvier"));
    form->Pages->setCurrentWidget(form->tabPostenblatt);
    QApplication::processEvents();
    EXPECT_EQ(form->PrintFramePostenblatt->GetPageCount(), 2);
    EXPECT_EQ(form->PrintFramePostenblatt->Page(), 1);
    EXPECT_TRUE(form->actNextPage->isEnabled());
    EXPECT_FALSE(form->actPreviousPage->isEnabled());
    form->actNextPage->trigger();
    EXPECT_EQ(form->PrintFramePostenblatt->Page(), 2);
}

// A note line the editor shows wrapped is broken on the sheet too, and
// its lines push the posts on: one line of 40 words takes four.
TEST_F(PostSheetPage, BreaksALongNoteLineAndCountsItsPieces) {
    QString line;
    for (int i = 0; i < 40; ++i)
        line += QStringLiteral("Hufeisen ");
    form->memoZusatzinfo->setPlainText(line.trimmed());
    form->Pages->setCurrentWidget(form->tabPostenblatt);
    QApplication::processEvents();
    EXPECT_EQ(form->PostenblattReport->Notes().Count(), 1);
    EXPECT_EQ(form->PostenblattReport->NoteLines().size(), 4u);
    EXPECT_EQ(form->PrintFramePostenblatt->GetPageCount(), 2);
    EXPECT_TRUE(form->actNextPage->isEnabled());
}

// The statistics page offers the PDF export alone; the sheets and the
// labels print, and export nothing.
TEST_F(MainWindow, SheetPagesOfferPrintingAndTheStatisticsPdf) {
    Open();
    struct Page {
        QWidget* page;
        bool pdf;
    };
    for (const Page& p :
         {Page{form->tabStatistik, true}, Page{form->tabPostenblatt, false},
          Page{form->tabPatrouillenblatt, false}, Page{form->tabEtiketten, false}}) {
        form->Pages->setCurrentWidget(p.page);
        QApplication::processEvents();
        EXPECT_TRUE(form->actPrint->isEnabled()) << p.page->objectName().toStdString();
        EXPECT_EQ(form->actExportPDF->isEnabled(), p.pdf) << p.page->objectName().toStdString();
        EXPECT_FALSE(form->actExportExcel->isEnabled());
        EXPECT_FALSE(form->actExportHTML->isEnabled());
    }
}

} // namespace
