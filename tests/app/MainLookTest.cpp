// The two looks: gradients, flat tool bar, painted tabs and chrome
// buttons in the new one, the button face colour in the classic one; the
// dialogs take the look over.

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>

#include "Btchkbox.h"
#include "ButtonLook.h"
#include "Lbbutton.h"
#include "MainFixture.h"
#include "PageControl.h"
#include "PaintBox.h"
#include "Panel.h"
#include "Printdialog.h"
#include "QtCanvas.h"
#include "Sawfishapphook.h"
#include "Sawfishcaption.h"
#include "Shading.h"
#include "Startzeitunit.h"
#include "ToolBar.h"
#include "Updateunit.h"
#include "ValueListEditor.h"
#include "WidgetColor.h"

namespace {

// The base colour every gradient check below starts from; the shaded colours are computed from it
// with the same GradientColor call the window uses.
constexpr TColor kBase = RgbColor(245, 245, 245);

// Turns a grabbed pixel into a TColor. Alpha is dropped, so only red, green and blue are compared.
TColor Pixel(const QImage& image, int x, int y) {
    QColor c = image.pixelColor(x, y);
    return RgbColor(c.red(), c.green(), c.blue());
}

// The three dialogs the look is passed to, for the length of a test.
struct Dialogs {
    // Each dialog is reached by the window only through these globals, so the look switch can only
    // get to dialogs that are registered here.
    Dialogs() {
        PrintForm = &print;
        StartZeitForm = &startTimes;
        frmUpdateCheck = &update;
    }
    // The pointers are cleared in the destructor's body, which runs before the member dialogs are
    // destroyed, so no global is left pointing at a dead dialog.
    ~Dialogs() {
        PrintForm = nullptr;
        StartZeitForm = nullptr;
        frmUpdateCheck = nullptr;
    }
    TPrintForm print;
    TStartZeitForm startTimes;
    TfrmUpdateCheck update;
};

TEST_F(MainWindow, TheLookSwitchesEverythingItPaintsAndPassesItToTheDialogs) {
    Open();
    Dialogs dialogs;
    // The new look is applied on the first showing.
    ASSERT_TRUE(form->chkNewLook->Checked());
    EXPECT_TRUE(form->Pages->OwnerDraw());
    EXPECT_TRUE(form->ToolBar1->Flat());
    // This guard keeps the later LookOf comparisons meaningful; if both looks were equal, every
    // such check would pass in either state.
    ASSERT_NE(LookOf(true), LookOf(false));
    EXPECT_EQ(LookOf(form->btnZufuegen), LookOf(true));
    EXPECT_EQ(WidgetColor(form.get()), RgbColor(235, 235, 235));
    EXPECT_EQ(WidgetColor(form->Panel2), RgbColor(235, 235, 235));
    // A check box on a gradient takes the colour behind it; the ranking
    // options stand on a plain panel.
    QCheckBox* box = form->chkEntscheidung;
    // The check box's colour is the gradient at the fraction of its parent's height where it sits.
    // For example, a box at y 95 in a parent 200 high gives (95 + 5) / 200 = 0.5.
    EXPECT_EQ(WidgetColor(box),
              GradientColor(kBase, (box->y() + 5.0) / box->parentWidget()->height(), 0.7, false));
    EXPECT_EQ(WidgetColor(form->chkDetails), RgbColor(235, 235, 235));
    // The group box is measured against PaintBox1's height, because it stands on that paint box's
    // shading.
    EXPECT_EQ(
        WidgetColor(form->GroupBox1),
        GradientColor(kBase, (form->GroupBox1->y() + 5.0) / form->PaintBox1->height(), 0.7, false));
    // The grid's fixed cells take the gradient of PaintBox4, the background they stand on.
    EXPECT_EQ(
        form->KatList->FixedColor(),
        GradientColor(kBase, (form->KatList->y() + 5.0) / form->PaintBox4->height(), 0.7, false));

    // Switching to the classic look clears owner drawing and the flat tool bar, and turns all the
    // colours checked above to the button face colour.
    form->chkNewLook->Click();
    EXPECT_FALSE(form->Pages->OwnerDraw());
    EXPECT_FALSE(form->ToolBar1->Flat());
    EXPECT_EQ(LookOf(form->btnZufuegen), LookOf(false));
    EXPECT_EQ(LookOf(form->btnChooseSponsor), LookOf(false));
    // Each widget's object name is streamed into the failure message so a failing row can be
    // identified.
    for (QWidget* w : std::initializer_list<QWidget*>{form.get(), form->Panel2, box,
                                                      form->chkDetails, form->GroupBox1})
        EXPECT_EQ(WidgetColor(w), clBtnFace) << w->objectName().toStdString();
    EXPECT_EQ(form->KatList->FixedColor(), clBtnFace);
    EXPECT_FALSE(dialogs.print.NewLook);
    EXPECT_FALSE(dialogs.startTimes.NewLook);
    EXPECT_FALSE(dialogs.update.NewLook);

    // The second click restores the new look, and the dialogs must follow it back.
    form->chkNewLook->Click();
    EXPECT_TRUE(form->Pages->OwnerDraw());
    EXPECT_EQ(LookOf(form->btnZufuegen), LookOf(true));
    EXPECT_TRUE(dialogs.print.NewLook);
    EXPECT_TRUE(dialogs.startTimes.NewLook);
    EXPECT_TRUE(dialogs.update.NewLook);
    // The look is no part of the event.
    EXPECT_FALSE(form->IsModified());
}

TEST_F(MainWindow, BackgroundsShadeFromTopToBottomInTheNewLookOnly) {
    Open();
    QImage shaded = form->PaintBox1->grab().toImage();
    // The last row of the image, where the gradient reaches its darkest value.
    const int bottom = shaded.height() - 1;
    EXPECT_EQ(Pixel(shaded, 5, 0), RgbColor(210, 210, 210));
    EXPECT_EQ(Pixel(shaded, 5, bottom), RgbColor(136, 136, 136));
    // The tool bar is shaded more strongly.
    QImage bar = form->ToolBar1->grab().toImage();
    // The tool bar's top pixel is the gradient at position 0 with strength 1.0, where the
    // backgrounds use 0.7.
    EXPECT_EQ(Pixel(bar, 1, 0), GradientColor(kBase, 0.0, 1.0, false));

    form->chkNewLook->Click();
    QImage plain = form->PaintBox1->grab().toImage();
    // The classic look paints with the palette's Button colour, so the top and bottom rows come
    // out the same.
    const TColor face = FromQColor(form->palette().color(QPalette::Button));
    EXPECT_EQ(Pixel(plain, 5, 0), face);
    EXPECT_EQ(Pixel(plain, 5, plain.height() - 1), face);
}

TEST_F(MainWindow, TheToolBarHoldsTheCommandsInTheirOrder) {
    Open();
    QStringList names;
    // Separators are written as "|", so a single joined string checks the order of the commands
    // and where the separators fall.
    for (QAction* action : form->ToolBar1->actions())
        names << (action->isSeparator() ? "|" : action->objectName());
    EXPECT_EQ(names.join(' '),
              "| acNew acOpen acSave acSaveAs | acAutoSave acBackup acOptions | actDelete | "
              "actPrint | actPreviousPage actNextPage | actExportHTML actExportExcel "
              "actExportPDF | actSendEmail | actUpdateCheck");
    for (QAction* action : form->ToolBar1->actions()) {
        if (action->isSeparator())
            continue;
        EXPECT_FALSE(action->toolTip().isEmpty()) << action->objectName().toStdString();
        // QIcon does not scale an image up, so a missing icon, or one smaller than 20 by 20, gives
        // a smaller pixmap and fails here.
        EXPECT_EQ(action->icon().pixmap(20, 20).size(), QSize(20, 20))
            << action->objectName().toStdString();
    }
    EXPECT_FALSE(form->acOptions->isVisible());
    EXPECT_TRUE(form->acAutoSave->isCheckable());
    EXPECT_TRUE(form->acBackup->isCheckable());
    // On the first page nothing is there to print or export.
    for (QAction* action :
         {form->actPrint, form->actNextPage, form->actPreviousPage, form->actExportHTML,
          form->actExportExcel, form->actExportPDF, form->actSendEmail})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_TRUE(form->actDelete->isEnabled());
    EXPECT_EQ(form->windowTitle(), "Kavalkado");
}

TEST_F(MainWindow, TheBackupHintNamesTheFolderTheCopiesGoTo) {
    // HOME is changed only around Open. The expected tooltip names the HOME folder even though
    // Open sets BackupDirectory afterwards, so the hint is fixed while the window is made.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", "/home/reiterin");
    Open();
    qputenv("HOME", home);
    EXPECT_EQ(form->acBackup->toolTip(),
              "Automatische Sicherungskopie in den Ordner /home/reiterin/Kavalkado-Sicherung");
    EXPECT_EQ(form->acBackup->statusTip(), form->acBackup->toolTip());
}

TEST_F(MainWindow, TheClickSoundIsAShortWaveCompiledIn) {
    Open();
    QFile sound(":/sounds/1000.wav");
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
    // In a wave file, bytes 0 to 3 read "RIFF" and bytes 8 to 11 read "WAVE"; bytes 4 to 7 hold
    // the chunk size and are not checked.
    QByteArray head = sound.read(12);
    EXPECT_EQ(head.left(4), "RIFF");
    EXPECT_EQ(head.mid(8, 4), "WAVE");
}

TEST_F(MainWindow, CarriesItsOwnCaptionAndTheHookLeavesItAlone) {
    // The hook is installed before the window exists, and it is removed only after Destroy, so the
    // window never outlives the hook.
    ASSERT_TRUE(InstallSawfishHook());
    Open();
    ASSERT_NE(form->SawfishCaption1, nullptr);
    EXPECT_EQ(form->findChildren<TSawfishCaption*>(QString(), Qt::FindDirectChildrenOnly).size(),
              1);
    // The window has its own caption, so the hook lists no window of it.
    EXPECT_EQ(SawfishManager()->WinList().ChildCount(), 0);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The pages start below the caption band.
    EXPECT_EQ(form->ToolBar1->geometry().top(), form->SawfishCaption1->Metrics().Band() + 1);
    Destroy();
    EXPECT_TRUE(RemoveSawfishHook(true));
}

TEST_F(MainWindow, ShowsKavalkadosOwnIconInItsCaption) {
    Open();
    const QImage ours = QImage(":/icons/kavalkado-16.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(ours.size(), QSize(16, 16));
    ASSERT_FALSE(form->windowIcon().isNull());
    // Both images are converted to one format, so the comparison is on pixel values and not on
    // storage.
    EXPECT_EQ(form->windowIcon().pixmap(16, 16).toImage().convertToFormat(
                  QImage::Format_ARGB32_Premultiplied),
              ours.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Painted at the caption's top left: every opaque pixel as drawn.
    const QImage shown = form->grab().toImage();
    const CaptionMetrics& m = form->SawfishCaption1->Metrics();
    int opaque = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Translucent pixels blend with the caption behind them, so only fully opaque ones
            // must match the icon exactly.
            if (qAlpha(ours.pixel(x, y)) != 255)
                continue;
            ++opaque;
            EXPECT_EQ(Pixel(shown, m.FrameX + x, m.FrameY + y), Pixel(ours, x, y)) << x << "," << y;
        }
    // Requiring more than 150 of the 256 pixels to be opaque keeps the loop from passing with
    // almost nothing checked.
    EXPECT_GT(opaque, 150);
}

TEST_F(MainWindow, TheCategoryGridShowsAllTenRowsInBothLooks) {
    Open();
    // The row check depends on the grid's height, so the window size is fixed first.
    ASSERT_EQ(form->size(), QSize(800, 600));
    form->Pages->setCurrentWidget(form->tabOptions);
    TValueListEditor& grid = *form->KatList;
    // The window keeps the program's font, the grid's rows with it.
    EXPECT_EQ(form->font(), ToQFont(TFont(), nullptr));
    // The list runs false, true, false, so the switch is tested in both directions. A click
    // happens only when the current state differs from the one wanted.
    for (bool isNew : {false, true, false}) {
        SCOPED_TRACE(isNew ? "new look" : "classic look");
        if (form->chkNewLook->Checked() != isNew)
            form->chkNewLook->Click();
        // Pending layout events are processed so the grid is measured after the change in look.
        QCoreApplication::processEvents();
        ASSERT_EQ(grid.RowCount(), 10);
        const QRect shown = grid.viewport()->rect();
        for (int row = 0; row < grid.RowCount(); ++row) {
            const QRect cell = grid.visualRect(grid.model()->index(row, 1));
            EXPECT_TRUE(shown.contains(cell))
                << "row " << row + 1 << " at y " << cell.y() << ", height " << cell.height()
                << " of " << shown.height();
            // Each row must be at least one line of the grid's font high, so no text is clipped.
            EXPECT_GE(cell.height(), grid.fontMetrics().height()) << "row " << row + 1;
        }
    }
    form->SetModified(false);
}

} // namespace
