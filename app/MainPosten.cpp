// The post editor of the page "Globale Daten": adding, changing and moving
// posts. The rules live with the posts; these handlers move values
// between the editor and them.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "Convert.h"
#include "EditorInput.h"
#include "Lbbutton.h"
#include "ListBox.h"
#include "Main.h"
#include "PostEditing.h"
#include "RadioGroup.h"
#include "Utils.h"

namespace {

// Blanks removed, then a plain number.
double numberOf(const QLineEdit* edit) {
    return StrToFloat(RemoveThousandsMark(TextOf(edit)));
}

uint8_t judgingOf(const TRadioGroup* group) {
    return static_cast<uint8_t>(std::clamp(group->ItemIndex(), 0, 3));
}

} // namespace

void TMainForm::ConnectPostenHandlers() {
    btnZufuegen->OnClick = Guard([this] { btnZufuegenClick(); });
    btnAendern->OnClick = Guard([this] { btnAendernClick(); });
    btnPostenlisteUp->OnClick = Guard([this] { btnPostenlisteUpClick(); });
    btnPostenlisteDown->OnClick = Guard([this] { btnPostenlisteDownClick(); });
    connect(trkGewichtung, &QSlider::valueChanged, this, Guard([this] { trkGewichtungChange(); }));
}

void TMainForm::ClearEntscheidungsposten() {
    ::ClearEntscheidungsposten(*Posten);
}

void TMainForm::ShowPosten(int row) {
    const PostenData* post = row >= 0 ? Posten->GetItem(row + 1) : nullptr;
    if (!post)
        return;
    txtPostenTitel->setText(ToQString(post->Titel));
    txtZielPunkte->setText(ToQString(FormatZahl(post->ZielPunkte)));
    txtZielZeit->setText(ToQString(FormatZeit(post->ZielZeit)));
    rdoBewertung->SetItemIndex(post->Bewertung);
    chkEntscheidung->setChecked(post->Entscheidung != 0);
    txtWertungsfaktor->setText(ToQString(FloatToStr(post->Wertungsfaktor)));
    txt0Punkte->setText(ToQString(FloatToStr(post->NullPunkte)));
    txt0Zeit->setText(ToQString(FormatZeit(post->NullZeit)));
    trkGewichtung->setValue(static_cast<int>(std::lround(post->Gewichtung * 100)));
}

void TMainForm::ShowSelectedPosten() {
    const int row = lstPosten->ItemIndex();
    if (row >= 0 && Posten->GetItem(row + 1))
        ShowPosten(row);
    else
        ClearPostenEditor();
}

void TMainForm::ClearPostenEditor() {
    txtPostenTitel->clear();
    txtZielPunkte->setText(QStringLiteral("9999.99"));
    txtZielZeit->setText(QStringLiteral("00:00"));
    rdoBewertung->SetItemIndex(0);
    chkEntscheidung->setChecked(false);
    txtWertungsfaktor->setText(QStringLiteral("1.0"));
    txt0Punkte->setText(QStringLiteral("0"));
    txt0Zeit->setText(QStringLiteral("3:00"));
    trkGewichtung->setValue(0);
}

void TMainForm::btnZufuegenClick() {
    PostInput input = ReadEditorInputs([this] {
        PostInput in;
        in.ZielPunkte = ParseZahl(TextOf(txtZielPunkte));
        in.ZielZeit = ParseZeit(TextOf(txtZielZeit));
        return in;
    });
    input.Titel = TextOf(txtPostenTitel);
    input.Bewertung = judgingOf(rdoBewertung);
    input.Entscheidung = chkEntscheidung->isChecked();
    const EditResult r = AddPost(*Posten, input);
    if (!r.Ok)
        throw Exception("Fehler: " + r.Message);
    EventChanged(EventChange::PostAdded, 0, r.Post);
}

void TMainForm::btnAendernClick() {
    PostInput input = ReadEditorInputs([this] {
        PostInput in;
        in.ZielPunkte = ParseZahl(TextOf(txtZielPunkte));
        in.ZielZeit = ParseZeit(TextOf(txtZielZeit));
        in.Wertungsfaktor = numberOf(txtWertungsfaktor);
        in.NullPunkte = numberOf(txt0Punkte);
        in.NullZeit = ParseZeit(TextOf(txt0Zeit));
        return in;
    });
    PostenData* post = Posten->GetItem(lstPosten->ItemIndex() + 1);
    if (lstPosten->ItemIndex() < 0 || !post)
        return;
    input.Titel = TextOf(txtPostenTitel);
    input.Bewertung = judgingOf(rdoBewertung);
    input.Entscheidung = chkEntscheidung->isChecked();
    input.Gewichtung = trkGewichtung->value() * 0.01;
    const EditResult r = ChangePost(*Posten, *post, input);
    EventChanged(EventChange::Posts, 0, r.Post);
}

void TMainForm::btnPostenlisteUpClick() {
    const EditResult r = MovePost(*Posten, lstPosten->ItemIndex(), true);
    if (r.Ok)
        EventChanged(EventChange::Posts, 0, r.Post);
}

void TMainForm::btnPostenlisteDownClick() {
    const EditResult r = MovePost(*Posten, lstPosten->ItemIndex(), false);
    if (r.Ok)
        EventChanged(EventChange::Posts, 0, r.Post);
}

void TMainForm::trkGewichtungChange() {
    lblGewichtung->setText(QString::number(trkGewichtung->value()) + QLatin1Char('%'));
}
