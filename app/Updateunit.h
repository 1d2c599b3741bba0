#pragma once
// The dialog that compares the running version with the published one.
// Made once at program start and reached through frmUpdateCheck.

#include "Form.h"

class TfrmUpdateCheck : public Form {
public:
    explicit TfrmUpdateCheck(QWidget* parent = nullptr);

    // "Neues Design": the main window's look, taken at the next showing.
    bool NewLook = false;
};

extern TfrmUpdateCheck* frmUpdateCheck;
