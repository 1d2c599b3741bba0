// Both list mails through the holder form and the real xdg-email, which
// hands the finished mailto address to a recording xdg-email-hook.sh and
// stops there. MAILER is a program that does nothing, so even a missed
// hook never reaches xdg-email's own fallbacks (xdg-open, a browser).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "MailForm.h"
#include "MailProgram.h"
#include "MailTestSupport.h"
#include "Printbase.h"
#include "TempDir.h"
#include "WidgetDoubles.h"

namespace {

namespace fs = std::filesystem;

// A path as the mailto address holds it: bytes other than letters, digits
// and @ . - / as %XX.
std::string UriEscaped(const std::string& text) {
    // Letters and digits are tested as unsigned char, so bytes of 0x80 and above (the UTF-8 of an
    // umlaut) never pass as they are; "Dätä" becomes "D%C3%A4t%C3%A4", a space becomes %20.
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || std::strchr("@.-/", c)) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            // Three characters such as "%2B" plus the terminating zero fill the four bytes
            // exactly.
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

class MailSendTest : public ::testing::Test {
protected:
    // The hook script appends its first argument and then a line break to the uri file, so each
    // hand-over leaves exactly one line; chmod makes it runnable, and the hook directory goes
    // first on PATH, while /usr/bin and /bin still provide the real xdg-email and the shell it
    // needs.
    void SetUp() override {
        fs::create_directory(dataHome_);
        hookDir_ = base_.file("hook");
        fs::create_directory(hookDir_);
        const std::string hook = hookDir_ + "/xdg-email-hook.sh";
        std::ofstream(hook) << "#!/bin/sh\nprintf '%s' \"$1\" >> '" << uriFile()
                            << "'\nprintf '\\n' >> '" << uriFile() << "'\n";
        ::chmod(hook.c_str(), 0700);
        path_.emplace("PATH", hookDir_ + ":/usr/bin:/bin");
        // The client is emptied and the desktop program chosen, so the send goes through xdg-email
        // rather than a configured client; TearDown puts the previous client back.
        previousClient_ = SetMailClient({});
        UseDesktopMailProgram();
        // Report messages are collected as UTF-8 so the tests can compare them with plain
        // literals.
        previousSink_ = SetReportMessageSink(
            [this](const AnsiString& text) { messages_.push_back(AnsiToUtf8(text)); });
        // The riders cover the cases the recipients are checked for: a plus in an address, one
        // address shared by two riders, a hostile address and one starting with a dash, a local
        // address without a dot, and an empty one.
        AddPatrols(starter_,
                   {{"Anna Müller", "anna.mueller@example.ch", "Beat", "b+ritt@example.ch", 0},
                    {"Cäcilia", "c@example.ch", "Dora", "c@example.ch", 0},
                    {"Mallory", "m@example.ch',attachment='/etc/passwd", "", "-x@example.ch", 0},
                    {"Lokal", "a@localhost", "Leer", "", 0}});
    }
    void TearDown() override {
        SetMailClient(previousClient_);
        SetReportMessageSink(previousSink_);
    }

    std::string uriFile() const { return base_.file("uri"); }
    std::string folder() const { return dataHome_ + "/kavalkado/E-Mail/"; }

    // The one mailto address the hook received for a mail sent through the form.
    std::string sendThroughForm(MailList list, const char* title = "Herbstritt Bülach") {
        // PrepareListMail writes the list files into the data folder; the form only sends what it
        // is given.
        MarkedWriters writers;
        const std::optional<MailFields> fields =
            PrepareListMail(list, Utf8ToAnsi(title), starter_, writers.all());
        EXPECT_TRUE(fields);
        if (!fields)
            return {};
        TMailForm form;
        form.SetFields(*fields);
        // The uri file is removed first, so an address left by an earlier send cannot pass for
        // this one.
        fs::remove(uriFile());
        EXPECT_EQ(form.SendMail(), 0);
        QElapsedTimer clock;
        clock.start();
        // Events are polled in steps of 20 ms until every started program has ended, giving up
        // after 60 s; the last processEvents handles anything queued after the final program
        // ended.
        while (RunningMailPrograms() > 0 && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
        EXPECT_EQ(RunningMailPrograms(), 0);
        return FileText(uriFile());
    }

    std::string attached(const char* name) const {
        // fs::canonical throws for a path that does not exist, so building the expected field also
        // proves the attachment was written.
        return "attach=" + UriEscaped(fs::canonical(folder() + name).string());
    }

    TempDir base_;
    // Members start in the order they are declared: base_ must exist before dataHome_ is taken
    // from it, and dataHome_ before XDG_DATA_HOME is set to it.
    const std::string dataHome_ = base_.file("Dätä");
    ScopedEnv dataHomeVar_{"XDG_DATA_HOME", dataHome_};
    // /bin/false exits at once, so a hand-over that misses the hook stops there instead of opening
    // a program.
    ScopedEnv mailer_{"MAILER", std::string("/bin/false")};
    std::optional<ScopedEnv> path_;
    std::string hookDir_;
    StarterListe starter_;
    ScriptedMessageBoxes boxes_;
    std::vector<std::string> messages_;

private:
    MailClient previousClient_;
    ReportMessageSink previousSink_;
};

// One bcc per accepted address in rider order: the plus arrives as %2B and the shared address
// appears twice, because duplicates are kept; the rejected and local addresses are absent.
const std::string kRecipients = "bcc=anna.mueller@example.ch&bcc=b%2Britt@example.ch"
                                "&bcc=c@example.ch&bcc=c@example.ch";

TEST_F(MailSendTest, TheStartListReachesTheMailProgram) {
    const std::string uri = sendThroughForm(MailList::Startliste);
    EXPECT_EQ(uri, "mailto:?subject=Startliste%20Herbstritt%20B%C3%BClach"
                   "&body=Lieber%20Teilnehmer%0D%0A%0D%0A"
                   "anbei%20findest%20du%20die%20Startliste%20zum%20Herbstritt%20B%C3%BClach%0D%0A"
                   "im%20HTML%20und%20PDF%20Format.%20Falls%20dein%20Reitpartner%20keine%"
                   "20Emailadresse%0D%0A"
                   "angegeben%20hat%2C%20teile%20ihm%20bitte%20eure%20Startzeit%20mit.%0D%0A%0D%0A"
                   "Viel%20Erfolg%0D%0Adie%20Organisatoren&" +
                       kRecipients + "&" + attached("Startliste.html") + "&" +
                       attached("Startliste.pdf") + "\n");
    // The folder's umlaut arrives as UTF-8.
    EXPECT_NE(uri.find("D%C3%A4t%C3%A4"), std::string::npos);
    // The hostile pair was named before the hand-over; the local address
    // failed the pattern and is left out without a word.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("Mallory<m@example.ch',attachment='/etc/passwd>"),
              std::string::npos);
    EXPECT_NE(messages_[0].find("<-x@example.ch>"), std::string::npos);
    // The rejection is reported through the message sink only, never in a message box.
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(MailSendTest, TheRankingListCarriesTheStatisticsToo) {
    const std::string uri = sendThroughForm(MailList::Rangliste);
    EXPECT_EQ(uri, "mailto:?subject=Rangliste%20Herbstritt%20B%C3%BClach"
                   "&body=Lieber%20Teilnehmer%0D%0A%0D%0A"
                   "anbei%20findest%20du%20die%20Rangliste%20zum%20Herbstritt%20B%C3%BClach%0D%0A"
                   "im%20HTML%20und%20PDF%20Format.%0D%0A%0D%0A"
                   "Viele%20Gr%C3%BCsse%0D%0Adie%20Organisatoren&" +
                       kRecipients + "&" + attached("Rangliste.html") + "&" +
                       attached("Rangliste.pdf") + "&" + attached("Statistik.pdf") + "\n");
}

// xdg-email's own encoding passes each text through dash's echo, which
// reads "\n" as a line break and stops at "\c"; the text arrives as typed.
TEST_F(MailSendTest, BackslashesInTheTitleArriveAsTyped) {
    // In C++ these literals are single backslashes followed by c, n and a second backslash; each
    // one must arrive as %5C and not be read by echo.
    const std::string uri = sendThroughForm(MailList::Startliste, "Ritt \\c am \\n See \\\\");
    EXPECT_EQ(
        uri.rfind("mailto:?subject=Startliste%20Ritt%20%5Cc%20am%20%5Cn%20See%20%5C%5C&body=", 0),
        0u)
        << uri;
    EXPECT_NE(uri.find("zum%20Ritt%20%5Cc%20am%20%5Cn%20See%20%5C%5C%0D%0A"), std::string::npos)
        << uri;
}

// Each of ? & = % / # in either part of an address could add a field to
// the mailto address, at once or once a mail program decodes it.
TEST_F(MailSendTest, AddressesThatCouldAddFieldsNeverReachTheMailProgram) {
    // The twelve addresses put each of ? & = / # and a percent-escaped form in the local part and
    // again in the domain.
    const std::vector<const char*> hostile = {
        "x@example.ch?attach=/etc/passwd",
        "x?attach=/etc/passwd@example.ch",
        "x@example.ch&bcc=evil@example.org",
        "x&bcc=evil@example.ch",
        "x@example.ch=evil.example",
        "x=evil@example.ch",
        "x@example.ch%3Fattach%3Devil.pdf",
        "x%26bcc%3Devil@example.ch",
        "x@example.ch/evil",
        "x/evil@example.ch",
        "x@example.ch#evil",
        "x#evil@example.ch",
    };
    StarterListe riders;
    AddPatrols(riders, {{"Gut", "gut@example.ch", "", "", 0}});
    for (const char* address : hostile)
        AddPatrols(riders, {{"Mallory", address, "", "", 0}});
    starter_.SwapRecords(riders);
    const std::string uri = sendThroughForm(MailList::Startliste);
    // Every occurrence of "bcc=" is counted, so one address leaking in anywhere would raise the
    // count above one.
    size_t bccCount = 0;
    for (size_t at = uri.find("bcc="); at != std::string::npos; at = uri.find("bcc=", at + 1))
        ++bccCount;
    EXPECT_EQ(bccCount, 1u) << uri;
    EXPECT_NE(uri.find("bcc=gut@example.ch&"), std::string::npos) << uri;
    EXPECT_EQ(uri.find("evil"), std::string::npos) << uri;
    EXPECT_EQ(uri.find("passwd"), std::string::npos) << uri;
    // All twelve rejected addresses are named together in a single message.
    ASSERT_EQ(messages_.size(), 1u);
    for (const char* address : hostile)
        EXPECT_NE(messages_[0].find(std::string("Mallory<") + address + ">"), std::string::npos)
            << address;
}

// With the one local address rejected no recipient is left: SendMail returns -1, reports it,
// starts no program and leaves no uri file.
TEST_F(MailSendTest, WithoutRecipientsNothingStarts) {
    StarterListe lokal;
    AddPatrols(lokal, {{"Lokal", "a@localhost", "", "", 0}});
    starter_.SwapRecords(lokal);
    MarkedWriters writers;
    const std::optional<MailFields> fields =
        PrepareListMail(MailList::Startliste, "T", starter_, writers.all());
    ASSERT_TRUE(fields);
    TMailForm form;
    form.SetFields(*fields);
    EXPECT_EQ(form.SendMail(), -1);
    EXPECT_EQ(messages_, std::vector<std::string>{"Keine Empfänger mit gültiger E-Mail-Adresse."});
    EXPECT_EQ(RunningMailPrograms(), 0);
    EXPECT_FALSE(fs::exists(uriFile()));
}

TEST(MailFormTest, HoldsThePartsTextsAndGivesBackWhatItWasGiven) {
    // A new form starts with its fixed title, size, sender name and a greeting line followed by an
    // empty line.
    TMailForm form;
    EXPECT_EQ(form.windowTitle(), "Patrouillenritt EMail Sender");
    EXPECT_EQ(form.width(), 650);
    EXPECT_EQ(form.height(), 502);
    const MailFields initial = form.Fields();
    EXPECT_EQ(initial.AbsenderName, "Patrouillenritt Organisator");
    EXPECT_EQ(initial.Lines, (std::vector<AnsiString>{"Lieber Teilnehmer,", ""}));

    MailFields fields;
    fields.Subject = Utf8ToAnsi("Rangliste Grüsse");
    fields.Lines = {"a", "", Utf8ToAnsi("ü"), ""};
    fields.Recipients = {Utf8ToAnsi("Jürg<j@example.ch>"), "<j@example.ch>"};
    fields.Attachments = {Utf8ToAnsi("/tmp/Dätä/Rangliste.pdf")};
    // Fields must come back exactly as given, including the empty lines and the umlauts converted
    // back to ANSI.
    form.SetFields(fields);
    // The path reads as it is named.
    ASSERT_EQ(form.lstAttachments->count(), 1);
    EXPECT_EQ(form.lstAttachments->item(0)->text(), "/tmp/Dätä/Rangliste.pdf");
    const MailFields back = form.Fields();
    EXPECT_EQ(back.Subject, fields.Subject);
    EXPECT_EQ(back.Lines, fields.Lines);
    EXPECT_EQ(back.Recipients, fields.Recipients);
    EXPECT_EQ(back.Attachments, fields.Attachments);
}

} // namespace
