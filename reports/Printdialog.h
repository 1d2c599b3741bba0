#pragma once
// The print dialog of the report pages: printer, all pages, the page shown
// or a range, copies and one or two pages per sheet. Made once at program
// start and reached through PrintForm; its entries stay from one showing
// to the next.

#include "Form.h"

class Printer;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class TLbButton;
class TMaskEdit;
class TPaintBox;
class TPrintFrame;

class TPrintForm : public Form {
    Q_OBJECT
public:
    // Lists and chooses the printers of printer, the application's printer
    // when none is given.
    explicit TPrintForm(QWidget* parent = nullptr, Printer* printer = nullptr);

    QComboBox* cboPrinter = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* rdoAlles = nullptr;
    QRadioButton* rdoAktuell = nullptr;
    QRadioButton* rdoVonBis = nullptr;
    TMaskEdit* txtVon = nullptr;
    TMaskEdit* txtBis = nullptr;
    QLabel* Label3 = nullptr;
    TMaskEdit* txtAnzahl = nullptr;
    QLabel* Label2 = nullptr;
    TPaintBox* PaintBox1 = nullptr;
    TLbButton* BitBtn1 = nullptr;
    TLbButton* btnCancel = nullptr;
    QComboBox* cboSeitenProBlatt = nullptr;

    // The preview the dialog prints through; none while no report page is
    // shown.
    TPrintFrame* ActiveFrame = nullptr;
    // "Neues Design": the main window's look, taken at the next showing.
    bool NewLook = false;

    void FormShow();
    void PaintBox1Paint(QObject* sender);
    void cboPrinterChange();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Printer& printer_;
};

extern TPrintForm* PrintForm;
