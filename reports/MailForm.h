#pragma once
// The holder of the e-mail that sends a list: filled and sent by the
// e-mail command, never shown. Made once at program start and reached
// through MailForm.

#include "Form.h"
#include "Mailunit.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class TLbButton;

class TMailForm : public Form {
    Q_OBJECT
public:
    explicit TMailForm(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* txtAbsenderName = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtAbsenderEmail = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtSubject = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* memoMessage = nullptr;
    QLabel* Label5 = nullptr;
    QListWidget* lstRecipients = nullptr;
    QLabel* Label6 = nullptr;
    QListWidget* lstAttachments = nullptr;
    TLbButton* btnOK = nullptr;
    TLbButton* btnAbbruch = nullptr;

    // Puts fields into the controls, and reads them back.
    void SetFields(const MailFields& fields);
    MailFields Fields() const;

    int SendMail();
    void btnOKClick();
    void btnAbbruchClick();
};

extern TMailForm* MailForm;

// Makes the desktop's mail program take every message MapiSend hands over.
void UseDesktopMailProgram();
