/*
 * Builds the update-check dialog's controls in code and runs one version check at a time. A click
 * checks the optional proxy fields, builds the version address from UpdateServer and starts an
 * HTTP GET through NMHTTP1 with a callback. The callback turns a failed outcome into a German
 * message thrown as an Exception, or hands the body to ShowVersionText. ShowVersionText fills the
 * memo, shows the published version, colours the running one and offers the download page when it
 * is outdated. Closing or destroying the dialog aborts a request still under way.
 */
#include "Updateunit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QUrl>

#include "DialogLook.h"
#include "Exceptions.h"
#include "HttpGet.h"
#include "Lbbutton.h"
#include "PaintBox.h"
#include "QtAnsi.h"
#include "QtCanvas.h"
#include "Shading.h"
#include "ShellOpen.h"
#include "Verinfo.h"
#include "VersionReply.h"
#include "WidgetColor.h"

TfrmUpdateCheck* frmUpdateCheck = nullptr;

namespace {

const QString kVersionPath = QStringLiteral("/software/version-corvanimanager.txt");
const QString kDownloadPath = QStringLiteral("/software/download.php");
constexpr TColor kOutdated = RgbColor(255, 0, 0);
constexpr TColor kCurrent = RgbColor(0, 128, 0);

// Every error of this dialog leaves as an Exception with the message converted by FromQString;
// since it never returns, callers need no code after it.
[[noreturn]] void Fail(const QString& message) {
    throw Exception(FromQString(message));
}

// Sets the object name and returns the same pointer, so a control is made and named in one
// expression.
template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

TLbButton* Button(QWidget* parent, const char* name, const char* caption, QRect bounds, bool bold) {
    auto* button = Named(new TLbButton(parent), name);
    button->SetCaption(Utf8ToAnsi(caption));
    if (bold) {
        // The font is copied, given fsBold and set back, so the button's other font settings stay.
        TFont font = button->Font();
        font.Style |= fsBold;
        button->SetFont(font);
    }
    button->setGeometry(bounds);
    return button;
}

QLineEdit* Edit(QWidget* parent, const char* name, QPoint at, int width) {
    auto* edit = Named(new QLineEdit(parent), name);
    edit->move(at);
    edit->setFixedWidth(width);
    return edit;
}

// The version labels' font: 10 points, bold for the two values.
QLabel* Label(QWidget* parent, const char* name, const char* text, QPoint at, bool large,
              bool bold = false) {
    auto* label = Named(new QLabel(QString::fromUtf8(text), parent), name);
    if (large) {
        TFont font;
        font.SetSize(10);
        if (bold)
            font.Style |= fsBold;
        label->setFont(ToQFont(font, label));
    }
    label->move(at);
    label->adjustSize();
    // Only the two value labels get this fixed width, not the width their placeholder text needs.
    if (bold)
        label->setFixedWidth(61);
    return label;
}

void SetFontColor(QLabel* label, TColor color) {
    // Only the WindowText role of a copy of the label's palette changes, so its other colours
    // stay.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(color, palette));
    label->setPalette(palette);
}

// path on server (scheme, host, optional port; a slash at its end is
// allowed). A server setting without a host is refused.
QUrl ServerUrl(QString server, const QString& path) {
    // Slashes at the end go because each path begins with one: a setting ending in "//" still
    // gives a single slash before "software".
    while (server.endsWith(u'/'))
        server.chop(1);
    QUrl url(server + path);
    if (!url.isValid() || url.host().isEmpty())
        Fail(QStringLiteral("Die Adresse des Update-Servers \"%1\" ist ungültig.").arg(server));
    return url;
}

QString ServerName(const QUrl& url) {
    // QUrl::port() is -1 when no port is set, giving the bare host; a set port gives "host:port".
    return url.port() < 0 ? url.host() : url.host() + u':' + QString::number(url.port());
}

QString FailureMessage(const HttpResult& result, const QUrl& url,
                       const std::optional<HttpProxySetting>& proxy, int timeLimitMs) {
    const QString server = ServerName(url);
    switch (result.outcome) {
    case HttpOutcome::HostNotFound:
        // Only the host is named here, without the port, since it is the host name that was not
        // found.
        return QStringLiteral("Der Update-Server \"%1\" wurde nicht gefunden. Bitte die "
                              "Internetverbindung prüfen.")
            .arg(url.host());
    case HttpOutcome::ConnectionFailed:
        return QStringLiteral("Keine Verbindung zum Update-Server \"%1\".").arg(server);
    case HttpOutcome::NoReply:
        return QStringLiteral("Der Update-Server \"%1\" hat die Verbindung ohne Antwort beendet.")
            .arg(server);
    case HttpOutcome::ProxyFailed:
        // Called without a proxy, this shows an empty host and port 0.
        return QStringLiteral("Keine Verbindung über den Proxy \"%1:%2\".")
            .arg(proxy ? proxy->host : QString())
            .arg(proxy ? proxy->port : 0);
    case HttpOutcome::TimedOut:
        return QStringLiteral("Der Update-Server \"%1\" hat nicht innerhalb von %2 Sekunden "
                              "geantwortet.")
            .arg(server, QString::number(timeLimitMs / 1000.0));
    case HttpOutcome::HttpStatus:
        return QStringLiteral("Der Update-Server meldet einen Fehler: %1 %2")
            .arg(result.status)
            .arg(result.reason)
            .trimmed();
    case HttpOutcome::TooLarge:
        return QStringLiteral(
            "Die Antwort des Update-Servers ist zu groß für eine Versionsangabe.");
    case HttpOutcome::Ok:
    // Ok never reaches here from the one call, which passes only failed outcomes; it shares the
    // general message with Failed.
    case HttpOutcome::Failed:
        break;
    }
    return QStringLiteral("Die Anfrage an den Update-Server ist fehlgeschlagen: %1")
        .arg(result.detail);
}

} // namespace

TfrmUpdateCheck::TfrmUpdateCheck(QWidget* parent)
    : Form(parent), UpdateServer(QStringLiteral(KAVALKADO_UPDATE_SERVER)) {
    setObjectName(QStringLiteral("frmUpdateCheck"));
    setWindowTitle(QStringLiteral("Update Check"));
    // A dialog border: the size is fixed.
    setFixedSize(471, 409);
    CreateControls();
}

TfrmUpdateCheck::~TfrmUpdateCheck() {
    // No reply may reach the controls while they go.
    NMHTTP1->Abort();
}

void TfrmUpdateCheck::CreateControls() {
    // The paint box is made first, so the controls made after it stack above its gradient.
    PaintBox1 = Named(new TPaintBox(this), "PaintBox1");
    PaintBox1->SetAlignClient(true);
    PaintBox1->OnPaint = Guard([this](QObject* sender) { PaintBox1Paint(sender); });

    btnCheckForUpdate =
        Button(this, "btnCheckForUpdate", "Nach neuen Updates suchen", QRect(8, 8, 305, 25), true);
    btnCheckForUpdate->OnClick = Guard([this](QObject* sender) { btnCheckForUpdateClick(sender); });
    btnClose = Button(this, "btnClose", "Fenster Schliessen", QRect(328, 8, 131, 25), false);
    btnClose->OnClick = Guard([this](QObject* sender) { btnCloseClick(sender); });
    btnDownLoad = Button(this, "btnDownLoad", "Update downloaden", QRect(328, 40, 131, 25), true);
    btnDownLoad->OnClick = Guard([this](QObject* sender) { btnDownLoadClick(sender); });
    // Hidden until a reply shows the running version to be outdated.
    btnDownLoad->hide();

    chkProxy = Named(new QCheckBox(QStringLiteral("Proxy"), this), "chkProxy");
    chkProxy->move(8, 44);
    chkProxy->adjustSize();
    txtProxy = Edit(this, "txtProxy", QPoint(72, 40), 121);
    Label1 = Label(this, "Label1", "Port", QPoint(208, 44), false);
    txtProxyPort = Edit(this, "txtProxyPort", QPoint(240, 40), 73);

    Label2 = Label(this, "Label2", "aktuelle Version", QPoint(8, 72), true);
    lblVersion = Label(this, "lblVersion", "0.0.00.00", QPoint(112, 72), true, true);
    Label3 = Label(this, "Label3", "neuste Version", QPoint(192, 72), true);
    lblLatest = Label(this, "lblLatest", "0.0.00.00", QPoint(296, 72), true, true);

    Memo = Named(new QPlainTextEdit(this), "Memo");
    Memo->setGeometry(8, 96, 449, 305);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    NMHTTP1 = Named(new HttpGet(this), "NMHTTP1");
}

void TfrmUpdateCheck::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    // Centred on the screen at every showing.
    if (QScreen* screen = this->screen()) {
        // The frame geometry includes the window border, so the whole window is centred, not just
        // its inside.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // FormShow runs at every showing, so the running version and a changed NewLook are taken up
    // each time.
    FormShow();
}

void TfrmUpdateCheck::hideEvent(QHideEvent* event) {
    // Closing the dialog ends a check under way; its reply is not wanted.
    // Minimising it does not.
    if (!event->spontaneous()) {
        NMHTTP1->Abort();
        // The button is enabled again here because otherwise only the request's callback enables
        // it.
        btnCheckForUpdate->setEnabled(true);
    }
    Form::hideEvent(event);
}

void TfrmUpdateCheck::FormShow() {
    VersionInfo info(QCoreApplication::applicationFilePath());
    // The empty key asks for the file version; for any file but the program's own the label
    // becomes empty.
    lblVersion->setText(info.GetValue(QString()));

    // With NewLook the checkbox gets the gradient's colour at its own height on the paint box, so
    // it blends with the background drawn behind it; otherwise the plain button face.
    SetWidgetColor(chkProxy, NewLook
                                 ? GradientColor(kGradientBase,
                                                 PositionOn(chkProxy->y(), 5, PaintBox1->height()),
                                                 0.7, false)
                                 : clBtnFace);
    for (TLbButton* button : findChildren<TLbButton*>())
        ApplyButtonLook(button, NewLook);
}

void TfrmUpdateCheck::btnCheckForUpdateClick(QObject*) {
    // A second click while a request runs does nothing, so only one reply is ever awaited.
    if (NMHTTP1->IsRunning())
        return;

    HttpRequest request;
    request.timeLimitMs = TimeLimitMs;
    request.from = QByteArrayLiteral("Kavalkado");
    if (chkProxy->isChecked()) {
        bool isNumber = false;
        // Surrounding spaces are trimmed first: " 8080 " gives 8080, while "0", "70000" or "80a"
        // are refused before anything is sent, leaving the button enabled.
        const int port = txtProxyPort->text().trimmed().toInt(&isNumber);
        // Qt's port has 16 bits: a larger number would go to some other
        // port.
        if (!isNumber || port < 1 || port > 65535)
            Fail(QStringLiteral("Der Proxy-Port \"%1\" ist keine Zahl von 1 bis 65535.")
                     .arg(txtProxyPort->text()));
        const QString host = txtProxy->text().trimmed();
        if (host.isEmpty())
            Fail(QStringLiteral("Bitte den Namen des Proxy-Servers angeben."));
        request.proxy = HttpProxySetting{host, static_cast<quint16>(port)};
    }
    // Without the tick the request goes direct, whatever an earlier one
    // went through.

    request.url = ServerUrl(UpdateServer, kVersionPath);

    // Copies for the callback, so its message describes the request as it was sent even if the
    // fields or TimeLimitMs change meanwhile.
    const QUrl url = request.url;
    const std::optional<HttpProxySetting> proxy = request.proxy;
    const int timeLimitMs = TimeLimitMs;
    NMHTTP1->Start(request, Guard([this, url, proxy, timeLimitMs](const HttpResult& result) {
                       // Enabled before the outcome is checked, because Fail throws and the button
                       // must not stay disabled after a failed check.
                       btnCheckForUpdate->setEnabled(true);
                       if (result.outcome != HttpOutcome::Ok)
                           Fail(FailureMessage(result, url, proxy, timeLimitMs));
                       ShowVersionText(result.body);
                   }));
    // Disabled only once Start has returned; the callback or hiding the dialog enables it again.
    btnCheckForUpdate->setEnabled(false);
}

void TfrmUpdateCheck::ShowVersionText(const QByteArray& body) {
    // The running version is read from the label that FormShow filled, and the reply's latest
    // version counts as current when it agrees with it over latest's own length.
    const VersionReply reply = ReadVersionReply(AnsiString(body.constData(), body.size()),
                                                FromQString(lblVersion->text()));
    QStringList lines;
    for (const AnsiString& line : reply.lines)
        lines.append(ToQString(line));
    // The memo is filled before the check for a version, so the user sees the server's text even
    // when it is refused.
    Memo->setPlainText(lines.join(u'\n'));
    if (!reply.hasLines)
        Fail(QStringLiteral("Die Antwort des Update-Servers enthält keine Versionsangabe."));

    lblLatest->setText(ToQString(reply.latest));
    if (reply.isCurrent) {
        SetFontColor(lblVersion, kCurrent);
    } else {
        SetFontColor(lblVersion, kOutdated);
        // Stays offered for the rest of the run, whatever a later check
        // says.
        btnDownLoad->show();
    }
}

void TfrmUpdateCheck::btnDownLoadClick(QObject*) {
    const QUrl page = ServerUrl(UpdateServer, kDownloadPath);
    // On failure the page address is named in the message, so the user can open it by hand.
    if (!ShellOpenUrl(page))
        Fail(QStringLiteral("Die Download-Seite %1 ließ sich nicht öffnen: das Programm "
                            "xdg-open konnte nicht gestartet werden.")
                 .arg(page.toString()));
}

void TfrmUpdateCheck::btnCloseClick(QObject*) {
    // Closing hides the dialog, so hideEvent aborts any request still running.
    close();
}

void TfrmUpdateCheck::PaintBox1Paint(QObject* sender) {
    // The cast holds because this handler is set only on PaintBox1; with no canvas nothing is
    // painted.
    auto* box = static_cast<TPaintBox*>(sender);
    if (QtCanvas* canvas = box->Canvas())
        PaintGradientBackground(*canvas, box->width(), box->height(), NewLook);
}
