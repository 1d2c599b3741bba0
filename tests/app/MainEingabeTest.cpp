// The results entry page and the start-time dialog opened from the patrol
// page, driven through the window.

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QRadioButton>
#include <QTimer>

#include "Lbbutton.h"
#include "ListRows.h"
#include "MainFixture.h"
#include "PageControl.h"
#include "PatrolEditing.h"
#include "PostEditing.h"
#include "QtCanvas.h"
#include "RadioGroup.h"
#include "RecordingCanvas.h"
#include "ResultEntry.h"
#include "Startzeitunit.h"
#include "Utils.h"
#include "WidgetColor.h"

namespace {

constexpr double kSecond = 1.0 / 86400;

struct PatrolSetup {
    int32_t id;
    int32_t number;
    const char* rider;
    bool withdrawn = false;
    bool waiting = false;
};

class ResultsEntry : public MainWindow {
protected:
    void SetUp() override { Open(); }
    void TearDown() override {
        if (form)
            form->SetModified(false);
    }

    // Posts judged by the given Bewertung, patrols as given, results
    // synchronised; then the entry page is shown and nothing is modified.
    void Event(std::initializer_list<uint8_t> bewertungen,
               std::initializer_list<PatrolSetup> patrols) {
        int32_t position = 0;
        for (uint8_t b : bewertungen) {
            PostenData* post = form->Posten->Add();
            post->Titel = "Posten " + std::to_string(++position);
            post->Position = position;
            post->Bewertung = b;
        }
        for (const PatrolSetup& given : patrols) {
            StarterData* s = form->Starter->Add();
            s->Id = given.id;
            s->StartNummer = given.number;
            s->Reiter[0] = given.rider;
            s->Abgemeldet = given.withdrawn;
            s->Warteliste = given.waiting;
            // Start times against the start numbers, so the orders differ.
            s->IstStart = (20 - given.number) / 24.0;
        }
        form->RefreshPostenLists(true);
        form->RefreshStarterLists();
        form->Pages->setCurrentWidget(form->tabEingabe);
        form->SetModified(false);
    }

    std::vector<int> EntryRowIds() const {
        std::vector<int> ids;
        for (int row = 0; row < form->lstEingabePatrouille->count(); ++row)
            ids.push_back(form->lstEingabePatrouille->ItemData(row));
        return ids;
    }
    EntryPosition Selected() const {
        return {form->lstEingabePosten->ItemIndex(), form->lstEingabePatrouille->ItemIndex()};
    }
    static void Enter(QLineEdit* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // A fresh window for the next case of a table.
    void Reopen() {
        form->SetModified(false);
        Destroy();
        Open();
    }
    // The first post judged anew through "Globale Daten" and "ändern",
    // a question answered from boxes.answers; then the entry page again.
    void JudgeFirstPostAs(uint8_t bewertung) {
        form->Pages->setCurrentWidget(form->tabMain);
        ClickRow(form->lstPosten, 0);
        form->rdoBewertung->Button(bewertung)->click();
        form->btnAendern->Click();
        form->Pages->setCurrentWidget(form->tabEingabe);
    }
    ValueData& Result(int postRow, int32_t id) const {
        ValueData* v = FindResult(form->Posten->GetItem(postRow + 1)->Werte, id);
        EXPECT_NE(v, nullptr);
        return *v;
    }
    // The texts of a post row as the page paints it, joined by "|".
    AnsiString PostRowTexts(int postRow) const {
        // The list's own painting, with the texts noted on the way.
        class NotingCanvas : public QtCanvas {
        public:
            using QtCanvas::QtCanvas;
            AnsiString texts;

        protected:
            void DrawTextLine(const TextLine& line, int lineHeight, const TRect* clip) override {
                texts += (texts.empty() ? "" : "|") + line.text;
                QtCanvas::DrawTextLine(line, lineHeight, clip);
            }
        };
        QImage image(600, kPostenRowHeight, QImage::Format_RGB32);
        QPainter painter(&image);
        NotingCanvas canvas(painter);
        TListBox* list = form->lstEingabePosten;
        list->OnDrawItem(list, postRow, canvas, Rect(0, 0, 600, kPostenRowHeight), false);
        return canvas.texts;
    }
};

TEST_F(ResultsEntry, ThePageListsThePatrolsByStartNumber) {
    Event({kJudgePoints}, {{1, 3, "Cora"}, {2, 1, "Anna"}, {3, 2, "Bert"}});
    form->Pages->setCurrentWidget(form->tabStarter);
    EXPECT_EQ(EntryRowIds(), (std::vector<int>{1, 3, 2})); // start times
    form->Pages->setCurrentWidget(form->tabEingabe);
    EXPECT_EQ(EntryRowIds(), (std::vector<int>{2, 3, 1}));
    EXPECT_TRUE(form->actDelete->isEnabled());
}

TEST_F(ResultsEntry, EnterStoresAndWalksThePostsOfEachPatrolPastSkippedOnes) {
    Event({kJudgePoints, kJudgeTime},
          {{1, 1, "Anna"}, {2, 2, "Bert", true}, {3, 3, "Cora", false, true}, {4, 4, "Dora"}});
    ClickRow(form->lstEingabePatrouille, 0);
    EXPECT_EQ(Selected(), (EntryPosition{0, 0}));
    EXPECT_EQ(form->lblEingabe1->text(), "Punkte");
    EXPECT_EQ(form->lblEingabe1Descr->text(), "(123.45)");
    EXPECT_TRUE(form->txtEingabe2->isHidden());
    EXPECT_TRUE(form->txtEingabe1->hasFocus());

    Enter(form->txtEingabe1, "12,5");
    EXPECT_EQ(sounds.played, std::vector<int>{kClickSound});
    EXPECT_EQ(Result(0, 1).Punkte, 12.5);
    EXPECT_EQ(Result(0, 1).Erfasst, 1);
    EXPECT_TRUE(form->IsModified());
    EXPECT_EQ(Selected(), (EntryPosition{1, 0}));
    EXPECT_EQ(form->lblEingabe1->text(), "Zeit");
    EXPECT_EQ(form->lblEingabe1Descr->text(), "(Minute:Sekunde.Hundertstel)");
    // A result not yet entered shows no value, not the day it holds.
    EXPECT_EQ(form->txtEingabe1->text(), "");
    Enter(form->txtEingabe1, "1:05");
    EXPECT_NEAR(Result(1, 1).Zeit, 65 * kSecond, 1e-12);
    // The withdrawn and the waiting patrol are passed over.
    EXPECT_EQ(Selected(), (EntryPosition{0, 3}));

    Enter(form->txtEingabe1, "7");
    Enter(form->txtEingabe1, "2:00");
    // The last result: the selection stays, the values are stored.
    EXPECT_EQ(Selected(), (EntryPosition{1, 3}));
    EXPECT_NEAR(Result(1, 4).Zeit, 120 * kSecond, 1e-12);
    EXPECT_EQ(sounds.played.size(), 4u);
}

TEST_F(ResultsEntry, ByPostAPostClickStartsAtTheFirstPatrol) {
    Event({kJudgePoints, kJudgePoints}, {{1, 1, "Anna", true}, {2, 2, "Bert"}, {3, 3, "Cora"}});
    QTest::mouseClick(form->rdoEingabePosten, Qt::LeftButton);
    ASSERT_TRUE(form->rdoEingabePosten->isChecked());
    ClickRow(form->lstEingabePosten, 0);
    EXPECT_EQ(Selected(), (EntryPosition{0, 0}));
    // The withdrawn patrol is shown with its editors off.
    EXPECT_FALSE(form->txtEingabe1->isEnabled());
    ClickRow(form->lstEingabePatrouille, 2);
    EXPECT_TRUE(form->txtEingabe1->isEnabled());
    Enter(form->txtEingabe1, "5");
    // The next post starts past the withdrawn first patrol.
    EXPECT_EQ(Selected(), (EntryPosition{1, 1}));
}

TEST_F(ResultsEntry, EditorsOfWithdrawnAndWaitingPatrolsAreOff) {
    Event({kJudgePointsThenTime},
          {{1, 1, "Anna", true}, {2, 2, "Bert", false, true}, {3, 3, "Cora"}});
    for (int row : {0, 1, 2}) {
        ClickRow(form->lstEingabePatrouille, row);
        EXPECT_EQ(form->txtEingabe1->isEnabled(), row == 2) << row;
        EXPECT_EQ(form->txtEingabe2->isEnabled(), row == 2) << row;
    }
}

TEST_F(ResultsEntry, TwoValuesEnterAResultOnlyTogether) {
    Event({kJudgePointsThenTime, kJudgePoints}, {{1, 1, "Anna"}, {2, 2, "Bert"}});
    ClickRow(form->lstEingabePatrouille, 0);
    EXPECT_EQ(form->lblEingabe2->text(), "Zeit");
    EXPECT_EQ(form->lblEingabe2Descr->text(), "(Minute:Sekunde.Hundertstel)");
    EXPECT_FALSE(form->txtEingabe2->isHidden());

    // Enter in the first editor only moves on to the second.
    Enter(form->txtEingabe1, "8");
    EXPECT_EQ(sounds.played, std::vector<int>{kClickSound});
    EXPECT_TRUE(form->txtEingabe2->hasFocus());
    EXPECT_EQ(Result(0, 1).Erfasst, 0);

    // A time that does not read: the points before it are stored, the
    // result is not entered, and the selection stays.
    Enter(form->txtEingabe2, "1:7x");
    EXPECT_EQ(sounds.played.size(), 2u);
    EXPECT_EQ(sounds.beeps, 1);
    EXPECT_EQ(WidgetColor(form->txtEingabe2), RgbColor(255, 255, 0));
    EXPECT_EQ(form->txtEingabe2->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(WidgetColor(form->txtEingabe1), clWindow);
    EXPECT_EQ(Result(0, 1).Punkte, 8.0);
    EXPECT_EQ(Result(0, 1).Zeit, 1.0);
    EXPECT_EQ(Result(0, 1).Erfasst, 0);
    EXPECT_EQ(Selected(), (EntryPosition{0, 0}));
    EXPECT_EQ(PostRowTexts(0), "1|Posten 1|P|---|Z|---");

    Enter(form->txtEingabe2, "1:07");
    EXPECT_EQ(Result(0, 1).Punkte, 8.0);
    EXPECT_NEAR(Result(0, 1).Zeit, 67 * kSecond, 1e-12);
    EXPECT_EQ(Result(0, 1).Erfasst, 1);
    EXPECT_TRUE(form->IsModified());
    EXPECT_EQ(Selected(), (EntryPosition{1, 0}));
    // The next showing takes the yellow away and hides the second editor.
    EXPECT_EQ(WidgetColor(form->txtEingabe2), clWindow);
    EXPECT_TRUE(form->txtEingabe2->isHidden());
    EXPECT_TRUE(form->lblEingabe2->isHidden());

    // A bad first value marks the first editor.
    Enter(form->txtEingabe1, "x");
    EXPECT_EQ(WidgetColor(form->txtEingabe1), RgbColor(255, 255, 0));
    EXPECT_EQ(Selected(), (EntryPosition{1, 0}));
}

// The first of two values stored before the second failed changed an
// entered result the ranking counts, while the event stayed unmodified:
// closing dropped it without a question.
TEST_F(ResultsEntry, AFirstValueStoredBeforeTheSecondFailedIsSaved) {
    Event({kJudgeTimeThenPoints}, {{1, 1, "Anna"}});
    ValueData& result = Result(0, 1);
    result.Zeit = 90 * kSecond;
    result.Punkte = 4;
    result.Erfasst = 1;
    ClickRow(form->lstEingabePatrouille, 0);
    EXPECT_EQ(form->txtEingabe1->text(), "1:30");
    Enter(form->txtEingabe1, "1:20");
    Enter(form->txtEingabe2, "vier");
    EXPECT_EQ(sounds.beeps, 1);
    EXPECT_NEAR(result.Zeit, 80 * kSecond, 1e-12);
    EXPECT_EQ(result.Punkte, 4.0);
    EXPECT_EQ(result.Erfasst, 1);
    EXPECT_EQ(PostRowTexts(0), "1|Posten 1|Z|1:20|P|4");
    EXPECT_TRUE(form->IsModified());
}

// A result nobody entered showed its stored defaults: "0" and "24:00:00"
// in the editors, "P 0" and "Z 24:00:00" on its post row, exactly as a
// result whose 0 was typed, while the ranking left it out.
TEST_F(ResultsEntry, AResultNotEnteredShowsNoValueAnEnteredZeroShowsIt) {
    Event({kJudgePoints, kJudgeTime, kJudgePointsThenTime, kJudgeTimeThenPoints},
          {{1, 1, "Anna"}, {2, 2, "Bert"}});
    ClickRow(form->lstEingabePatrouille, 0);
    for (const char* zero : {"0", "0", "0", "0", "0", "0"})
        Enter(form->txtEingabe1->hasFocus() ? form->txtEingabe1 : form->txtEingabe2, zero);
    EXPECT_EQ(Selected(), (EntryPosition{0, 1}));
    EXPECT_EQ(sounds.beeps, 0);

    const struct {
        const char* rider;
        int row;
        std::vector<AnsiString> rows;
        std::vector<std::pair<QString, QString>> editors;
    } patrols[] = {
        {"Anna (0 typed)",
         0,
         {"1|Posten 1|P|0", "2|Posten 2|Z|0:00", "3|Posten 3|P|0|Z|0:00", "4|Posten 4|Z|0:00|P|0"},
         {{"0", ""}, {"0:00", ""}, {"0", "0:00"}, {"0:00", "0"}}},
        {"Bert (nothing entered)",
         1,
         {"1|Posten 1|P|---", "2|Posten 2|Z|---", "3|Posten 3|P|---|Z|---",
          "4|Posten 4|Z|---|P|---"},
         {{"", ""}, {"", ""}, {"", ""}, {"", ""}}},
    };
    for (const auto& patrol : patrols) {
        SCOPED_TRACE(patrol.rider);
        ClickRow(form->lstEingabePatrouille, patrol.row);
        for (int post = 0; post < 4; ++post) {
            EXPECT_EQ(PostRowTexts(post), patrol.rows[post]) << post;
            ClickRow(form->lstEingabePosten, post);
            EXPECT_EQ(form->txtEingabe1->text(), patrol.editors[post].first) << post;
            EXPECT_EQ(form->txtEingabe2->text(), patrol.editors[post].second) << post;
        }
    }

    // Enter through Bert's empty editors enters nothing and goes on.
    ClickRow(form->lstEingabePatrouille, 1);
    form->SetModified(false);
    for (int post = 0; post < 4; ++post) {
        ASSERT_EQ(Selected(), (EntryPosition{post, 1}));
        const bool twoValues = !form->txtEingabe2->isHidden();
        QTest::keyClick(form->txtEingabe1, Qt::Key_Return);
        if (twoValues)
            QTest::keyClick(form->txtEingabe2, Qt::Key_Return);
        EXPECT_EQ(Result(post, 2).Erfasst, 0) << post;
    }
    EXPECT_EQ(sounds.beeps, 0);
    EXPECT_FALSE(form->IsModified());
}

// At a post of two values, the value nobody typed was entered with the
// default behind it: a time of 24 hours, or the points 0.
TEST_F(ResultsEntry, AValueNobodyTypedIsNotEntered) {
    Event({kJudgePointsThenTime, kJudgeTimeThenPoints}, {{1, 1, "Anna"}, {2, 2, "Bert"}});
    const struct {
        int post;
        const char* first;
        const char* second;
        const QLineEdit* failed;
    } cases[] = {
        // The second value alone first: once the first is stored before
        // the second failed, the editor shows it.
        {0, nullptr, "1:07", form->txtEingabe1},
        {0, "12", nullptr, form->txtEingabe2}, // points only
        {1, nullptr, "12", form->txtEingabe1},
        {1, "1:07", nullptr, form->txtEingabe2}, // time only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.post) + (c.first ? " first" : " second"));
        ClickRow(form->lstEingabePatrouille, 0);
        ClickRow(form->lstEingabePosten, c.post);
        const int beeps = sounds.beeps;
        // Typed as the user types, Enter after each editor.
        if (c.first)
            QTest::keyClicks(form->txtEingabe1, QString::fromUtf8(c.first));
        QTest::keyClick(form->txtEingabe1, Qt::Key_Return);
        ASSERT_TRUE(form->txtEingabe2->hasFocus());
        if (c.second)
            QTest::keyClicks(form->txtEingabe2, QString::fromUtf8(c.second));
        QTest::keyClick(form->txtEingabe2, Qt::Key_Return);
        EXPECT_EQ(sounds.beeps, beeps + 1);
        EXPECT_EQ(WidgetColor(c.failed), RgbColor(255, 255, 0));
        // What is typed next goes where the value is missing.
        EXPECT_TRUE(c.failed->hasFocus());
        EXPECT_EQ(Selected(), (EntryPosition{c.post, 0}));
        EXPECT_EQ(Result(c.post, 1).Erfasst, 0);
        EXPECT_EQ(PostRowTexts(c.post),
                  c.post == 0 ? "1|Posten 1|P|---|Z|---" : "2|Posten 2|Z|---|P|---");
    }
    // The first value stored is shown, the missing one is not.
    ClickRow(form->lstEingabePatrouille, 0);
    EXPECT_EQ(form->txtEingabe1->text(), "12");
    EXPECT_EQ(form->txtEingabe2->text(), "");
    // The missing value typed: the result is entered with both.
    ClickRow(form->lstEingabePosten, 1);
    EXPECT_EQ(form->txtEingabe1->text(), "1:07");
    EXPECT_EQ(form->txtEingabe2->text(), "");
    QTest::keyClick(form->txtEingabe1, Qt::Key_Return);
    Enter(form->txtEingabe2, "0");
    EXPECT_EQ(Result(1, 1).Erfasst, 1);
    EXPECT_EQ(Result(1, 1).Punkte, 0.0);
    EXPECT_EQ(Selected(), (EntryPosition{0, 1}));
    EXPECT_EQ(PostRowTexts(1), "2|Posten 2|Z|---|P|---") << "Bert's row now";
}

TEST_F(ResultsEntry, BothValuesAreTypedOverWhatTheEditorsShow) {
    Event({kJudgePointsThenTime, kJudgePoints}, {{1, 1, "Anna"}, {2, 2, "Bert"}});
    ClickRow(form->lstEingabePatrouille, 0);
    // Typed as the user types: no selecting by hand between the values.
    QTest::keyClicks(form->txtEingabe1, QStringLiteral("12"));
    QTest::keyClick(form->txtEingabe1, Qt::Key_Return);
    ASSERT_TRUE(form->txtEingabe2->hasFocus());
    QTest::keyClicks(form->txtEingabe2, QStringLiteral("1:07"));
    QTest::keyClick(form->txtEingabe2, Qt::Key_Return);
    EXPECT_EQ(sounds.beeps, 0);
    EXPECT_NEAR(Result(0, 1).Zeit, 67 * kSecond, 1e-12);
    EXPECT_EQ(Result(0, 1).Punkte, 12.0);
    EXPECT_EQ(Result(0, 1).Erfasst, 1);
    EXPECT_EQ(Selected(), (EntryPosition{1, 0}));
}

TEST_F(ResultsEntry, TheListsStayPutWhateverEditorsAPostNeeds) {
    Event({kJudgePointsThenTime, kJudgePoints}, {{1, 1, "Anna"}, {2, 2, "Bert"}});
    QCoreApplication::processEvents();
    const QRect before = form->lstEingabePosten->geometry();
    ClickRow(form->lstEingabePatrouille, 0);
    QCoreApplication::processEvents();
    ASSERT_FALSE(form->txtEingabe2->isHidden());
    EXPECT_EQ(form->lstEingabePosten->geometry(), before);
    Enter(form->txtEingabe1, "8");
    Enter(form->txtEingabe2, "1:07");
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->txtEingabe2->isHidden());
    EXPECT_EQ(form->lstEingabePosten->geometry(), before);
}

TEST_F(ResultsEntry, EnterWithoutASelectionOnlySounds) {
    Event({kJudgePoints}, {{1, 1, "Anna"}});
    form->txtEingabe1->show();
    Enter(form->txtEingabe1, "3");
    EXPECT_EQ(sounds.played, std::vector<int>{kClickSound});
    EXPECT_EQ(Result(0, 1).Erfasst, 0);
    EXPECT_FALSE(form->IsModified());
}

TEST_F(ResultsEntry, EnterInTheEditsNeverReachesTheDefaultButton) {
    Event({kJudgePoints}, {{1, 1, "Anna"}, {2, 2, "Bert"}});
    // Showing a patrol makes "ändern" the default button; Enter reaching
    // it would write the editor's texts over the patrol and click.
    form->ShowStarter(0);
    ASSERT_TRUE(form->btnTeilnehmerAendern->Default());
    form->txtReiter1->setText("Zora");
    form->txtEingabeSuchen->setText("bert");
    Enter(form->txtEingabeSuchen, "");
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_EQ(form->lstEingabePatrouille->ItemIndex(), 1);
    ClickRow(form->lstEingabePatrouille, 0);
    Enter(form->txtEingabe1, "4");
    EXPECT_EQ(sounds.played, std::vector<int>{kClickSound});
    for (int32_t i = 1; i <= 2; ++i)
        EXPECT_NE(form->Starter->At(i)->Reiter[0], "Zora");
}

TEST_F(ResultsEntry, ASearchHitSelectsThePatrolEverywhere) {
    Event({kJudgeTime}, {{1, 1, "Anna"}, {2, 2, "Bert"}, {3, 3, "Berta"}});
    ClickRow(form->lstEingabePosten, 0);
    form->txtEingabeSuchen->setText("BER");
    form->btnEingabeSuchen->Click();
    EXPECT_EQ(form->lstEingabePatrouille->ItemIndex(), 1);
    EXPECT_EQ(form->lstStarter->ItemIndex(), 1);
    EXPECT_EQ(form->txtReiter1->text(), "Bert");
    EXPECT_FALSE(form->txtEingabe1->isHidden());
    EXPECT_EQ(form->lblEingabe1->text(), "Zeit");

    form->btnEingabeWeitersuchen->Click();
    EXPECT_EQ(form->lstEingabePatrouille->ItemIndex(), 2);
    EXPECT_EQ(form->txtReiter1->text(), "Berta");
    form->btnEingabeWeitersuchen->Click();
    EXPECT_EQ(sounds.beeps, 1);
    EXPECT_EQ(form->lstEingabePatrouille->ItemIndex(), 2);
}

TEST_F(ResultsEntry, ClearingAPatrolsValuesAsksFirst) {
    Event({kJudgePointsThenTime, kJudgeTime}, {{1, 1, "Anna"}, {2, 2, "Bert"}});
    for (int post : {0, 1})
        for (int32_t id : {1, 2}) {
            Result(post, id).Punkte = 5;
            Result(post, id).Zeit = 0.01;
            Result(post, id).Erfasst = 1;
        }
    ClickRow(form->lstEingabePatrouille, 1);
    boxes.answers = {mrNo};
    form->actDelete->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Alle Werte für diesen Starter wirklich löschen");
    EXPECT_EQ(boxes.shown[0].caption, "Löschen");
    EXPECT_EQ(Result(0, 2).Erfasst, 1);
    EXPECT_FALSE(form->IsModified());

    boxes.answers = {mrYes};
    form->actDelete->trigger();
    for (int post : {0, 1}) {
        EXPECT_EQ(Result(post, 2).Punkte, 0.0);
        EXPECT_EQ(Result(post, 2).Zeit, 0.0);
        EXPECT_EQ(Result(post, 2).Erfasst, 0);
        EXPECT_EQ(Result(post, 1).Erfasst, 1);
    }
    EXPECT_TRUE(form->IsModified());
    // Shown as not entered at once, and when the patrol is chosen again.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(form->txtEingabe1->text(), "") << pass;
        EXPECT_EQ(form->txtEingabe2->text(), "") << pass;
        EXPECT_EQ(PostRowTexts(0), "1|Posten 1|P|---|Z|---") << pass;
        EXPECT_EQ(PostRowTexts(1), "2|Posten 2|Z|---") << pass;
        ClickRow(form->lstEingabePatrouille, 1);
    }
    ClickRow(form->lstEingabePatrouille, 0);
    EXPECT_EQ(PostRowTexts(0), "1|Posten 1|P|5|Z|14:24");
}

TEST_F(ResultsEntry, APostWithoutTheResultShowsAndStoresNothing) {
    Event({kJudgePoints}, {{1, 1, "Anna"}, {2, 2, "Bert"}});
    ValueListe& werte = form->Posten->GetItem(1)->Werte;
    werte.Delete(1); // only a damaged event lacks it
    ClickRow(form->lstEingabePatrouille, 0);
    EXPECT_TRUE(form->txtEingabe1->isHidden());
    form->StoreEingabe();
    EXPECT_FALSE(form->IsModified());
    EXPECT_EQ(Selected(), (EntryPosition{0, 0}));
}

// "Neu" and "Öffnen" used to leave the editors of the event before on the
// page, showing its values, while nothing was chosen any more.
TEST_F(ResultsEntry, AReplacedEventStartsThePageWithNothingChosen) {
    // The event opened: other riders under the same Ids.
    Event({kJudgePoints}, {{1, 1, "Cora"}, {2, 2, "Dora"}});
    ASSERT_TRUE(form->SaveEvent(Path("andere.pat")));
    const struct {
        const char* name;
        bool open;
    } cases[] = {{"Öffnen", true}, {"Neu", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->acNew->trigger();
        Event({kJudgeTime, kJudgePointsThenTime}, {{1, 1, "Anna"}, {2, 2, "Bert"}});
        ClickRow(form->lstEingabePatrouille, 0);
        Enter(form->txtEingabe1, "1:05");
        ASSERT_EQ(Selected(), (EntryPosition{1, 0}));
        ASSERT_FALSE(form->txtEingabe2->isHidden());

        boxes.answers = {mrNo}; // the result entered is dropped
        if (c.open) {
            dialogs.answers = {Path("andere.pat")};
            form->acOpen->trigger();
        } else
            form->acNew->trigger();
        form->Pages->setCurrentWidget(form->tabEingabe);
        EXPECT_EQ(Selected(), (EntryPosition{-1, -1}));
        const QWidget* editors[] = {form->lblEingabe1, form->txtEingabe1, form->lblEingabe2,
                                    form->txtEingabe2};
        for (const QWidget* w : editors)
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
        EXPECT_EQ(form->lblEingabe1Descr->text(), "");
        EXPECT_EQ(form->lblEingabe2Descr->text(), "");

        // What still reaches the editor is stored nowhere.
        Enter(form->txtEingabe1, "7");
        EXPECT_FALSE(form->IsModified());
        if (!c.open)
            continue;
        for (int32_t id : {1, 2})
            EXPECT_EQ(Result(0, id).Erfasst, 0) << id;
        // The opened event's own values, once a patrol of it is chosen.
        ClickRow(form->lstEingabePatrouille, 1);
        EXPECT_EQ(form->lblEingabe1->text(), "Punkte");
        EXPECT_EQ(form->txtEingabe1->text(), "");
        Enter(form->txtEingabe1, "7");
        EXPECT_EQ(Result(0, 2).Punkte, 7.0);
        EXPECT_EQ(Result(0, 1).Erfasst, 0);
        form->SetModified(false);
    }
}

// A patrol withdrawn on its own page kept open editors here: its results
// could still be typed.
TEST_F(ResultsEntry, APatrolChangedOnItsPageIsShownAnewHere) {
    Event({kJudgePoints, kJudgePoints}, {{1, 1, "Anna"}, {2, 2, "Bert"}});
    ClickRow(form->lstEingabePatrouille, 0);
    ASSERT_TRUE(form->txtEingabe1->isEnabled());

    form->Pages->setCurrentWidget(form->tabStarter);
    ClickRow(form->lstStarter, form->StarterListRows().RowOf(1));
    ASSERT_EQ(form->txtReiter1->text(), "Anna");
    form->chkAbgemeldet->setChecked(true);
    form->btnTeilnehmerAendern->Click();
    form->SetModified(false);

    form->Pages->setCurrentWidget(form->tabEingabe);
    EXPECT_EQ(Selected(), (EntryPosition{0, 0}));
    EXPECT_FALSE(form->txtEingabe1->isHidden());
    EXPECT_FALSE(form->txtEingabe1->isEnabled());
}

TEST(EingabePostenRow, ShowsTheSelectedPatrolsValuesBesideThePost) {
    PostenData post;
    post.Titel = "Graben";
    post.Entscheidung = 1;
    post.Bewertung = kJudgeTimeThenPoints;
    ValueData result;
    result.Erfasst = 1;
    result.Punkte = 7.5;
    result.Zeit = 0.0;
    RecordingCanvas canvas;
    DrawEingabePostenRow(canvas, Rect(0, 48, 480, 72), 2, post, false, false, &result);
    auto textAt = [&](int x, int y) {
        for (const CanvasRecord* r : canvas.Find(CanvasRecord::Text))
            if (r->rect.Left == x && r->rect.Top == y)
                return r->text;
        return AnsiString("-");
    };
    EXPECT_EQ(textAt(50, 51), "Graben");
    EXPECT_EQ(textAt(300, 48), "Z");
    EXPECT_EQ(textAt(320, 54), "0:00");
    EXPECT_EQ(textAt(390, 48), "P");
    EXPECT_EQ(textAt(410, 54), "7.5");
    ASSERT_EQ(canvas.Find(CanvasRecord::Draw).size(), 1u);
    EXPECT_EQ(canvas.Find(CanvasRecord::Draw)[0]->rect.Left, 260);

    // Without a result only the letters.
    RecordingCanvas bare;
    DrawEingabePostenRow(bare, Rect(0, 0, 480, 24), 0, post, true, true, nullptr);
    EXPECT_EQ(bare.AllText(), "1|Graben|Z|P");
}

class StartTimesFromThePatrolPage : public ResultsEntry {
protected:
    void SetUp() override {
        ResultsEntry::SetUp();
        StartZeitForm = &dialog;
    }
    void TearDown() override {
        StartZeitForm = nullptr;
        ResultsEntry::TearDown();
    }
    TStartZeitForm dialog;
};

TEST_F(StartTimesFromThePatrolPage, OkRefreshesThePatrolPageAndMarksModified) {
    Event({kJudgePoints}, {{1, 5, "Anna"}, {2, 6, "Bert"}, {3, 7, "Cora"}});
    form->Pages->setCurrentWidget(form->tabStarter);
    ClickRow(form->lstStarter, 0);
    const int32_t selectedId = form->lstStarter->ItemData(0);

    QTimer::singleShot(0, &dialog, [&] { dialog.btnCancel->Click(); });
    form->btnStartzeitenBerechnen->Click();
    EXPECT_FALSE(form->IsModified());
    for (int32_t i = 1; i <= 3; ++i)
        EXPECT_EQ(form->Starter->At(i)->StartNummer, form->Starter->At(i)->Id + 4);

    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(dialog.txtAnzahl->text(), "3");
        dialog.btnOK->Click();
    });
    form->btnStartzeitenBerechnen->Click();
    EXPECT_TRUE(form->IsModified());
    // Id order without wishes, rows in start-time order.
    EXPECT_EQ(form->lstStarter->ItemData(0), 1);
    EXPECT_EQ(form->lstStarter->ItemData(2), 3);
    EXPECT_EQ(form->lstStarter->ItemData(form->lstStarter->ItemIndex()), selectedId);
    for (int row = 0; row < 3; ++row) {
        const StarterData* s = form->StarterListRows().PatrolOf(*form->Starter, row);
        EXPECT_EQ(s->StartNummer, row + 1);
        EXPECT_EQ(FormatTimeOfDay(s->IstStart), row == 0 ? "09:00" : row == 1 ? "09:10" : "09:20");
    }
}

TEST_F(StartTimesFromThePatrolPage, NoPatrolsNoDialog) {
    Event({kJudgePoints}, {});
    QTimer::singleShot(0, &dialog, [&] { dialog.btnCancel->Click(); });
    form->btnStartzeitenBerechnen->Click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(form->IsModified());
}

// A value typed and not yet stored with Enter used to be reset when a
// patrol was added on "Teilnehmer" and hidden when a post was changed on
// "Globale Daten" (the page lost its post).
TEST_F(ResultsEntry, TypingStaysThroughChangesMadeOnOtherPages) {
    Event({kJudgePoints, kJudgeTime, kJudgePoints}, {{1, 1, "Anna"}, {2, 2, "Bert"}});
    const struct {
        const char* command;
        std::function<void()> run;
    } commands[] = {
        {"a patrol added",
         [&] {
             form->Pages->setCurrentWidget(form->tabStarter);
             form->btnNeu->Click();
             form->txtReiter1->setText("Cora");
             form->btnTeilnehmerZufuegen->Click();
         }},
        {"a patrol renumbered",
         [&] {
             form->Pages->setCurrentWidget(form->tabStarter);
             boxes.answers = {mrYes};
             form->Button1->Click();
         }},
        {"a post changed",
         [&] {
             form->Pages->setCurrentWidget(form->tabMain);
             ClickRow(form->lstPosten, 0);
             form->txtPostenTitel->setText("Karte");
             form->btnAendern->Click();
         }},
        {"a post before it deleted",
         [&] {
             form->Pages->setCurrentWidget(form->tabMain);
             ClickRow(form->lstPosten, 0);
             boxes.answers = {mrYes};
             form->DeletePosten();
         }},
        {"a post added",
         [&] {
             form->Pages->setCurrentWidget(form->tabMain);
             form->txtPostenTitel->setText("Neu");
             form->btnZufuegen->Click();
         }},
    };
    ClickRow(form->lstEingabePatrouille, 1); // Bert
    const PostenData* zeit = form->Posten->GetItem(2);
    ClickRow(form->lstEingabePosten, 1);
    ASSERT_EQ(form->lblEingabe1->text(), "Zeit");
    form->txtEingabe1->setFocus();
    form->txtEingabe1->selectAll();
    QTest::keyClicks(form->txtEingabe1, QStringLiteral("1:23"));
    for (const auto& c : commands) {
        c.run();
        form->Pages->setCurrentWidget(form->tabEingabe);
        EXPECT_EQ(form->lstEingabePosten->ItemIndex(), PostRow(*form->Posten, zeit)) << c.command;
        EXPECT_EQ(form->lstEingabePatrouille->ItemData(form->lstEingabePatrouille->ItemIndex()), 2)
            << c.command;
        EXPECT_FALSE(form->txtEingabe1->isHidden()) << c.command;
        EXPECT_EQ(form->txtEingabe1->text(), "1:23") << c.command;
    }
    const ValueData* result = FindResult(const_cast<PostenData*>(zeit)->Werte, 2);
    form->txtEingabe1->setFocus();
    QTest::keyClick(form->txtEingabe1, Qt::Key_Return);
    EXPECT_NEAR(result->Zeit, 83 * kSecond, 1e-12);
    EXPECT_EQ(result->Erfasst, 1);
}

// A search on this page used to fill the patrol editor of "Teilnehmer"
// with the patrol found, dropping what was typed there.
TEST_F(ResultsEntry, ASearchHereLeavesWhatIsTypedInThePatrolEditor) {
    Event({kJudgePoints}, {{1, 1, "Anna"}, {2, 2, "Bert"}});
    ClickRow(form->lstEingabePosten, 0);
    form->Pages->setCurrentWidget(form->tabStarter);
    ClickRow(form->lstStarter, form->StarterListRows().RowOf(1)); // Anna
    form->txtTelefon1->setFocus();
    QTest::keyClicks(form->txtTelefon1, QStringLiteral("044 111"));
    form->Pages->setCurrentWidget(form->tabEingabe);
    form->txtEingabeSuchen->setText("bert");
    form->btnEingabeSuchen->Click();
    // The hit is selected on both pages and shown on this one.
    EXPECT_EQ(form->lstStarter->ItemData(form->lstStarter->ItemIndex()), 2);
    EXPECT_EQ(form->lstEingabePatrouille->ItemData(form->lstEingabePatrouille->ItemIndex()), 2);
    EXPECT_FALSE(form->txtEingabe1->isHidden());
    // The patrol editor keeps its patrol and its typing.
    EXPECT_EQ(form->ShownStarterId(), 1);
    EXPECT_EQ(form->txtReiter1->text(), "Anna");
    EXPECT_EQ(form->txtTelefon1->text(), "044 111");
    form->Pages->setCurrentWidget(form->tabStarter);
    form->btnTeilnehmerAendern->Click();
    EXPECT_EQ(FindPatrol(*form->Starter, 1)->Telefon[0], "044 111");
    EXPECT_EQ(FindPatrol(*form->Starter, 2)->Telefon[0], "");
    // With nothing typed the patrol editor shows the hit, as before.
    form->Pages->setCurrentWidget(form->tabEingabe);
    form->txtEingabeSuchen->setText("anna");
    form->btnEingabeSuchen->Click();
    EXPECT_EQ(form->txtReiter1->text(), "Anna");
    form->txtEingabeSuchen->setText("bert");
    form->btnEingabeSuchen->Click();
    EXPECT_EQ(form->txtReiter1->text(), "Bert");
}

// An editor shows what is stored: Enter through values finer than the
// editors show (from a file) used to store them rounded, and Enter on a
// result not yet entered marked it entered with what it showed.
TEST_F(ResultsEntry, EnterWithNothingTypedLeavesTheFileAsItWas) {
    Event({kJudgePointsThenTime, kJudgePoints}, {{1, 1, "Anna"}, {2, 2, "Bert"}});
    ValueData& fine = Result(0, 1);
    fine.Punkte = 12.345;
    fine.Zeit = 83.4567 * kSecond;
    fine.Erfasst = 1;
    Result(1, 1).Punkte = 7;
    ASSERT_TRUE(form->SaveEvent(Path("vorher.pat")));
    ClickRow(form->lstEingabePatrouille, 0);
    EXPECT_EQ(form->txtEingabe1->text(), "12.35");
    EXPECT_EQ(form->txtEingabe2->text(), "1:23.457");
    QTest::keyClick(form->txtEingabe1, Qt::Key_Return);
    QTest::keyClick(form->txtEingabe2, Qt::Key_Return);
    EXPECT_EQ(Selected(), (EntryPosition{1, 0})) << "Enter goes on to the next result";
    QTest::keyClick(form->txtEingabe1, Qt::Key_Return);
    EXPECT_EQ(Selected(), (EntryPosition{0, 1}));
    ASSERT_TRUE(form->SaveEvent(Path("nachher.pat")));
    EXPECT_EQ(FileText(dir.file("nachher.pat")), FileText(dir.file("vorher.pat")));
    EXPECT_EQ(Result(1, 1).Erfasst, 0);

    // Typed finer than the editor shows: refused like any value that does
    // not read, nothing stored.
    const int beeps = sounds.beeps;
    ClickRow(form->lstEingabePatrouille, 0);
    Enter(form->txtEingabe1, "12.346");
    Enter(form->txtEingabe2, "1:23.4568");
    EXPECT_EQ(sounds.beeps, beeps + 1);
    EXPECT_EQ(WidgetColor(form->txtEingabe1), RgbColor(255, 255, 0));
    EXPECT_EQ(fine.Punkte, 12.345);
    EXPECT_EQ(Selected(), (EntryPosition{0, 0}));
    // Typing one of them stores it; the other stays as it was.
    ClickRow(form->lstEingabePatrouille, 0);
    Enter(form->txtEingabe1, "12");
    QTest::keyClick(form->txtEingabe2, Qt::Key_Return);
    EXPECT_EQ(fine.Punkte, 12);
    EXPECT_EQ(fine.Zeit, 83.4567 * kSecond);
}

// A post's judging given a second value left the results entered before
// not entered, as it should, but with empty editors: the organiser had to
// type again the value the file still held, and typing only the missing
// one was refused. The kept value is shown and stands for itself.
TEST_F(ResultsEntry, AfterANewJudgingTheMissingValueTypedEntersTheResultAgain) {
    const struct {
        const char* name;
        uint8_t from;
        uint8_t to;
        const char* typedBefore; // for both patrols, under the old judging
        const char* missing;     // into the second editor, under the new one
        const char* emptyRow;
        const char* enteredRow;
    } cases[] = {
        {"points to points and time", kJudgePoints, kJudgePointsThenTime, "5", "1:07",
         "1|Parcours|P|---|Z|---", "1|Parcours|P|5|Z|1:07"},
        {"time to time and points", kJudgeTime, kJudgeTimeThenPoints, "1:07", "5",
         "1|Parcours|Z|---|P|---", "1|Parcours|Z|1:07|P|5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases)
            Reopen();
        Event({c.from}, {{1, 1, "Anna"}, {2, 2, "Bert"}});
        form->Posten->GetItem(1)->Titel = "Parcours";
        form->RefreshPostenLists(false);
        ClickRow(form->lstEingabePatrouille, 0);
        Enter(form->txtEingabe1, c.typedBefore);
        Enter(form->txtEingabe1, c.typedBefore);
        ASSERT_TRUE(IsEntered(Result(0, 1)) && IsEntered(Result(0, 2)));

        boxes.answers = {mrYes};
        const size_t asked = boxes.shown.size();
        JudgeFirstPostAs(c.to);
        ASSERT_EQ(boxes.shown.size(), asked + 1);
        ASSERT_FALSE(IsEntered(Result(0, 1)) || IsEntered(Result(0, 2)));

        // The typed value in its editor, the missing one empty; the row
        // shows the result as not counted.
        form->Pages->setCurrentWidget(form->tabEingabe);
        ClickRow(form->lstEingabePatrouille, 0);
        EXPECT_EQ(form->txtEingabe1->text(), c.typedBefore);
        EXPECT_EQ(form->txtEingabe2->text(), "");
        EXPECT_EQ(PostRowTexts(0), c.emptyRow);

        // Enter past the kept value, the missing one typed: entered with
        // both, the kept one as it was.
        const int beeps = sounds.beeps;
        QTest::keyClick(form->txtEingabe1, Qt::Key_Return);
        ASSERT_TRUE(form->txtEingabe2->hasFocus());
        QTest::keyClicks(form->txtEingabe2, QString::fromUtf8(c.missing));
        QTest::keyClick(form->txtEingabe2, Qt::Key_Return);
        EXPECT_EQ(sounds.beeps, beeps);
        EXPECT_TRUE(IsEntered(Result(0, 1)));
        EXPECT_EQ(Result(0, 1).Punkte, 5.0);
        EXPECT_NEAR(Result(0, 1).Zeit, 67 * kSecond, 1e-12);
        EXPECT_EQ(Selected(), (EntryPosition{0, 1}));
        ClickRow(form->lstEingabePatrouille, 0);
        EXPECT_EQ(PostRowTexts(0), c.enteredRow);

        // Enter through Bert's editors with nothing typed: nothing stored.
        ClickRow(form->lstEingabePatrouille, 1);
        EXPECT_EQ(form->txtEingabe1->text(), c.typedBefore);
        ASSERT_TRUE(form->SaveEvent(Path("vorher.pat")));
        QTest::keyClick(form->txtEingabe1, Qt::Key_Return);
        QTest::keyClick(form->txtEingabe2, Qt::Key_Return);
        EXPECT_EQ(sounds.beeps, beeps);
        EXPECT_FALSE(IsEntered(Result(0, 2)));
        EXPECT_FALSE(form->IsModified());
        ASSERT_TRUE(form->SaveEvent(Path("nachher.pat")));
        EXPECT_EQ(FileText(dir.file("nachher.pat")), FileText(dir.file("vorher.pat")));

        // The ranking counts Anna's result, and Bert's not.
        form->Pages->setCurrentWidget(form->tabAuswertung);
        const StarterData* anna = FindPatrol(*form->Starter, 1);
        const StarterData* bert = FindPatrol(*form->Starter, 2);
        EXPECT_TRUE(IsScore(anna->Wertung[1]) && IsScore(anna->Punkte));
        EXPECT_EQ(anna->Rang, 1);
        EXPECT_FALSE(IsScore(bert->Wertung[1]) || IsScore(bert->Punkte));
    }
}

// A judging changed to one value and back asked about every entered result
// and left them all not entered, though each still held the value the
// question called missing; typing it was then refused.
TEST_F(ResultsEntry, AJudgingChangedBackKeepsTheResultsThatHoldEveryValue) {
    const struct {
        const char* name;
        uint8_t both;
        uint8_t one;
        const char* first; // typed for Anna and Bert under both values
        const char* second;
        const char* alone; // typed for Cla under the one value
        const char* question;
    } cases[] = {
        {"points and time", kJudgePointsThenTime, kJudgePoints, "70", "4:10", "60",
         "1 erfasstes Resultat dieses Postens hat keine Zeit, die neue Bewertung verlangt sie. "
         "Die eingegebenen Werte bleiben erhalten; das Resultat gilt als nicht erfasst, bis die "
         "Zeit auf \"Daten Eingabe\" nachgetragen ist.\n\nPosten trotzdem ändern?"},
        {"time and points", kJudgeTimeThenPoints, kJudgeTime, "4:10", "70", "3:05",
         "1 erfasstes Resultat dieses Postens hat keine Punkte, die neue Bewertung verlangt sie. "
         "Die eingegebenen Werte bleiben erhalten; das Resultat gilt als nicht erfasst, bis die "
         "Punkte auf \"Daten Eingabe\" nachgetragen sind.\n\nPosten trotzdem ändern?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases)
            Reopen();
        Event({c.both}, {{1, 1, "Anna"}, {2, 2, "Bert"}, {3, 3, "Cla"}});
        for (int row : {0, 1}) {
            ClickRow(form->lstEingabePatrouille, row);
            Enter(form->txtEingabe1, c.first);
            Enter(form->txtEingabe2, c.second);
        }
        const ValueData anna = Result(0, 1);
        ASSERT_TRUE(IsEntered(anna) && IsEntered(Result(0, 2)));

        // To the one value: nothing is asked, and Cla is entered there.
        JudgeFirstPostAs(c.one);
        ASSERT_EQ(form->Posten->GetItem(1)->Bewertung, c.one);
        EXPECT_TRUE(boxes.shown.empty());
        ClickRow(form->lstEingabePatrouille, 2);
        Enter(form->txtEingabe1, c.alone);
        ASSERT_TRUE(IsEntered(Result(0, 3)));

        // Back to both: the question counts Cla alone, and "Ja" leaves
        // Anna and Bert entered with what they were typed.
        boxes.answers = {mrYes};
        JudgeFirstPostAs(c.both);
        ASSERT_EQ(form->Posten->GetItem(1)->Bewertung, c.both);
        ASSERT_EQ(boxes.shown.size(), 1u);
        ExpectQuestion(boxes.shown[0], c.question, "Ändern");
        for (int32_t id : {1, 2}) {
            EXPECT_TRUE(IsEntered(Result(0, id))) << id;
            EXPECT_EQ(Result(0, id).Punkte, anna.Punkte) << id;
            EXPECT_EQ(Result(0, id).Zeit, anna.Zeit) << id;
        }
        EXPECT_FALSE(IsEntered(Result(0, 3)));
        ClickRow(form->lstEingabePatrouille, 0);
        EXPECT_EQ(form->txtEingabe1->text(), c.first);
        EXPECT_EQ(form->txtEingabe2->text(), c.second);

        // As the question says: Cla's value shows, and the missing one
        // typed alone enters the result.
        ClickRow(form->lstEingabePatrouille, 2);
        EXPECT_EQ(form->txtEingabe1->text(), c.alone);
        EXPECT_EQ(form->txtEingabe2->text(), "");
        const int beeps = sounds.beeps;
        Enter(form->txtEingabe2, c.second);
        EXPECT_EQ(sounds.beeps, beeps);
        EXPECT_TRUE(IsEntered(Result(0, 3)));
        EXPECT_EQ(Selected(), (EntryPosition{0, 2}));

        // The results typed under both values stayed entered all along, so
        // the ranking counts all three.
        form->Pages->setCurrentWidget(form->tabAuswertung);
        for (int32_t id : {1, 2, 3})
            EXPECT_TRUE(IsScore(FindPatrol(*form->Starter, id)->Punkte)) << id;
        boxes.shown.clear();
    }
}

// A judging chosen by mistake and answered "Ja", then set back: the
// results typed before, a 0 among them, count again as if nothing had
// happened, and the file is the one saved before the mistake.
TEST_F(ResultsEntry, AMistakenJudgingSetBackCostsNoTypedResult) {
    Event({kJudgePoints}, {{1, 1, "Anna"}, {2, 2, "Bert"}});
    ClickRow(form->lstEingabePatrouille, 0);
    Enter(form->txtEingabe1, "70");
    Enter(form->txtEingabe1, "0");
    ASSERT_TRUE(IsEntered(Result(0, 1)) && IsEntered(Result(0, 2)));
    ASSERT_TRUE(form->SaveEvent(Path("vorher.pat")));

    boxes.answers = {mrYes};
    JudgeFirstPostAs(kJudgePointsThenTime);
    ASSERT_EQ(boxes.shown.size(), 1u);
    ASSERT_FALSE(IsEntered(Result(0, 1)) || IsEntered(Result(0, 2)));

    JudgeFirstPostAs(kJudgePoints);
    EXPECT_EQ(boxes.shown.size(), 1u) << "setting it back asks nothing";
    EXPECT_TRUE(IsEntered(Result(0, 1)) && IsEntered(Result(0, 2)));
    ClickRow(form->lstEingabePatrouille, 1);
    EXPECT_EQ(form->txtEingabe1->text(), "0");
    EXPECT_EQ(PostRowTexts(0), "1|Posten 1|P|0");
    ASSERT_TRUE(form->SaveEvent(Path("nachher.pat")));
    EXPECT_EQ(FileText(dir.file("nachher.pat")), FileText(dir.file("vorher.pat")));
}

// "Löschen" cleared the results but the editors kept showing the value,
// and the next Enter stored it again as entered.
TEST_F(ResultsEntry, EnterAfterClearingLeavesTheResultCleared) {
    Event({kJudgePoints}, {{1, 1, "Anna"}, {2, 2, "Bert"}});
    ClickRow(form->lstEingabePatrouille, 0);
    Enter(form->txtEingabe1, "12.5");
    ASSERT_EQ(Result(0, 1).Erfasst, 1);
    ClickRow(form->lstEingabePatrouille, 0);
    EXPECT_EQ(form->txtEingabe1->text(), "12.5");
    boxes.answers = {mrYes};
    form->actDelete->trigger();
    EXPECT_EQ(form->txtEingabe1->text(), "");
    form->txtEingabe1->setFocus();
    QTest::keyClick(form->txtEingabe1, Qt::Key_Return);
    EXPECT_EQ(Result(0, 1).Punkte, 0.0);
    EXPECT_EQ(Result(0, 1).Erfasst, 0);
}

} // namespace
