// The pages' show handlers and the list boxes that show the event's posts
// and patrols: filling them, the status line, the category boxes and the
// delete command of each page.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include "Convert.h"
#include "Dialogs.h"
#include "Main.h"
#include "PageControl.h"
#include "QtAnsi.h"
#include "StatusLine.h"
#include "ValueListEditor.h"
#include "ValueSync.h"

namespace {

// Patrol rows carry their patrol's id: the list's order can change under
// a row (every synchronisation sorts the patrols by id), the id cannot.
constexpr int kStarterIdRole = Qt::UserRole;

StarterData* StarterOfRow(const StarterListe& starter, const QListWidget* list, int row) {
    const QListWidgetItem* item = list->item(row);
    if (!item)
        return nullptr;
    int32_t id = item->data(kStarterIdRole).toInt();
    for (int32_t i = 1; i <= starter.Count(); ++i)
        if (starter.At(i)->Id == id)
            return starter.At(i);
    return nullptr;
}

} // namespace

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
    else
        // A report page: its preview and commands come with its report.
        ClearPageActions();
}

void TMainForm::PagesChange() {
    chkNewLookClick(Pages);
}

void TMainForm::tabMainShow() {
    if (lstPosten->count() == 0)
        RefreshPostenLists(false);
    ClearPageActions();
    actDelete->setEnabled(true);
}

void TMainForm::tabStarterShow() {
    CategoryFilter = 0;
    Starter->Sort(StarterData::kByStartTime);
    ClearPageActions();
    actDelete->setEnabled(true);
}

void TMainForm::tabEingabeShow() {
    CategoryFilter = 0;
    Starter->Sort(StarterData::kByStartNumber);
    ClearPageActions();
    actDelete->setEnabled(true);
}

void TMainForm::tabOptionsShow() {
    ClearPageActions();
}

void TMainForm::ClearPageActions() {
    for (QAction* action : {actSendEmail, actDelete, actPrint, actNextPage, actPreviousPage,
                            actExportExcel, actExportHTML, actExportPDF})
        action->setEnabled(false);
}

void TMainForm::RefreshPostenLists(bool sync) {
    if (sync)
        SyncAllValueLists();
    Posten->Sort(PostenData::kByPosition);
    for (QListWidget* list : {lstPosten, lstEingabePosten}) {
        list->clear();
        for (int32_t i = 1; i <= Posten->GetCount(); ++i)
            list->addItem(ToQString(Posten->GetItem(i)->Titel));
    }
    UpdateStatusLine();
}

void TMainForm::RefreshStarterLists() {
    Starter->Sort(StarterData::kByStartTime);
    for (QListWidget* list : {lstStarter, lstEingabePatrouille}) {
        list->clear();
        for (int32_t i = 1; i <= Starter->GetCount(); ++i) {
            const StarterData* s = Starter->GetItem(i);
            auto* item = new QListWidgetItem(ToQString(s->Reiter[0]));
            item->setData(kStarterIdRole, s->Id);
            list->addItem(item);
        }
    }
    UpdateStatusLine();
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
        combo->addItem(ToQString(name));
    }
    combo->setCurrentIndex(index < 0 ? 0 : index);
}

void TMainForm::DeletePosten() {
    int row = lstPosten->currentRow();
    if (row < 0 || !Posten->GetItem(row + 1))
        return;
    if (MessageBox(QStringLiteral("Eintrag wirklich löschen"), QStringLiteral("Löschen"),
                   MsgButtons::YesNo, MsgIcon::Question) != mrYes)
        return;
    Posten->Delete(row + 1);
    SetModified(true);
    RefreshPostenLists(false);
    lstPosten->setCurrentRow(row < lstPosten->count() ? row : row - 1);
}

void TMainForm::DeleteStarter() {
    int row = lstStarter->currentRow();
    StarterData* patrol = StarterOfRow(*Starter, lstStarter, row);
    if (!patrol)
        return;
    if (MessageBox(QStringLiteral("Eintrag wirklich löschen"), QStringLiteral("Löschen"),
                   MsgButtons::YesNo, MsgIcon::Question) != mrYes)
        return;
    for (int32_t i = 1; i <= Starter->Count(); ++i)
        if (Starter->At(i) == patrol) {
            Starter->Delete(i);
            break;
        }
    SyncAllValueLists();
    RefreshStarterLists();
    lstStarter->setCurrentRow(row < lstStarter->count() ? row : row - 1);
    SetModified(true);
}

void TMainForm::ClearStarterValues() {
    if (lstEingabePosten->currentRow() < 0)
        return;
    StarterData* patrol =
        StarterOfRow(*Starter, lstEingabePatrouille, lstEingabePatrouille->currentRow());
    if (!patrol)
        return;
    if (MessageBox(QStringLiteral("Alle Werte für diesen Starter wirklich löschen"),
                   QStringLiteral("Löschen"), MsgButtons::YesNo, MsgIcon::Question) != mrYes)
        return;
    ValueData probe;
    probe.StarterId = patrol->Id;
    for (int32_t i = 1; i <= Posten->GetCount(); ++i) {
        ValueListe& werte = Posten->GetItem(i)->Werte;
        werte.Sort(ValueData::kByStarterId);
        if (ValueData* result = werte.Find(probe, ValueData::kByStarterId)) {
            result->Punkte = 0.0;
            result->Zeit = 0.0;
            result->Erfasst = 0;
        }
    }
    lstEingabePosten->viewport()->update();
    SetModified(true);
}
