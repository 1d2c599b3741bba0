// The patrol editor of the page "Teilnehmer", its search and the
// renumbering, driven through the window.

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "Lbbutton.h"
#include "MainFixture.h"
#include "MaskEdit.h"
#include "PageControl.h"
#include "ResultEntry.h"
#include "Sound.h"
#include "Startzeitunit.h"
#include "Utils.h"
#include "ValueListEditor.h"

namespace {

class PatrolEditor : public MainWindow {
protected:
    void SetUp() override {
        Open();
        form->Pages->setCurrentWidget(form->tabStarter);
    }
    void TearDown() override {
        if (form)
            form->SetModified(false);
    }

    // A patrol typed into an emptied editor and added.
    void Add(const char* rider, const char* start = "00:00", const char* horse = "") {
        form->btnNeu->Click();
        form->txtReiter1->setText(QString::fromUtf8(rider));
        form->txtPferd1->setText(QString::fromUtf8(horse));
        form->txtIstStart->SetText(start);
        form->btnTeilnehmerZufuegen->Click();
    }
    const StarterData* Patrol(int32_t id) const {
        for (int32_t i = 1; i <= form->Starter->Count(); ++i)
            if (form->Starter->At(i)->Id == id)
                return form->Starter->At(i);
        return nullptr;
    }
    QString Riders() const {
        QStringList names;
        for (int row = 0; row < form->lstStarter->count(); ++row)
            names << form->lstStarter->item(row)->text();
        return names.join(',');
    }
    void Select(int row) {
        form->lstStarter->SetItemIndex(row);
        form->ShowStarter(row);
    }
    // "ändern" as the user clicks it; true when it stored without a word.
    bool Change() {
        boxes.shown.clear();
        sounds.played.clear();
        form->btnTeilnehmerAendern->Click();
        return boxes.shown.empty() && sounds.played == std::vector<int>{kClickSound};
    }
    // "ändern" with no patrol to write to: told, nothing stored, no sound.
    void ExpectChangeRefused() {
        form->SetModified(false);
        EXPECT_FALSE(Change());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.LastText(), QStringLiteral("Fehler: keine Patrouille ausgewählt"));
        EXPECT_TRUE(sounds.played.empty());
        EXPECT_FALSE(form->IsModified());
    }
};

TEST_F(PatrolEditor, EveryFieldRoundTrips) {
    form->btnNeu->Click();
    form->txtGruppenName->setText("Die Schnellen");
    form->cboKategorie->setCurrentIndex(2);
    QLineEdit* edits[] = {
        form->txtReiter1, form->txtReiter2, form->txtStrasse1, form->txtStrasse2, form->txtOrt1,
        form->txtOrt2,    form->txtEMail1,  form->txtEMail2,   form->txtTelefon1, form->txtTelefon2,
        form->txtPferd1,  form->txtPferd2,  form->txtRasse1,   form->txtRasse2};
    const char* texts[] = {"Anna Muster", "Beat Küng",   "Weg 1",         "Gasse 2",  "8000 Zürich",
                           "3000 Bern",   "anna@hof.ch", "beat@stall.ch", "044 111",  "031 222",
                           "Blitz",       "Donner",      "Freiberger",    "Haflinger"};
    for (size_t i = 0; i < std::size(edits); ++i)
        edits[i]->setText(QString::fromUtf8(texts[i]));
    form->txtAlter1->SetText("12");
    form->txtAlter2->SetText(" 7");
    form->txtWunschStart->SetText("09:30");
    form->txtIstStart->SetText("10:05");
    form->chkAnhaenger->setChecked(true);
    form->chkStartgeld->setChecked(false);
    form->chkWarteliste->setChecked(true);
    form->chkAbgemeldet->setChecked(true);
    form->btnTeilnehmerZufuegen->Click();

    ASSERT_EQ(form->Starter->Count(), 1);
    const StarterData& p = *form->Starter->At(1);
    EXPECT_EQ(p.GruppenName, "Die Schnellen");
    EXPECT_EQ(p.Kategorie, 2);
    EXPECT_EQ(p.Reiter[1], "Beat K\xFCng");
    EXPECT_EQ(p.Ort[0], "8000 Z\xFCrich");
    EXPECT_EQ(p.EMail[1], "beat@stall.ch");
    EXPECT_EQ(p.Rasse[1], "Haflinger");
    EXPECT_EQ(p.Alter[0], 12);
    EXPECT_EQ(p.Alter[1], 7);
    EXPECT_DOUBLE_EQ(p.WunschStart, 9.5 / 24);
    EXPECT_DOUBLE_EQ(p.IstStart, (10 * 60 + 5) / 1440.0);
    EXPECT_TRUE(p.Anhaenger && !p.Startgeld && p.Warteliste && p.Abgemeldet);
    EXPECT_EQ(sounds.played, std::vector<int>{kClickSound});
    EXPECT_EQ(form->lstStarter->ItemIndex(), 0);
    EXPECT_TRUE(form->IsModified());
    EXPECT_EQ(form->Posten->Count(), 0);

    form->btnNeu->Click();
    EXPECT_EQ(form->txtReiter1->text(), "");
    form->ShowStarter(0);
    for (size_t i = 0; i < std::size(edits); ++i)
        EXPECT_EQ(edits[i]->text(), QString::fromUtf8(texts[i])) << i;
    EXPECT_EQ(form->txtGruppenName->text(), "Die Schnellen");
    EXPECT_EQ(form->cboKategorie->currentIndex(), 2);
    EXPECT_EQ(Trim(form->txtAlter2->Text()), "7");
    EXPECT_EQ(form->txtWunschStart->Text(), "09:30");
    EXPECT_EQ(form->txtIstStart->Text(), "10:05");
    EXPECT_TRUE(form->chkAnhaenger->isChecked());
    EXPECT_FALSE(form->chkStartgeld->isChecked());
    EXPECT_TRUE(form->chkWarteliste->isChecked() && form->chkAbgemeldet->isChecked());
    EXPECT_TRUE(form->btnTeilnehmerAendern->Default());
    EXPECT_FALSE(form->btnTeilnehmerZufuegen->Default());
}

TEST_F(PatrolEditor, NewEntryProposesNoonAndMakesAddTheDefault) {
    form->cboKategorie->setCurrentIndex(1);
    form->txtReiter1->setText("x");
    form->chkStartgeld->setChecked(false);
    form->chkAnhaenger->setChecked(true);
    form->btnNeu->Click();
    EXPECT_EQ(form->txtReiter1->text(), "");
    EXPECT_EQ(form->txtAlter1->Text(), "00");
    EXPECT_EQ(form->txtIstStart->Text(), "00:00");
    EXPECT_EQ(form->txtWunschStart->Text(), "12:00");
    EXPECT_TRUE(form->chkStartgeld->isChecked());
    EXPECT_FALSE(form->chkAnhaenger->isChecked());
    EXPECT_EQ(form->cboKategorie->currentIndex(), 1) << "the category stays";
    EXPECT_TRUE(form->btnTeilnehmerZufuegen->Default());
    EXPECT_FALSE(form->btnTeilnehmerAendern->Default());
}

TEST_F(PatrolEditor, NewPatrolsTakeTheLargestIdPlusOneAndGetResultsAtEveryPost) {
    form->txtPostenTitel->setText("Posten");
    form->btnZufuegen->Click();
    for (const char* r : {"A", "B", "C"})
        Add(r);
    EXPECT_EQ(form->NextStarterId(), 4);
    EXPECT_EQ(Patrol(3)->StartNummer, 3);
    EXPECT_EQ(form->Posten->At(1)->Werte.Count(), 3);
    // Deleting the largest Id gives it again.
    Select(form->StarterListRows().RowOf(3));
    boxes.answers = {mrYes};
    form->DeleteStarter();
    EXPECT_EQ(form->Posten->At(1)->Werte.Count(), 2);
    Add("D");
    ASSERT_NE(Patrol(3), nullptr);
    EXPECT_EQ(Patrol(3)->Reiter[0], "D");
    EXPECT_EQ(Patrol(3)->StartNummer, 3);
}

TEST_F(PatrolEditor, BadInputsStoreNothingAndMakeNoSound) {
    Add("Anna");
    Select(0);
    sounds.played.clear();
    form->SetModified(false);
    struct Case {
        std::function<void(TMainForm&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {[](TMainForm& f) { f.txtEMail1->setText("anna@hof"); },
         "Fehler: ungültige Email Adresse (anna@hof)"},
        {[](TMainForm& f) { f.txtEMail2->setText("beat.hof.ch"); },
         "Fehler: ungültige Email Adresse (beat.hof.ch)"},
        {[](TMainForm& f) { f.txtAlter1->SetText("  "); },
         "Fehler: '' is not a valid integer value"},
        {[](TMainForm& f) { f.txtWunschStart->SetText("25:99"); }, "Fehler: falsche Eingabe"},
        {[](TMainForm& f) { f.txtIstStart->SetText("  :  "); }, "Fehler: falsche Eingabe"},
    };
    for (const Case& c : cases) {
        form->ShowStarter(0);
        form->txtReiter1->setText("Geändert");
        c.spoil(*form);
        for (TLbButton* button : {form->btnTeilnehmerAendern, form->btnTeilnehmerZufuegen}) {
            boxes.shown.clear();
            button->Click();
            ASSERT_EQ(boxes.shown.size(), 1u) << c.message;
            EXPECT_EQ(boxes.LastText(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(form->Starter->Count(), 1);
        EXPECT_EQ(form->Starter->At(1)->Reiter[0], "Anna");
    }
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_FALSE(form->IsModified());
    // An empty address is fine.
    form->ShowStarter(0);
    form->txtEMail1->clear();
    form->btnTeilnehmerAendern->Click();
    EXPECT_EQ(sounds.played, std::vector<int>{kClickSound});
}

// Ticking "abgemeldet" or "Warteliste" dropped the patrol's entered
// results without a word, and unticking did not bring them back.
TEST_F(PatrolEditor, WithdrawingAsksBeforeEnteredResultsAreDropped) {
    for (const char* t : {"P1", "P2"}) {
        form->txtPostenTitel->setText(t);
        form->btnZufuegen->Click();
    }
    Add("Anna", "08:00");
    Add("Beat", "08:10");
    Add("Cla", "08:20");
    // Anna and Beat get 4 points at both posts on "Daten Eingabe".
    form->Pages->setCurrentWidget(form->tabEingabe);
    ClickRow(form->lstEingabePatrouille, 0);
    for (int i = 0; i < 4; ++i) {
        QTest::keyClicks(form->txtEingabe1, QStringLiteral("4"));
        QTest::keyClick(form->txtEingabe1, Qt::Key_Return);
    }
    const auto entered = [this](int32_t id) {
        int count = 0;
        for (int32_t i = 1; i <= 2; ++i)
            for (int32_t k = 1; k <= 3; ++k)
                if (const ValueData* v = form->Posten->At(i)->Werte.At(k); v->StarterId == id)
                    count += v->Erfasst;
        return count;
    };
    ASSERT_EQ(entered(1) + entered(2) + entered(3), 4);

    form->Pages->setCurrentWidget(form->tabStarter);
    ClickRow(form->lstStarter, 1);
    ASSERT_EQ(form->txtReiter1->text(), "Beat");
    form->chkAbgemeldet->click();
    form->SetModified(false);
    boxes.answers = {mrNo};
    EXPECT_FALSE(Change());
    ASSERT_EQ(boxes.shown.size(), 1u);
    ExpectQuestion(boxes.shown[0],
                   "Die Patrouille hat 2 erfasste Resultate. Wird sie abgemeldet, gelten sie als "
                   "nicht erfasst und bleiben es, auch wenn das Häkchen später wieder entfernt "
                   "wird.\n\nPatrouille trotzdem ändern?",
                   "Ändern");
    // "Nein": nothing stored, no click; the tick stays in the editor.
    EXPECT_EQ(Patrol(2)->Abgemeldet, 0);
    EXPECT_EQ(entered(2), 2);
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_FALSE(form->IsModified());
    EXPECT_TRUE(form->chkAbgemeldet->isChecked());

    boxes.answers = {mrYes};
    Change();
    EXPECT_EQ(Patrol(2)->Abgemeldet, 1);
    EXPECT_EQ(entered(2), 0);
    EXPECT_EQ(entered(1), 2) << "Anna keeps hers";
    EXPECT_EQ(sounds.played, std::vector<int>{kClickSound});
    EXPECT_TRUE(form->IsModified());
    // Unticking asks nothing and brings nothing back; the points stay.
    form->chkAbgemeldet->click();
    EXPECT_TRUE(Change());
    EXPECT_EQ(Patrol(2)->Abgemeldet, 0);
    EXPECT_EQ(entered(2), 0);
    for (int32_t i = 1; i <= 2; ++i)
        EXPECT_EQ(FindResult(form->Posten->At(i)->Werte, 2)->Punkte, 4);

    // Nothing entered to drop: the waiting list asks nothing.
    ClickRow(form->lstStarter, 2);
    ASSERT_EQ(form->txtReiter1->text(), "Cla");
    form->chkWarteliste->click();
    EXPECT_TRUE(Change());
    EXPECT_EQ(Patrol(3)->Warteliste, 1);
}

TEST_F(PatrolEditor, RenumberingFollowsTheStartTimes) {
    Add("Spät", "09:00");
    Add("Ohne");
    Add("Früh", "08:00");
    EXPECT_EQ(Riders(), "Früh,Spät,Ohne");
    boxes.answers = {mrNo};
    form->Button1->Click();
    EXPECT_EQ(Patrol(1)->StartNummer, 1);
    form->SetModified(false);
    boxes.answers = {mrYes};
    form->Button1->Click();
    EXPECT_EQ(boxes.shown.back().text, "Startnummern neu verteilen?");
    EXPECT_EQ(boxes.shown.back().caption, "Patrouillenritt");
    EXPECT_EQ(Patrol(3)->StartNummer, 1);
    EXPECT_EQ(Patrol(1)->StartNummer, 2);
    EXPECT_EQ(Patrol(2)->StartNummer, 3) << "without a start time: the highest number";
    EXPECT_TRUE(form->IsModified());
}

TEST_F(PatrolEditor, SearchFindsLowerCaseInCapitalsAndUmlauts) {
    Add("Anna", "08:00", "BLITZ");
    Add("Beat", "08:10", "ÜBERMUT");
    Add("Cla", "08:20", "Donner");
    form->Starter->At(3)->Ort[1] = "7000 CHUR";
    form->Starter->At(1)->GruppenName = "Reitclub S\xC4NTIS";
    struct Case {
        const char* text;
        int row; // -1: not found
    } cases[] = {
        {"blitz", 0},  {"übermut", 1}, {"chur", 2},   {"säntis", 0},
        {"donner", 2}, {"", -1},       {"zebra", -1},
    };
    for (const Case& c : cases) {
        form->lstStarter->SetItemIndex(-1);
        form->lstEingabePatrouille->SetItemIndex(-1);
        const int beeps = sounds.beeps;
        form->txtSuchString->setText(QString::fromUtf8(c.text));
        form->btnSuchen1->Click();
        EXPECT_EQ(form->lstStarter->ItemIndex(), c.row) << c.text;
        EXPECT_EQ(form->lstEingabePatrouille->ItemIndex(), c.row) << c.text;
        EXPECT_EQ(sounds.beeps, beeps + (c.row < 0 ? 1 : 0)) << c.text;
    }
}

TEST_F(PatrolEditor, NextContinuesAfterTheFoundRowAndBeepsAtTheEnd) {
    Add("Anna", "08:00", "Blitz");
    Add("Beat", "08:10", "Donner");
    Add("Cla", "08:20", "Blitzi");
    form->txtSuchString->setText("blitz");
    form->lstStarter->SetItemIndex(-1);
    form->btnWeiterSuchen->Click(); // no selection: from the first row
    EXPECT_EQ(form->lstStarter->ItemIndex(), 0);
    form->btnWeiterSuchen->Click();
    EXPECT_EQ(form->lstStarter->ItemIndex(), 2);
    EXPECT_EQ(form->txtReiter1->text(), "Cla");
    EXPECT_EQ(sounds.beeps, 0);
    form->btnWeiterSuchen->Click();
    EXPECT_EQ(sounds.beeps, 1);
    EXPECT_EQ(form->lstStarter->ItemIndex(), 2) << "the selection stays";
}

TEST_F(PatrolEditor, EnterInTheSearchBoxSearchesAndNeverChangesAPatrol) {
    Add("Anna", "08:00", "Blitz");
    Add("Beat", "08:10", "Donner");
    Select(0);
    ASSERT_TRUE(form->btnTeilnehmerAendern->Default());
    form->txtReiter1->setText("überschrieben");
    sounds.played.clear();
    form->SetModified(false);
    form->txtSuchString->setFocus();
    form->txtSuchString->setText("donner");
    QTest::keyClick(form->txtSuchString, Qt::Key_Return);
    EXPECT_EQ(form->lstStarter->ItemIndex(), 1);
    EXPECT_TRUE(sounds.played.empty()) << "\"ändern\" did not run";
    EXPECT_EQ(Patrol(1)->Reiter[0], "Anna");
    EXPECT_FALSE(form->IsModified());
    QTest::keyClick(form->txtSuchString, Qt::Key_Enter);
    EXPECT_EQ(Patrol(1)->Reiter[0], "Anna");
}

// The patrol editor's default button waits on its own page: Enter on
// another page never changes a patrol.
TEST_F(PatrolEditor, EnterOnAnotherPageLeavesThePatrolsAlone) {
    Add("Anna");
    Select(0);
    form->txtReiter1->setText("überschrieben");
    form->Pages->setCurrentWidget(form->tabMain);
    form->SetModified(false);
    sounds.played.clear();
    form->txtPostenTitel->setFocus();
    QTest::keyClick(form->txtPostenTitel, Qt::Key_Return);
    EXPECT_EQ(Patrol(1)->Reiter[0], "Anna");
    EXPECT_TRUE(sounds.played.empty());
    // On its own page Enter changes the patrol shown.
    form->Pages->setCurrentWidget(form->tabStarter);
    form->txtReiter1->setFocus();
    QTest::keyClick(form->txtReiter1, Qt::Key_Return);
    EXPECT_EQ(Patrol(1)->Reiter[0], "\xFC"
                                    "berschrieben");
}

// "ändern" used to write to whatever patrol stood in the selected row once
// the list had been sorted anew under it.
TEST_F(PatrolEditor, ChangeWritesThePatrolShownWhereverItsRowMoved) {
    Add("Anna", "08:00");
    Add("Beat", "08:10");
    Add("Cla", "08:20");
    Select(0);
    // A new start time moves Anna to the end of the list.
    form->txtIstStart->SetText("09:00");
    form->btnTeilnehmerAendern->Click();
    EXPECT_EQ(Riders(), "Beat,Cla,Anna");
    EXPECT_EQ(form->lstStarter->ItemIndex(), 2) << "the selection follows Anna";
    // Pressing "ändern" again changes Anna, not Beat in her old row.
    form->txtReiter2->setText("Anna's Partner");
    form->btnTeilnehmerAendern->Click();
    EXPECT_EQ(Patrol(1)->Reiter[1], "Anna's Partner");
    EXPECT_EQ(Patrol(2)->Reiter[0], "Beat");
    EXPECT_EQ(Patrol(2)->Reiter[1], "");
    // The list sorted by Id under the rows (every synchronisation does).
    form->Starter->Sort(StarterData::kById);
    Select(1); // Cla
    form->Starter->Sort(StarterData::kByStartNumber);
    form->txtPferd1->setText("Sturm");
    form->btnTeilnehmerAendern->Click();
    EXPECT_EQ(Patrol(3)->Pferd[0], "Sturm");
    EXPECT_EQ(Patrol(2)->Pferd[0], "");
}

// The start-time dialog gives every patrol its start; the editor used to
// keep showing "00:00", and "ändern" wrote it back, dropping the patrol to
// the end of the list.
TEST_F(PatrolEditor, AChangeAfterAssignedStartTimesKeepsTheStartTime) {
    TStartZeitForm dialog;
    StartZeitForm = &dialog;
    for (const char* rider : {"Anna", "Beat", "Cla"})
        Add(rider);
    ClickRow(form->lstStarter, 1);
    ASSERT_EQ(form->txtReiter1->text(), "Beat");
    QTimer::singleShot(0, &dialog, [&] { dialog.btnOK->Click(); });
    form->btnStartzeitenBerechnen->Click();
    StartZeitForm = nullptr;
    ASSERT_EQ(FormatTimeOfDay(Patrol(2)->IstStart), "09:10");
    EXPECT_EQ(form->txtIstStart->Text(), "09:10");

    form->txtTelefon1->setText("044 111 22 33");
    EXPECT_TRUE(Change());
    EXPECT_EQ(Patrol(2)->Telefon[0], "044 111 22 33");
    EXPECT_EQ(FormatTimeOfDay(Patrol(2)->IstStart), "09:10");
    EXPECT_EQ(Riders(), "Anna,Beat,Cla");
    EXPECT_EQ(form->lstStarter->ItemIndex(), 1);
}

// After a delete the next row is selected; the editor used to keep the
// deleted patrol, and "ändern" then did nothing while the click sounded.
TEST_F(PatrolEditor, AfterADeleteTheEditorShowsThePatrolNowSelected) {
    Add("Anna", "08:00");
    Add("Beat", "08:10");
    ClickRow(form->lstStarter, 0);
    boxes.answers = {mrNo};
    QTest::keyClick(form->lstStarter, Qt::Key_Delete);
    EXPECT_EQ(form->Starter->Count(), 2);
    boxes.answers = {mrYes};
    QTest::keyClick(form->lstStarter, Qt::Key_Delete);
    EXPECT_EQ(boxes.shown.back().text, QStringLiteral("Eintrag wirklich löschen"));
    EXPECT_EQ(Riders(), "Beat");
    EXPECT_EQ(form->lstStarter->ItemIndex(), 0);
    EXPECT_EQ(form->txtReiter1->text(), "Beat");
    EXPECT_EQ(form->txtIstStart->Text(), "08:10");

    form->txtTelefon1->setText("031 222");
    EXPECT_TRUE(Change());
    EXPECT_EQ(Patrol(2)->Telefon[0], "031 222");
    EXPECT_EQ(Patrol(2)->Reiter[0], "Beat");

    // Deleting the last one leaves nothing selected and nothing to write to.
    boxes.answers = {mrYes};
    QTest::keyClick(form->lstStarter, Qt::Key_Delete);
    EXPECT_EQ(form->lstStarter->count(), 0);
    EXPECT_EQ(form->lstStarter->ItemIndex(), -1);
    EXPECT_EQ(form->txtReiter1->text(), "");
    EXPECT_TRUE(form->btnTeilnehmerZufuegen->Default());
    ExpectChangeRefused();
    EXPECT_EQ(form->Starter->Count(), 0);
    boxes.shown.clear();
    form->DeleteStarter();
    EXPECT_TRUE(boxes.shown.empty());
}

// A new or opened event has other patrols under the same Ids: the editor
// used to keep the patrol of the event before, and "ändern" wrote it over
// the opened event's patrol with its Id.
TEST_F(PatrolEditor, ANewOrOpenedEventLeavesNothingInTheEditorToWrite) {
    Add("Anna", "08:00");
    ASSERT_TRUE(form->SaveEvent(Path("anna.pat")));
    ClickRow(form->lstStarter, 0);
    form->acNew->trigger();
    EXPECT_EQ(form->txtReiter1->text(), "");
    ExpectChangeRefused();
    EXPECT_EQ(form->Starter->Count(), 0);

    form->Pages->setCurrentWidget(form->tabStarter);
    Add("Cla", "09:00");
    ClickRow(form->lstStarter, 0);
    ASSERT_EQ(form->ShownStarterId(), 1);
    boxes.answers = {mrNo}; // Cla is not saved
    dialogs.answers = {Path("anna.pat")};
    form->acOpen->trigger();
    ASSERT_EQ(Riders(), "Anna");
    EXPECT_EQ(form->lstStarter->ItemIndex(), -1);
    EXPECT_EQ(form->txtReiter1->text(), "");
    ExpectChangeRefused();
    EXPECT_EQ(Patrol(1)->Reiter[0], "Anna");
    EXPECT_EQ(FormatTimeOfDay(Patrol(1)->IstStart), "08:00");
}

// The lists used to keep only the ranking page's category after an event
// was opened with that filter set, and neither page filled them again.
TEST_F(PatrolEditor, BothPagesListEveryPatrolAfterTheRankingFilter) {
    Add("Anna", "08:00");
    Add("Beat", "08:10");
    form->Starter->At(1)->Kategorie = 1;
    form->Starter->At(2)->Kategorie = 2;
    ASSERT_TRUE(form->SaveEvent(Path("ritt.pat")));
    form->Pages->setCurrentWidget(form->tabMain);
    form->CategoryFilter = 2; // as the ranking page leaves it
    ASSERT_TRUE(form->LoadEvent(Path("ritt.pat")));
    // The filter was the event before's: the opened one is listed whole.
    EXPECT_EQ(form->CategoryFilter, 0);
    EXPECT_EQ(form->lstStarter->count(), 2);

    form->Pages->setCurrentWidget(form->tabStarter);
    EXPECT_EQ(form->CategoryFilter, 0);
    EXPECT_EQ(Riders(), "Anna,Beat");
    Select(0);
    form->txtPferd1->setText("Blitz");
    form->btnTeilnehmerAendern->Click();
    EXPECT_EQ(Patrol(1)->Pferd[0], "Blitz");
    EXPECT_EQ(Patrol(2)->Pferd[0], "");

    form->Pages->setCurrentWidget(form->tabMain);
    form->CategoryFilter = 1;
    form->RefreshStarterLists();
    form->lstEingabePatrouille->SetItemIndex(0);
    form->Pages->setCurrentWidget(form->tabEingabe);
    ASSERT_EQ(form->lstEingabePatrouille->count(), 2);
    EXPECT_EQ(form->lstEingabePatrouille->ItemIndex(), 0) << "Anna stays selected";
    EXPECT_EQ(form->lstEingabePatrouille->ItemData(0), 1);
}

// Each row paints the patrol it was filled with, also after the list was
// sorted under the rows.
TEST_F(PatrolEditor, EachRowPaintsItsOwnPatrol) {
    Add("Anna", "08:00");
    Add("Beat", "08:10");
    Add("Cla", "08:20");
    form->lstStarter->SetItemIndex(-1);
    const_cast<StarterData*>(Patrol(2))->Abgemeldet = 1;
    form->Starter->Sort(StarterData::kById);
    form->Starter->At(1)->IstStart = 0.9; // would make Anna's row Beat's
    form->Starter->Sort(StarterData::kByStartTime);
    QImage shot = form->lstStarter->viewport()->grab().toImage();
    auto redIn = [&](int row) {
        const QRect r = form->lstStarter->visualItemRect(form->lstStarter->item(row));
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += shot.pixelColor(x, y) == QColor(255, 0, 0);
        return n;
    };
    EXPECT_EQ(redIn(0), 0);
    EXPECT_GT(redIn(1), 100) << "Beat withdrew";
    EXPECT_EQ(redIn(2), 0);
}

// What the user typed into the editor and has not stored yet used to be
// replaced by the stored patrol whenever a command refreshed the editor.
// The fresh values the user did not type (the start time, the start
// number) come in; the typing stays, and "ändern" stores both.
TEST_F(PatrolEditor, TypingStaysWhileCommandsRefreshThePatrol) {
    TStartZeitForm dialog;
    StartZeitForm = &dialog;
    const struct {
        const char* command;
        std::function<void()> run;
        const char* start; // what the start time field shows after it
    } commands[] = {
        {"Startzeiten autom. zuweisen",
         [&] {
             QTimer::singleShot(0, &dialog, [&] { dialog.btnOK->Click(); });
             form->btnStartzeitenBerechnen->Click();
         },
         "09:10"},
        {"Startnr. zuweisen",
         [&] {
             boxes.answers = {mrYes};
             form->Button1->Click();
         },
         "09:10"},
    };
    for (const char* rider : {"Anna", "Beat", "Cla"})
        Add(rider);
    ClickRow(form->lstStarter, 1);
    ASSERT_EQ(form->txtReiter1->text(), "Beat");
    for (const auto& c : commands) {
        form->txtTelefon1->setFocus();
        form->txtTelefon1->selectAll();
        QTest::keyClicks(form->txtTelefon1, QStringLiteral("044 111"));
        c.run();
        EXPECT_EQ(form->txtTelefon1->text(), "044 111") << c.command;
        EXPECT_EQ(form->txtReiter1->text(), "Beat") << c.command;
        EXPECT_EQ(form->txtIstStart->Text(), c.start) << c.command;
        EXPECT_EQ(form->ShownStarterId(), 2) << c.command;
        const double start = Patrol(2)->IstStart;
        EXPECT_TRUE(Change()) << c.command;
        EXPECT_EQ(Patrol(2)->Telefon[0], "044 111") << c.command;
        EXPECT_EQ(Patrol(2)->IstStart, start) << c.command;
        form->ShowStarter(form->StarterListRows().RowOf(2));
        form->txtTelefon1->clear();
        EXPECT_TRUE(Change());
    }
    StartZeitForm = nullptr;
}

// "neuer Eintrag" and typing, then a command that refreshes the editor:
// it used to show the patrol selected before, with "zufügen" still the
// default button, so that the new entry was lost and a copy stored.
TEST_F(PatrolEditor, ANewEntryStaysNewWhileCommandsRefreshTheList) {
    TStartZeitForm dialog;
    StartZeitForm = &dialog;
    for (const char* rider : {"R1", "R2", "R3"})
        Add(rider);
    ClickRow(form->lstStarter, 1);
    form->btnNeu->Click();
    form->txtReiter1->setFocus();
    QTest::keyClicks(form->txtReiter1, QStringLiteral("Dora"));
    boxes.answers = {mrYes};
    form->Button1->Click();
    QTimer::singleShot(0, &dialog, [&] { dialog.btnOK->Click(); });
    form->btnStartzeitenBerechnen->Click();
    StartZeitForm = nullptr;
    EXPECT_EQ(form->txtReiter1->text(), "Dora");
    EXPECT_EQ(form->txtIstStart->Text(), "00:00");
    EXPECT_EQ(form->ShownStarterId(), 0);
    EXPECT_TRUE(form->btnTeilnehmerZufuegen->Default());
    // Enter in the editor adds, as the default button says.
    QTest::keyClick(form->txtReiter1, Qt::Key_Return);
    ASSERT_EQ(form->Starter->Count(), 4);
    QStringList riders = Riders().split(',');
    riders.sort();
    EXPECT_EQ(riders.join(','), "Dora,R1,R2,R3");
    EXPECT_EQ(Patrol(4)->Reiter[0], "Dora");
}

// An editor shows what is stored: selecting each patrol and "ändern" with
// nothing typed used to store what the fields show, which is not always
// what the file holds (a start time with seconds, no wish, a third digit
// of an age), so the saved file changed.
TEST_F(PatrolEditor, ChangingWithNothingTypedLeavesTheFileAsItWas) {
    for (const char* rider : {"Anna", "Beat", "Cla"})
        Add(rider);
    StarterData& anna = *const_cast<StarterData*>(Patrol(1));
    anna.IstStart = (9 * 3600 + 7 * 60 + 30) / 86400.0; // seconds, as files may hold
    anna.WunschStart = 1.0;                             // no wish: shows "00:00"
    anna.Alter[0] = 123;                                // the field shows two digits
    StarterData& beat = *const_cast<StarterData*>(Patrol(2));
    beat.IstStart = 2.0; // the waiting list's "no slot"
    beat.Warteliste = 1;
    form->RefreshStarterLists();
    ASSERT_TRUE(form->SaveEvent(Path("vorher.pat")));
    for (int row = 0; row < 3; ++row) {
        ClickRow(form->lstStarter, row);
        EXPECT_TRUE(Change()) << row;
        ClickRow(form->lstStarter, form->lstStarter->ItemIndex());
        form->txtReiter1->setFocus();
        QTest::keyClick(form->txtReiter1, Qt::Key_Return);
    }
    ASSERT_TRUE(form->SaveEvent(Path("nachher.pat")));
    EXPECT_EQ(FileText(dir.file("nachher.pat")), FileText(dir.file("vorher.pat")));

    // What is typed is stored as typed.
    ClickRow(form->lstStarter, form->StarterListRows().RowOf(1));
    form->txtIstStart->setFocus();
    QTest::keyClicks(form->txtIstStart, QStringLiteral("0815"));
    EXPECT_TRUE(Change());
    EXPECT_EQ(Patrol(1)->IstStart, ParseTimeOfDay("08:15"));
    EXPECT_EQ(Patrol(1)->Alter[0], 123);
}

} // namespace
