// The pages' show handlers and the list boxes that show the event's posts
// and patrols: filling them, painting their rows, the one refresh after
// every edit, the status line, the category boxes and the delete command
// of each page.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <map>

#include "Btchkbox.h"
#include "Convert.h"
#include "Dialogs.h"
#include "ExtentCanvas.h"
#include "ListBox.h"
#include "ListRows.h"
#include "Main.h"
#include "PageControl.h"
#include "PatrolEditing.h"
#include "PostEditing.h"
#include "QtAnsi.h"
#include "QtCanvas.h"
#include "Startlistframe.h"
#include "StatusLine.h"
#include "TypedFields.h"
#include "ValueListEditor.h"
#include "ValueSync.h"

void TMainForm::ShowPage(int index) {
    QWidget* page = Pages->widget(index);
    if (page == tabMain)
        tabMainShow();
    else if (page == tabStarter)
        tabStarterShow();
    else if (page == tabEingabe)
        tabEingabeShow();
    else if (page == tabOptions)
        tabOptionsShow();
    else if (page == tabStartliste)
        tabStartlisteShow();
    else if (page == tabAuswertung)
        tabAuswertungShow();
    else if (page == tabStatistik)
        tabStatistikShow();
    else if (page == tabPostenblatt)
        tabPostenblattShow();
    else if (page == tabPatrouillenblatt)
        tabPatrouillenblattShow();
    else if (page == tabEtiketten)
        tabEtikettenShow();
}

void TMainForm::PagesChange() {
    chkNewLookClick(Pages);
}

void TMainForm::tabMainShow() {
    if (lstPosten->count() == 0)
        RefreshPostenLists(false);
    UpdatePageActions(nullptr);
    actDelete->setEnabled(true);
}

// Both pages list every patrol: the lists are filled anew once the filter
// of the ranking page is cleared, or the patrols of its category would be
// all there is to edit.
void TMainForm::tabStarterShow() {
    CategoryFilter = 0;
    starterOrder_ = StarterData::kByStartTime;
    RefreshStarterLists();
    UpdatePageActions(nullptr);
    actDelete->setEnabled(true);
}

void TMainForm::tabEingabeShow() {
    CategoryFilter = 0;
    starterOrder_ = StarterData::kByStartNumber;
    RefreshStarterLists();
    UpdatePageActions(nullptr);
    actDelete->setEnabled(true);
}

void TMainForm::tabOptionsShow() {
    UpdatePageActions(nullptr);
}

void TMainForm::ConnectListHandlers() {
    lstPosten->SetItemHeight(kPostenRowHeight);
    lstEingabePosten->SetItemHeight(kPostenRowHeight);
    lstPosten->OnDrawItem = [this](TListBox* list, int row, QtCanvas& canvas, const TRect& rect,
                                   bool selected) {
        lstPostenDrawItem(list, row, canvas, rect, selected);
    };
    lstPosten->OnClick = Guard([this] { ShowPosten(lstPosten->ItemIndex()); });
    lstPosten->OnKeyPress = Guard([this] { ShowPosten(lstPosten->ItemIndex()); });
    lstPosten->OnKeyDown = Guard([this](QObject*, int& key) { lstPostenKeyDown(key); });

    for (TListBox* list : {lstStarter, lstEingabePatrouille})
        list->OnDrawItem = [this](TListBox* box, int row, QtCanvas& canvas, const TRect& rect,
                                  bool selected) {
            lstStarterDrawItem(box, row, canvas, rect, selected);
        };
    lstStarter->OnClick = Guard([this] { ShowStarter(lstStarter->ItemIndex()); });
    lstStarter->OnKeyPress = Guard([this] { ShowStarter(lstStarter->ItemIndex()); });
    lstStarter->OnKeyDown = Guard([this](QObject*, int& key) { lstStarterKeyDown(key); });
}

void TMainForm::RefreshPostenLists(bool sync) {
    if (sync)
        SyncAllValueLists();
    std::vector<TListBox::Row> rows;
    for (const AnsiString& title : SortedPostTitles(*Posten))
        rows.push_back({ToQString(title)});
    for (TListBox* list : {lstPosten, lstEingabePosten}) {
        list->BeginUpdate();
        list->ReplaceItems(rows);
        list->EndUpdate();
        list->FitScrollWidth();
    }
    // The entry page keeps its post, wherever its row is now; the post
    // page's commands select theirs themselves.
    const int entryRow = PostRow(*Posten, eingabePost_);
    lstEingabePosten->SetItemIndex(entryRow);
    if (entryRow < 0)
        eingabePost_ = nullptr;
    UpdateStatusLine();
}

void TMainForm::RefreshStarterLists() {
    // Each list keeps the patrol it had selected, wherever the patrol's
    // row is now.
    const int32_t selected[] = {starterRows_.IdOf(lstStarter->ItemIndex()),
                                starterRows_.IdOf(lstEingabePatrouille->ItemIndex())};
    Starter->Sort(starterOrder_);
    starterRows_.Fill(*Starter);
    std::vector<TListBox::Row> rows;
    rows.reserve(static_cast<size_t>(starterRows_.Count()));
    for (int row = 0; row < starterRows_.Count(); ++row) {
        const StarterData* patrol = starterRows_.PatrolOf(*Starter, row);
        rows.push_back({ToQString(patrol->Reiter[0]), patrol->Id, StarterRowHeight(*patrol)});
    }
    int k = 0;
    for (TListBox* list : {lstStarter, lstEingabePatrouille}) {
        list->BeginUpdate();
        list->ReplaceItems(rows);
        list->EndUpdate();
        list->SetItemIndex(starterRows_.RowOf(selected[k++]));
    }
    // Both lists paint the same rows; each category's name is looked up
    // once, not once a row.
    ExtentCanvas measure;
    std::map<int32_t, AnsiString> categories;
    for (int row = 0; row < starterRows_.Count(); ++row) {
        const StarterData* patrol = starterRows_.PatrolOf(*Starter, row);
        auto category = categories.find(patrol->Kategorie);
        if (category == categories.end())
            category = categories.emplace(patrol->Kategorie, CategoryName(patrol->Kategorie)).first;
        MeasureStarterRow(measure, *patrol, category->second);
    }
    for (TListBox* list : {lstStarter, lstEingabePatrouille})
        list->SetScrollWidth(measure.Right());
    UpdateStatusLine();
}

void TMainForm::EventChanged(EventChange what, int32_t id, const PostenData* post) {
    switch (what) {
    case EventChange::Replaced:
        // The Ids of the event before name other patrols now, or none; the
        // category chosen on the ranking page was chosen for that event.
        CategoryFilter = 0;
        for (TListBox* list : {lstStarter, lstEingabePatrouille})
            list->SetItemIndex(-1);
        eingabePost_ = nullptr;
        RefreshPostenLists(true);
        RefreshStarterLists();
        // A new entry being typed stays; a patrol of the event before is
        // not there to write to.
        if (shownStarterId_ != 0)
            ClearStarterEditor();
        ShowSelectedPosten();
        ShowEingabe(-1);
        for (TPrintFrame* frame :
             {PrintFrameStartliste, PrintFrameRangliste, PrintFrameStatistik, PrintFramePostenblatt,
              PrintFramePatrouillenblatt, PrintFrameEtiketten})
            frame->ShowPage(1);
        return;
    case EventChange::PostAdded:
        RefreshPostenLists(true);
        SelectPosten(post);
        break;
    case EventChange::PostDeleted:
        RefreshPostenLists(false);
        SelectPosten(post);
        ShowSelectedPosten();
        break;
    case EventChange::Posts:
        RefreshPostenLists(false);
        SelectPosten(post);
        break;
    case EventChange::PatrolsAddedOrDeleted:
        SyncAllValueLists();
        [[fallthrough]];
    case EventChange::Patrols:
        RefreshStarterLists();
        lstStarter->SetItemIndex(starterRows_.RowOf(id));
        RefreshStarterEditor();
        break;
    }
    RefreshEingabe();
    SetModified(true);
}

void TMainForm::SelectPosten(const PostenData* post) {
    lstPosten->SetItemIndex(post ? PostRow(*Posten, post) : -1);
}

void TMainForm::lstPostenDrawItem(TListBox*, int row, QtCanvas& canvas, const TRect& rect,
                                  bool selected) {
    if (const PostenData* post = Posten->GetItem(row + 1))
        DrawPostenRow(canvas, rect, row, *post, selected, chkNewLook->Checked());
    else
        canvas.FillRect(rect);
}

void TMainForm::lstStarterDrawItem(TListBox* list, int row, QtCanvas& canvas, const TRect& rect,
                                   bool selected) {
    const StarterData* patrol = starterRows_.PatrolOf(*Starter, row);
    if (!patrol || patrol->Id != list->ItemData(row)) {
        // A row left from a fill before the last one: nothing to show.
        canvas.FillRect(rect);
        return;
    }
    DrawStarterRow(canvas, rect, row, *patrol, selected, chkNewLook->Checked(),
                   CategoryName(patrol->Kategorie));
}

AnsiString TMainForm::CategoryName(int32_t category) const {
    return category > 0 ? KatList->Values(IntToStr(category)) : AnsiString();
}

void TMainForm::SyncAllValueLists() {
    ::SyncAllValueLists(*Posten, *Starter);
}

void TMainForm::UpdateStatusLine() {
    StatusLabel->setText(ToQString(StatusLineText(*Posten, *Starter)));
}

void TMainForm::FillKategorien(QComboBox* combo) {
    int index = combo->currentIndex();
    combo->clear();
    combo->addItem(QStringLiteral("<keine Kategorie>"));
    for (int k = 1; k <= 10; ++k) {
        AnsiString name = KatList->Values(IntToStr(k));
        if (name.empty())
            name = KatList->Key(k - 1);
        // A damaged or hand-made list may lack the row.
        if (name.empty())
            name = IntToStr(k);
        combo->addItem(ToQString(name));
    }
    combo->setCurrentIndex(index < 0 ? 0 : index);
}

void TMainForm::DeletePosten() {
    const int row = lstPosten->ItemIndex();
    if (row < 0 || !Posten->GetItem(row + 1))
        return;
    if (MessageBox(QStringLiteral("Eintrag wirklich löschen"), QStringLiteral("Löschen"),
                   MsgButtons::YesNo, MsgIcon::Question) != mrYes)
        return;
    // The post after it takes its row; the one before when it was last.
    const PostenData* next = Posten->GetItem(row + 2);
    if (!next)
        next = Posten->GetItem(row);
    Posten->Delete(row + 1);
    EventChanged(EventChange::PostDeleted, 0, next);
}

void TMainForm::DeleteStarter() {
    const int row = lstStarter->ItemIndex();
    const int32_t id = starterRows_.IdOf(row);
    if (!starterRows_.PatrolOf(*Starter, row))
        return;
    if (MessageBox(QStringLiteral("Eintrag wirklich löschen"), QStringLiteral("Löschen"),
                   MsgButtons::YesNo, MsgIcon::Question) != mrYes)
        return;
    int32_t next = starterRows_.IdOf(row + 1);
    if (next == 0)
        next = starterRows_.IdOf(row - 1);
    DeletePatrol(*Starter, id);
    EventChanged(EventChange::PatrolsAddedOrDeleted, next);
}

void TMainForm::lstPostenKeyDown(int& key) {
    if (key == Qt::Key_Delete) {
        key = 0;
        DeletePosten();
    }
}

void TMainForm::lstStarterKeyDown(int& key) {
    if (key == Qt::Key_Delete) {
        key = 0;
        DeleteStarter();
    }
}

void TMainForm::ClearStarterValues() {
    if (lstEingabePosten->ItemIndex() < 0)
        return;
    const StarterData* patrol = starterRows_.PatrolOf(*Starter, lstEingabePatrouille->ItemIndex());
    if (!patrol)
        return;
    const int32_t id = patrol->Id;
    if (MessageBox(QStringLiteral("Alle Werte für diesen Starter wirklich löschen"),
                   QStringLiteral("Löschen"), MsgButtons::YesNo, MsgIcon::Question) != mrYes)
        return;
    ClearPatrolValues(*Posten, id);
    // The editors show the cleared result, so that Enter does not store
    // again what was deleted.
    ShowEingabe(lstEingabePatrouille->ItemIndex());
    SetModified(true);
}
