/*
 * Builds a fixed-size print dialog with a printer choice, a page selection (all, current, or a
 * from-to range), a copy count and pages per sheet, and hands the choice to ActiveFrame. The
 * constructor only places the widgets. Each time the dialog is shown, FormShow centres it over the
 * window that asked, refills the printer list from the printer, and colours the group box and
 * buttons for the current look. Choosing a printer sets it on the printer at once, so the choice
 * stays even if the dialog is then cancelled. OK reads the fields, starts printing and closes with
 * OK; Cancel closes through its modal result alone.
 */
#include "Printdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "Convert.h"
#include "DialogLook.h"
#include "Lbbutton.h"
#include "MaskEdit.h"
#include "NamedWidget.h"
#include "PaintBox.h"
#include "Printer.h"
#include "QtCanvas.h"
#include "Shading.h"
#include "Startlistframe.h"
#include "Utils.h"
#include "WidgetColor.h"

TPrintForm* PrintForm = nullptr;

namespace {

TMaskEdit* NumberField(QWidget* parent, const char* name, int x, int y, const char* text) {
    // Each field is 33 by 21 and takes at most three characters.
    auto* edit = Named(new TMaskEdit(parent), name, x, y, 33, 21);
    edit->SetEditMask("999;1;_");
    edit->setMaxLength(3);
    edit->SetText(text);
    return edit;
}

TLbButton* DialogButton(QWidget* parent, const char* name, const char* caption, int x) {
    // All buttons sit on one row at y 192, 97 by 25, with the caption repeated as tooltip.
    auto* button = Named(new TLbButton(parent), name, x, 192, 97, 25);
    button->SetCaption(caption);
    button->setToolTip(QString::fromLatin1(caption));
    return button;
}

// The value of a number field as the dialog reads it: blanks removed, then
// an integer or a conversion error.
int FieldValue(const TMaskEdit* edit) {
    // RemoveThousandsMark runs before StrToInt; text that is not a number raises there rather than
    // giving a default.
    return StrToInt(RemoveThousandsMark(edit->Text()));
}

} // namespace

TPrintForm::TPrintForm(QWidget* parent, Printer* printer)
    : Form(parent), printer_(printer ? *printer : ApplicationPrinter()) {
    setObjectName(QStringLiteral("PrintForm"));
    setWindowTitle(QStringLiteral("Drucken"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    setFixedSize(236, 227);

    PaintBox1 = Named(new TPaintBox(this), "PaintBox1", 0, 0, 236, 227);
    PaintBox1->SetAlignClient(true);
    PaintBox1->OnPaint = Guard([this](QObject* sender) { PaintBox1Paint(sender); });

    cboPrinter = Named(new QComboBox(this), "cboPrinter", 16, 8, 201, 21);
    connect(cboPrinter, &QComboBox::activated, this, Guard([this] { cboPrinterChange(); }));

    GroupBox1 =
        Named(new QGroupBox(QStringLiteral("Auswahl"), this), "GroupBox1", 16, 40, 201, 105);
    GroupBox1->setAutoFillBackground(true);
    rdoAlles = Named(new QRadioButton(QStringLiteral("Alle Seiten"), GroupBox1), "rdoAlles", 12, 20,
                     170, 17);
    // A new dialog starts with all pages selected.
    rdoAlles->setChecked(true);
    rdoAktuell = Named(new QRadioButton(QStringLiteral("Aktuelle Seite"), GroupBox1), "rdoAktuell",
                       12, 44, 170, 17);
    rdoVonBis =
        Named(new QRadioButton(QStringLiteral("Von"), GroupBox1), "rdoVonBis", 12, 70, 50, 17);
    txtVon = NumberField(GroupBox1, "txtVon", 64, 68, "   ");
    Label3 = Named(new QLabel(QStringLiteral("bis"), GroupBox1), "Label3", 104, 72, 20, 13);
    txtBis = NumberField(GroupBox1, "txtBis", 128, 68, "   ");

    // Copies starts at 001, while the range fields start blank.
    txtAnzahl = NumberField(this, "txtAnzahl", 16, 156, "001");
    Label2 = Named(new QLabel(QStringLiteral("Kopien"), this), "Label2", 56, 160, 40, 13);
    Label2->setAttribute(Qt::WA_TranslucentBackground);
    cboSeitenProBlatt = Named(new QComboBox(this), "cboSeitenProBlatt", 104, 156, 113, 21);
    cboSeitenProBlatt->addItems(
        {QStringLiteral("1 Seite pro Blatt"), QStringLiteral("2 Seiten pro Blatt")});
    cboSeitenProBlatt->setCurrentIndex(0);

    BitBtn1 = DialogButton(this, "BitBtn1", "OK", 16);
    BitBtn1->SetDefault(true);
    BitBtn1->OnClick = Guard([this] { BitBtn1Click(); });
    btnCancel = DialogButton(this, "btnCancel", "Abbrechen", 120);
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(mrCancel);
}

void TPrintForm::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    FormShow();
}

void TPrintForm::FormShow() {
    // Over the middle of the window it is asked from.
    if (QWidget* owner = QApplication::activeWindow(); owner && owner != this)
        move(owner->geometry().center() - rect().center());
    cboPrinter->clear();
    // Refilled on every show, so changes to the printer list between showings appear; the
    // selection follows the printer's own index.
    cboPrinter->addItems(printer_.Printers());
    cboPrinter->setCurrentIndex(printer_.PrinterIndex());
    // In the new look the box takes the colour of the background behind
    // its top edge, so it seems to lie on it.
    if (NewLook)
        SetWidgetColor(GroupBox1, GradientColor(kGradientBase,
                                                PositionOn(GroupBox1->y(), 7, PaintBox1->height()),
                                                0.7, false));
    else
        SetWidgetColor(GroupBox1, clBtnFace);
    for (TLbButton* button : findChildren<TLbButton*>())
        ApplyButtonLook(button, NewLook);
    PaintBox1->update();
}

void TPrintForm::PaintBox1Paint(QObject*) {
    if (QtCanvas* canvas = PaintBox1->Canvas())
        PaintGradientBackground(*canvas, PaintBox1->width(), PaintBox1->height(), NewLook);
}

void TPrintForm::cboPrinterChange() {
    // The combo position is used as the printer index, which relies on the list keeping the order
    // of Printers().
    printer_.SetPrinterIndex(cboPrinter->currentIndex());
}

void TPrintForm::BitBtn1Click() {
    // Copies is read first, even without an active frame, so a field that does not convert raises
    // before anything is printed and before the modal result is set.
    const int copies = FieldValue(txtAnzahl);
    if (ActiveFrame) {
        // Index 0 gives one page per sheet, index 1 gives two.
        const int pagesPerSheet = cboSeitenProBlatt->currentIndex() + 1;
        if (rdoAlles->isChecked()) {
            // All pages pass 0 for both from and to.
            ActiveFrame->PrintPages(copies, pagesPerSheet, 0, 0);
        } else if (rdoAktuell->isChecked()) {
            ActiveFrame->PrintCurrentPage(0, copies, pagesPerSheet);
        } else if (rdoVonBis->isChecked()) {
            const int from = FieldValue(txtVon);
            const int to = FieldValue(txtBis);
            ActiveFrame->PrintPages(copies, pagesPerSheet, from, to);
        }
    }
    // Closes with OK even when there is no active frame and nothing was printed.
    SetModalResult(mrOk);
}
