#include "Startzeitunit.h"

TStartZeitForm* StartZeitForm = nullptr;

TStartZeitForm::TStartZeitForm(QWidget* parent) : Form(parent) {
    setWindowTitle(QStringLiteral("Startzeiten automatisch einstellen"));
}
