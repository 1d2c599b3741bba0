#include "Printdialog.h"

TPrintForm* PrintForm = nullptr;

TPrintForm::TPrintForm(QWidget* parent) : Form(parent) {
    setWindowTitle(QStringLiteral("Drucken"));
}
