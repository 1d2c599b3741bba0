#include "Mailunit.h"

TMailForm* MailForm = nullptr;

TMailForm::TMailForm(QWidget* parent) : Form(parent) {}
