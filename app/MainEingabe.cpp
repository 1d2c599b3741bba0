// The page "Daten Eingabe", where the results are typed in: one or two
// values per patrol and post, Enter stores them and moves on to the next
// result; and the start-time dialog opened from the patrol page. The
// rules (reading the values, the walk) live in model/ResultEntry.

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <optional>

#include "Btchkbox.h"
#include "EditorInput.h"
#include "EnterKeyFilter.h"
#include "Lbbutton.h"
#include "ListBox.h"
#include "ListRows.h"
#include "Main.h"
#include "PageControl.h"
#include "PatrolEditing.h"
#include "PostEditing.h"
#include "QtCanvas.h"
#include "ResultEntry.h"
#include "Sound.h"
#include "Startzeitunit.h"
#include "TypedFields.h"
#include "Utils.h"
#include "WidgetColor.h"

namespace {

constexpr TColor kFailedValueColor = RgbColor(255, 255, 0);

const char* const kPointsHint = "(123.45)";
const char* const kTimeHint = "(Minute:Sekunde.Hundertstel)";

// What one editor shows for a post: label, value and format hint.
struct EditorText {
    const char* label;
    AnsiString value;
    const char* hint;
};

// An editor shows a value only where the model says it stands for one:
// the stored defaults of a result not entered (0 points, a day) would look
// like values Enter confirms.
EditorText pointsEditor(const ValueData& result, bool shows) {
    return {"Punkte", shows ? FormatZahl(result.Punkte) : AnsiString(), kPointsHint};
}

EditorText timeEditor(const ValueData& result, bool shows) {
    return {"Zeit", shows ? FormatZeit(result.Zeit) : AnsiString(), kTimeHint};
}

} // namespace

void TMainForm::ConnectEingabeHandlers() {
    btnStartzeitenBerechnen->OnClick = Guard([this] { btnStartzeitenBerechnenClick(); });

    lstEingabePosten->OnDrawItem = [this](TListBox* list, int row, QtCanvas& canvas,
                                          const TRect& rect, bool selected) {
        lstEingabePostenDrawItem(list, row, canvas, rect, selected);
    };
    lstEingabePosten->OnClick = Guard([this] { lstEingabePostenClick(); });
    lstEingabePosten->OnKeyPress = Guard([this] { lstEingabePostenClick(); });
    lstEingabePatrouille->OnClick = Guard([this] { lstEingabePatrouilleClick(); });
    lstEingabePatrouille->OnKeyPress = Guard([this] { lstEingabePatrouilleClick(); });
    btnEingabeSuchen->OnClick = Guard([this] { btnEingabeSuchenClick(); });
    btnEingabeWeitersuchen->OnClick = Guard([this] { btnEingabeWeitersuchenClick(); });

    // Enter in these three is theirs: it must never reach the form's
    // default button, whichever page set it.
    const struct {
        QLineEdit* edit;
        void (TMainForm::*handler)(char&);
    } edits[] = {{txtEingabe1, &TMainForm::txtEingabe1KeyPress},
                 {txtEingabe2, &TMainForm::txtEingabe2KeyPress},
                 {txtEingabeSuchen, &TMainForm::txtEingabeSuchenKeyPress}};
    for (const auto& e : edits) {
        auto onKey = Guard([this, handler = e.handler](char& key) { (this->*handler)(key); });
        e.edit->installEventFilter(new EnterKeyFilter(e.edit, onKey));
    }
    eingabeTyped_->Watch(txtEingabe1);
    eingabeTyped_->Watch(txtEingabe2);
}

void TMainForm::btnStartzeitenBerechnenClick() {
    if (Starter->GetCount() == 0 || !StartZeitForm)
        return;
    const int32_t selected = starterRows_.IdOf(lstStarter->ItemIndex());
    StartZeitForm->Patrols = Starter;
    if (StartZeitForm->ShowModal() == mrOk)
        EventChanged(EventChange::Patrols, selected);
}

void TMainForm::ShowEingabe(int row) {
    // The rows show the chosen patrol's values, which may reach further.
    lstEingabePosten->FitScrollWidth();
    lstEingabePosten->viewport()->update();
    const int postRow = lstEingabePosten->ItemIndex();
    PostenData* post = postRow >= 0 && row >= 0 ? Posten->GetItem(postRow + 1) : nullptr;
    eingabePost_ = post;
    const StarterData* patrol = post ? starterRows_.PatrolOf(*Starter, row) : nullptr;
    // With the synchronised results a result is always there; without one
    // there is nothing to show or to store.
    const ValueData* result = patrol ? FindResult(post->Werte, patrol->Id) : nullptr;
    if (!result) {
        // Nothing to enter: the page is as at start, without hints to
        // editors that are not there.
        for (QWidget* w :
             std::initializer_list<QWidget*>{lblEingabe1, txtEingabe1, lblEingabe2, txtEingabe2})
            w->hide();
        lblEingabe1Descr->clear();
        lblEingabe2Descr->clear();
        shownEntry_ = {};
        eingabeTyped_->AllShown();
        return;
    }
    FillEingabe(*post, *patrol, *result, EditorFill::All);

    const bool open = !IsSkippedInEntry(*patrol);
    txtEingabe1->setEnabled(open);
    txtEingabe2->setEnabled(open);
    if (open && Pages->currentWidget() == tabEingabe) {
        txtEingabe1->setFocus();
        txtEingabe1->selectAll();
    }
}

void TMainForm::FillEingabe(PostenData& post, const StarterData& patrol, const ValueData& result,
                            EditorFill fill) {
    const auto editorFor = [&](JudgedValue value, bool shows) -> std::optional<EditorText> {
        if (value == JudgedValue::Punkte)
            return pointsEditor(result, shows);
        if (value == JudgedValue::Zeit)
            return timeEditor(result, shows);
        return std::nullopt;
    };
    const JudgedValues judged = JudgedValuesOf(post.Bewertung);
    const ShownValues shown = ShownValuesOf(post.Bewertung, result);
    const std::optional<EditorText> first = editorFor(judged.First, shown.First);
    const std::optional<EditorText> second = editorFor(judged.Second, shown.Second);
    shownEntry_ = {&post, patrol.Id, post.Bewertung};
    if (!first)
        return; // a post of a damaged file: the editors stay as they were
    const auto put = [&](QLineEdit* edit, const AnsiString& value) {
        if (fill == EditorFill::Untyped && eingabeTyped_->IsTyped(edit))
            return;
        // A value being typed keeps its marking until it is stored.
        SetWidgetColor(edit, clWindow);
        edit->setText(ToQString(value));
        eingabeTyped_->Shown(edit);
    };
    lblEingabe1->setText(QString::fromUtf8(first->label));
    put(txtEingabe1, first->value);
    lblEingabe1Descr->setText(QString::fromUtf8(first->hint));
    lblEingabe1->show();
    txtEingabe1->show();
    lblEingabe2->setText(second ? QString::fromUtf8(second->label) : QString());
    put(txtEingabe2, second ? second->value : AnsiString());
    lblEingabe2Descr->setText(second ? QString::fromUtf8(second->hint) : QString());
    lblEingabe2->setVisible(second.has_value());
    txtEingabe2->setVisible(second.has_value());
}

void TMainForm::RefreshEingabe() {
    if (eingabeTyped_->AnyTyped() && PostRow(*Posten, shownEntry_.Post) >= 0 &&
        shownEntry_.Post->Bewertung == shownEntry_.Bewertung) {
        const StarterData* patrol = FindPatrol(*Starter, shownEntry_.PatrolId);
        const ValueData* result =
            patrol ? FindResult(shownEntry_.Post->Werte, patrol->Id) : nullptr;
        if (result && !IsSkippedInEntry(*patrol)) {
            FillEingabe(*shownEntry_.Post, *patrol, *result, EditorFill::Untyped);
            // The rows show the selected patrol's values, which may have
            // changed.
            lstEingabePosten->FitScrollWidth();
            lstEingabePosten->viewport()->update();
            return;
        }
    }
    ShowEingabe(lstEingabePatrouille->ItemIndex());
}

void TMainForm::StoreEingabe() {
    // Enter stores into the result the editors show: the lists' selections
    // may have moved on since (a search made on another page) while the
    // editors kept what was typed.
    PostenData* post = PostRow(*Posten, shownEntry_.Post) >= 0 ? shownEntry_.Post : nullptr;
    const StarterData* patrol = post ? FindPatrol(*Starter, shownEntry_.PatrolId) : nullptr;
    const EntryPosition at{post ? PostRow(*Posten, post) : -1,
                           patrol ? starterRows_.RowOf(patrol->Id) : -1};
    if (at.Post < 0 || at.Patrol < 0)
        return;
    // The rows as last filled: a patrol gone since counts as skipped.
    const EntryWalk walk{Posten->GetCount(), starterRows_.Count(),
                         rdoEingabePosten->isChecked() ? EntryOrder::ByPost : EntryOrder::ByPatrol,
                         [this](int32_t row) {
                             const StarterData* p = starterRows_.PatrolOf(*Starter, row);
                             return !p || IsSkippedInEntry(*p);
                         }};
    // An editor not typed into stands for what it shows and keeps its value
    // as stored: Enter with nothing typed changes nothing, not even whether
    // the result counts as entered.
    const auto typed = [this](const QLineEdit* edit) -> std::optional<AnsiString> {
        if (!eingabeTyped_->IsTyped(edit))
            return std::nullopt;
        return TextOf(edit);
    };
    const EntryStep step =
        StoreAndAdvance(*post, *patrol, typed(txtEingabe1), typed(txtEingabe2), walk, at);
    // A first value stored before the second failed is a change too.
    if (step.Stored)
        SetModified(true);
    if (step.Failed != EntryEditor::None) {
        MessageBeep();
        // The cursor goes where the value is missing or wrong, so that
        // what is typed next lands there.
        QLineEdit* failed = step.Failed == EntryEditor::First ? txtEingabe1 : txtEingabe2;
        SetWidgetColor(failed, kFailedValueColor);
        failed->setFocus();
        failed->selectAll();
        // The rows show what is stored now.
        lstEingabePosten->viewport()->update();
        return;
    }
    if (!step.Next) {
        // The last result: the selection stays on it, and the editors show
        // what is stored now.
        lstEingabePatrouille->SetItemIndex(at.Patrol);
        lstEingabePosten->SetItemIndex(at.Post);
        ShowEingabe(at.Patrol);
        return;
    }
    lstEingabePatrouille->SetItemIndex(step.Next->Patrol);
    lstEingabePosten->SetItemIndex(step.Next->Post);
    ShowEingabe(step.Next->Patrol);
}

void TMainForm::lstEingabePatrouilleClick() {
    if (rdoEingabePatrouille->isChecked() && Posten->GetCount() > 0)
        lstEingabePosten->SetItemIndex(0);
    ShowEingabe(lstEingabePatrouille->ItemIndex());
}

void TMainForm::lstEingabePostenClick() {
    if (rdoEingabePosten->isChecked() && starterRows_.Count() > 0)
        lstEingabePatrouille->SetItemIndex(0);
    ShowEingabe(lstEingabePatrouille->ItemIndex());
}

void TMainForm::txtEingabe1KeyPress(char& key) {
    if (key != '\r')
        return;
    PlaySoundResource(kClickSound);
    key = 0;
    if (!txtEingabe2->isHidden()) {
        // The second value is typed over the shown one, as the first is.
        txtEingabe2->setFocus();
        txtEingabe2->selectAll();
    } else
        StoreEingabe();
}

void TMainForm::txtEingabe2KeyPress(char& key) {
    if (key != '\r')
        return;
    PlaySoundResource(kClickSound);
    key = 0;
    StoreEingabe();
}

void TMainForm::btnEingabeSuchenClick() {
    FindStarter(TextOf(txtEingabeSuchen), 0);
}

void TMainForm::btnEingabeWeitersuchenClick() {
    FindStarter(TextOf(txtEingabeSuchen), lstEingabePatrouille->ItemIndex() + 1);
}

void TMainForm::txtEingabeSuchenKeyPress(char& key) {
    if (key != '\r')
        return;
    key = 0;
    FindStarter(TextOf(txtEingabeSuchen), 0);
}

void TMainForm::lstEingabePostenDrawItem(TListBox*, int row, QtCanvas& canvas, const TRect& rect,
                                         bool selected) {
    PostenData* post = Posten->GetItem(row + 1);
    if (!post) {
        canvas.FillRect(rect);
        return;
    }
    const StarterData* patrol = starterRows_.PatrolOf(*Starter, lstEingabePatrouille->ItemIndex());
    const ValueData* result = patrol ? FindResult(post->Werte, patrol->Id) : nullptr;
    DrawEingabePostenRow(canvas, rect, row, *post, selected, chkNewLook->Checked(), result);
}
