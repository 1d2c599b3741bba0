// File names with umlauts through every way a name reaches the file
// system from the window: the three exports and what opens them, the
// sponsor picture kept in the event file and its backup copy, the mail's
// attachments and the settings file. Each file must be found under
// exactly the name the user chose; a name the program cannot keep is
// refused and named. Dialogs are scripted; no program starts.

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <filesystem>
#include <set>

#include "Btchkbox.h"
#include "JpegFixtures.h"
#include "MailForm.h"
#include "Printrangliste.h"
#include "Printstartliste.h"
#include "RecordedMail.h"
#include "ReportWindow.h"

namespace {

namespace fs = std::filesystem;

// What a started program was given, in the bytes it receives.
std::string SystemBytes(const QString& argument) {
    return QFile::encodeName(argument).toStdString();
}

// Names as a user types them: umlauts, ß, é, the euro sign (one of the
// bytes 0x80 to 0x9F of Windows-1252) and blanks.
const std::vector<std::string> kNames = {
    "Rangliste Könner", "Jürg Müller", "Straße", "Café été", "Preis 5 €", "Ä Ö Ü ä ö ü ß",
};

// Names with characters Windows-1252 has no byte for.
const std::vector<std::string> kForeignNames = {"Łódź", "Ritt Ω"};

class FileNames : public ReportWindow {
protected:
    void SetUp() override {
        ReportWindow::SetUp();
        form->Posten->Add()->Titel = "Start";
        StarterData* p = form->Starter->Add();
        p->Id = p->StartNummer = 1;
        p->Reiter[0] = "Anna";
        p->EMail[0] = "anna@example.ch";
        form->SyncAllValueLists();
    }
    // The names in the test's folder, but for the settings file.
    std::set<std::string> FilesInFolder() const {
        std::set<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(dir.path()))
            if (e.path().filename() != "kavalkado.ini")
                names.insert(e.path().filename().string());
        return names;
    }
};

struct Export {
    const char* extension;
    QAction* TMainForm::*action;
};
const Export kExports[] = {
    {".xls", &TMainForm::actExportExcel},
    {".html", &TMainForm::actExportHTML},
    {".pdf", &TMainForm::actExportPDF},
};

TEST_F(FileNames, ExportsAreWrittenAndOpenedUnderTheChosenName) {
    ShowPage(form->tabAuswertung);
    form->chkShowExcel->SetChecked(true);
    std::set<std::string> expected;
    for (const std::string& name : kNames) {
        for (const Export& e : kExports) {
            const std::string file = name + e.extension;
            expected.insert(file);
            dialogs.answers = {Path(file)};
            (form.get()->*e.action)->trigger();
            EXPECT_TRUE(fs::exists(dir.file(file))) << file;
            // The program that shows it gets the very file.
            const std::string opened = e.extension == std::string(".pdf")
                                           ? launches().back().back()
                                           : SystemBytes(programs.started.back().arguments.last());
            EXPECT_EQ(opened, dir.file(file));
            EXPECT_TRUE(fs::exists(opened)) << opened;
        }
    }
    EXPECT_EQ(FilesInFolder(), expected);
    EXPECT_EQ(programs.started.size(), 2 * kNames.size());
    EXPECT_EQ(launches().size(), kNames.size());
    EXPECT_TRUE(boxes.shown.empty()) << boxes.LastText().toStdString();
    EXPECT_EQ(FileText(dir.file("Preis 5 €.pdf")).rfind("%PDF-", 0), 0u);
}

TEST_F(FileNames, ANameTheEventCannotKeepIsRefusedAndNamed) {
    ShowPage(form->tabAuswertung);
    form->chkShowExcel->SetChecked(true);
    form->txtSponsorFile->setText(Path("alt.jpg"));
    for (const std::string& name : kForeignNames) {
        const QString shown = QString::fromStdString(name);
        for (const Export& e : kExports) {
            boxes.shown.clear();
            dialogs.answers = {Path(name + e.extension)};
            (form.get()->*e.action)->trigger();
            ASSERT_EQ(boxes.shown.size(), 1u) << name << e.extension;
            EXPECT_TRUE(
                boxes.shown[0].text.startsWith("Der Dateiname „" + Path(name + e.extension)))
                << boxes.shown[0].text.toStdString();
            EXPECT_TRUE(boxes.shown[0].text.contains(shown));
        }
        boxes.shown.clear();
        dialogs.answers = {Path(name + ".jpg")};
        form->btnChooseSponsorClick();
        ASSERT_EQ(boxes.shown.size(), 1u) << name;
        EXPECT_TRUE(boxes.shown[0].text.contains(shown));
        EXPECT_EQ(form->txtSponsorFile->text(), Path("alt.jpg"));
    }
    EXPECT_TRUE(FilesInFolder().empty());
    EXPECT_TRUE(programs.started.empty());
    EXPECT_TRUE(launches().empty());

    // Typed into the edit, the name is told where the list would show it.
    form->txtSponsorFile->setText(Path("Łódź.jpg"));
    form->chkSponsorStart->SetChecked(true);
    boxes.shown.clear();
    ShowPage(form->tabStartliste);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains("Łódź.jpg"));
    EXPECT_FALSE(form->Startliste->Sponsor().HasPicture());
}

// The picture's name is kept in the event file as Windows-1252 text; the
// event saved with its backup copy and opened again from that copy still
// finds the picture, in the preview and in the PDF.
TEST_F(FileNames, TheSponsorPictureIsFoundThroughSaveBackupAndOpen) {
    const std::string picture = "Sponsor Müller €.jpg";
    WriteBytes(dir.file(picture), MakeJpeg({760, 150}));
    dialogs.answers = {Path(picture)};
    form->btnChooseSponsorClick();
    EXPECT_EQ(form->txtSponsorFile->text(), Path(picture));
    form->chkSponsorRang->SetChecked(true);
    form->chkSponsorStart->SetChecked(true);
    ShowPage(form->tabAuswertung);
    EXPECT_TRUE(form->Rangliste->Sponsor().HasPicture());
    EXPECT_EQ(form->Rangliste->Bottom(), 460);
    dialogs.answers = {Path("Rangliste Könner.pdf")};
    form->actExportPDF->trigger();
    EXPECT_NE(FileText(dir.file("Rangliste Könner.pdf")).find("/Subtype /Image"),
              std::string::npos);

    form->BackupDirectory = Path("Sicherung Jürg €/");
    form->acBackup->setChecked(true);
    dialogs.answers = {Path("Ritt Könner.pat")};
    form->acSaveAs->trigger();
    const std::string copy = dir.file("Sicherung Jürg €/Ritt Könner.pat");
    ASSERT_TRUE(fs::exists(dir.file("Ritt Könner.pat")));
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_NE(FileText(copy).find(Utf8ToAnsi(dir.file(picture))), std::string::npos);

    form->txtSponsorFile->setText(QString());
    ASSERT_TRUE(form->LoadEvent(QString::fromStdString(copy)));
    EXPECT_EQ(form->txtSponsorFile->text(), Path(picture));
    ShowPage(form->tabStartliste);
    EXPECT_TRUE(form->Startliste->Sponsor().HasPicture());
    EXPECT_TRUE(boxes.shown.empty()) << boxes.LastText().toStdString();
}

// The event file's own name is kept nowhere as text: a name with letters
// Windows-1252 has none for is saved, backed up, opened and saved again
// under exactly that name.
TEST_F(FileNames, AnEventFileMayHaveLettersOutsideWindows1252InItsName) {
    const QString name = Path("Ritt łódź.pat");
    form->txtTitel->setText("Herbstritt");
    form->BackupDirectory = Path("Sicherung Łódź/");
    form->acBackup->setChecked(true);
    dialogs.answers = {name};
    form->acSaveAs->trigger();
    EXPECT_TRUE(fs::exists(dir.file("Ritt łódź.pat")));
    EXPECT_TRUE(fs::exists(dir.file("Sicherung Łódź/Ritt łódź.pat")));
    EXPECT_EQ(form->windowTitle(), "Kavalkado - " + name);

    form->acNew->trigger();
    dialogs.answers = {name};
    form->acOpen->trigger();
    EXPECT_EQ(form->txtTitel->text(), "Herbstritt");
    EXPECT_EQ(form->Starter->Count(), 1);
    EXPECT_EQ(form->FileName, name);

    form->txtTitel->setText("Herbstritt 2");
    form->acSave->trigger();
    EXPECT_FALSE(form->IsModified());
    EXPECT_TRUE(fs::exists(dir.file("Ritt łódź.bak")));
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.LastText().toStdString();
}

TEST_F(FileNames, MailAttachmentsAreFoundUnderTheirNames) {
    TMailForm mail;
    MailForm = &mail;
    RecordedMail recorded;
    const MailClient previousClient = SetMailClient({});
    UseDesktopMailProgram();
    {
        ScopedDataHome home(dir.file("Daten Jürg €"));
        ShowPage(form->tabAuswertung);
        form->actSendEmail->trigger();
        ASSERT_EQ(recorded.sent.size(), 1u) << boxes.LastText().toStdString();
        const std::string folder = dir.file("Daten Jürg €/kavalkado/E-Mail/");
        std::vector<std::string> attached;
        for (const QString& path : recorded.sent[0].attachments)
            attached.push_back(SystemBytes(path));
        EXPECT_EQ(attached,
                  (std::vector<std::string>{folder + "Rangliste.html", folder + "Rangliste.pdf",
                                            folder + "Statistik.pdf"}));
        for (const std::string& path : attached)
            EXPECT_GT(fs::file_size(path), 0u) << path;
        // The holder shows the paths as they are named.
        EXPECT_EQ(mail.lstAttachments->item(0)->text(),
                  QString::fromStdString(folder + "Rangliste.html"));
    }
    {
        // Files in a folder the program cannot name: no mail, and the user
        // learns why.
        ScopedDataHome home(dir.file("Łódź"));
        boxes.shown.clear();
        ShowPage(form->tabStartliste);
        form->actSendEmail->trigger();
        EXPECT_EQ(recorded.sent.size(), 1u);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(boxes.shown[0].text.contains("nicht speichern kann"))
            << boxes.shown[0].text.toStdString();
        EXPECT_FALSE(fs::exists(dir.file("Łódź")));
    }
    SetMailClient(previousClient);
    MailForm = nullptr;
}

// The settings file beside a program in a folder with umlauts.
TEST(SettingsFileName, TheSettingsAreKeptUnderTheirNameAndAFailureNamesIt) {
    TempDir dir;
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    RecordedSounds sounds;
    UseProgramFont();
    const std::string folder = dir.file("Einstellungen Jürg €");
    fs::create_directory(folder);
    const std::string settings = folder + "/kavalkado.ini";
    auto form = std::make_unique<TMainForm>(nullptr, settings);
    form->move(321, 141);
    form.reset();
    ASSERT_TRUE(fs::exists(settings));
    form = std::make_unique<TMainForm>(nullptr, settings);
    EXPECT_EQ(form->pos(), QPoint(321, 141));
    fs::remove(settings);
    fs::create_directory(settings); // nothing can be written there now
    form.reset();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QString::fromStdString("Unable to write to " + settings));
}

} // namespace
