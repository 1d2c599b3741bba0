#pragma once
// The dialog that compares the running version with the published one.
// Made once at program start and reached through frmUpdateCheck.

#include "Form.h"

class HttpGet;
struct HttpResult;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TLbButton;
class TPaintBox;

class TfrmUpdateCheck : public Form {
    Q_OBJECT
public:
    explicit TfrmUpdateCheck(QWidget* parent = nullptr);
    ~TfrmUpdateCheck() override;

    TPaintBox* PaintBox1 = nullptr;
    TLbButton* btnCheckForUpdate = nullptr;
    TLbButton* btnClose = nullptr;
    TLbButton* btnDownLoad = nullptr;
    QCheckBox* chkProxy = nullptr;
    QLineEdit* txtProxy = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtProxyPort = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblLatest = nullptr;
    QPlainTextEdit* Memo = nullptr;
    HttpGet* NMHTTP1 = nullptr;

    // "Neues Design": the main window's look, taken at the next showing.
    bool NewLook = false;
    // Scheme, host and optional port of the server that publishes the
    // version text and the download page; the build's setting at first.
    QString UpdateServer;
    // The whole check, from sending to the last byte of the reply.
    int TimeLimitMs = 5000;

    void FormShow();
    void btnCheckForUpdateClick(QObject* sender);
    void btnDownLoadClick(QObject* sender);
    void btnCloseClick(QObject* sender);
    void PaintBox1Paint(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateControls();
    void ReplyArrived(const HttpResult& result);
    void ShowVersionText(const QByteArray& body);
};

extern TfrmUpdateCheck* frmUpdateCheck;
