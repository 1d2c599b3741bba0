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
#include "QtCanvas.h"
#include "ResultEntry.h"
#include "Sound.h"
#include "Startzeitunit.h"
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

EditorText pointsEditor(const ValueData& result) {
    return {"Punkte", FormatZahl(result.Punkte), kPointsHint};
}

EditorText timeEditor(const ValueData& result) {
    return {"Zeit", FormatZeit(result.Zeit), kTimeHint};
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
    QWidget* const editors[] = {lblEingabe1, txtEingabe1, lblEingabe2, txtEingabe2};
    const int postRow = lstEingabePosten->ItemIndex();
    PostenData* post = postRow >= 0 && row >= 0 ? Posten->GetItem(postRow + 1) : nullptr;
    const StarterData* patrol = post ? starterRows_.PatrolOf(*Starter, row) : nullptr;
    // With the synchronised results a result is always there; without one
    // there is nothing to show or to store.
    const ValueData* result = patrol ? FindResult(post->Werte, patrol->Id) : nullptr;
    if (!result) {
        // Nothing to enter: the page is as at start, without hints to
        // editors that are not there.
        for (QWidget* w : editors)
            w->hide();
        lblEingabe1Descr->clear();
        lblEingabe2Descr->clear();
        return;
    }

    SetWidgetColor(txtEingabe1, clWindow);
    SetWidgetColor(txtEingabe2, clWindow);
    std::optional<EditorText> first;
    std::optional<EditorText> second;
    switch (post->Bewertung) {
    case kJudgePoints:
        first = pointsEditor(*result);
        break;
    case kJudgeTime:
        first = timeEditor(*result);
        break;
    case kJudgePointsThenTime:
        first = pointsEditor(*result);
        second = timeEditor(*result);
        break;
    case kJudgeTimeThenPoints:
        first = timeEditor(*result);
        second = pointsEditor(*result);
        break;
    default:
        break; // a post of a damaged file: the editors stay as they were
    }
    if (first) {
        lblEingabe1->setText(QString::fromUtf8(first->label));
        txtEingabe1->setText(ToQString(first->value));
        lblEingabe1Descr->setText(QString::fromUtf8(first->hint));
        lblEingabe1->show();
        txtEingabe1->show();
        lblEingabe2->setText(second ? QString::fromUtf8(second->label) : QString());
        txtEingabe2->setText(second ? ToQString(second->value) : QString());
        lblEingabe2Descr->setText(second ? QString::fromUtf8(second->hint) : QString());
        lblEingabe2->setVisible(second.has_value());
        txtEingabe2->setVisible(second.has_value());
    }

    const bool open = !IsSkippedInEntry(*patrol);
    txtEingabe1->setEnabled(open);
    txtEingabe2->setEnabled(open);
    if (open && Pages->currentWidget() == tabEingabe) {
        txtEingabe1->setFocus();
        txtEingabe1->selectAll();
    }
}

void TMainForm::ShowSelectedEingabe() {
    ShowEingabe(lstEingabePatrouille->ItemIndex());
}

void TMainForm::StoreEingabe() {
    const EntryPosition at{lstEingabePosten->ItemIndex(), lstEingabePatrouille->ItemIndex()};
    if (at.Post < 0 || at.Patrol < 0)
        return;
    PostenData* post = Posten->GetItem(at.Post + 1);
    const StarterData* patrol = starterRows_.PatrolOf(*Starter, at.Patrol);
    if (!post || !patrol)
        return;
    // The rows as last filled: a patrol gone since counts as skipped.
    const EntryWalk walk{Posten->GetCount(), starterRows_.Count(),
                         rdoEingabePosten->isChecked() ? EntryOrder::ByPost : EntryOrder::ByPatrol,
                         [this](int32_t row) {
                             const StarterData* p = starterRows_.PatrolOf(*Starter, row);
                             return !p || IsSkippedInEntry(*p);
                         }};
    const EntryStep step =
        StoreAndAdvance(*post, *patrol, TextOf(txtEingabe1), TextOf(txtEingabe2), walk, at);
    if (step.Failed != EntryEditor::None) {
        MessageBeep();
        SetWidgetColor(step.Failed == EntryEditor::First ? txtEingabe1 : txtEingabe2,
                       kFailedValueColor);
        return;
    }
    if (!step.Stored)
        return;
    SetModified(true);
    if (!step.Next) {
        // The last result: the selection stays on it.
        lstEingabePosten->FitScrollWidth();
        lstEingabePosten->viewport()->update();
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
