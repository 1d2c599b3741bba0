#pragma once
// The dialog that gives every patrol a start number and a start time.
// Made once at program start and reached through StartZeitForm.

#include "Form.h"

class TStartZeitForm : public Form {
public:
    explicit TStartZeitForm(QWidget* parent = nullptr);

    // "Neues Design": the main window's look, taken at the next showing.
    bool NewLook = false;
};

extern TStartZeitForm* StartZeitForm;
