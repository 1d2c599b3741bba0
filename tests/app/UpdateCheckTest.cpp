// The update check against a real HTTP server on the loopback address:
// what the dialog sends, how it reads the version text, every way the
// check can fail, the proxy, the download page and the two looks.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "Application.h"
#include "DialogLook.h"
#include "HttpGet.h"
#include "Lbbutton.h"
#include "LoopbackHttpServer.h"
#include "PaintBox.h"
#include "RecordedPrograms.h"
#include "Shading.h"
#include "Updateunit.h"
#include "WidgetColor.h"
#include "WidgetDoubles.h"

namespace {

// The path every check requests; the proxy test expects it appended directly to the update server
// address, so the proxy's request line is that address followed by this path.
const QByteArray kVersionPath = "/software/version-corvanimanager.txt";
// Never resolved: a request for it can only go through a proxy.
const QString kUnresolvable = QStringLiteral("http://update.kavalkado.invalid");
// Version label colours the reply table expects: red where the published version and the running
// one disagree, green where they agree.
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);

// Each test gets its own loopback server, scripted message boxes, recorded program starts and a
// shown dialog aimed at that server.
class UpdateCheck : public ::testing::Test {
protected:
    // A failed ASSERT ends SetUp, so no dialog is made when the server could not listen.
    void SetUp() override {
        ASSERT_TRUE(server.IsListening());
        Fresh();
    }
    // A new dialog on the test's server, shown.
    void Fresh() {
        UseProgramFont(); // as program start does
        // Replacing the pointer destroys any earlier dialog, so a table case calling Fresh starts
        // with untouched labels, memo, colour and download button.
        dialog = std::make_unique<TfrmUpdateCheck>();
        dialog->UpdateServer = server.Url();
        // Well below the 8000 ms Check waits, so a check that runs into its own time limit still
        // ends before Check gives up.
        dialog->TimeLimitMs = 3000;
        dialog->show();
        // The version the comparisons of these tests are written for.
        dialog->lblVersion->setText(QStringLiteral("1.0.2.5"));
        // A marker text: a check that must not touch the memo leaves exactly this, and one that
        // reads a reply replaces it.
        dialog->Memo->setPlainText(QStringLiteral("vorher"));
    }

    // Clicks the check button and waits until the check is over; false
    // when it is not over in time.
    bool Check() {
        dialog->btnCheckForUpdate->Click();
        // The button is disabled while a check runs, so its coming back enabled marks the end;
        // qWaitFor keeps the event loop turning and returns false after 8000 ms.
        return QTest::qWaitFor([&] { return dialog->btnCheckForUpdate->isEnabled(); }, 8000);
    }
    QColor VersionColor() const {
        // The colour the check gives the version label is read from the WindowText role of its
        // palette.
        return dialog->lblVersion->palette().color(QPalette::WindowText);
    }
    // Host and port go in as free text, so the tests can also hand over texts that are no valid
    // port.
    void UseProxy(const QString& host, const QString& port) {
        dialog->chkProxy->setChecked(true);
        dialog->txtProxy->setText(host);
        dialog->txtProxyPort->setText(port);
    }

    ScriptedMessageBoxes boxes;
    RecordedPrograms programs;
    LoopbackHttpServer server;
    // Declared last, so it is destroyed first, while the server and the scripted boxes still
    // exist.
    std::unique_ptr<TfrmUpdateCheck> dialog;
};

TEST_F(UpdateCheck, AsksForTheVersionTextWithFromAndNothingPersonal) {
    // A cookie the server sets is not sent back with the next check.
    server.response = LoopbackHttpServer::Response(200, "OK", "Version:1.0.2.5\n",
                                                   "Set-Cookie: besucher=4711; Path=/\r\n");
    ASSERT_TRUE(Check());
    ASSERT_TRUE(Check());
    // Exactly two requests: one per check, with no extra request in between.
    ASSERT_EQ(server.requests.size(), 2u);
    for (size_t i : {0u, 1u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(server.RequestLine(i), "GET " + kVersionPath + " HTTP/1.1");
        EXPECT_EQ(server.Header("From", i), "Kavalkado");
        // The Host header carries the port because the server listens on a port chosen at run
        // time.
        EXPECT_EQ(server.Header("Host", i), "127.0.0.1:" + QByteArray::number(server.Port()));
        // Header gives a null array for a header that was not sent, which is what isNull tells
        // apart from an empty one.
        for (const char* personal : {"Cookie", "Referer", "Authorization", "Proxy-Authorization"})
            EXPECT_TRUE(server.Header(personal, i).isNull()) << personal;
    }
    // A check that finds the running version shows no message box.
    EXPECT_TRUE(boxes.shown.empty());
}

// The running version is 1.0.2.5; the memo held "vorher" and both
// version labels their first texts before the check.
struct ReplyCase {
    const char* name;
    QByteArray response;
    // Expected memo text: "vorher" where the memo must stay untouched, empty where it is cleared.
    QString memo;
    QString latest;
    QColor color;    // invalid: left as it was
    bool download;   // the download button offered
    QString message; // a part of the message shown; empty: none
};

TEST_F(UpdateCheck, ReadsTheReplyAsTheTableSays) {
    auto ok = [](const QByteArray& body) { return LoopbackHttpServer::Response(200, "OK", body); };
    // A default QColor is invalid, which the table uses for "the colour stays what it was before
    // the check".
    const QColor unchanged = QColor();
    const ReplyCase cases[] = {
        {"the running version", ok("Version:1.0.2.5\n"), "Version:1.0.2.5", "1.0.2.5", kGreen,
         false, ""},
        {"another version", ok("Version:1.0.3.0\n"), "Version:1.0.3.0", "1.0.3.0", kRed, true, ""},
        {"a prefix of the running version", ok("Version:1.0.2\n"), "Version:1.0.2", "1.0.2", kGreen,
         false, ""},
        {"a first line of 8 characters", ok("Version:\n"), "Version:", "", kRed, true, ""},
        {"a first line shorter than 8", ok("1.0.2.5\n"), "1.0.2.5", "", kRed, true, ""},
        {"CR LF line ends", ok("Version:1.0.2.5\r\nNeu: Startliste\r\n"),
         "Version:1.0.2.5\nNeu: Startliste", "1.0.2.5", kGreen, false, ""},
        {"further lines, Windows-1252, text after the last LF dropped",
         ok("Version:1.0.2.5\nNeu: Gr\xF6\xDF"
            "e\n\nRest ohne Zeilenende"),
         QString::fromUtf8("Version:1.0.2.5\nNeu: Größe\n"), "1.0.2.5", kGreen, false, ""},
        {"no LF", ok("Version:1.0.3.0"), "", "0.0.00.00", unchanged, false, "keine Versionsangabe"},
        {"an error page", LoopbackHttpServer::Response(404, "Not Found", "Version:1.0.3.0\n"),
         "vorher", "0.0.00.00", unchanged, false, "404 Not Found"},
        {"a redirect", LoopbackHttpServer::Response(302, "Found", "Version:1.0.3.0\n"), "vorher",
         "0.0.00.00", unchanged, false, "302 Found"},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // The scripted boxes outlive Fresh, so each case clears what the previous case left there.
        boxes.shown.clear();
        // Taken after Fresh and before the check, so it is the colour a new dialog starts with.
        const QColor before = VersionColor();
        server.response = c.response;
        ASSERT_TRUE(Check());
        EXPECT_EQ(dialog->Memo->toPlainText(), c.memo);
        EXPECT_EQ(dialog->lblLatest->text(), c.latest);
        // No reply ever changes the running version's text, only its colour.
        EXPECT_EQ(dialog->lblVersion->text(), "1.0.2.5");
        EXPECT_EQ(VersionColor(), c.color.isValid() ? c.color : before);
        EXPECT_EQ(dialog->btnDownLoad->isVisible(), c.download);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.shown.empty()) << boxes.LastText().toStdString();
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_TRUE(boxes.LastText().contains(c.message)) << boxes.LastText().toStdString();
            // Each failing case shows its message with the error icon.
            EXPECT_EQ(boxes.shown.back().icon, MsgIcon::Error);
        }
    }
}

// Once offered, the download button stays visible even after a later check finds the running
// version; only the colour turns green.
TEST_F(UpdateCheck, TheDownloadButtonStaysAfterALaterEqualCheck) {
    server.response = LoopbackHttpServer::Response(200, "OK", "Version:1.0.3.0\n");
    ASSERT_TRUE(Check());
    EXPECT_TRUE(dialog->btnDownLoad->isVisible());
    server.response = LoopbackHttpServer::Response(200, "OK", "Version:1.0.2.5\n");
    ASSERT_TRUE(Check());
    EXPECT_EQ(VersionColor(), kGreen);
    EXPECT_TRUE(dialog->btnDownLoad->isVisible());
}

// A failed check leaves the memo and both labels as they were.
TEST_F(UpdateCheck, EveryFailureIsAGermanMessageAndChangesNothing) {
    // listening false points the dialog at a port that was just closed; resolvable false points it
    // at the name that never resolves.
    struct Case {
        const char* name;
        LoopbackHttpServer::Behaviour behaviour;
        bool listening;
        bool resolvable;
        QString message;
    };
    using B = LoopbackHttpServer::Behaviour;
    const Case cases[] = {
        {"a server that never answers", B::Silent, true, true, "nicht innerhalb von 0.3 Sekunden"},
        {"a server that closes at once", B::CloseAtOnce, true, true, "ohne Antwort beendet"},
        {"a port nobody listens on", B::Answer, false, true, "Keine Verbindung zum Update-Server"},
        {"a name that does not resolve", B::Answer, true, false, "wurde nicht gefunden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        boxes.shown.clear();
        // Short enough that the silent server's case ends quickly; the expected message quotes it.
        dialog->TimeLimitMs = 300;
        server.behaviour = c.behaviour;
        // A reply that, if it ever arrived, would change memo, label and download button, so any
        // leak would show in the expectations below.
        server.response = LoopbackHttpServer::Response(200, "OK", "Version:1.0.3.0\n");
        if (!c.listening) {
            // Listening on port 0 picks a free port; the server is destroyed at the end of this
            // block, so nothing listens there when the check runs.
            QTcpServer closed;
            ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
            dialog->UpdateServer = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        }
        if (!c.resolvable)
            dialog->UpdateServer = kUnresolvable;
        ASSERT_TRUE(Check());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(boxes.LastText().contains(c.message)) << boxes.LastText().toStdString();
        EXPECT_EQ(dialog->Memo->toPlainText(), "vorher");
        EXPECT_EQ(dialog->lblLatest->text(), "0.0.00.00");
        EXPECT_EQ(dialog->lblVersion->text(), "1.0.2.5");
        EXPECT_FALSE(dialog->btnDownLoad->isVisible());
    }
}

// The first check is held open by a silent server while the button is clicked again and the
// handler is called directly.
TEST_F(UpdateCheck, ASecondClickWhileACheckRunsDoesNothing) {
    server.behaviour = LoopbackHttpServer::Behaviour::Silent;
    dialog->btnCheckForUpdate->Click();
    // The button is disabled synchronously inside the click, before any reply can come.
    EXPECT_FALSE(dialog->btnCheckForUpdate->isEnabled());
    // Waiting for the request makes sure the first check is really in flight.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 1; }, 5000));
    // Disabled, and even a click that gets through starts nothing.
    dialog->btnCheckForUpdate->Click();
    dialog->btnCheckForUpdateClick(dialog->btnCheckForUpdate);
    QTest::qWait(100);
    // Still one connection: neither the click nor the direct handler call opened another one.
    EXPECT_EQ(server.connections, 1);
    // Answering the held connection completes the first check, showing it was still running all
    // along.
    server.AnswerHeld(LoopbackHttpServer::Response(200, "OK", "Version:1.0.3.0\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->btnCheckForUpdate->isEnabled(); }, 5000));
    EXPECT_EQ(dialog->lblLatest->text(), "1.0.3.0");
}

// A reply that arrives after the dialog is closed, or after it is destroyed, must change nothing
// and show no message.
TEST_F(UpdateCheck, NoReplyReachesAClosedOrDestroyedDialog) {
    server.behaviour = LoopbackHttpServer::Behaviour::Silent;
    const QByteArray late = LoopbackHttpServer::Response(200, "OK", "Version:1.0.3.0\n");

    dialog->btnCheckForUpdate->Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 1; }, 5000));
    dialog->btnClose->Click();
    EXPECT_FALSE(dialog->isVisible());
    // Closing the dialog ends the running check, so the button is usable again when the dialog is
    // shown later.
    EXPECT_TRUE(dialog->btnCheckForUpdate->isEnabled());
    server.AnswerHeld(late);
    // Gives the late reply time to be delivered, if anything were still waiting for it.
    QTest::qWait(200);
    EXPECT_EQ(dialog->Memo->toPlainText(), "vorher");
    EXPECT_EQ(dialog->lblLatest->text(), "0.0.00.00");

    dialog->show();
    dialog->btnCheckForUpdate->Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 2; }, 5000));
    // Destroys the dialog while its second request is still held unanswered.
    dialog.reset();
    server.AnswerHeld(late);
    QTest::qWait(200);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(UpdateCheck, ClosingTheModalDialogEndsItsCheck) {
    server.behaviour = LoopbackHttpServer::Behaviour::Silent;
    // Hidden first because ShowModal shows the dialog itself.
    dialog->hide();
    bool sent = false;
    // A zero-delay timer fires inside ShowModal's event loop; the inner qWaitFor turns that same
    // loop until the request has arrived.
    QTimer::singleShot(0, dialog.get(), [&] {
        dialog->btnCheckForUpdate->Click();
        sent = QTest::qWaitFor([&] { return server.requests.size() == 1; }, 5000);
        dialog->btnClose->Click();
    });
    // However the above goes, the dialog does not stay open.
    QTimer::singleShot(8000, dialog.get(), [&] { dialog->SetModalResult(mrAbort); });
    // The close button ends the modal loop with mrCancel.
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(sent);
    EXPECT_TRUE(dialog->btnCheckForUpdate->isEnabled());
    server.AnswerHeld(LoopbackHttpServer::Response(200, "OK", "Version:1.0.3.0\n"));
    QTest::qWait(200);
    EXPECT_EQ(dialog->Memo->toPlainText(), "vorher");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(UpdateCheck, AProxyGetsTheAbsoluteAddressAndUntickingGoesDirect) {
    LoopbackHttpServer proxy;
    ASSERT_TRUE(proxy.IsListening());
    proxy.response = LoopbackHttpServer::Response(200, "OK", "Version:1.0.3.0\n");
    // A name that never resolves, so the check can only succeed by way of the proxy.
    dialog->UpdateServer = kUnresolvable;
    UseProxy(QStringLiteral("127.0.0.1"), QString::number(proxy.Port()));
    ASSERT_TRUE(Check());
    ASSERT_EQ(proxy.requests.size(), 1u);
    // The proxy gets the absolute address in the request line, server address and path together.
    EXPECT_EQ(proxy.RequestLine(), "GET " + kUnresolvable.toLatin1() + kVersionPath + " HTTP/1.1");
    EXPECT_EQ(proxy.Header("From"), "Kavalkado");
    EXPECT_EQ(dialog->lblLatest->text(), "1.0.3.0");
    EXPECT_TRUE(boxes.shown.empty());

    // Unticked, the same proxy settings are not used any more.
    dialog->chkProxy->setChecked(false);
    dialog->UpdateServer = server.Url();
    server.response = LoopbackHttpServer::Response(200, "OK", "Version:1.0.2.5\n");
    ASSERT_TRUE(Check());
    // Still one proxy connection: with the box unticked, the host and port still filled in are
    // ignored.
    EXPECT_EQ(proxy.connections, 1);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.RequestLine(), "GET " + kVersionPath + " HTTP/1.1");
    EXPECT_EQ(VersionColor(), kGreen);

    // And a host only a proxy could reach is not found directly.
    dialog->UpdateServer = kUnresolvable;
    // Without a proxy, the unresolvable name fails with the not-found message, and the proxy is
    // still not contacted.
    ASSERT_TRUE(Check());
    EXPECT_EQ(proxy.connections, 1);
    EXPECT_TRUE(boxes.LastText().contains("wurde nicht gefunden"));
}

// Listening on port 0 finds a free port, and close() releases it again, leaving a port with no
// listener.
TEST_F(UpdateCheck, AProxyThatCannotBeReachedIsNamed) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(closed.serverPort());
    closed.close();
    for (const QString& host :
         {QStringLiteral("127.0.0.1"), QStringLiteral("proxy.kavalkado.invalid")}) {
        SCOPED_TRACE(host.toStdString());
        boxes.shown.clear();
        UseProxy(host, port);
        ASSERT_TRUE(Check());
        ASSERT_EQ(boxes.shown.size(), 1u);
        // The message names the proxy as host:port in quotes, for a literal address and for an
        // unresolvable name alike.
        EXPECT_TRUE(boxes.LastText().contains("Proxy \"" + host + ':' + port + "\""))
            << boxes.LastText().toStdString();
    }
    // The update server itself is never reached while a proxy is ticked.
    EXPECT_EQ(server.connections, 0);
}

TEST_F(UpdateCheck, ABadProxyPortOrNoProxyNameSendsNothing) {
    struct Case {
        QString host;
        QString port;
        QString message;
    };
    const QString local = QStringLiteral("127.0.0.1");
    // Every malformed port, including empty, zero, negative and overflowing values, must give this
    // one message.
    const QString badPort = QStringLiteral("keine Zahl von 1 bis 65535");
    const Case cases[] = {
        {local, "", badPort},
        {local, "acht", badPort},
        {local, "80a", badPort},
        {local, "0", badPort},
        {local, "-1", badPort},
        {local, "65536", badPort},
        // The server's own port, once cut to 16 bits.
        {local, QString::number(65536 + server.Port()), badPort},
        {local, "99999999999", badPort},
        {"", "8080", "Proxy-Servers angeben"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        boxes.shown.clear();
        UseProxy(c.host, c.port);
        dialog->btnCheckForUpdate->Click();
        // Enabled right after the click: the settings are rejected before any check starts, so
        // there is nothing to wait for.
        EXPECT_TRUE(dialog->btnCheckForUpdate->isEnabled());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(boxes.LastText().contains(c.message)) << boxes.LastText().toStdString();
        EXPECT_EQ(dialog->Memo->toPlainText(), "vorher");
    }
    // A short wait, so a stray connection would still be counted before the check below.
    QTest::qWait(100);
    EXPECT_EQ(server.connections, 0);
}

TEST_F(UpdateCheck, TheDownloadButtonOpensThePageWithXdgOpen) {
    // A trailing slash on the server address; the expected argument has a single slash before the
    // page path, so the slash is not doubled.
    dialog->UpdateServer = kUnresolvable + u'/';
    dialog->btnDownLoad->show();
    dialog->btnDownLoad->Click();
    ASSERT_EQ(programs.started.size(), 1u);
    EXPECT_EQ(programs.started[0].program, "xdg-open");
    EXPECT_EQ(programs.started[0].arguments,
              QStringList{kUnresolvable + QStringLiteral("/software/download.php")});
    EXPECT_TRUE(boxes.shown.empty());

    // Simulates a failed program start, which must end in a message naming xdg-open and the
    // download page.
    programs.canStart = false;
    dialog->btnDownLoad->Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.LastText().contains("xdg-open")) << boxes.LastText().toStdString();
    EXPECT_TRUE(boxes.LastText().contains("Download-Seite"));
}

// For each look, a reference button set to the matching style and colour style gives what all
// three dialog buttons must match after the dialog is shown again.
TEST_F(UpdateCheck, FormShowShowsTheVersionAndAppliesEitherLook) {
    const TColor base = RgbColor(245, 245, 245);
    for (bool isNew : {true, false}) {
        SCOPED_TRACE(isNew);
        TLbButton reference;
        reference.SetStyle(isNew ? bsNormal : bsOld);
        reference.SetColorStyle(isNew ? lcsChrome : lcsDefault);
        dialog->hide();
        dialog->NewLook = isNew;
        dialog->show();
        // Showing the dialog again replaces the label's text with a version of four dotted
        // numbers.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                        .match(dialog->lblVersion->text())
                        .hasMatch())
            << dialog->lblVersion->text().toStdString();
        for (TLbButton* button :
             {dialog->btnCheckForUpdate, dialog->btnClose, dialog->btnDownLoad}) {
            EXPECT_EQ(button->Style(), reference.Style());
            EXPECT_EQ(button->Color(), reference.Color());
        }
        EXPECT_EQ(WidgetColor(dialog->chkProxy),
                  isNew ? GradientColor(base, (44 + 5) / 409.0, 0.7, false) : clBtnFace);
        // Each time the dialog is shown, the download button starts out hidden.
        EXPECT_FALSE(dialog->btnDownLoad->isVisible());
    }
}

TEST_F(UpdateCheck, TheBackgroundIsTheGradientOrTheButtonFace) {
    // The paint box covers the whole 471 x 409 dialog, so row 408 is its bottom pixel row.
    EXPECT_EQ(dialog->size(), QSize(471, 409));
    EXPECT_EQ(dialog->PaintBox1->size(), QSize(471, 409));
    for (bool isNew : {true, false}) {
        dialog->NewLook = isNew;
        // grab() paints the box anew, so the NewLook just set takes effect without showing the
        // dialog again.
        const QImage image = dialog->PaintBox1->grab().toImage();
        const QColor top = image.pixelColor(2, 0);
        const QColor bottom = image.pixelColor(2, 408);
        if (isNew) {
            EXPECT_EQ(top, QColor(210, 210, 210));
            EXPECT_NE(top, bottom);
        } else {
            EXPECT_EQ(top, bottom);
        }
    }
}

} // namespace
