// The desktop's mail program as the program starts it: xdg-email with an
// argument list. Stubs named xdg-email first on PATH play the desktop; no
// test reaches a real mail program or browser.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "MailProgram.h"
#include "TempDir.h"
#include "WidgetDoubles.h"

namespace {

// Runs the event loop until done() holds, for at most a minute.
template <typename Done> bool ProcessEventsUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A folder of stub programs that is the whole PATH while it lives.
class StubPath {
public:
    StubPath() : previous_(qgetenv("PATH")) { qputenv("PATH", dir_.path().c_str()); }
    ~StubPath() { qputenv("PATH", previous_); }

    void add(const std::string& name, const std::string& script) {
        const std::string path = dir_.file(name);
        std::ofstream(path) << "#!/bin/sh\n" << script << "\n";
        ::chmod(path.c_str(), 0700);
    }
    std::string file(const std::string& name) const { return dir_.file(name); }

private:
    TempDir dir_;
    QByteArray previous_;
};

MailToSend SampleMail() {
    MailToSend mail;
    mail.subject = QStringLiteral("Rangliste Herbstritt Bülach");
    mail.bodyLines = {QStringLiteral("Lieber Teilnehmer"), QString(), QStringLiteral("Grüsse"),
                      QString()};
    mail.bcc = {QStringLiteral("a@example.ch"), QStringLiteral("b@example.ch"),
                QStringLiteral("a@example.ch")};
    mail.attachments = {QStringLiteral("/d/Rangliste.html"), QStringLiteral("/d/Rangliste.pdf")};
    mail.to = {QStringLiteral("org@example.ch")};
    return mail;
}

TEST(MailProgramTest, TheMessageGoesAsOneMailtoAddressInXdgEmailsOrder) {
    EXPECT_EQ(XdgEmailArguments(SampleMail()),
              QStringList{"mailto:org@example.ch?subject=Rangliste%20Herbstritt%20B%C3%BClach"
                          "&body=Lieber%20Teilnehmer%0D%0A%0D%0AGr%C3%BCsse"
                          "&bcc=a@example.ch&bcc=b@example.ch&bcc=a@example.ch"
                          "&attach=/d/Rangliste.html&attach=/d/Rangliste.pdf"});
    // Line breaks at the end of the text are dropped, as xdg-email drops
    // them; an empty subject or text is left out, further TO addresses follow.
    MailToSend bare;
    bare.bcc = {QStringLiteral("a+b@example.ch")};
    bare.to = {QStringLiteral("x@example.ch"), QStringLiteral("y@example.ch")};
    EXPECT_EQ(MailtoAddress(bare), "mailto:x@example.ch?bcc=a%2Bb@example.ch&to=y@example.ch");
    EXPECT_EQ(MailtoAddress(MailToSend{}), "mailto:");
}

TEST(MailProgramTest, WhatTheMailProgramSaysWhenItEndsIsTold) {
    struct Case {
        const char* script; // nullptr: no xdg-email at all
        int result;
        const char* message; // nullptr: nothing to tell
    };
    const std::vector<Case> cases = {
        {"exit 0", 0, nullptr},
        {"exit 3", 0, "Es ist kein E-Mail-Programm eingerichtet."},
        {"exit 4", 0, "Beim verschicken des Emails ist ein Fehler aufgetreten. Code 4"},
        {nullptr, 3, "Es ist kein E-Mail-Programm eingerichtet."},
    };
    for (const Case& c : cases) {
        StubPath path;
        if (c.script)
            path.add("xdg-email", c.script);
        ScriptedMessageBoxes boxes;
        EXPECT_EQ(SendWithMailProgram(SampleMail()), c.result) << c.script;
        ASSERT_TRUE(ProcessEventsUntil([] { return RunningMailPrograms() == 0; }));
        // The end is handled by a queued call after the last signal.
        QCoreApplication::processEvents();
        if (c.message) {
            ASSERT_EQ(boxes.shown.size(), 1u) << (c.script ? c.script : "none");
            EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(boxes.shown.empty()) << c.script;
        }
    }
}

TEST(MailProgramTest, TheWindowGoesOnWhileTheMailProgramRuns) {
    StubPath path;
    const std::string release = path.file("release");
    const std::string args = path.file("arguments");
    // Records its arguments one a line, then stays until the test lets it
    // go (at most 30 s, so it ends even when the test does not).
    path.add("xdg-email", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + args +
                              "'\ni=0\nwhile [ ! -e '" + release +
                              "' ] && [ $i -lt 600 ]; do /bin/sleep 0.05; i=$((i+1)); done");
    ScriptedMessageBoxes boxes;
    EXPECT_EQ(SendWithMailProgram(SampleMail()), 0);
    EXPECT_EQ(RunningMailPrograms(), 1);
    bool ticked = false;
    QTimer::singleShot(0, [&ticked] { ticked = true; });
    EXPECT_TRUE(ProcessEventsUntil([&ticked] { return ticked; }));
    EXPECT_EQ(RunningMailPrograms(), 1);
    EXPECT_TRUE(ProcessEventsUntil([&args] { return std::filesystem::exists(args); }));

    std::ofstream(release) << "";
    ASSERT_TRUE(ProcessEventsUntil([] { return RunningMailPrograms() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.shown.empty());
    std::ifstream in(args);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, MailtoAddress(SampleMail()).toStdString());
}

// The organiser may still be writing in the mail program when Kavalkado
// closes; the mail must not vanish with it.
TEST(MailProgramTest, EndingKavalkadoLeavesTheMailProgramRunning) {
    StubPath path;
    const std::string pidFile = path.file("pid");
    const std::string release = path.file("release");
    path.add("xdg-email", "echo $$ > '" + pidFile + ".part'; /bin/mv '" + pidFile + ".part' '" +
                              pidFile + "'\ni=0\nwhile [ ! -e '" + release +
                              "' ] && [ $i -lt 600 ]; do /bin/sleep 0.05; i=$((i+1)); done");
    // The mail program outlives its parent and comes to this process,
    // which can then tell a running program from an ended one and reap it.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    QProcess keeper;
    keeper.setProcessChannelMode(QProcess::ForwardedChannels);
    keeper.start(QStringLiteral(MAIL_PROGRAM_KEEPER), {});
    EXPECT_TRUE(keeper.waitForFinished(60000));
    EXPECT_EQ(keeper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(keeper.exitCode(), 0);

    EXPECT_TRUE(ProcessEventsUntil([&pidFile] { return std::filesystem::exists(pidFile); }));
    std::ifstream in(pidFile);
    pid_t pid = 0;
    in >> pid;
    if (pid > 0) {
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the mail program ended with Kavalkado";
        // Let it go and see it end, so the test leaves nothing behind.
        std::ofstream(release) << "";
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
        ADD_FAILURE() << "the mail program did not start";
        std::ofstream(release) << "";
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

TEST(MailProgramTest, AReplacementTakesTheMail) {
    struct Recording : MailProgram {
        std::vector<MailToSend> sent;
        int Send(const MailToSend& mail) override {
            sent.push_back(mail);
            return 7;
        }
    } recording;
    MailProgram* previous = SetMailProgram(&recording);
    EXPECT_EQ(SendWithMailProgram(SampleMail()), 7);
    SetMailProgram(previous);
    ASSERT_EQ(recording.sent.size(), 1u);
    EXPECT_EQ(recording.sent[0].subject, SampleMail().subject);
}

} // namespace
