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
#include "PatrolEditing.h"
#include "Sound.h"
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
}

int32_t TMainForm::NextStarterId() const {
    return ::NextStarterId(*Starter);
}

namespace {

PatrolInput patrolFromControls(const TMainForm& f) {
    PatrolInput in = ReadEditorInputs([&] {
        PatrolInput read;
        read.Alter[0] = ageOf(f.txtAlter1);
        read.Alter[1] = ageOf(f.txtAlter2);
        read.WunschStart = ParseTimeOfDay(f.txtWunschStart->Text());
        read.IstStart = ParseTimeOfDay(f.txtIstStart->Text());
        return read;
    });
    in.GruppenName = TextOf(f.txtGruppenName);
    in.Kategorie = std::max(f.cboKategorie->currentIndex(), 0);
    const QLineEdit* fields[][2] = {
        {f.txtReiter1, f.txtReiter2}, {f.txtStrasse1, f.txtStrasse2}, {f.txtOrt1, f.txtOrt2},
        {f.txtEMail1, f.txtEMail2},   {f.txtTelefon1, f.txtTelefon2}, {f.txtPferd1, f.txtPferd2},
        {f.txtRasse1, f.txtRasse2},
    };
    AnsiString* targets[] = {in.Reiter,  in.Strasse, in.Ort,  in.EMail,
                             in.Telefon, in.Pferd,   in.Rasse};
    for (size_t i = 0; i < std::size(targets); ++i)
        for (int k = 0; k < 2; ++k)
            targets[i][k] = TextOf(fields[i][k]);
    in.Anhaenger = f.chkAnhaenger->isChecked();
    in.Startgeld = f.chkStartgeld->isChecked();
    in.Abgemeldet = f.chkAbgemeldet->isChecked();
    in.Warteliste = f.chkWarteliste->isChecked();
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

void TMainForm::ShowSelectedStarter() {
    // The default button stays: after "zufügen" Enter still adds.
    if (const StarterData* patrol = starterRows_.PatrolOf(*Starter, lstStarter->ItemIndex())) {
        FillStarterEditor(*patrol);
        return;
    }
    // What the editor showed of a patrol is not written anywhere now; a
    // new entry being typed stays.
    if (shownStarterId_ != 0) {
        btnNeuClick();
        shownStarterId_ = 0;
    }
}

void TMainForm::FillStarterEditor(const StarterData& patrol) {
    const PatrolInput in = InputOf(patrol);
    txtGruppenName->setText(ToQString(in.GruppenName));
    cboKategorie->setCurrentIndex(in.Kategorie);
    QLineEdit* fields[][2] = {
        {txtReiter1, txtReiter2}, {txtStrasse1, txtStrasse2}, {txtOrt1, txtOrt2},
        {txtEMail1, txtEMail2},   {txtTelefon1, txtTelefon2}, {txtPferd1, txtPferd2},
        {txtRasse1, txtRasse2},
    };
    const AnsiString* values[] = {in.Reiter,  in.Strasse, in.Ort,  in.EMail,
                                  in.Telefon, in.Pferd,   in.Rasse};
    for (size_t i = 0; i < std::size(values); ++i)
        for (int k = 0; k < 2; ++k)
            fields[i][k]->setText(ToQString(values[i][k]));
    txtAlter1->SetText(IntToStr(in.Alter[0]));
    txtAlter2->SetText(IntToStr(in.Alter[1]));
    txtWunschStart->SetText(FormatTimeOfDay(in.WunschStart));
    txtIstStart->SetText(FormatTimeOfDay(in.IstStart));
    chkAnhaenger->setChecked(in.Anhaenger);
    chkStartgeld->setChecked(in.Startgeld);
    chkAbgemeldet->setChecked(in.Abgemeldet);
    chkWarteliste->setChecked(in.Warteliste);
    shownStarterId_ = patrol.Id;
}

void TMainForm::btnTeilnehmerZufuegenClick() {
    const EditResult r = AddPatrol(*Starter, patrolFromControls(*this));
    if (!r.Ok)
        throw Exception("Fehler: " + r.Message);
    EventChanged(EventChange::PatrolsAddedOrDeleted, r.Id);
    PlaySoundResource(kClickSound);
}

void TMainForm::btnTeilnehmerAendernClick() {
    const EditResult r =
        ChangePatrol(*Starter, *Posten, shownStarterId_, patrolFromControls(*this));
    if (!r.Ok)
        throw Exception("Fehler: " + r.Message);
    EventChanged(EventChange::Patrols, r.Id);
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
}

bool TMainForm::FindStarter(const AnsiString& text, int start) {
    const int row = FindPatrolRow(*Starter, starterRows_, text, start);
    if (row < 0) {
        MessageBeep();
        return false;
    }
    lstStarter->SetItemIndex(row);
    ShowStarter(row);
    lstEingabePatrouille->SetItemIndex(row);
    ShowEingabe(row);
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
