#include "Updateunit.h"

TfrmUpdateCheck* frmUpdateCheck = nullptr;

TfrmUpdateCheck::TfrmUpdateCheck(QWidget* parent) : Form(parent) {
    setWindowTitle(QStringLiteral("Update Check"));
}
