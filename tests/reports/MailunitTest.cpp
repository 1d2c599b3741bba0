// The mail of a list over plain data: its message, its recipients, the
// check that keeps hostile addresses away from the mail program, the
// private folder of its files, and what happens when a file cannot be
// written.

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "MailTestSupport.h"
#include "Mailunit.h"
#include "Printbase.h"
#include "StubReport.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

// Converts UTF-8 test strings to the program's AnsiString encoding, so expected lines with umlauts
// such as "Grüsse" compare in the encoding the mail code produces.
std::vector<AnsiString> Ansi(const std::vector<std::string>& utf8) {
    std::vector<AnsiString> out;
    for (const std::string& s : utf8)
        out.push_back(Utf8ToAnsi(s));
    return out;
}

// Returns the permission bits, including the setuid, setgid and sticky bits kept by the 07777
// mask, or -1 when stat fails, so a folder that was never made cannot pass a 0700 check.
int ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Records what the user is told and what reaches the mail program, in one
// sequence, so a test can see what came first.
class MailTest : public ::testing::Test {
protected:
    // Both hooks append to events_, so a test can check whether the user was told before the mail
    // was handed over; the client answers 0 for every hand-over, which the tests expect back as
    // the result of a send that reached it.
    void SetUp() override {
        previousSink_ = SetReportMessageSink([this](const AnsiString& text) {
            events_.push_back("message");
            messages_.push_back(AnsiToUtf8(text));
        });
        previousClient_ = SetMailClient([this](const MailHandOver& mail) {
            events_.push_back("handed over");
            handedOver_.push_back(mail);
            return 0;
        });
    }
    // Puts back the hooks saved in SetUp; otherwise later tests would call lambdas that capture
    // this destroyed fixture.
    void TearDown() override {
        SetReportMessageSink(previousSink_);
        SetMailClient(previousClient_);
    }

    // The expected attachment folder, with a trailing slash because MailAttachmentFolder is
    // compared to it as a string and file names are appended to it directly.
    std::string folder() const { return (data_.path() / "kavalkado" / "E-Mail").string() + "/"; }

    // data_ is declared before dataHome_, so the temporary folder exists when XDG_DATA_HOME is
    // pointed at it, and in reverse destruction order the variable is restored before the folder
    // goes away.
    TempDir data_;
    ScopedEnv dataHome_{"XDG_DATA_HOME", data_.path().string()};
    std::vector<std::string> events_;
    std::vector<std::string> messages_;
    std::vector<MailHandOver> handedOver_;

private:
    ReportMessageSink previousSink_;
    MailClient previousClient_;
};

// Needs no fixture because ListMailMessage only builds text: attachments are the given folder plus
// fixed file names, two for the start list and three for the ranking.
TEST(MailMessageTest, EachListHasItsSubjectTextAndFiles) {
    const MailMessage start = ListMailMessage(MailList::Startliste, Utf8ToAnsi("Herbstritt Bülach"),
                                              "/data/kavalkado/E-Mail/");
    EXPECT_EQ(AnsiToUtf8(start.Subject), "Startliste Herbstritt Bülach");
    EXPECT_EQ(
        start.Lines,
        Ansi({"Lieber Teilnehmer", "", "anbei findest du die Startliste zum Herbstritt Bülach",
              "im HTML und PDF Format. Falls dein Reitpartner keine Emailadresse",
              "angegeben hat, teile ihm bitte eure Startzeit mit.", "", "Viel Erfolg",
              "die Organisatoren", ""}));
    EXPECT_EQ(start.Attachments,
              (std::vector<AnsiString>{"/data/kavalkado/E-Mail/Startliste.html",
                                       "/data/kavalkado/E-Mail/Startliste.pdf"}));

    // With an empty title, both the subject and the "zum" line keep their trailing blank; the
    // ranking text has no partner hint and closes with "Viele Grüsse".
    const MailMessage rang = ListMailMessage(MailList::Rangliste, "", "/f/");
    EXPECT_EQ(rang.Subject, "Rangliste "); // the blank stays with an empty title
    EXPECT_EQ(rang.Lines,
              Ansi({"Lieber Teilnehmer", "", "anbei findest du die Rangliste zum ",
                    "im HTML und PDF Format.", "", "Viele Grüsse", "die Organisatoren", ""}));
    EXPECT_EQ(rang.Attachments, (std::vector<AnsiString>{"/f/Rangliste.html", "/f/Rangliste.pdf",
                                                         "/f/Statistik.pdf"}));
}

TEST(MailRecipientsTest, FilteredPatrolsInListOrderRiderOneFirstDuplicatesKept) {
    StarterListe starter;
    AddPatrols(starter, {{"Anna", "anna@example.ch", "Beat", "", 1},
                         {"Cilly", "c@example.ch", "Dora", "d@example.ch", 2},
                         {"Eva", "", "Fritz", "hof@example.ch", 1},
                         {"Gabi", "hof@example.ch", "", "hof@example.ch", 1}});
    EXPECT_EQ(MailRecipientEntries(starter).size(), 6u);
    int32_t kategorie = 1;
    // SetFilter gets a pointer, so kategorie must outlive the MailRecipientEntries call below.
    starter.SetFilter(&kategorie);
    EXPECT_EQ(MailRecipientEntries(starter),
              (std::vector<AnsiString>{"Anna<anna@example.ch>", "Fritz<hof@example.ch>",
                                       "Gabi<hof@example.ch>", "<hof@example.ch>"}));
}

// The name is everything before the last "<" and the address lies between it and ">"; an empty
// name is replaced by the address, and the class passed in is returned unchanged.
TEST(SplitAddressTest, NameEndsAtTheLastAngleAndAnEmptyNameShowsTheAddress) {
    struct Case {
        const char* entry;
        const char* name;
        const char* address;
    };
    for (const Case& c : std::vector<Case>{
             {"Anna Muster<anna@example.ch>", "Anna Muster", "anna@example.ch"},
             {"<anna@example.ch>", "anna@example.ch", "anna@example.ch"},
             // A name holding "<" keeps it; the address is what follows the last one.
             {"Max <Mäxli> Muster<max@example.ch>", "Max <Mäxli> Muster", "max@example.ch"},
             {"Team <3<team@example.ch>", "Team <3", "team@example.ch"},
         }) {
        const MailRecipient r = SplitAddress(Utf8ToAnsi(c.entry), kMailBcc);
        EXPECT_EQ(r.Class, kMailBcc);
        EXPECT_EQ(AnsiToUtf8(r.Name), c.name) << c.entry;
        EXPECT_EQ(AnsiToUtf8(r.Address), c.address) << c.entry;
    }
}

// Address of a rider: does the entry "Name<address>" match the recipient
// pattern, and is the address safe to hand to the mail program?
TEST(RecipientCheckTest, HostileAddressesNeverPassTheCheck) {
    // matchesPattern is about the whole "Name<address>" entry, while safe is about the bare
    // address; an address can pass the pattern and still be refused as unsafe.
    struct Case {
        std::string address;
        bool matchesPattern;
        bool safe;
    };
    // Only two addresses fail the pattern, "a@localhost" and "a.b@example", both with a domain
    // that has no dot. The length cases are 250 + 5 = 255 bytes, which is refused, and 249 + 5 =
    // 254 bytes, which passes.
    const std::vector<Case> cases = {
        {"anna.muster@example.ch", true, true},
        {"a+ritt_2026@reitverein-x.example.ch", true, true},
        {"a@localhost", false, false},
        {"-oProxyCommand=x@example.ch", true, false},
        {"a@example.ch',x@evil.example", true, false},
        {"a@example.ch,x@evil.example", true, false},
        {"a@example.ch',attachment='/home/u/.ssh/id_rsa", true, false},
        {"a@example.ch;x@evil.example", true, false},
        {"anna muster@example.ch", true, false},
        {"a@example.ch\nBcc: x@evil.example", true, false},
        {"a@example.ch\r", true, false},
        {"\"a\"@example.ch", true, false},
        {"a\\b@example.ch", true, false},
        {"a%40b@example.ch", true, false},
        {"(a)@example.ch", true, false},
        {"[a]@example.ch", true, false},
        {"a:b@example.ch", true, false},
        {"a@b@example.ch", true, false},
        {"a.b@example", false, false},
        {"\xe4@example.ch", true, false}, // "ä" in Windows-1252
        {"a\t@example.ch", true, false},
        // Field separators of a mailto address, and what decodes into them.
        {"a@example.ch?attach=/etc/passwd", true, false},
        {"a?attach=/etc/passwd@example.ch", true, false},
        {"a@example.ch&bcc=x@evil.example", true, false},
        {"a&bcc=x@example.ch", true, false},
        {"a=b@example.ch", true, false},
        {"a@exa=mple.ch", true, false},
        {"a@example.ch%3Fattach%3D%2Fetc%2Fpasswd", true, false},
        {"a/../b@example.ch", true, false},
        {"a@example.ch/x", true, false},
        {"a#b@example.ch", true, false},
        {"a@example.ch#x", true, false},
        {"a@ex_ample.ch", true, false},
        {"a@ex+ample.ch", true, false},
        {"@example.ch", true, false},
        {std::string(250, 'a') + "@x.ch", true, false}, // 255 bytes
        {std::string(249, 'a') + "@x.ch", true, true},  // 254 bytes
    };
    // The pattern is checked on an entry the way the recipient list builds it, and the safety
    // check on the address alone.
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesRecipientPattern("Rider<" + c.address + ">"), c.matchesPattern)
            << c.address;
        EXPECT_EQ(IsSafeMailAddress(c.address), c.safe) << c.address;
    }
}

TEST_F(MailTest, OnlySafeAddressesAreHandedOverAndTheRefusedAreNamedFirst) {
    // Of the eight entries, three go through: Anna, Beat and the nameless duplicate of Anna. Three
    // are unsafe (Mallory, Opt, Zeile), and two miss the pattern ("Lokal", "kein Eintrag").
    const std::vector<AnsiString> bcc = {
        "Anna<anna@example.ch>", "Mallory<a@example.ch',x@evil.example>",
        "Lokal<a@localhost>",    "Opt<-oX=y@example.ch>",
        "Beat<beat@example.ch>", "Zeile<a@example.ch\nBcc: x@evil.example>",
        "<anna@example.ch>",     "kein Eintrag",
    };
    // The first three arguments are empty, which is why no To recipient is expected below.
    EXPECT_EQ(MapiSend("", {}, {}, bcc, "Betreff", {"Text"}, {}), 0);
    ASSERT_EQ(handedOver_.size(), 1u);
    EXPECT_EQ(handedOver_[0].Bcc,
              (std::vector<AnsiString>{"anna@example.ch", "beat@example.ch", "anna@example.ch"}));
    EXPECT_TRUE(handedOver_[0].To.empty());
    // The refusal notice comes as one message, and it comes before the hand-over.
    EXPECT_EQ(events_, (std::vector<std::string>{"message", "handed over"}));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("Mallory<a@example.ch',x@evil.example>"), std::string::npos);
    EXPECT_NE(messages_[0].find("Opt<-oX=y@example.ch>"), std::string::npos);
    EXPECT_NE(messages_[0].find("Zeile<a@example.ch\nBcc: x@evil.example>"), std::string::npos);
    // Missed by the pattern: left out without a word, as the pattern leaves them.
    EXPECT_EQ(messages_[0].find("localhost"), std::string::npos);
}

// Three Bcc sets with no usable address: an empty set, a set of pattern misses only, and a set
// with one unsafe address only. The "Org<>" entries carry an empty address.
TEST_F(MailTest, WithoutARecipientNothingIsHandedOverAndTheUserIsTold) {
    for (const std::vector<AnsiString>& bcc :
         {std::vector<AnsiString>{}, std::vector<AnsiString>{"Lokal<a@localhost>", "x"},
          std::vector<AnsiString>{"Opt<-oX=y@example.ch>"}}) {
        messages_.clear();
        // Each send returns -1. For the unsafe set a refusal notice may come first, so only the
        // last message is checked.
        EXPECT_EQ(MapiSend("Org<>", {"Org<>"}, {}, bcc, "S", {"T"}, {}), -1);
        ASSERT_FALSE(messages_.empty());
        EXPECT_EQ(messages_.back(), "Keine Empfänger mit gültiger E-Mail-Adresse.");
    }
    // Checked once after the loop, which proves that none of the three sends reached the mail
    // client.
    EXPECT_TRUE(handedOver_.empty());
}

// Of three attachments, one does not exist and one is a directory, so only the regular file
// "da.pdf" is attached.
TEST_F(MailTest, SendMailSendsToTheRidersInBlindCopyAndLeavesOutMissingFiles) {
    const std::string there = data_.file("da.pdf");
    std::ofstream(there) << "x";
    fs::create_directory(data_.path() / "ordner.pdf");
    MailFields fields;
    fields.Subject = "Rangliste Test";
    fields.Lines = {"a", "", "b", ""};
    fields.Recipients = {"Anna<anna@example.ch>", "Beat<beat@example.ch>"};
    fields.Attachments = {data_.file("fehlt.html"), there, data_.file("ordner.pdf")};
    EXPECT_EQ(SendMail(fields), 0);
    ASSERT_EQ(handedOver_.size(), 1u);
    const MailHandOver& mail = handedOver_[0];
    // The sender of the holder's first values fails the pattern: no TO.
    EXPECT_TRUE(mail.To.empty());
    EXPECT_EQ(mail.Originator.Name, "Patrouillenritt Organisator");
    EXPECT_EQ(mail.Bcc, (std::vector<AnsiString>{"anna@example.ch", "beat@example.ch"}));
    EXPECT_EQ(mail.Subject, "Rangliste Test");
    EXPECT_EQ(mail.Lines, fields.Lines);
    EXPECT_EQ(mail.Attachments, std::vector<AnsiString>{there});

    // Once a sender address is set, it becomes both the To recipient and the originator's address.
    fields.AbsenderEmail = "org@example.ch";
    EXPECT_EQ(SendMail(fields), 0);
    EXPECT_EQ(handedOver_.back().To, std::vector<AnsiString>{"org@example.ch"});
    EXPECT_EQ(handedOver_.back().Originator.Address, "org@example.ch");
}

// MailAttachmentFolder creates both the folder and its "kavalkado" parent with mode 0700, and
// returns the path with a trailing slash.
TEST_F(MailTest, TheFolderIsPrivateToTheUser) {
    EXPECT_EQ(MailAttachmentFolder(), folder());
    EXPECT_EQ(ModeOf(folder()), 0700);
    EXPECT_EQ(ModeOf((data_.path() / "kavalkado").string()), 0700);
    // An existing folder opened to others is narrowed again.
    ::chmod(folder().c_str(), 0755);
    // A second call does more than find the folder: it resets the 0755 set just above back to
    // 0700.
    EXPECT_EQ(MailAttachmentFolder(), folder());
    EXPECT_EQ(ModeOf(folder()), 0700);
}

// Both an unset XDG_DATA_HOME and a relative one fall back to HOME/.local/share. The inner
// ScopedEnv overrides the fixture's value and restores it at the end of each pass. homeVar is
// declared after home, so HOME is restored before the temporary home is removed.
TEST_F(MailTest, WithoutADataHomeTheFolderLiesBelowTheHomeFolder) {
    TempDir home;
    ScopedEnv homeVar("HOME", home.path().string());
    for (const std::optional<std::string>& xdg :
         {std::optional<std::string>(), std::optional<std::string>("relativ/daten")}) {
        ScopedEnv dataHome("XDG_DATA_HOME", xdg);
        const std::string expected = (home.path() / ".local/share/kavalkado/E-Mail/").string();
        EXPECT_EQ(MailAttachmentFolder(), expected);
        EXPECT_EQ(ModeOf(expected), 0700);
    }
}

TEST_F(MailTest, AFolderThatCannotBeMadeIsToldAndNothingIsSent) {
    // A regular file named "kavalkado" stands where the folder must be made.
    std::ofstream(data_.file("kavalkado")) << "a file in the way";
    StarterListe starter;
    AddPatrols(starter, {{"Anna", "anna@example.ch", "", "", 0}});
    MarkedWriters writers;
    // The result is an empty optional. Since no writer ran, the folder is made before any export.
    EXPECT_FALSE(PrepareListMail(MailList::Startliste, "T", starter, writers.all()));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].rfind("Fehler: ", 0), 0u) << messages_[0];
    EXPECT_TRUE(writers.written.empty());
}

TEST_F(MailTest, EachListCarriesItsFilesAndItsRecipients) {
    StarterListe starter;
    // Both riders share one address, and both entries are kept.
    AddPatrols(starter, {{"Anna", "anna@example.ch", "Beat", "anna@example.ch", 0}});
    MarkedWriters writers;
    const std::optional<MailFields> start =
        PrepareListMail(MailList::Startliste, "T", starter, writers.all());
    ASSERT_TRUE(start);
    EXPECT_EQ(start->Attachments,
              (std::vector<AnsiString>{folder() + "Startliste.html", folder() + "Startliste.pdf"}));
    // The writers were called once per attachment, in the same order and with the same paths as
    // the attachments.
    EXPECT_EQ(writers.written, start->Attachments);
    EXPECT_EQ(start->Recipients,
              (std::vector<AnsiString>{"Anna<anna@example.ch>", "Beat<anna@example.ch>"}));
    EXPECT_EQ(start->Subject, "Startliste T");
    ASSERT_EQ(SendMail(*start), 0);
    EXPECT_EQ(handedOver_.back().Attachments.size(), 2u);

    // The same writers are reused, so written keeps growing. The attachment check below therefore
    // uses the handed-over mail.
    const std::optional<MailFields> rang =
        PrepareListMail(MailList::Rangliste, "T", starter, writers.all());
    ASSERT_TRUE(rang);
    ASSERT_EQ(SendMail(*rang), 0);
    EXPECT_EQ(handedOver_.back().Attachments,
              (std::vector<AnsiString>{folder() + "Rangliste.html", folder() + "Rangliste.pdf",
                                       folder() + "Statistik.pdf"}));
    // The "statistik" mark shows the file was written by the statistics writer in this run.
    EXPECT_EQ(FileText(folder() + "Statistik.pdf"), "statistik");
    EXPECT_TRUE(messages_.empty());
}

// Last week's ranking must never go out: the old files go first, and a
// failed export stops the mail.
TEST_F(MailTest, AFailedExportStopsTheMailAndLeavesNoOldFile) {
    StarterListe starter;
    AddPatrols(starter, {{"Anna", "anna@example.ch", "", "", 0}});
    // Called to create the folder, so that the stale "letzte Woche" files can be planted in it.
    MailAttachmentFolder();
    for (const char* name : {"Rangliste.html", "Rangliste.pdf", "Statistik.pdf"})
        std::ofstream(folder() + name) << "letzte Woche";

    // The PDF writer fails in one of two ways. A thrown WriteError is reported as "Fehler: "
    // followed by the exception text. A false return adds no message of its own.
    struct Case {
        const char* what;
        std::function<bool(const AnsiString&)> pdf;
        const char* message; // nullptr: the export has told the user itself
    };
    const std::vector<Case> cases = {
        {"raises", [](const AnsiString&) -> bool { throw WriteError(); },
         "Fehler: Stream write error"},
        {"reports", [](const AnsiString&) { return false; }, nullptr},
    };
    for (const Case& c : cases) {
        messages_.clear();
        MarkedWriters writers;
        MailListWriters w = writers.all();
        // Only the PDF writer is replaced; the HTML and statistics writers still write their
        // marked files.
        w.Pdf = c.pdf;
        EXPECT_FALSE(PrepareListMail(MailList::Rangliste, "T", starter, w)) << c.what;
        if (c.message)
            EXPECT_EQ(messages_, std::vector<std::string>{c.message}) << c.what;
        else
            EXPECT_TRUE(messages_.empty()) << c.what;
        // Neither the stale Statistik.pdf nor a new one remains, although its own writer works.
        EXPECT_FALSE(fs::exists(folder() + "Rangliste.pdf")) << c.what;
        EXPECT_FALSE(fs::exists(folder() + "Statistik.pdf")) << c.what;
    }

    // The statistics' file taken by a folder: it cannot be replaced.
    fs::create_directory(folder() + "Statistik.pdf");
    messages_.clear();
    MarkedWriters writers;
    // This fails because of the directory at Statistik.pdf, and the message names that file.
    // handedOver_ stays empty, since PrepareListMail never sends.
    EXPECT_FALSE(PrepareListMail(MailList::Rangliste, "T", starter, writers.all()));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].rfind("Fehler: ", 0), 0u);
    EXPECT_NE(messages_[0].find("Statistik.pdf"), std::string::npos);
    EXPECT_TRUE(handedOver_.empty());
}

// A list report with the real PDF export of the stub and an HTML export
// that writes its file, then plays one of the ways an export goes wrong.
class ListReport : public StubReport {
public:
    // Writes produces a plain HTML file. Raises throws WriteError. TakesThePdfsName writes the
    // HTML and then blocks the PDF's path with a directory.
    enum class Html { Writes, Raises, TakesThePdfsName };
    explicit ListReport(Html html) : html_(html) {}

    bool CanExportHtml() override { return true; }
    void ExportHtml(const AnsiString& fileName, bool open) override {
        // Exports made for a mail must never ask for a viewer.
        EXPECT_FALSE(open);
        if (html_ == Html::Raises)
            throw WriteError();
        std::ofstream(SystemPath(fileName)) << "<html></html>";
        if (html_ == Html::TakesThePdfsName) {
            std::string pdf = SystemPath(fileName);
            // Replaces the last four characters, "html", with "pdf". For example,
            // "/…/Rangliste.html" becomes "/…/Rangliste.pdf", the path the PDF export writes next.
            // This relies on the name ending in "html".
            pdf.replace(pdf.size() - 4, 4, "pdf");
            fs::create_directory(pdf);
        }
    }

private:
    Html html_;
};

TEST_F(MailTest, TheReportsExportsAreTheAttachments) {
    StarterListe starter;
    AddPatrols(starter, {{"Anna", "anna@example.ch", "", "", 0}});
    ListReport list(ListReport::Html::Writes);
    StubReport statistik(2);
    const std::optional<MailFields> fields =
        PrepareListMail(MailList::Rangliste, "T", starter, ReportMailWriters(&list, &statistik));
    ASSERT_TRUE(fields);
    EXPECT_EQ(FileText(folder() + "Rangliste.html"), "<html></html>");
    for (const char* pdf : {"Rangliste.pdf", "Statistik.pdf"})
        EXPECT_EQ(FileText(folder() + pdf).rfind("%PDF-", 0), 0u) << pdf;
    EXPECT_TRUE(messages_.empty());

    // A report that cannot export leaves the mail without its file: none goes.
    StubReport noHtml;
    // A plain StubReport gets no HTML override, unlike ListReport, so the Startliste.html file is
    // never made and the mail is refused. The statistics report is null here because the start
    // list has no statistics file.
    EXPECT_FALSE(
        PrepareListMail(MailList::Startliste, "T", starter, ReportMailWriters(&noHtml, nullptr)));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("Startliste.html"), std::string::npos);
}

TEST_F(MailTest, AFailingReportExportIsToldAndNothingGoesOut) {
    StarterListe starter;
    AddPatrols(starter, {{"Anna", "anna@example.ch", "", "", 0}});
    struct Case {
        ListReport::Html html;
        const char* messageStart;
    };
    for (const Case& c : {Case{ListReport::Html::Raises, "Fehler: Stream write error"},
                          Case{ListReport::Html::TakesThePdfsName, "Fehler: "}}) {
        // Each pass makes the folder, clears leftovers with remove_all, including the directory a
        // TakesThePdfsName pass leaves behind, and plants stale files.
        MailAttachmentFolder();
        for (const char* name : {"Rangliste.html", "Rangliste.pdf", "Statistik.pdf"}) {
            fs::remove_all(folder() + name);
            std::ofstream(folder() + name) << "letzte Woche";
        }
        messages_.clear();
        ListReport list(c.html);
        StubReport statistik(1);
        EXPECT_FALSE(PrepareListMail(MailList::Rangliste, "T", starter,
                                     ReportMailWriters(&list, &statistik)));
        ASSERT_EQ(messages_.size(), 1u);
        // A thrown write error carries its text in the message. The blocked PDF is checked only
        // for the "Fehler: " prefix.
        EXPECT_EQ(messages_[0].rfind(c.messageStart, 0), 0u) << messages_[0];
        EXPECT_FALSE(fs::exists(folder() + "Statistik.pdf"));
        EXPECT_TRUE(handedOver_.empty());
    }
}

} // namespace
