// The patrol editor of the page "Teilnehmer": adding, changing and
// emptying it, the search and the renumbering of the start numbers. The
// editor writes to the patrol it shows, named by its Id: the list may be
// sorted anew under the rows at any time.

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "Convert.h"
#include "Dialogs.h"
#include "EditorInput.h"
#include "EnterKeyFilter.h"
#include "Lbbutton.h"
#include "ListBox.h"
#include "Main.h"
#include "MaskEdit.h"
#include "PageControl.h"
#include "PatrolEditing.h"
#include "Sound.h"
#include "TypedFields.h"
#include "Utils.h"

namespace {

// Blanks removed, then an integer.
int32_t ageOf(const TMaskEdit* edit) {
    return StrToInt(RemoveThousandsMark(edit->Text()));
}

} // namespace

void TMainForm::ConnectStarterHandlers() {
    btnTeilnehmerZufuegen->OnClick = Guard([this] { btnTeilnehmerZufuegenClick(); });
    btnTeilnehmerAendern->OnClick = Guard([this] { btnTeilnehmerAendernClick(); });
    btnNeu->OnClick = Guard([this] { btnNeuClick(); });
    btnSuchen1->OnClick = Guard([this] { btnSuchen1Click(); });
    btnWeiterSuchen->OnClick = Guard([this] { btnWeiterSuchenClick(); });
    Button1->OnClick = Guard([this] { Button1Click(); });
    auto onKey = Guard([this](char& key) { txtSuchStringKeyPress(key); });
    txtSuchString->installEventFilter(new EnterKeyFilter(txtSuchString, onKey));

    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{
             txtGruppenName, txtReiter1, txtReiter2, txtStrasse1, txtStrasse2, txtOrt1, txtOrt2,
             txtEMail1, txtEMail2, txtTelefon1, txtTelefon2, txtPferd1, txtPferd2, txtRasse1,
             txtRasse2, txtAlter1, txtAlter2, txtWunschStart, txtIstStart})
        starterTyped_->Watch(edit);
    starterTyped_->Watch(cboKategorie);
    for (QCheckBox* box : {chkAnhaenger, chkStartgeld, chkAbgemeldet, chkWarteliste})
        starterTyped_->Watch(box);
}

int32_t TMainForm::NextStarterId() const {
    return ::NextStarterId(*Starter);
}

namespace {

// The text fields of the editor, each with the field of PatrolInput it
// shows; the arrays of two hold rider 1 first.
struct TextField {
    QLineEdit* TMainForm::*edit;
    AnsiString PatrolInput::*value;
};
struct RiderField {
    QLineEdit* TMainForm::*edit[2];
    AnsiString (PatrolInput::*value)[2];
};
const RiderField kRiderFields[] = {
    {{&TMainForm::txtReiter1, &TMainForm::txtReiter2}, &PatrolInput::Reiter},
    {{&TMainForm::txtStrasse1, &TMainForm::txtStrasse2}, &PatrolInput::Strasse},
    {{&TMainForm::txtOrt1, &TMainForm::txtOrt2}, &PatrolInput::Ort},
    {{&TMainForm::txtEMail1, &TMainForm::txtEMail2}, &PatrolInput::EMail},
    {{&TMainForm::txtTelefon1, &TMainForm::txtTelefon2}, &PatrolInput::Telefon},
    {{&TMainForm::txtPferd1, &TMainForm::txtPferd2}, &PatrolInput::Pferd},
    {{&TMainForm::txtRasse1, &TMainForm::txtRasse2}, &PatrolInput::Rasse},
};

// Reads the fields that take(field) asks for into in; the others keep
// what in holds.
template <typename Take>
PatrolInput readPatrolFields(const TMainForm& f, PatrolInput in, Take take) {
    in = ReadEditorInputs([&] {
        PatrolInput read = in;
        TMaskEdit* const ages[] = {f.txtAlter1, f.txtAlter2};
        for (int k = 0; k < 2; ++k)
            if (take(ages[k]))
                read.Alter[k] = ageOf(ages[k]);
        if (take(f.txtWunschStart))
            read.WunschStart = ParseTimeOfDay(f.txtWunschStart->Text());
        if (take(f.txtIstStart))
            read.IstStart = ParseTimeOfDay(f.txtIstStart->Text());
        return read;
    });
    if (take(f.txtGruppenName))
        in.GruppenName = TextOf(f.txtGruppenName);
    if (take(f.cboKategorie))
        in.Kategorie = std::max(f.cboKategorie->currentIndex(), 0);
    for (const RiderField& field : kRiderFields)
        for (int k = 0; k < 2; ++k)
            if (const QLineEdit* edit = f.*field.edit[k]; take(edit))
                (in.*field.value)[k] = TextOf(edit);
    const struct {
        QCheckBox* box;
        bool PatrolInput::*value;
    } boxes[] = {{f.chkAnhaenger, &PatrolInput::Anhaenger},
                 {f.chkStartgeld, &PatrolInput::Startgeld},
                 {f.chkAbgemeldet, &PatrolInput::Abgemeldet},
                 {f.chkWarteliste, &PatrolInput::Warteliste}};
    for (const auto& b : boxes)
        if (take(b.box))
            in.*b.value = b.box->isChecked();
    return in;
}

} // namespace

void TMainForm::ShowStarter(int row) {
    if (const StarterData* patrol = row >= 0 ? starterRows_.PatrolOf(*Starter, row) : nullptr)
        FillStarterEditor(*patrol);
    // Enter in the editor changes the patrol shown.
    btnTeilnehmerAendern->SetDefault(true);
    btnTeilnehmerZufuegen->SetDefault(false);
}

void TMainForm::RefreshStarterEditor() {
    // A new entry being typed stays a new entry; the default button stays
    // too: after "zufügen" Enter still adds.
    if (shownStarterId_ == 0)
        return;
    if (const StarterData* patrol = FindPatrol(*Starter, shownStarterId_)) {
        FillStarterEditor(*patrol, EditorFill::Untyped);
        return;
    }
    // What the editor showed of a patrol is not written anywhere now.
    if (const StarterData* patrol = starterRows_.PatrolOf(*Starter, lstStarter->ItemIndex()))
        FillStarterEditor(*patrol);
    else
        ClearStarterEditor();
}

void TMainForm::ClearStarterEditor() {
    btnNeuClick();
    shownStarterId_ = 0;
}

void TMainForm::FillStarterEditor(const StarterData& patrol, EditorFill fill) {
    const PatrolInput in = InputOf(patrol);
    const auto put = [&](QWidget* field, auto set) {
        if (fill == EditorFill::Untyped && starterTyped_->IsTyped(field))
            return;
        set();
        starterTyped_->Shown(field);
    };
    put(txtGruppenName, [&] { txtGruppenName->setText(ToQString(in.GruppenName)); });
    put(cboKategorie, [&] { cboKategorie->setCurrentIndex(in.Kategorie); });
    for (const RiderField& field : kRiderFields)
        for (int k = 0; k < 2; ++k) {
            QLineEdit* edit = this->*field.edit[k];
            put(edit, [&] { edit->setText(ToQString((in.*field.value)[k])); });
        }
    put(txtAlter1, [&] { txtAlter1->SetText(IntToStr(in.Alter[0])); });
    put(txtAlter2, [&] { txtAlter2->SetText(IntToStr(in.Alter[1])); });
    put(txtWunschStart, [&] { txtWunschStart->SetText(FormatTimeOfDay(in.WunschStart)); });
    put(txtIstStart, [&] { txtIstStart->SetText(FormatTimeOfDay(in.IstStart)); });
    put(chkAnhaenger, [&] { chkAnhaenger->setChecked(in.Anhaenger); });
    put(chkStartgeld, [&] { chkStartgeld->setChecked(in.Startgeld); });
    put(chkAbgemeldet, [&] { chkAbgemeldet->setChecked(in.Abgemeldet); });
    put(chkWarteliste, [&] { chkWarteliste->setChecked(in.Warteliste); });
    shownStarterId_ = patrol.Id;
}

void TMainForm::btnTeilnehmerZufuegenClick() {
    const EditResult r = AddPatrol(
        *Starter, readPatrolFields(*this, PatrolInput(), [](const QWidget*) { return true; }));
    if (!r.Ok)
        throw Exception("Fehler: " + r.Message);
    EventChanged(EventChange::PatrolsAddedOrDeleted, r.Id);
    // The editor shows what it stored, and "ändern" writes to it from now.
    FillStarterEditor(*FindPatrol(*Starter, r.Id));
    PlaySoundResource(kClickSound);
}

void TMainForm::btnTeilnehmerAendernClick() {
    // A field not typed into stores what the patrol holds, not the text
    // that shows it: nothing changes that the user did not change.
    const StarterData* shown = FindPatrol(*Starter, shownStarterId_);
    const PatrolInput input = shown ? readPatrolFields(*this, InputOf(*shown),
                                                       [this](const QWidget* field) {
                                                           return starterTyped_->IsTyped(field);
                                                       })
                                    : PatrolInput();
    const EditResult r = ChangePatrol(*Starter, *Posten, shownStarterId_, input, AskBeforeDropping);
    if (!r.Ok && r.Message.empty())
        return; // "Nein": the editor keeps what was typed, nothing is stored
    if (!r.Ok)
        throw Exception("Fehler: " + r.Message);
    EventChanged(EventChange::Patrols, r.Id);
    FillStarterEditor(*FindPatrol(*Starter, r.Id));
    PlaySoundResource(kClickSound);
}

void TMainForm::btnNeuClick() {
    for (QLineEdit* edit : {txtGruppenName, txtReiter1, txtReiter2, txtStrasse1, txtStrasse2,
                            txtOrt1, txtOrt2, txtEMail1, txtEMail2, txtTelefon1, txtTelefon2,
                            txtPferd1, txtPferd2, txtRasse1, txtRasse2})
        edit->clear();
    txtAlter1->SetText("00");
    txtAlter2->SetText("00");
    txtIstStart->SetText("00:00");
    txtWunschStart->SetText("12:00");
    chkAnhaenger->setChecked(false);
    chkWarteliste->setChecked(false);
    chkAbgemeldet->setChecked(false);
    chkStartgeld->setChecked(true);
    btnTeilnehmerZufuegen->SetDefault(true);
    btnTeilnehmerAendern->SetDefault(false);
    // A new entry: no patrol is written to until "zufügen" made it one.
    shownStarterId_ = 0;
    starterTyped_->AllShown();
}

bool TMainForm::FindStarter(const AnsiString& text, int start) {
    const int row = FindPatrolRow(*Starter, starterRows_, text, start);
    if (row < 0) {
        MessageBeep();
        return false;
    }
    // Both pages select the hit. The page searched on shows it as a click
    // on its row would; on the other page an editor holding what the user
    // typed keeps it, and its record with it.
    QWidget* const searchedOn = Pages->currentWidget();
    lstStarter->SetItemIndex(row);
    if (searchedOn == tabStarter || !starterTyped_->AnyTyped())
        ShowStarter(row);
    lstEingabePatrouille->SetItemIndex(row);
    if (searchedOn == tabEingabe || !eingabeTyped_->AnyTyped())
        ShowEingabe(row);
    else
        lstEingabePosten->viewport()->update();
    return true;
}

void TMainForm::btnSuchen1Click() {
    FindStarter(TextOf(txtSuchString), 0);
}

void TMainForm::btnWeiterSuchenClick() {
    FindStarter(TextOf(txtSuchString), lstStarter->ItemIndex() + 1);
}

void TMainForm::txtSuchStringKeyPress(char& key) {
    if (key != '\r')
        return;
    key = 0;
    FindStarter(TextOf(txtSuchString), 0);
}

void TMainForm::Button1Click() {
    if (MessageBox(QStringLiteral("Startnummern neu verteilen?"), QStringLiteral("Patrouillenritt"),
                   MsgButtons::YesNo, MsgIcon::Question) != mrYes)
        return;
    RenumberStartNumbers(*Starter, starterRows_.Ids());
    EventChanged(EventChange::Patrols, starterRows_.IdOf(lstStarter->ItemIndex()));
}
