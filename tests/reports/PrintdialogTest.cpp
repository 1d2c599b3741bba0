// The print dialog: every choice reaches the preview frame (seen by what
// the report draws and how many sheets the job has), unreadable numbers
// keep the dialog open, and the look follows the main window.

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <filesystem>
#include <gtest/gtest.h>

#include "DialogLook.h"
#include "EnterField.h"
#include "Lbbutton.h"
#include "MaskEdit.h"
#include "PaintBox.h"
#include "Printdialog.h"
#include "Printer.h"
#include "RunTool.h"
#include "Shading.h"
#include "Startlistframe.h"
#include "StubReport.h"
#include "TempDir.h"
#include "WidgetColor.h"
#include "WidgetDoubles.h"

namespace {

// Counts the pages of the printed PDF by running pdfinfo and reading the number after "Pages:".
// For the output "Pages:          3", substr(at + 6) leaves "          3" and stoi skips the
// blanks, giving 3. A missing file gives 0, and output without "Pages:" gives -1.
int sheetsIn(const std::string& file) {
    // No file means the job printed nothing, as with zero copies. This is kept apart from -1 so
    // that such a case can expect 0 sheets.
    if (!std::filesystem::exists(file))
        return 0;
    const ToolResult info = runTool({"pdfinfo", file});
    const size_t at = info.output.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.output.substr(at + 6));
}

// The form and the preview frame share one printer that writes to a PDF in a temporary directory.
// The frame draws a three-page stub report, and message boxes are captured in boxes_ instead of
// being shown.
class PrintDialog : public ::testing::Test {
protected:
    PrintDialog() {
        printer_.SetOutputFileName(QString::fromStdString(file_));
        frame_.SetReport(&report_);
    }
    std::vector<int> drawnPages() const { return report_.DrawnPages(); }

    // Members are built in declaration order. dir_ must come before file_, and printer_ and
    // report_ before frame_ and form_, because later initialisers use the earlier members.
    TempDir dir_;
    std::string file_ = dir_.file("druck.pdf");
    Printer printer_;
    StubReport report_{3};
    TPrintFrame frame_{nullptr, &printer_};
    TPrintForm form_{nullptr, &printer_};
    ScriptedMessageBoxes boxes_;
};

struct Choice {
    const char* name;
    const char* selection; // "alle", "aktuell" or "vonbis"
    const char* from;
    const char* to;
    const char* copies;
    int pagesPerSheetIndex;
    std::vector<int> drawn;
    int sheets;
    bool halves;
};

// Each row is one run of the dialog. The expected sheets follow from the pages drawn, for example
// three pages two to a sheet make ceil(3 / 2) = 2 sheets.
TEST_F(PrintDialog, EveryChoiceReachesTheFrame) {
    const Choice choices[] = {
        {"all pages", "alle", "   ", "   ", "001", 0, {1, 2, 3}, 3, false},
        {"copies with a blank", "alle", "   ", "   ", " 2", 0, {1, 2, 3, 1, 2, 3}, 6, false},
        {"two per sheet", "alle", "   ", "   ", "1", 1, {1, 2, 3}, 2, true},
        {"page shown", "aktuell", "   ", "   ", "001", 0, {2}, 1, false},
        {"page shown twice two up", "aktuell", "   ", "   ", "2", 1, {2, 2}, 2, true},
        {"range", "vonbis", "2", "2", "001", 0, {2}, 1, false},
        {"range to 0 runs to the end", "vonbis", "2", "0", "001", 0, {2, 3}, 2, false},
        {"range past the end", "vonbis", "001", "999", "001", 0, {1, 2, 3}, 3, false},
        {"no copies print nothing", "alle", "   ", "   ", "000", 0, {}, 0, false},
    };
    form_.ActiveFrame = &frame_;
    for (const Choice& c : choices) {
        // Deleting the last run's PDF makes sheetsIn count only this job, and lets the zero-copies
        // row see no file at all.
        std::filesystem::remove(file_);
        report_.drawn.clear();
        // With page 2 shown, the "aktuell" rows expect page 2 and nothing else.
        frame_.ShowPage(2);
        // Resetting the result means the mrOk check reflects this run's OK press, not the previous
        // one.
        form_.SetModalResult(mrNone);
        form_.rdoAlles->setChecked(std::string(c.selection) == "alle");
        form_.rdoAktuell->setChecked(std::string(c.selection) == "aktuell");
        form_.rdoVonBis->setChecked(std::string(c.selection) == "vonbis");
        form_.txtVon->SetText(c.from);
        form_.txtBis->SetText(c.to);
        form_.txtAnzahl->SetText(c.copies);
        form_.cboSeitenProBlatt->setCurrentIndex(c.pagesPerSheetIndex);
        // Calls the OK handler directly, without a visible window or focus changes.
        form_.BitBtn1->OnClick(form_.BitBtn1);
        EXPECT_EQ(form_.ModalResult(), mrOk) << c.name;
        EXPECT_EQ(drawnPages(), c.drawn) << c.name;
        EXPECT_EQ(sheetsIn(file_), c.sheets) << c.name;
        // A half of a landscape sheet is about 0.7 of a portrait sheet's width.
        for (const StubReport::Drawn& d : report_.drawn)
            EXPECT_EQ(d.width < printer_.PageWidth() * 0.8, c.halves) << c.name;
    }
    // No row opens a message box, including copies entered as " 2" with a leading blank.
    EXPECT_TRUE(boxes_.shown.empty());
}

// Entered as a user does, by Tab or a click, each field's number is
// replaced by what is typed: "2" over "001" copies is 2, never 201.
TEST_F(PrintDialog, TypedNumbersReplaceTheShownOnes) {
    // Each run starts from range 2 to 3 with one copy, so the expected drawn pages follow from the
    // single field that is typed over.
    struct Case {
        const char* field;
        const char* keys;
        std::vector<int> drawn; // of pages 2 to 3 and one copy before
    };
    const Case cases[] = {
        {"txtAnzahl", "2", {2, 3, 2, 3}},
        {"txtVon", "1", {1, 2, 3}},
        {"txtVon", "3", {3}},
        {"txtBis", "2", {2}},
    };
    form_.ActiveFrame = &frame_;
    form_.show();
    form_.activateWindow();
    // Tab and click focus work only on the active window, so the test waits until the form is
    // active.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form_; }));
    for (const Case& c : cases)
        for (FocusBy by : {FocusBy::Tab, FocusBy::Click}) {
            SCOPED_TRACE(std::string(c.field) + " by " + FocusByName(by));
            form_.rdoVonBis->setChecked(true);
            form_.txtVon->SetText("002");
            form_.txtBis->SetText("003");
            form_.txtAnzahl->SetText("001");
            report_.drawn.clear();
            // The field is looked up by object name, so each case's field string must match a
            // widget's name.
            auto* field = form_.findChild<TMaskEdit*>(QString::fromLatin1(c.field));
            ASSERT_NE(field, nullptr);
            ASSERT_TRUE(EnterField(field, by));
            QTest::keyClicks(field, c.keys);
            form_.BitBtn1->Click();
            EXPECT_EQ(drawnPages(), c.drawn);
        }
    EXPECT_TRUE(boxes_.shown.empty());
}

// A blank "from" or "to" in the range, and then a blank copy count, each show one message and
// leave the result at mrNone. Three messages in total, nothing drawn and no file.
TEST_F(PrintDialog, UnreadableNumberKeepsTheDialogOpen) {
    const std::pair<const char*, const char*> fields[] = {{"2", "   "}, {"   ", "3"}};
    form_.ActiveFrame = &frame_;
    form_.rdoVonBis->setChecked(true);
    for (const auto& [from, to] : fields) {
        form_.txtVon->SetText(from);
        form_.txtBis->SetText(to);
        form_.SetModalResult(mrNone);
        form_.BitBtn1->OnClick(form_.BitBtn1);
        EXPECT_EQ(form_.ModalResult(), mrNone);
        EXPECT_EQ(boxes_.LastText(), QStringLiteral("'' is not a valid integer value"));
    }
    form_.rdoAlles->setChecked(true);
    form_.txtAnzahl->SetText("   ");
    form_.BitBtn1->OnClick(form_.BitBtn1);
    EXPECT_EQ(form_.ModalResult(), mrNone);
    EXPECT_EQ(boxes_.shown.size(), 3u);
    EXPECT_TRUE(report_.drawn.empty());
    EXPECT_FALSE(std::filesystem::exists(file_));
}

// With no active frame, OK still closes the dialog with mrOk but draws nothing and writes no file.
TEST_F(PrintDialog, WithoutFrameOkClosesWithoutPrinting) {
    form_.ActiveFrame = nullptr;
    form_.BitBtn1->OnClick(form_.BitBtn1);
    EXPECT_EQ(form_.ModalResult(), mrOk);
    EXPECT_TRUE(report_.drawn.empty());
    EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(PrintDialog, EntriesStayAndStartAsDescribed) {
    EXPECT_TRUE(form_.rdoAlles->isChecked());
    EXPECT_EQ(form_.txtAnzahl->Text(), "001");
    EXPECT_EQ(form_.txtVon->Text(), "   ");
    EXPECT_EQ(form_.cboSeitenProBlatt->count(), 2);
    EXPECT_EQ(form_.cboSeitenProBlatt->currentText(), QStringLiteral("1 Seite pro Blatt"));
    EXPECT_EQ(form_.windowTitle(), QStringLiteral("Drucken"));
    form_.txtAnzahl->SetText("3");
    form_.show();
    form_.hide();
    form_.show();
    // The typed value survives hiding and showing the form, shown padded to the field's three
    // characters.
    EXPECT_EQ(form_.txtAnzahl->Text(), "3  ");
    // The printers are those the system lists, the chosen one selected.
    EXPECT_EQ(form_.cboPrinter->count(), printer_.Printers().size());
    EXPECT_EQ(form_.cboPrinter->currentIndex(), printer_.PrinterIndex());
    form_.hide();
}

// Both looks are checked in turn. The buttons must match a reference button given the same look,
// and the group box colour comes from the gradient for the new look and from clBtnFace for the old
// one.
TEST_F(PrintDialog, LookFollowsTheMainWindow) {
    form_.BitBtn1->SetCaption("");
    for (bool isNew : {true, false}) {
        form_.NewLook = isNew;
        form_.show();
        TLbButton reference;
        ApplyButtonLook(&reference, isNew);
        for (TLbButton* b : {form_.BitBtn1, form_.btnCancel}) {
            EXPECT_EQ(b->Style(), reference.Style()) << isNew;
            EXPECT_EQ(b->Color(), reference.Color()) << isNew;
        }
        // The gradient is sampled at the group box's top plus 7 pixels, taken as a fraction of
        // PaintBox1's height.
        const TColor expected =
            isNew ? GradientColor(kGradientBase,
                                  double(form_.GroupBox1->y() + 7) / form_.PaintBox1->height(), 0.7,
                                  false)
                  : clBtnFace;
        EXPECT_EQ(WidgetColor(form_.GroupBox1), expected);
        form_.hide();
    }
    // The caption was cleared before showing, and showing the form puts "OK" back.
    EXPECT_EQ(form_.BitBtn1->Caption(), "OK") << "an empty caption shows the hint";
}

// Valid indices run from 0 to Printers().size() - 1. One past the end and -1 both throw.
TEST_F(PrintDialog, ChoosingAPrinterOutsideTheListIsRefused) {
    EXPECT_THROW(printer_.SetPrinterIndex(printer_.Printers().size()), Exception);
    EXPECT_THROW(printer_.SetPrinterIndex(-1), Exception);
}

} // namespace
