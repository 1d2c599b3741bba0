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
#include "TypedFields.h"
#include "Utils.h"

namespace {

// Blanks removed, then a plain number; refused when the field would show
// it otherwise than it is stored (more digits than it shows).
double numberOf(const QLineEdit* edit) {
    const double value = StrToFloat(RemoveThousandsMark(TextOf(edit)));
    if (StrToFloat(FloatToStr(value)) != value)
        throw Exception("falsche Eingabe");
    return value;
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

    for (QLineEdit* edit :
         {txtPostenTitel, txtZielPunkte, txtZielZeit, txtWertungsfaktor, txt0Punkte, txt0Zeit})
        postenTyped_->Watch(edit);
    postenTyped_->Watch(rdoBewertung);
    postenTyped_->Watch(chkEntscheidung);
    postenTyped_->Watch(trkGewichtung);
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
    shownPosten_ = post;
    postenTyped_->AllShown();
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
    shownPosten_ = nullptr;
    postenTyped_->AllShown();
}

namespace {

// Reads the fields that take(field) asks for into in; the others keep
// what in holds.
template <typename Take> PostInput readPostFields(const TMainForm& f, PostInput in, Take take) {
    in = ReadEditorInputs([&] {
        PostInput read = in;
        if (take(f.txtZielPunkte))
            read.ZielPunkte = ParseZahl(TextOf(f.txtZielPunkte));
        if (take(f.txtZielZeit))
            read.ZielZeit = ParseZeit(TextOf(f.txtZielZeit));
        if (take(f.txtWertungsfaktor))
            read.Wertungsfaktor = numberOf(f.txtWertungsfaktor);
        if (take(f.txt0Punkte))
            read.NullPunkte = numberOf(f.txt0Punkte);
        if (take(f.txt0Zeit))
            read.NullZeit = ParseZeit(TextOf(f.txt0Zeit));
        return read;
    });
    if (take(f.txtPostenTitel))
        in.Titel = TextOf(f.txtPostenTitel);
    if (take(f.rdoBewertung))
        in.Bewertung = judgingOf(f.rdoBewertung);
    if (take(f.chkEntscheidung))
        in.Entscheidung = f.chkEntscheidung->isChecked();
    if (take(f.trkGewichtung))
        in.Gewichtung = f.trkGewichtung->value() * 0.01;
    return in;
}

PostInput inputOf(const PostenData& post) {
    PostInput in;
    in.Titel = post.Titel;
    in.ZielPunkte = post.ZielPunkte;
    in.ZielZeit = post.ZielZeit;
    in.Bewertung = post.Bewertung;
    in.Entscheidung = post.Entscheidung != 0;
    in.Wertungsfaktor = post.Wertungsfaktor;
    in.NullPunkte = post.NullPunkte;
    in.NullZeit = post.NullZeit;
    in.Gewichtung = post.Gewichtung;
    return in;
}

} // namespace

void TMainForm::btnZufuegenClick() {
    // A new post takes the title, the targets, the judging and the deciding
    // flag; its extended settings are the record's defaults.
    const PostInput input = readPostFields(*this, PostInput(), [this](const QWidget* field) {
        return field == txtPostenTitel || field == txtZielPunkte || field == txtZielZeit ||
               field == rdoBewertung || field == chkEntscheidung;
    });
    const EditResult r = AddPost(*Posten, input);
    if (!r.Ok)
        throw Exception("Fehler: " + r.Message);
    EventChanged(EventChange::PostAdded, 0, r.Post);
    // The editor shows the post as stored, its defaults included, so that
    // "ändern" keeps them unless the user changes them.
    ShowPosten(PostRow(*Posten, r.Post));
}

void TMainForm::btnAendernClick() {
    PostenData* post = Posten->GetItem(lstPosten->ItemIndex() + 1);
    // A field not typed into stores what the post holds, not the text that
    // shows it rounded: nothing changes that the user did not change.
    const bool shown = post && post == shownPosten_;
    const PostInput input = readPostFields(
        *this, shown ? inputOf(*post) : PostInput(),
        [this, shown](const QWidget* field) { return !shown || postenTyped_->IsTyped(field); });
    if (lstPosten->ItemIndex() < 0 || !post)
        return;
    const EditResult r = ChangePost(*Posten, *post, input, AskBeforeDropping);
    if (!r.Ok && !r.Message.empty())
        throw Exception("Fehler: " + r.Message);
    if (!r.Ok)
        return; // "Nein": the editor keeps what was typed, nothing is stored
    EventChanged(EventChange::Posts, 0, r.Post);
    ShowPosten(PostRow(*Posten, r.Post));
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
