/*
 * Builds the start time dialog in code and keeps its three times consistent: the organiser gives
 * the first start and either the interval or the last start, and Recalc fills in the other one.
 * Every change handler ends in Recalc, which writes the computed field under guard_ so that its
 * change signal does not switch the mode. OK assigns the times to Patrols and closes the dialog
 * only when that assignment succeeds.
 */
#include "Startzeitunit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Convert.h"
#include "DialogLook.h"
#include "Dialogs.h"
#include "Lbbutton.h"
#include "MaskEdit.h"
#include "PaintBox.h"
#include "QtAnsi.h"
#include "QtCanvas.h"
#include "RadioGroup.h"
#include "Sawfishcaption.h"
#include "Shading.h"
#include "StartTimes.h"
#include "Utils.h"
#include "WidgetColor.h"

// Stays null until the program makes the dialog.
TStartZeitForm* StartZeitForm = nullptr;

namespace {

template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A time field of hours and minutes under the edit mask, preset with text and 60 pixels wide.
TMaskEdit* TimeField(QWidget* parent, const char* name, const char* text) {
    auto* edit = Named(new TMaskEdit(parent), name);
    edit->SetEditMask("99:99;1;_");
    edit->SetText(text);
    edit->setFixedWidth(60);
    return edit;
}

TLbButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* button = Named(new TLbButton(parent), name);
    button->SetCaption(Utf8ToAnsi(caption));
    button->setFixedHeight(25);
    // Wide enough for its whole caption, whichever font the look gives it.
    const QFontMetrics metrics(ToQFont(button->Font(), button));
    button->setMinimumWidth(metrics.horizontalAdvance(QString::fromUtf8(caption)) + 20);
    return button;
}

} // namespace

TStartZeitForm::TStartZeitForm(QWidget* parent) : Form(parent) {
    setWindowTitle(QStringLiteral("Startzeiten automatisch einstellen"));
    PaintBox1 = Named(new TPaintBox(this), "PaintBox1");
    PaintBox1->SetAlignClient(true);

    txtAnzahl = Named(new QLineEdit(this), "txtAnzahl");
    // Only FormShow writes the patrol count here; the organiser cannot change it.
    txtAnzahl->setReadOnly(true);
    txtAnzahl->setFixedWidth(60);
    txtStart1 = TimeField(this, "txtStart1", "09:00");
    rdoIntervall = Named(new QRadioButton(QStringLiteral("Startintervall"), this), "rdoIntervall");
    txtIntervall = TimeField(this, "txtIntervall", "00:10");
    rdoEnde = Named(new QRadioButton(QStringLiteral("Start letzte Patrouille"), this), "rdoEnde");
    txtStart2 = TimeField(this, "txtStart2", "14:00");
    chkGegenlaeufig =
        Named(new QCheckBox(QStringLiteral("gegenläufige Starts"), this), "chkGegenlaeufig");
    btnOK = Button(this, "btnOK", "OK, Startzeiten zuweisen");
    btnCancel = Button(this, "btnCancel", "Abbruch");
    btnCancel->SetCancel(true);
    // Interval mode at the start: Recalc computes the last start from the first start and the
    // interval.
    SetRadioChecked(rdoIntervall, true);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Patrouillen:"), this), 0, 0);
    fields->addWidget(txtAnzahl, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Start erste Patrouille"), this), 1, 0);
    fields->addWidget(txtStart1, 1, 1);
    fields->addWidget(rdoIntervall, 2, 0);
    fields->addWidget(txtIntervall, 2, 1);
    fields->addWidget(rdoEnde, 3, 0);
    fields->addWidget(txtStart2, 3, 1);
    fields->addWidget(chkGegenlaeufig, 4, 0, 1, 2);
    // Room the caption asks for stays right of the fields.
    fields->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // Wide enough for the whole title, in our caption and in the window
    // manager's title bar alike.
    const QMargins room = layout->contentsMargins();
    // The margins are taken off, so that the strut plus the margins gives the caption's width.
    layout->addStrut(WholeCaptionWidth(this) - room.left() - room.right());
    // The dialog takes the size its layout needs and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    PaintBox1->OnPaint = Guard([this] { PaintBox1Paint(); });
    // textChanged fires for the program's SetText too, which is why Recalc raises guard_ before it
    // writes a field.
    connect(txtStart1, &QLineEdit::textChanged, this, Guard([this] { txtStart1Change(); }));
    // Typing the interval or the last start makes that the given field and the other one the
    // computed field.
    connect(txtIntervall, &QLineEdit::textChanged, this, Guard([this] { txtIntervallChange(); }));
    connect(txtStart2, &QLineEdit::textChanged, this, Guard([this] { txtStart2Change(); }));
    // A click, or a key that chooses (space, arrows), reaches them as a
    // click.
    for (QRadioButton* radio : {rdoIntervall, rdoEnde})
        connect(radio, &QRadioButton::clicked, this, Guard([this] { rdoIntervallClick(); }));
    connect(chkGegenlaeufig, &QCheckBox::clicked, this, Guard([this] { chkGegenlaeufigClick(); }));
    btnOK->OnClick = Guard([this] { btnOKClick(); });
    btnCancel->OnClick = Guard([this] { btnCancelClick(); });
}

void TStartZeitForm::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    FormShow();
}

void TStartZeitForm::FormShow() {
    txtAnzahl->setText(QString::number(Patrols ? Patrols->GetCount() : 0));
    Recalc();
    const int height = PaintBox1->height();
    // In the new look a control takes the gradient's colour at its own height, shifted by offset,
    // so that it sits on the painted background without a patch; the classic look gives the button
    // face colour.
    auto blend = [&](QWidget* control, int offset) {
        SetWidgetColor(control,
                       NewLook ? GradientColor(kGradientBase,
                                               PositionOn(control->y(), offset, height), 0.7, false)
                               : clBtnFace);
    };
    blend(rdoIntervall, 7);
    blend(rdoEnde, 5);
    blend(chkGegenlaeufig, 5);
    ApplyButtonLook(btnOK, NewLook);
    ApplyButtonLook(btnCancel, NewLook);
    PaintBox1->update();
}

void TStartZeitForm::Recalc() {
    // Raised first, so that writing the computed field below does not reach ChooseTypedField as
    // the organiser's choice.
    guard_ = true;
    const StartTimeMode mode =
        rdoIntervall->isChecked() ? StartTimeMode::Interval : StartTimeMode::LastStart;
    const StartTimeRecalc r =
        RecalcStartTimes(Patrols ? Patrols->GetCount() : 0, chkGegenlaeufig->isChecked(), mode,
                         {txtStart1->Text(), txtIntervall->Text(), txtStart2->Text()});
    // Interval mode writes the last start, last-start mode the interval; on failure neither is
    // written and only OK is disabled.
    if (r.Ok)
        (mode == StartTimeMode::Interval ? txtStart2 : txtIntervall)->SetText(r.Text);
    btnOK->setEnabled(r.Ok);
    guard_ = false;
}

void TStartZeitForm::txtStart1Change() {
    Recalc();
}

void TStartZeitForm::txtIntervallChange() {
    ChooseTypedField(rdoIntervall, rdoEnde);
}

void TStartZeitForm::txtStart2Change() {
    ChooseTypedField(rdoEnde, rdoIntervall);
}

void TStartZeitForm::ChooseTypedField(QRadioButton* typed, QRadioButton* other) {
    // Recalc writing the computed field is no choice of the organiser's.
    if (guard_)
        return;
    // The typed field's mode is chosen, then the other field is computed from it.
    SetRadioChecked(typed, true);
    SetRadioChecked(other, false);
    Recalc();
}

// Shared by both radio buttons: Recalc reads which one is checked.
void TStartZeitForm::rdoIntervallClick() {
    Recalc();
}

void TStartZeitForm::chkGegenlaeufigClick() {
    Recalc();
}

void TStartZeitForm::btnOKClick() {
    // Without a patrol list the dialog neither assigns nor closes.
    if (!Patrols)
        return;
    // Both read before a patrol changes.
    const double first = ParseHoursMinutes(txtStart1->Text());
    // The last start is not read: in last-start mode Recalc has already put the matching interval
    // into txtIntervall, and OK is enabled only while that holds.
    const double interval = ParseHoursMinutes(txtIntervall->Text());
    const StartTimeResult r =
        AssignStartTimes(*Patrols, first, interval, chkGegenlaeufig->isChecked());
    if (!r.Ok) {
        // The dialog stays, so that the organiser can change what it says.
        MessageBox(ToQString(r.Message), kApplicationTitle, MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    // Closes the dialog with OK only after AssignStartTimes succeeded.
    SetModalResult(mrOk);
}

void TStartZeitForm::btnCancelClick() {
    SetModalResult(mrCancel);
}

void TStartZeitForm::PaintBox1Paint() {
    if (QtCanvas* canvas = PaintBox1->Canvas())
        PaintGradientBackground(*canvas, PaintBox1->width(), PaintBox1->height(), NewLook);
}
