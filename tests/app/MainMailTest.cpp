// The mail command of the main window: the page shown decides the list,
// the reports write the files into the private folder, the riders of the
// listed patrols become the recipients, and a failed export sends nothing.
// The mail program is a recording stand-in; nothing starts.

#include <QLineEdit>
#include <filesystem>

#include "MailForm.h"
#include "MailProgram.h"
#include "MainFixture.h"
#include "PageControl.h"
#include "Printbase.h"
#include "Printdialog.h"
#include "QtAnsi.h"
#include "RecordedMail.h"
#include "RunTool.h"

namespace {

namespace fs = std::filesystem;

class MailCommand : public MainWindow {
protected:
    void SetUp() override {
        PrintForm = &print;
        MailForm = &mail;
        previousSink_ =
            SetReportMessageSink([](const AnsiString& text) { ShowMessage(ToQString(text)); });
        previousClient_ = SetMailClient({});
        UseDesktopMailProgram();
        Open();
        form->txtTitel->setText(QStringLiteral("Herbstritt Bülach"));
        form->Posten->Add()->Titel = "Start";
        const char* addresses[][2] = {{"anna@example.ch", "beat@example.ch"},
                                      {"cilly@example.ch", ""},
                                      {"", "dora@example.ch"},
                                      {"eva@example.ch", "eva@example.ch"}};
        for (const auto& pair : addresses) {
            StarterData* p = form->Starter->Add();
            p->Id = form->Starter->Count();
            p->StartNummer = p->Id;
            p->Kategorie = p->Id % 2 + 1; // 1: patrols 2 and 4
            p->Reiter[0] = "Reiter " + std::to_string(p->Id);
            p->EMail[0] = pair[0];
            p->EMail[1] = pair[1];
        }
        form->SyncAllValueLists();
    }
    void TearDown() override {
        Destroy();
        SetMailClient(previousClient_);
        SetReportMessageSink(previousSink_);
        MailForm = nullptr;
        PrintForm = nullptr;
    }
    // The mail's files, in the window's data folder (see MainWindow).
    std::string folder() const { return dir.file("daten/kavalkado/E-Mail/"); }
    QString attached(const char* name) const { return QString::fromStdString(folder() + name); }
    void sendFrom(QWidget* page) {
        form->Pages->setCurrentWidget(page);
        ASSERT_TRUE(form->actSendEmail->isEnabled());
        form->actSendEmail->trigger();
    }

    TPrintForm print;
    TMailForm mail;
    RecordedMail recorded;
    ScriptedMessageBoxes boxes;

private:
    ReportMessageSink previousSink_;
    MailClient previousClient_;
};

TEST_F(MailCommand, TheStartListGoesToEveryRiderWithItsTwoFiles) {
    sendFrom(form->tabStartliste);
    ASSERT_EQ(recorded.sent.size(), 1u);
    const MailToSend& sent = recorded.sent[0];
    EXPECT_EQ(sent.subject, "Startliste Herbstritt Bülach");
    EXPECT_EQ(sent.bodyLines.value(2), "anbei findest du die Startliste zum Herbstritt Bülach");
    EXPECT_EQ(sent.bcc, (QStringList{"anna@example.ch", "beat@example.ch", "cilly@example.ch",
                                     "dora@example.ch", "eva@example.ch", "eva@example.ch"}));
    EXPECT_TRUE(sent.to.isEmpty());
    EXPECT_EQ(sent.attachments,
              (QStringList{attached("Startliste.html"), attached("Startliste.pdf")}));
    EXPECT_NE(FileText(folder() + "Startliste.html").find("Herbstritt"), std::string::npos);
    EXPECT_EQ(runTool({"qpdf", "--check", folder() + "Startliste.pdf"}).status, 0);
    // The holder shows what went out.
    EXPECT_EQ(mail.txtSubject->text(), sent.subject);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MailCommand, ARankingOfOneCategoryGoesToThatCategorysRiders) {
    form->cboKategorie2->setCurrentIndex(1);
    sendFrom(form->tabAuswertung);
    ASSERT_EQ(recorded.sent.size(), 1u) << boxes.LastText().toStdString();
    const MailToSend& sent = recorded.sent[0];
    EXPECT_EQ(sent.subject, "Rangliste Herbstritt Bülach");
    // Patrols 2 and 4, in the order the evaluation left them.
    QStringList bcc = sent.bcc;
    bcc.sort();
    EXPECT_EQ(bcc, (QStringList{"cilly@example.ch", "eva@example.ch", "eva@example.ch"}));
    EXPECT_EQ(sent.attachments, (QStringList{attached("Rangliste.html"), attached("Rangliste.pdf"),
                                             attached("Statistik.pdf")}));
    for (const char* pdf : {"Rangliste.pdf", "Statistik.pdf"})
        EXPECT_EQ(runTool({"qpdf", "--check", folder() + pdf}).status, 0) << pdf;
}

// The start list keeps the category the ranking page showed last: its mail
// goes to that category's riders and says in its subject and its files that
// it holds only that category.
TEST_F(MailCommand, AStartListOfOneCategoryNamesItInTheSubject) {
    form->cboKategorie2->setCurrentIndex(1);
    form->Pages->setCurrentWidget(form->tabAuswertung);
    sendFrom(form->tabStartliste);
    ASSERT_EQ(recorded.sent.size(), 1u) << boxes.LastText().toStdString();
    const MailToSend& sent = recorded.sent[0];
    const QString category = "Kategorie " + form->cboKategorie2->itemText(1);
    EXPECT_EQ(sent.subject, "Startliste Herbstritt Bülach - " + category);
    QStringList bcc = sent.bcc;
    bcc.sort();
    EXPECT_EQ(bcc, (QStringList{"cilly@example.ch", "eva@example.ch", "eva@example.ch"}));
    EXPECT_NE(FileText(folder() + "Startliste.html").find(FromQString(category)),
              std::string::npos);
    EXPECT_NE(runTool({"pdftotext", folder() + "Startliste.pdf", "-"})
                  .output.find(category.toStdString()),
              std::string::npos);
}

TEST_F(MailCommand, AFileThatCannotBeReplacedIsToldAndNothingGoesOut) {
    sendFrom(form->tabStartliste);
    ASSERT_EQ(recorded.sent.size(), 1u);
    // Last time's PDF stays no more: its name is taken by a folder now.
    fs::remove(folder() + "Startliste.pdf");
    fs::create_directories(folder() + "Startliste.pdf/inhalt");
    sendFrom(form->tabStartliste);
    EXPECT_EQ(recorded.sent.size(), 1u);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Fehler: ")) << boxes.LastText().toStdString();
    EXPECT_FALSE(fs::exists(folder() + "Startliste.html"));
}

TEST_F(MailCommand, WithoutAnAddressTheUserIsTold) {
    for (int32_t i = 1; i <= form->Starter->Count(); ++i)
        form->Starter->At(i)->EMail[0] = form->Starter->At(i)->EMail[1] = "";
    sendFrom(form->tabStartliste);
    EXPECT_TRUE(recorded.sent.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Keine Empfänger mit gültiger E-Mail-Adresse.");
}

} // namespace
