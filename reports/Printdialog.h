#pragma once
// The print dialog of the report pages. Made once at program start and
// reached through PrintForm.

#include "Form.h"

class TPrintForm : public Form {
public:
    explicit TPrintForm(QWidget* parent = nullptr);

    // "Neues Design": the main window's look, taken at the next showing.
    bool NewLook = false;
};

extern TPrintForm* PrintForm;
