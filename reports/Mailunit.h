#pragma once
// The holder of the e-mail that sends a list: filled and sent by the
// e-mail command, never shown. Made once at program start and reached
// through MailForm.

#include "Form.h"

class TMailForm : public Form {
public:
    explicit TMailForm(QWidget* parent = nullptr);
};

extern TMailForm* MailForm;
