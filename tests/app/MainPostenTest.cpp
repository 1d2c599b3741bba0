// The post editor of the page "Globale Daten", driven through the window.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "Lbbutton.h"
#include "ListBox.h"
#include "MainFixture.h"
#include "PageControl.h"
#include "RadioGroup.h"
#include "ResultEntry.h"
#include "ValueListEditor.h"

namespace {

class PostEditor : public MainWindow {
protected:
    void SetUp() override { Open(); }
    void TearDown() override {
        if (form)
            form->SetModified(false);
    }

    void Add(const char* title, bool deciding = false) {
        form->txtPostenTitel->setText(QString::fromUtf8(title));
        form->chkEntscheidung->setChecked(deciding);
        form->btnZufuegen->Click();
    }
    QString Titles() const {
        QStringList titles;
        for (int row = 0; row < form->lstPosten->count(); ++row)
            titles << form->lstPosten->item(row)->text();
        return titles.join(',');
    }
    const PostenData& PostOfRow(int row) const { return *form->Posten->GetItem(row + 1); }
    // Everything the editor shows, in one line.
    std::string EditorTexts() const {
        QStringList texts;
        for (const QLineEdit* edit : {form->txtPostenTitel, form->txtZielPunkte, form->txtZielZeit,
                                      form->txtWertungsfaktor, form->txt0Punkte, form->txt0Zeit})
            texts << edit->text();
        texts << QString::number(form->rdoBewertung->ItemIndex())
              << QString::number(form->chkEntscheidung->isChecked())
              << QString::number(form->trkGewichtung->value()) << form->lblGewichtung->text();
        return texts.join(QLatin1Char('|')).toStdString();
    }
};

TEST_F(PostEditor, AddingKeepsTheExtendedDefaultsAndChangingTakesThem) {
    form->txtZielPunkte->setText("12.5");
    form->txtZielZeit->setText("2:30");
    form->rdoBewertung->SetItemIndex(2);
    form->txtWertungsfaktor->setText("2");
    form->txt0Punkte->setText("3");
    form->txt0Zeit->setText("5:00");
    form->trkGewichtung->setValue(0);
    Add("Wassergraben");
    ASSERT_EQ(form->Posten->Count(), 1);
    const PostenData& post = PostOfRow(0);
    EXPECT_EQ(post.Titel, "Wassergraben");
    EXPECT_EQ(post.ZielPunkte, 12.5);
    EXPECT_DOUBLE_EQ(post.ZielZeit, 150.0 / 86400);
    EXPECT_EQ(post.Bewertung, 2);
    EXPECT_EQ(post.Wertungsfaktor, 1.0);
    EXPECT_EQ(post.NullPunkte, 0.0);
    EXPECT_DOUBLE_EQ(post.NullZeit, 1.0 / 480);
    EXPECT_EQ(post.Gewichtung, 0.9);
    EXPECT_EQ(form->lstPosten->ItemIndex(), 0);
    EXPECT_TRUE(form->IsModified());
    // The editor shows the post as it was stored, defaults included.
    EXPECT_EQ(EditorTexts(), "Wassergraben|12.5|2:30|1|0|3:00|2|0|90|90%");

    form->SetModified(false);
    form->txtWertungsfaktor->setText("2");
    form->txt0Punkte->setText("3");
    form->txt0Zeit->setText("5:00");
    form->trkGewichtung->setValue(37);
    EXPECT_EQ(form->lblGewichtung->text(), "37%");
    form->txtPostenTitel->setText("Graben");
    form->btnAendern->Click();
    EXPECT_EQ(post.Titel, "Graben");
    EXPECT_EQ(post.Wertungsfaktor, 2.0);
    EXPECT_EQ(post.NullPunkte, 3.0);
    EXPECT_DOUBLE_EQ(post.NullZeit, 300.0 / 86400);
    EXPECT_DOUBLE_EQ(post.Gewichtung, 0.37);
    EXPECT_EQ(form->lstPosten->item(0)->text(), "Graben");
    EXPECT_TRUE(form->IsModified());

    // Showing a post puts its weight on the slider and its label.
    form->Posten->GetItem(1)->Gewichtung = 0.9;
    form->ShowPosten(0);
    EXPECT_EQ(form->trkGewichtung->value(), 90);
    EXPECT_EQ(form->lblGewichtung->text(), "90%");
    EXPECT_EQ(form->txt0Zeit->text(), "5:00");
}

TEST_F(PostEditor, ABadInputChangesNothing) {
    Add("Karte");
    form->lstPosten->SetItemIndex(0);
    form->SetModified(false);
    const struct {
        QLineEdit* edit;
        const char* text;
        const char* message;
    } cases[] = {
        {form->txtZielPunkte, "12a", "Fehler: falsche Eingabe"},
        {form->txtZielZeit, "99", "Fehler: falsche Eingabe"},
        {form->txtWertungsfaktor, "x", "Fehler: 'x' is not a valid floating point value"},
        {form->txt0Punkte, "1,5", "Fehler: '1,5' is not a valid floating point value"},
        {form->txt0Zeit, "3:99", "Fehler: falsche Eingabe"},
        // Finer than the field shows it: it would be stored other than seen.
        {form->txtZielPunkte, "12.345", "Fehler: falsche Eingabe"},
        {form->txtZielZeit, "1:23.4567", "Fehler: falsche Eingabe"},
        {form->txt0Zeit, "2:59.9999", "Fehler: falsche Eingabe"},
        {form->txtWertungsfaktor, "0.12345678901234567", "Fehler: falsche Eingabe"},
        // A factor no total of 32 bits can hold.
        {form->txtWertungsfaktor, "30000000",
         "Fehler: Der Wertungsfaktor muss eine Zahl von -1000 bis 1000 sein."},
        {form->txtWertungsfaktor, "-1000.5",
         "Fehler: Der Wertungsfaktor muss eine Zahl von -1000 bis 1000 sein."},
    };
    for (const auto& c : cases) {
        const QString before = c.edit->text();
        c.edit->setText(c.text);
        form->txtPostenTitel->setText("Neu");
        boxes.shown.clear();
        form->btnAendern->Click();
        ASSERT_EQ(boxes.shown.size(), 1u) << c.text;
        EXPECT_EQ(boxes.LastText().toStdString(), c.message);
        EXPECT_EQ(PostOfRow(0).Titel, "Karte") << c.text;
        EXPECT_FALSE(form->IsModified()) << c.text;
        c.edit->setText(before);
    }
    // Adding reads only the targets.
    form->txtZielPunkte->setText("--");
    boxes.shown.clear();
    form->btnZufuegen->Click();
    EXPECT_EQ(boxes.LastText(), "Fehler: falsche Eingabe");
    EXPECT_EQ(form->Posten->Count(), 1);
}

TEST_F(PostEditor, OnlyOnePostDecidesAndTheTargetsShowMaxAndMin) {
    Add("A", true);
    Add("B");
    Add("C", true);
    EXPECT_EQ(PostOfRow(0).Entscheidung, 0);
    EXPECT_EQ(PostOfRow(2).Entscheidung, 1);
    form->lstPosten->SetItemIndex(1);
    form->ShowPosten(1);
    form->chkEntscheidung->setChecked(true);
    form->btnAendern->Click();
    EXPECT_EQ(PostOfRow(1).Entscheidung, 1);
    EXPECT_EQ(PostOfRow(2).Entscheidung, 0);
}

TEST_F(PostEditor, MovingUpAndDownStopsAtTheEndsAndFollowsThePost) {
    for (const char* t : {"A", "B", "C"})
        Add(t);
    struct Case {
        int row; // selected; -1 none
        bool up;
        const char* titles;
        int selected;
    } cases[] = {
        {1, true, "B,A,C", 0},  {0, true, "A,B,C", 0},   {2, false, "A,B,C", 2},
        {0, false, "B,A,C", 1}, {-1, true, "A,B,C", -1}, {-1, false, "A,B,C", -1},
    };
    for (const Case& c : cases) {
        // Back to A, B, C each time.
        for (int i = 1; i <= 3; ++i)
            form->Posten->At(i)->Position = form->Posten->At(i)->Titel[0] - 'A' + 1;
        form->RefreshPostenLists(false);
        form->lstPosten->SetItemIndex(c.row);
        (c.up ? form->btnPostenlisteUp : form->btnPostenlisteDown)->Click();
        EXPECT_EQ(Titles(), c.titles) << c.row << c.up;
        EXPECT_EQ(form->lstPosten->ItemIndex(), c.selected) << c.row << c.up;
        EXPECT_EQ(form->lstEingabePosten->item(0)->text(), Titles().left(1));
    }
}

TEST_F(PostEditor, DeletingAsksAndSelectsTheNextRow) {
    struct Case {
        int row;
        TModalResult answer;
        const char* titles;
        int selected;
    } cases[] = {
        {1, mrNo, "A,B,C", 1},
        {1, mrYes, "A,C", 1},
        {2, mrYes, "A,B", 1}, // the last row: the new last row
    };
    for (const Case& c : cases) {
        form->Posten->Resize(0);
        for (const char* t : {"A", "B", "C"})
            Add(t);
        form->lstPosten->SetItemIndex(c.row);
        boxes.answers = {c.answer};
        boxes.shown.clear();
        form->DeletePosten();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "Eintrag wirklich löschen");
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
        EXPECT_EQ(Titles(), c.titles);
        EXPECT_EQ(form->lstPosten->ItemIndex(), c.selected);
    }
    // The only post: nothing is selected afterwards.
    form->Posten->Resize(0);
    Add("A");
    form->lstPosten->SetItemIndex(0);
    boxes.answers = {mrYes};
    form->DeletePosten();
    EXPECT_EQ(form->lstPosten->count(), 0);
    EXPECT_EQ(form->lstPosten->ItemIndex(), -1);
    // Without a selection nothing is asked.
    boxes.shown.clear();
    form->DeletePosten();
    EXPECT_TRUE(boxes.shown.empty());
}

// After a delete the next post is selected; the editor used to keep the
// deleted one, and "ändern" wrote it over the post now selected.
TEST_F(PostEditor, AfterADeleteTheEditorShowsThePostNowSelected) {
    const std::string empty = EditorTexts();
    for (const char* t : {"A", "B", "C"}) {
        form->txtZielPunkte->setText(QString::number(t[0] - 'A' + 1));
        Add(t);
    }
    ClickRow(form->lstPosten, 1);
    ASSERT_EQ(form->txtPostenTitel->text(), "B");
    boxes.answers = {mrYes};
    QTest::keyClick(form->lstPosten, Qt::Key_Delete);
    ASSERT_EQ(Titles(), "A,C");
    EXPECT_EQ(form->lstPosten->ItemIndex(), 1);
    EXPECT_EQ(form->txtPostenTitel->text(), "C");
    EXPECT_EQ(form->txtZielPunkte->text(), "3");
    form->btnAendern->Click();
    EXPECT_EQ(PostOfRow(1).Titel, "C");
    EXPECT_EQ(PostOfRow(1).ZielPunkte, 3.0);

    // Nothing left to select: the editor is as it was at start.
    for (int i = 0; i < 2; ++i) {
        boxes.answers = {mrYes};
        QTest::keyClick(form->lstPosten, Qt::Key_Delete);
    }
    ASSERT_EQ(form->lstPosten->count(), 0);
    EXPECT_EQ(EditorTexts(), empty);
}

// "Neu" and "Öffnen" used to leave the last post shown in the editor, with
// nothing selected: "zufügen" then copied it into the other event.
TEST_F(PostEditor, AReplacedEventLeavesTheEditorAsAtStart) {
    const std::string empty = EditorTexts();
    form->txtZielPunkte->setText("12.5");
    form->rdoBewertung->SetItemIndex(3);
    Add("Wassergraben", true);
    ASSERT_TRUE(form->SaveEvent(Path("posten.pat")));
    for (bool open : {true, false}) {
        SCOPED_TRACE(open ? "Öffnen" : "Neu");
        ClickRow(form->lstPosten, 0);
        form->trkGewichtung->setValue(40);
        ASSERT_EQ(form->txtPostenTitel->text(), "Wassergraben");
        if (open) {
            dialogs.answers = {Path("posten.pat")};
            form->acOpen->trigger();
            ASSERT_EQ(Titles(), "Wassergraben");
        } else
            form->acNew->trigger();
        EXPECT_EQ(form->lstPosten->ItemIndex(), -1);
        EXPECT_EQ(EditorTexts(), empty);
    }
}

TEST_F(PostEditor, ANewPostAfterADeleteSortsLastForGood) {
    for (const char* t : {"A", "B", "C"})
        Add(t);
    form->lstPosten->SetItemIndex(0);
    boxes.answers = {mrYes};
    form->DeletePosten();
    Add("D");
    EXPECT_EQ(Titles(), "B,C,D");
    EXPECT_EQ(form->lstPosten->ItemIndex(), 2);
    // Refreshing again and again keeps the numbers of the posts.
    for (int i = 0; i < 5; ++i) {
        form->RefreshPostenLists(true);
        EXPECT_EQ(Titles(), "B,C,D");
    }
}

// Five posts, the first two deleted: the rest are posts 1 to 3, and E
// moved up changes places with D and nothing else.
TEST_F(PostEditor, AfterADeleteThePostsAreNumberedByTheirRowsAndAMoveSwapsNeighbours) {
    for (const char* t : {"A", "B", "C", "D", "E"})
        Add(t);
    for (int i = 0; i < 2; ++i) {
        form->lstPosten->SetItemIndex(0);
        boxes.answers = {mrYes};
        form->DeletePosten();
    }
    ASSERT_EQ(Titles(), "C,D,E");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(PostOfRow(row).Position, row + 1);
    form->lstPosten->SetItemIndex(2);
    form->btnPostenlisteUp->Click();
    EXPECT_EQ(Titles(), "C,E,D");
    EXPECT_EQ(form->lstPosten->ItemIndex(), 1);
    form->btnPostenlisteUp->Click();
    EXPECT_EQ(Titles(), "E,C,D");
}

// A file may hold posts that share a position: it opens with its posts in
// the order the lists showed it in before, and they keep that order.
TEST_F(PostEditor, PostsSharingAPositionInAFileKeepTheOrderTheyOpenIn) {
    for (const char* t : {"A", "B", "C", "D"})
        Add(t);
    const int32_t positions[] = {1, 2, 2, 3};
    for (int row = 0; row < 4; ++row)
        const_cast<PostenData&>(PostOfRow(row)).Position = positions[row];
    ASSERT_TRUE(form->SaveEvent(Path("geteilt.pat")));
    dialogs.answers = {Path("geteilt.pat")};
    form->acOpen->trigger();
    // One sort of A, B, C, D puts C before B.
    ASSERT_EQ(Titles(), "A,C,B,D");
    for (int i = 0; i < 3; ++i) {
        form->RefreshPostenLists(true);
        EXPECT_EQ(Titles(), "A,C,B,D");
    }
    form->lstPosten->SetItemIndex(2);
    form->btnPostenlisteUp->Click();
    EXPECT_EQ(Titles(), "A,B,C,D");
    form->btnPostenlisteDown->Click();
    EXPECT_EQ(Titles(), "A,C,B,D");
}

// A factor of earlier files beyond what "ändern" takes is kept as it is:
// the file opens with it and shows it, and a change is refused until it
// is brought into range.
TEST_F(PostEditor, AFileWithAFactorBeyondTheRangeOpensAsItIs) {
    Add("Karte");
    const_cast<PostenData&>(PostOfRow(0)).Wertungsfaktor = 30000000;
    ASSERT_TRUE(form->SaveEvent(Path("faktor.pat")));
    dialogs.answers = {Path("faktor.pat")};
    form->acOpen->trigger();
    ClickRow(form->lstPosten, 0);
    EXPECT_EQ(PostOfRow(0).Wertungsfaktor, 30000000.0);
    EXPECT_EQ(form->txtWertungsfaktor->text(), "30000000");

    form->SetModified(false);
    form->txtPostenTitel->setText("Orientierung");
    boxes.shown.clear();
    form->btnAendern->Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.LastText(),
              "Fehler: Der Wertungsfaktor muss eine Zahl von -1000 bis 1000 sein.");
    EXPECT_EQ(PostOfRow(0).Titel, "Karte");
    EXPECT_FALSE(form->IsModified());

    form->txtWertungsfaktor->setText("1000");
    form->btnAendern->Click();
    EXPECT_EQ(PostOfRow(0).Titel, "Orientierung");
    EXPECT_EQ(PostOfRow(0).Wertungsfaktor, 1000.0);
}

TEST_F(PostEditor, TheHundredAndFirstPostIsRefusedInGerman) {
    for (int i = 0; i < 100; ++i)
        Add("P");
    boxes.shown.clear();
    form->SetModified(false);
    Add("zu viel");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.LastText(), "Fehler: Es sind höchstens 100 Posten möglich.");
    EXPECT_EQ(form->Posten->Count(), 100);
    EXPECT_EQ(form->lstPosten->count(), 100);
    EXPECT_FALSE(form->IsModified());
}

TEST_F(PostEditor, CategoriesMissingFromTheListAreNamedByTheirNumber) {
    StringList short_;
    short_.Add("1=offen");
    short_.Add("2=");
    form->KatList->SetStrings(short_);
    ASSERT_EQ(form->cboKategorie->count(), 11);
    EXPECT_EQ(form->cboKategorie->itemText(0), "<keine Kategorie>");
    EXPECT_EQ(form->cboKategorie->itemText(1), "offen");
    EXPECT_EQ(form->cboKategorie->itemText(2), "2");
    EXPECT_EQ(form->cboKategorie->itemText(7), "7");
    EXPECT_EQ(form->cboKategorie2->itemText(10), "10");
}

// An editor shows what is stored. After "zufügen" the slider used to
// stand at 0 % while the post had its 90 %, and "ändern" then stored 0 %;
// a value finer than its field shows (from a file) was stored rounded.
TEST_F(PostEditor, ChangingWithNothingTypedLeavesTheFileAsItWas) {
    form->rdoBewertung->SetItemIndex(kJudgePointsThenTime);
    Add("Wassergraben");
    EXPECT_EQ(EditorTexts(), "Wassergraben|9999.99|0:00|1|0|3:00|2|0|90|90%");
    Add("Karte");
    auto& karte = const_cast<PostenData&>(PostOfRow(1));
    karte.ZielPunkte = 12.345;
    karte.ZielZeit = 83.4567 / 86400;
    karte.Wertungsfaktor = 0.1 + 0.2;
    karte.NullZeit = 179.9996 / 86400;
    karte.Gewichtung = 0.57;
    ASSERT_TRUE(form->SaveEvent(Path("vorher.pat")));
    for (int row : {0, 1}) {
        ClickRow(form->lstPosten, row);
        form->btnAendern->Click();
    }
    ASSERT_TRUE(form->SaveEvent(Path("nachher.pat")));
    EXPECT_EQ(FileText(dir.file("nachher.pat")), FileText(dir.file("vorher.pat")));
    EXPECT_EQ(PostOfRow(0).Gewichtung, 0.9);
    EXPECT_EQ(EditorTexts(), "Karte|12.35|1:23.457|0.3|0|3:00|2|0|57|57%");

    // What is typed is stored as typed, the rest as it was.
    form->txtZielPunkte->setFocus();
    form->txtZielPunkte->selectAll();
    QTest::keyClicks(form->txtZielPunkte, QStringLiteral("12.3"));
    form->btnAendern->Click();
    EXPECT_EQ(PostOfRow(1).ZielPunkte, 12.3);
    EXPECT_EQ(PostOfRow(1).ZielZeit, 83.4567 / 86400);
    EXPECT_EQ(PostOfRow(1).Wertungsfaktor, 0.1 + 0.2);
}

// A post's judging changed to one with a value nobody typed kept its
// entered results entered: the ranking counted a time of 24:00:00 that
// nobody typed, or, from time to points, an entered 0 points.
TEST_F(PostEditor, AJudgingWithANewValueAsksBeforeEnteredResultsLoseTheirMark) {
    Add("Parcours");
    for (int32_t id : {1, 2}) {
        StarterData* patrol = form->Starter->Add();
        patrol->Id = patrol->StartNummer = id;
        patrol->Reiter[0] = id == 1 ? "Anna" : "Beat";
    }
    form->RefreshPostenLists(true);
    form->RefreshStarterLists();
    // 5 points each, typed on "Daten Eingabe".
    const auto type = [this](QLineEdit* edit, const char* text) {
        QTest::keyClicks(edit, QString::fromUtf8(text));
        QTest::keyClick(edit, Qt::Key_Return);
    };
    form->Pages->setCurrentWidget(form->tabEingabe);
    ClickRow(form->lstEingabePatrouille, 0);
    type(form->txtEingabe1, "5");
    type(form->txtEingabe1, "5");
    const auto result = [this](int32_t id) -> const ValueData& {
        return *FindResult(form->Posten->GetItem(1)->Werte, id);
    };
    ASSERT_TRUE(IsEntered(result(1)) && IsEntered(result(2)));

    form->Pages->setCurrentWidget(form->tabMain);
    ClickRow(form->lstPosten, 0);
    form->rdoBewertung->Button(kJudgePointsThenTime)->click();
    form->SetModified(false);
    boxes.answers = {mrNo};
    form->btnAendern->Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    ExpectQuestion(boxes.shown[0],
                   "2 erfasste Resultate dieses Postens haben keine Zeit, die neue Bewertung "
                   "verlangt sie. Die eingegebenen Werte bleiben erhalten; die Resultate gelten "
                   "als nicht erfasst, bis die Zeit auf \"Daten Eingabe\" nachgetragen "
                   "ist.\n\nPosten trotzdem ändern?",
                   "Ändern");
    // "Nein": the post and its results as they were; the editor keeps the
    // choice for another try.
    EXPECT_EQ(PostOfRow(0).Bewertung, kJudgePoints);
    EXPECT_TRUE(IsEntered(result(1)) && IsEntered(result(2)));
    EXPECT_FALSE(form->IsModified());
    EXPECT_EQ(form->rdoBewertung->ItemIndex(), kJudgePointsThenTime);

    boxes.answers = {mrYes};
    form->btnAendern->Click();
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(PostOfRow(0).Bewertung, kJudgePointsThenTime);
    EXPECT_FALSE(IsEntered(result(1)) || IsEntered(result(2)));
    EXPECT_EQ(result(1).Punkte, 5.0) << "the points typed stay in the event";
    EXPECT_TRUE(form->IsModified());

    // Entered again with both values; a change that keeps them both, or
    // drops one, asks nothing and leaves the result entered.
    form->Pages->setCurrentWidget(form->tabEingabe);
    ClickRow(form->lstEingabePatrouille, 0);
    type(form->txtEingabe1, "5");
    type(form->txtEingabe2, "1:07");
    ASSERT_TRUE(IsEntered(result(1)));
    form->Pages->setCurrentWidget(form->tabMain);
    ClickRow(form->lstPosten, 0);
    for (int judging : {kJudgeTimeThenPoints, kJudgeTime}) {
        form->rdoBewertung->Button(judging)->click();
        form->btnAendern->Click();
        EXPECT_EQ(PostOfRow(0).Bewertung, judging);
        EXPECT_TRUE(IsEntered(result(1))) << judging;
    }
    // From the time alone back to the points: the result still holds the
    // points typed with the time, so it stays entered, unasked.
    form->rdoBewertung->Button(kJudgePoints)->click();
    form->btnAendern->Click();
    EXPECT_EQ(PostOfRow(0).Bewertung, kJudgePoints);
    EXPECT_TRUE(IsEntered(result(1)));
    EXPECT_EQ(boxes.shown.size(), 2u);
}

} // namespace
