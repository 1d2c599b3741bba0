// The settings file: written on the window's end, read on its start,
// kept whatever a hand-edited file holds.

#include <QCheckBox>
#include <QRadioButton>

#include <filesystem>

#include "Btchkbox.h"
#include "Convert.h"
#include "IniFile.h"
#include "MainFixture.h"
#include "MaskEdit.h"
#include "RadioGroup.h"

namespace {

// With no settings written beforehand, the window opens at the default place and size, and closing
// it writes the full set of defaults.
TEST_F(MainWindow, AFirstRunWritesTheDefaults) {
    Open();
    EXPECT_EQ(form->pos(), QPoint(100, 100));
    EXPECT_FALSE(form->isMaximized());
    // The pages fit below the caption band at the default size.
    EXPECT_EQ(form->size(), QSize(800, 600));
    Destroy();
    // The whole file is compared as text, so the order of the sections and keys is fixed, booleans
    // are 0 or 1, and label values keep the mask's leading zeros, as in "07.0" and "01".
    EXPECT_EQ(Settings(), "[Form]\n"
                          "Top=100\n"
                          "Left=100\n"
                          "InitMax=0\n"
                          "\n"
                          "[Optionen]\n"
                          "NewLook=1\n"
                          "ExcelExportMode=2\n"
                          "ZeigeExcel=1\n"
                          "\n"
                          "[Rangliste]\n"
                          "ShowDetails=1\n"
                          "ZeigeKategorie=0\n"
                          "\n"
                          "[Etiketten]\n"
                          "Offset_X=00.0\n"
                          "Offset_Y=00.0\n"
                          "Groesse_X=07.0\n"
                          "Groesse_Y=03.7\n"
                          "ErstesEtikett=01\n"
                          "Rahmen=1\n"
                          "ErsterReiter=0\n"
                          "BeideReiter=1\n");
}

TEST_F(MainWindow, EveryLabelSettingSurvivesARestart) {
    // Five different values, none a default: a setting written from or
    // read into the wrong field shows.
    Open();
    // None of these is a default, and the two toggles flip the other way: Rahmen goes from 1 to 0
    // and ErsterReiter from 0 to 1.
    form->txtOfsX->SetText("01.5");
    form->txtOfsY->SetText("02.5");
    form->txtEtikettX->SetText("08.1");
    form->txtEtikettY->SetText("04.2");
    form->txtErstesEtikett->SetText("05");
    form->chkEtikettenRahmen->setChecked(false);
    form->rdoErsterReiter->setChecked(true);
    form->SetModified(false);
    Destroy();

    // The second Open reads the file that the Destroy above wrote.
    Open();
    EXPECT_EQ(form->txtOfsX->Text(), "01.5");
    EXPECT_EQ(form->txtOfsY->Text(), "02.5");
    EXPECT_EQ(form->txtEtikettX->Text(), "08.1");
    EXPECT_EQ(form->txtEtikettY->Text(), "04.2");
    EXPECT_EQ(form->txtErstesEtikett->Text(), "05");
    EXPECT_FALSE(form->chkEtikettenRahmen->isChecked());
    EXPECT_TRUE(form->rdoErsterReiter->isChecked());
    // The two radio buttons exclude each other, so reading ErsterReiter=1 leaves BeideReiter
    // unticked.
    EXPECT_FALSE(form->rdoBeideReiter->isChecked());
    form->SetModified(false);
}

TEST_F(MainWindow, OddSettingsAreTakenAsFarAsTheyGoAndTheRestIsKept) {
    // The file has a comment line, a lower-case "[form]" section, odd-case keys, a foreign
    // section, values that are no numbers and an ExcelExportMode past the items.
    WriteSettings("; von Hand\n"
                  "[form]\n"
                  "top=abc\n"
                  "LEFT=250\n"
                  "InitMax=1\n"
                  "\n"
                  "[Fremd]\n"
                  "Schluessel=Wert\n"
                  "\n"
                  "[Optionen]\n"
                  "NewLook=0\n"
                  "ExcelExportMode=7\n"
                  "ZeigeExcel=ja\n"
                  "\n"
                  "[Rangliste]\n"
                  "ShowDetails=0\n"
                  "ZeigeKategorie=5\n"
                  "\n"
                  "[Etiketten]\n"
                  "Offset_X=1.5\n"
                  "Groesse_Y=04.2\n"
                  "ErsterReiter=1\n"
                  "BeideReiter=0\n"
                  "Rahmen=0\n");
    Open();
    // InitMax=1 is found under "[form]", so section names are matched without regard to case.
    EXPECT_TRUE(form->isMaximized());
    EXPECT_FALSE(form->chkNewLook->Checked());
    EXPECT_EQ(form->rdoExcelExportMode->ItemIndex(), 2);
    // "ja" is no 0 or 1, so the default, ticked, stays.
    EXPECT_TRUE(form->chkShowExcel->Checked());
    EXPECT_FALSE(form->chkDetails->isChecked());
    EXPECT_TRUE(form->chkIncludeClass->isChecked());
    // What does not fit the mask is taken as the edit makes it.
    EXPECT_EQ(form->txtOfsX->Text(), "1 . ");
    // "04.2" fits the mask, so it is taken unchanged.
    EXPECT_EQ(form->txtEtikettY->Text(), "04.2");
    EXPECT_TRUE(form->rdoErsterReiter->isChecked());
    EXPECT_FALSE(form->rdoBeideReiter->isChecked());
    EXPECT_FALSE(form->chkEtikettenRahmen->isChecked());
    Destroy();

    // Reading back after Destroy shows that the rewrite keeps the foreign section and the leading
    // comment.
    IniFile ini(dir.file("kavalkado.ini"));
    EXPECT_EQ(ini.ReadString("Fremd", "Schluessel", ""), "Wert");
    // rfind with position 0 returns 0 only when the file still starts with the comment.
    EXPECT_EQ(Settings().rfind("; von Hand\n", 0), 0u);
    EXPECT_TRUE(ini.ReadBool("Form", "InitMax", false));
    // The position of the maximised window replaces what was no number.
    int32_t top = 0;
    // Only the kind of value is checked here, a number, not the place itself.
    EXPECT_TRUE(TryStrToInt(ini.ReadString("Form", "Top", ""), top));
    EXPECT_EQ(ini.ReadString("Optionen", "ExcelExportMode", ""), "2");
    EXPECT_EQ(ini.ReadString("Optionen", "ZeigeExcel", ""), "1");
    EXPECT_EQ(ini.ReadString("Rangliste", "ZeigeKategorie", ""), "1");
    // The raw text is searched, so the spaces inside "1 . " are checked as they were written.
    EXPECT_NE(Settings().find("Offset_X=1 . \n"), std::string::npos);
    EXPECT_EQ(ini.ReadString("Etiketten", "ErsterReiter", ""), "1");
    EXPECT_EQ(ini.ReadString("Etiketten", "BeideReiter", ""), "0");
}

// Each case gives the stored text, the item index shown, and the text written back: "7" lies past
// the items and becomes 2, "-3" selects nothing, and "zwei" falls back to 2.
TEST_F(MainWindow, AnExcelModeOutsideTheItemsIsBroughtInside) {
    struct Case {
        const char* stored;
        int index;
        const char* written;
    };
    const Case cases[] = {{"1", 1, "1"}, {"7", 2, "2"}, {"-3", -1, "-1"}, {"zwei", 2, "2"}};
    for (const Case& c : cases) {
        // Each file holds this one key alone, so every other setting takes its default.
        WriteSettings(std::string("[Optionen]\nExcelExportMode=") + c.stored + "\n");
        Open();
        EXPECT_EQ(form->rdoExcelExportMode->ItemIndex(), c.index) << c.stored;
        Destroy();
        EXPECT_EQ(IniFile(dir.file("kavalkado.ini")).ReadString("Optionen", "ExcelExportMode", ""),
                  c.written)
            << c.stored;
    }
}

TEST_F(MainWindow, AMovedWindowReopensWhereItWasLeft) {
    Open();
    // The window is moved after Open, so Destroy must write the new place, Top=140 and Left=320,
    // for the second Open to use.
    form->move(320, 140);
    Destroy();
    Open();
    EXPECT_EQ(form->pos(), QPoint(320, 140));
}

TEST_F(MainWindow, ASettingsFileThatCannotBeWrittenIsReported) {
    Open();
    // A folder in the file's place: nothing can be written there.
    std::filesystem::create_directory(dir.file("kavalkado.ini"));
    Destroy();
    // Exactly one message box is shown, and it names the full path.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              QString::fromStdString("Unable to write to " + dir.file("kavalkado.ini")));
}

} // namespace
