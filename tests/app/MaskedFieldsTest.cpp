// Every masked field of the window and its dialogs, entered as a user
// does (Tab, or a click into it) and typed over: what was shown is
// replaced, and what reaches the patrols, the start times and the label
// layout is what was typed.

#include <QApplication>
#include <QTimer>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "Convert.h"
#include "EnterField.h"
#include "Lbbutton.h"
#include "MainFixture.h"
#include "MaskEdit.h"
#include "PageControl.h"
#include "PatrolEditing.h"
#include "Printetiketten.h"
#include "QtAnsi.h"
#include "Startzeitunit.h"
#include "Utils.h"

namespace {

struct Typed {
    const char* field;
    const char* keys;
    const char* stored; // or the message that nothing was stored
};

class MaskedFields : public MainWindow {
protected:
    void SetUp() override {
        Open();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }));
    }
    void TearDown() override {
        if (form)
            form->SetModified(false);
    }
    static TMaskEdit* Field(QWidget* window, const char* name) {
        auto* field = window->findChild<TMaskEdit*>(QString::fromLatin1(name));
        EXPECT_NE(field, nullptr) << name;
        return field;
    }
    std::string LastMessage() const { return FromQString(boxes.LastText()); }
    void ClickPatrolRow(int32_t id) {
        const int row = form->StarterListRows().RowOf(id);
        form->lstStarter->scrollToItem(form->lstStarter->item(row));
        ClickRow(form->lstStarter, row);
    }
    void AddPatrol(const char* rider) {
        form->btnNeu->Click();
        form->txtReiter1->setText(QString::fromUtf8(rider));
        form->btnTeilnehmerZufuegen->Click();
    }
};

// "neuer Eintrag" shows "00" as both ages; a patrol shown holds its own.
// Either way the typed number replaces it: "9" is 9, never 90 or 92.
TEST_F(MaskedFields, ThePatrolEditorStoresWhatWasTyped) {
    form->Pages->setCurrentWidget(form->tabStarter);
    AddPatrol("Anna");
    const Typed cases[] = {
        {"txtAlter1", "9", "9"},
        {"txtAlter1", "12", "12"},
        {"txtAlter2", "7", "7"},
        {"txtIstStart", "0815", "08:15"},
        {"txtWunschStart", "1030", "10:30"},
        {"txtIstStart", "2359", "23:59"},
        // The minutes are typed over too: no time of day.
        {"txtIstStart", "9", "Fehler: falsche Eingabe"},
    };
    auto stored = [](const StarterData& p, const std::string& field) {
        if (field == "txtAlter1")
            return IntToStr(p.Alter[0]);
        if (field == "txtAlter2")
            return IntToStr(p.Alter[1]);
        return FormatTimeOfDay(field == "txtIstStart" ? p.IstStart : p.WunschStart);
    };
    for (const Typed& c : cases)
        for (FocusBy by : {FocusBy::Tab, FocusBy::Click})
            for (TLbButton* button : {form->btnTeilnehmerZufuegen, form->btnTeilnehmerAendern}) {
                const bool adding = button == form->btnTeilnehmerZufuegen;
                SCOPED_TRACE(std::string(c.field) + " by " + FocusByName(by) +
                             (adding ? ", zufügen" : ", ändern"));
                const int32_t id = adding ? form->NextStarterId() : 1;
                if (adding) {
                    form->btnNeu->Click();
                } else {
                    // Anna as she was: 12 and 10 years, starting at 08:00.
                    StarterData* anna = FindPatrol(*form->Starter, 1);
                    anna->Alter[0] = 12;
                    anna->Alter[1] = 10;
                    anna->IstStart = 8.0 / 24;
                    anna->WunschStart = 11.0 / 24;
                    form->RefreshStarterLists();
                    ClickPatrolRow(1);
                    ASSERT_EQ(form->txtAlter1->Text(), "12");
                }
                TMaskEdit* field = Field(form.get(), c.field);
                ASSERT_TRUE(EnterField(field, by));
                QTest::keyClicks(field, c.keys);
                boxes.shown.clear();
                button->Click();
                const StarterData* patrol = FindPatrol(*form->Starter, id);
                if (!boxes.shown.empty() || !patrol)
                    EXPECT_EQ(LastMessage(), c.stored);
                else
                    EXPECT_EQ(stored(*patrol, c.field), c.stored);
            }
}

// A start or wished time of 24:00 or later is no time of day: the lists
// would show it as the next day's hour. The editor refuses it like any
// other bad input, for "zufügen" and "ändern" alike: the message, nothing
// stored, no click.
TEST_F(MaskedFields, ThePatrolEditorRefusesTimesOf24HoursOrMore) {
    form->Pages->setCurrentWidget(form->tabStarter);
    AddPatrol("Anna");
    const struct {
        const char* name;
        const char* start; // typed into "Startzeit", or nothing
        const char* wish;  // typed into "Startzeit Wunsch", or nothing
    } cases[] = {
        {"start and wish of the next day", "3015", "4730"},
        {"start at midnight", "2400", nullptr},
        {"wish at midnight", nullptr, "2400"},
        {"start past midnight", "2500", nullptr},
        {"wish at the last minute of the hours", nullptr, "5959"},
    };
    for (const auto& c : cases)
        for (TLbButton* button : {form->btnTeilnehmerZufuegen, form->btnTeilnehmerAendern}) {
            const bool adding = button == form->btnTeilnehmerZufuegen;
            SCOPED_TRACE(std::string(c.name) + (adding ? ", zufügen" : ", ändern"));
            StarterData* anna = FindPatrol(*form->Starter, 1);
            anna->IstStart = 8.0 / 24;
            anna->WunschStart = 11.0 / 24;
            form->RefreshStarterLists();
            if (adding)
                form->btnNeu->Click();
            else
                ClickPatrolRow(1);
            const std::pair<const char*, const char*> typed[] = {{"txtIstStart", c.start},
                                                                 {"txtWunschStart", c.wish}};
            for (const auto& [name, keys] : typed) {
                if (!keys)
                    continue;
                TMaskEdit* field = Field(form.get(), name);
                ASSERT_TRUE(EnterField(field, FocusBy::Tab));
                QTest::keyClicks(field, keys);
            }
            const int32_t count = form->Starter->Count();
            boxes.shown.clear();
            sounds.played.clear();
            button->Click();
            EXPECT_EQ(LastMessage(), "Fehler: falsche Eingabe");
            EXPECT_EQ(form->Starter->Count(), count);
            anna = FindPatrol(*form->Starter, 1);
            EXPECT_EQ(anna->IstStart, 8.0 / 24);
            EXPECT_EQ(anna->WunschStart, 11.0 / 24);
            EXPECT_TRUE(sounds.played.empty());
        }
}

// Start times worked out every 7 minutes are stored as their field reads
// them back: "ändern" with nothing typed keeps each to the last bit, and
// a start typed at the same minute is the same value, so the two sort as
// equal.
TEST_F(MaskedFields, ComputedStartTimesAreStoredAsTheFieldReadsThemBack) {
    form->Pages->setCurrentWidget(form->tabStarter);
    for (const char* rider : {"Anna", "Beat", "Cla", "Dora"})
        AddPatrol(rider);
    {
        TStartZeitForm dialog;
        StartZeitForm = &dialog;
        QTimer::singleShot(0, &dialog, [&] {
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));
            if (!EnterField(dialog.txtIntervall, FocusBy::Click)) {
                ADD_FAILURE() << "the focus did not arrive";
                dialog.btnCancel->Click();
                return;
            }
            QTest::keyClicks(dialog.txtIntervall, "0007");
            dialog.btnOK->Click();
        });
        form->btnStartzeitenBerechnen->Click();
        StartZeitForm = nullptr;
    }
    // Anna to Dora in Id order, from 09:00.
    const char* const shown[] = {"09:00", "09:07", "09:14", "09:21"};
    uint64_t computed[4] = {};
    for (int32_t id = 1; id <= 4; ++id) {
        const StarterData* patrol = FindPatrol(*form->Starter, id);
        ASSERT_EQ(FormatTimeOfDay(patrol->IstStart), shown[id - 1]);
        computed[id - 1] = std::bit_cast<uint64_t>(patrol->IstStart);
    }
    for (int32_t id = 1; id <= 4; ++id) {
        SCOPED_TRACE(shown[id - 1]);
        ClickPatrolRow(id);
        boxes.shown.clear();
        form->btnTeilnehmerAendern->Click();
        EXPECT_TRUE(boxes.shown.empty()) << LastMessage();
        EXPECT_EQ(std::bit_cast<uint64_t>(FindPatrol(*form->Starter, id)->IstStart),
                  computed[id - 1]);
    }

    form->btnNeu->Click();
    form->txtReiter1->setText(QStringLiteral("Emil"));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }));
    ASSERT_TRUE(EnterField(form->txtIstStart, FocusBy::Tab));
    QTest::keyClicks(form->txtIstStart, "0907");
    form->btnTeilnehmerZufuegen->Click();
    const StarterData* emil = FindPatrol(*form->Starter, 5);
    ASSERT_NE(emil, nullptr);
    EXPECT_EQ(std::bit_cast<uint64_t>(emil->IstStart), computed[1]);
}

// The dialog opens with 09:00, 00:10 and 14:00; three patrols start in
// Id order (their wishes are alike).
TEST_F(MaskedFields, TheStartTimeDialogAssignsWhatWasTyped) {
    form->Pages->setCurrentWidget(form->tabStarter);
    for (const char* rider : {"Anna", "Beat", "Cla"})
        AddPatrol(rider);
    const Typed cases[] = {
        {"txtStart1", "0745", "07:45 07:55 08:05"},
        {"txtIntervall", "0005", "09:00 09:05 09:10"},
        {"txtStart2", "1000", "09:00 09:30 10:00"},
        // Hours alone are no interval: OK stays off.
        {"txtIntervall", "1", "OK gesperrt"},
    };
    for (const Typed& c : cases)
        for (FocusBy by : {FocusBy::Tab, FocusBy::Click}) {
            SCOPED_TRACE(std::string(c.field) + " by " + FocusByName(by));
            TStartZeitForm dialog;
            StartZeitForm = &dialog;
            std::string result;
            QTimer::singleShot(0, &dialog, [&] {
                // Its window active, and the application knows.
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));
                TMaskEdit* field = Field(&dialog, c.field);
                if (!field || !EnterField(field, by)) {
                    ADD_FAILURE() << "the focus did not arrive";
                    dialog.btnCancel->Click();
                    return;
                }
                QTest::keyClicks(field, c.keys);
                if (dialog.btnOK->isEnabled())
                    dialog.btnOK->Click();
                else {
                    result = "OK gesperrt";
                    dialog.btnCancel->Click();
                }
            });
            form->btnStartzeitenBerechnen->Click();
            StartZeitForm = nullptr;
            if (result.empty())
                for (int row = 0; row < form->StarterListRows().Count(); ++row)
                    result += (row ? " " : "") +
                              FormatTimeOfDay(
                                  form->StarterListRows().PatrolOf(*form->Starter, row)->IstStart);
            EXPECT_EQ(result, c.stored);
        }
}

// Every keystroke reaches the layout; each step on the way is a number.
TEST_F(MaskedFields, LabelSettingsReachTheLayoutAsTyped) {
    form->Pages->setCurrentWidget(form->tabEtiketten);
    const Typed cases[] = {
        {"txtOfsX", "5", "5"},          {"txtOfsY", "12", "12"},        {"txtEtikettX", "8", "8"},
        {"txtEtikettY", "125", "12.5"}, {"txtErstesEtikett", "3", "3"},
    };
    const CPrintEtiketten& labels = *form->EtikettenReport;
    auto stored = [&](const std::string& field) {
        if (field == "txtErstesEtikett")
            return IntToStr(labels.FirstLabel());
        return FormatZahl(field == "txtOfsX"       ? labels.OffsetX()
                          : field == "txtOfsY"     ? labels.OffsetY()
                          : field == "txtEtikettX" ? labels.SizeX()
                                                   : labels.SizeY());
    };
    for (const Typed& c : cases)
        for (FocusBy by : {FocusBy::Tab, FocusBy::Click}) {
            SCOPED_TRACE(std::string(c.field) + " by " + FocusByName(by));
            const std::pair<TMaskEdit*, const char*> shown[] = {
                {form->txtOfsX, "00.0"},        {form->txtOfsY, "00.0"},
                {form->txtEtikettX, "07.0"},    {form->txtEtikettY, "03.7"},
                {form->txtErstesEtikett, "01"},
            };
            for (const auto& [edit, text] : shown)
                edit->SetText(text);
            TMaskEdit* field = Field(form.get(), c.field);
            ASSERT_TRUE(EnterField(field, by));
            boxes.shown.clear();
            QTest::keyClicks(field, c.keys);
            EXPECT_TRUE(boxes.shown.empty()) << LastMessage();
            EXPECT_EQ(stored(c.field), c.stored);
        }
}

} // namespace
