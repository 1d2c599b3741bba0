#pragma once
// The dialog that gives every patrol a start number and a start time.
// Made once at program start and reached through StartZeitForm. The main
// window hands it its patrol list before each showing; only OK changes
// the patrols.

#include "Dataclasses.h"
#include "Form.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class TLbButton;
class TMaskEdit;
class TPaintBox;

class TStartZeitForm : public Form {
    Q_OBJECT
public:
    explicit TStartZeitForm(QWidget* parent = nullptr);

    // "Neues Design": the main window's look, taken at the next showing.
    bool NewLook = false;
    // The patrols to number; not owned. Set before each showing.
    StarterListe* Patrols = nullptr;

    QLineEdit* txtAnzahl = nullptr;
    TMaskEdit* txtStart1 = nullptr;
    QRadioButton* rdoIntervall = nullptr;
    TMaskEdit* txtIntervall = nullptr;
    QRadioButton* rdoEnde = nullptr;
    TMaskEdit* txtStart2 = nullptr;
    QCheckBox* chkGegenlaeufig = nullptr;
    TLbButton* btnOK = nullptr;
    TLbButton* btnCancel = nullptr;
    TPaintBox* PaintBox1 = nullptr;

    void FormShow();
    // Keeps first start, interval and last start in step; OK is enabled
    // only while they are.
    void Recalc();
    void txtStart1Change();
    void txtIntervallChange();
    void txtStart2Change();
    void rdoIntervallClick();
    void chkGegenlaeufigClick();
    void btnOKClick();
    void btnCancelClick();
    void PaintBox1Paint();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The organiser typed the field of typed: that mode is chosen.
    void ChooseTypedField(QRadioButton* typed, QRadioButton* other);

    // Set while Recalc writes a field, so that the field's change handler
    // does not switch the radio buttons.
    bool guard_ = false;
};

extern TStartZeitForm* StartZeitForm;
