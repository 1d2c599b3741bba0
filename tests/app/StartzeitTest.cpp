// The start-time dialog driven through its controls: typing runs the
// change handlers, which keep first start, interval and last start in
// step; OK numbers the patrols and Cancel leaves them alone.

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ButtonLook.h"
#include "Lbbutton.h"
#include "MaskEdit.h"
#include "PaintBox.h"
#include "QtAnsi.h"
#include "QtCanvas.h"
#include "Sawfishapphook.h"
#include "Sawfishcaption.h"
#include "Shading.h"
#include "Startzeitunit.h"
#include "Utils.h"
#include "WidgetColor.h"
#include "WidgetDoubles.h"

namespace {

// Types digits over a time field from its start, as a user would.
void TypeInto(TMaskEdit* field, const char* digits) {
    field->setFocus();
    field->setCursorPosition(0);
    QTest::keyClicks(field, digits);
}

class StartTimeDialog : public ::testing::Test {
protected:
    // A dialog for n patrols with Ids 1 to n and no wishes, shown.
    void Show(int32_t n) {
        for (int32_t id = 1; id <= n; ++id) {
            StarterData* s = patrols.Add();
            s->Id = id;
            s->StartNummer = 100 + id;
        }
        dialog.Patrols = &patrols;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    bool OkEnabled() const { return dialog.btnOK->isEnabled(); }
    bool ByInterval() const {
        EXPECT_NE(dialog.rdoIntervall->isChecked(), dialog.rdoEnde->isChecked());
        return dialog.rdoIntervall->isChecked();
    }

    ScriptedMessageBoxes boxes;
    StarterListe patrols;
    TStartZeitForm dialog;
};

TEST_F(StartTimeDialog, ShowingCountsThePatrolsAndComputesTheLastStart) {
    Show(20);
    EXPECT_EQ(dialog.windowTitle(), "Startzeiten automatisch einstellen");
    EXPECT_EQ(dialog.txtAnzahl->text(), "20");
    EXPECT_TRUE(dialog.txtAnzahl->isReadOnly());
    EXPECT_EQ(dialog.txtStart1->Text(), "09:00");
    EXPECT_EQ(dialog.txtIntervall->Text(), "00:10");
    EXPECT_EQ(dialog.txtStart2->Text(), "12:10");
    EXPECT_TRUE(ByInterval());
    EXPECT_TRUE(OkEnabled());
}

TEST_F(StartTimeDialog, TheButtonsShowTheirWholeCaptions) {
    Show(3);
    for (TLbButton* button : {dialog.btnOK, dialog.btnCancel}) {
        const QFontMetrics metrics(ToQFont(button->Font(), button));
        EXPECT_GT(button->width(), metrics.horizontalAdvance(ToQString(button->Caption())))
            << ToQString(button->Caption()).toStdString();
    }
}

TEST_F(StartTimeDialog, TypingAFieldChoosesItsModeAndTheGuardKeepsTheRadioButtons) {
    Show(31);
    EXPECT_EQ(dialog.txtStart2->Text(), "14:00");

    // The last start written by the interval mode left the mode alone.
    EXPECT_TRUE(ByInterval());

    TypeInto(dialog.txtStart2, "1300");
    EXPECT_EQ(dialog.txtStart2->Text(), "13:00");
    EXPECT_FALSE(ByInterval());
    EXPECT_EQ(dialog.txtIntervall->Text(), "00:08");
    EXPECT_TRUE(OkEnabled());

    TypeInto(dialog.txtIntervall, "0005");
    EXPECT_TRUE(ByInterval());
    EXPECT_EQ(dialog.txtStart2->Text(), "11:30");

    TypeInto(dialog.txtStart1, "1000");
    EXPECT_TRUE(ByInterval());
    EXPECT_EQ(dialog.txtStart2->Text(), "12:30");
}

TEST_F(StartTimeDialog, TwoPerTimeHalvesTheStartTimes) {
    Show(5);
    EXPECT_EQ(dialog.txtStart2->Text(), "09:40");
    QTest::mouseClick(dialog.chkGegenlaeufig, Qt::LeftButton);
    ASSERT_TRUE(dialog.chkGegenlaeufig->isChecked());
    EXPECT_EQ(dialog.txtStart2->Text(), "09:20");
}

TEST_F(StartTimeDialog, OkIsOffWhileNoIntervalCanBeComputed) {
    Show(2);
    TypeInto(dialog.txtStart2, "1000");
    EXPECT_EQ(dialog.txtIntervall->Text(), "01:00");
    EXPECT_TRUE(OkEnabled());

    // Two patrols sharing one time: no interval between start times.
    QTest::mouseClick(dialog.chkGegenlaeufig, Qt::LeftButton);
    EXPECT_FALSE(OkEnabled());
    EXPECT_EQ(dialog.txtIntervall->Text(), "01:00");
    QTest::mouseClick(dialog.chkGegenlaeufig, Qt::LeftButton);
    EXPECT_TRUE(OkEnabled());

    // A last start before the first: a negative interval stands nowhere,
    // and OK would assign with the old one.
    TypeInto(dialog.txtStart2, "0800");
    EXPECT_FALSE(OkEnabled());
    EXPECT_EQ(dialog.txtIntervall->Text(), "01:00");

    // Choosing the interval mode by its radio button computes again.
    QTest::mouseClick(dialog.rdoIntervall, Qt::LeftButton);
    EXPECT_TRUE(ByInterval());
    EXPECT_TRUE(OkEnabled());
    EXPECT_EQ(dialog.txtStart2->Text(), "10:00");

    // A field not filled in.
    dialog.txtStart1->SetText("9");
    EXPECT_FALSE(OkEnabled());
    TypeInto(dialog.txtStart1, "0900");
    EXPECT_TRUE(OkEnabled());
}

TEST_F(StartTimeDialog, ALastStartPastMidnightKeepsItsFullHours) {
    Show(10);
    TypeInto(dialog.txtStart1, "2000");
    TypeInto(dialog.txtIntervall, "0030");
    EXPECT_EQ(dialog.txtStart2->Text(), "24:30");
    EXPECT_TRUE(OkEnabled());
    QTest::mouseClick(dialog.rdoEnde, Qt::LeftButton);
    EXPECT_FALSE(ByInterval());
    EXPECT_EQ(dialog.txtIntervall->Text(), "00:30");
    EXPECT_TRUE(OkEnabled());

    // Days later still shows, and OK stays on to say why it refuses.
    QTest::mouseClick(dialog.rdoIntervall, Qt::LeftButton);
    TypeInto(dialog.txtIntervall, "0500");
    EXPECT_TRUE(OkEnabled());
    EXPECT_EQ(dialog.txtStart2->Text(), "65:00");
    // More hours than the field has digits for: it shows no wrong time.
    TypeInto(dialog.txtIntervall, "1000");
    EXPECT_TRUE(OkEnabled());
    EXPECT_EQ(dialog.txtStart2->Text(), "  :  ");
    // The emptied field is the computed one: a shorter interval fills it.
    TypeInto(dialog.txtIntervall, "0010");
    EXPECT_TRUE(OkEnabled());
    EXPECT_EQ(dialog.txtStart2->Text(), "21:30");
}

// Patrols with Ids against the list's order (a sort would show), start
// numbers from 501 and a start at 08:00.
void FillUnordered(StarterListe& patrols, int32_t n) {
    for (int32_t id = 1; id <= n; ++id) {
        StarterData* s = patrols.Add();
        s->Id = n + 1 - id;
        s->StartNummer = 500 + id;
        s->IstStart = 8.0 / 24;
    }
}

// Every record of a list and its place, to show that nothing changed.
class PatrolSnapshot {
public:
    explicit PatrolSnapshot(const StarterListe& patrols) {
        for (int32_t i = 1; i <= patrols.Count(); ++i) {
            before_.push_back(*patrols.At(i));
            order_.push_back(patrols.At(i));
        }
    }
    void ExpectUnchanged(const StarterListe& patrols) const {
        ASSERT_EQ(static_cast<size_t>(patrols.Count()), order_.size());
        for (int32_t i = 1; i <= patrols.Count(); ++i) {
            const StarterData& now = *patrols.At(i);
            const StarterData& was = before_[static_cast<size_t>(i - 1)];
            ASSERT_EQ(&now, order_[static_cast<size_t>(i - 1)]) << "row " << i;
            EXPECT_EQ(now.StartNummer, was.StartNummer) << "row " << i;
            EXPECT_EQ(now.IstStart, was.IstStart) << "row " << i;
            EXPECT_EQ(now.WunschStart, was.WunschStart) << "row " << i;
        }
    }

private:
    std::vector<StarterData> before_;
    std::vector<const StarterData*> order_;
};

// Shows the dialog for patrols as the patrol page does, lets fillIn type
// into it, presses OK and, when the dialog stays open, "Abbruch".
struct OkPressed {
    TModalResult result = mrNone;
    bool stayedOpen = false;
};

OkPressed PressOk(StarterListe& patrols, const std::function<void(TStartZeitForm&)>& fillIn) {
    TStartZeitForm dialog;
    dialog.Patrols = &patrols;
    OkPressed pressed;
    QTimer::singleShot(0, &dialog, [&] {
        fillIn(dialog);
        EXPECT_TRUE(dialog.btnOK->isEnabled());
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        pressed.stayedOpen = dialog.ModalResult() == mrNone;
        if (pressed.stayedOpen)
            QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    pressed.result = dialog.ShowModal();
    return pressed;
}

// OK accepted: every start of this day, the last one lastShown, one
// patrol a time or two with twoPerSlot.
void ExpectStartsUpTo(const StarterListe& patrols, const char* lastShown, bool twoPerSlot) {
    std::map<AnsiString, int32_t> perTime;
    for (int32_t i = 1; i <= patrols.Count(); ++i) {
        EXPECT_LT(patrols.At(i)->IstStart, 1.0);
        ++perTime[FormatTimeOfDay(patrols.At(i)->IstStart)];
    }
    ASSERT_FALSE(perTime.empty());
    EXPECT_EQ(perTime.rbegin()->first, lastShown);
    for (const auto& [time, count] : perTime)
        EXPECT_LE(count, twoPerSlot ? 2 : 1) << time;
}

// OK refused: the dialog stayed open until "Abbruch", nothing changed, and
// one warning said why. Gives its text ("" when none was shown).
std::string RefusalShown(const OkPressed& pressed, const ScriptedMessageBoxes& boxes,
                         const PatrolSnapshot& before, const StarterListe& patrols) {
    EXPECT_TRUE(pressed.stayedOpen);
    EXPECT_EQ(pressed.result, mrCancel);
    before.ExpectUnchanged(patrols);
    EXPECT_EQ(boxes.shown.size(), 1u);
    if (boxes.shown.empty())
        return {};
    EXPECT_EQ(boxes.shown.back().icon, MsgIcon::Warning);
    return boxes.LastText().toStdString();
}

// A start time is a time of day. When any start would fall at 24:00 or
// later, OK says so and what to change, the dialog stays open, and not a
// start number, start time, wish or place in the list changes; the last
// start it shows tells the organiser why.
TEST(StartTimeDialogMidnight, RefusesStartsPastMidnightAndChangesNothing) {
    struct Case {
        const char* name;
        int32_t patrols;
        bool twoPerSlot;
        const char* lastTyped; // switches to the last-start mode; "" keeps the interval
        const char* lastShown;
        bool accepted;
    } cases[] = {
        {"90 from nine every ten minutes", 90, false, "", "23:50", true},
        {"91 from nine every ten minutes", 91, false, "", "24:00", false},
        {"159 from nine every ten minutes", 159, false, "", "35:20", false},
        {"two per time, 180", 180, true, "", "23:50", true},
        {"two per time, 181", 181, true, "", "24:00", false},
        {"last start typed past midnight", 30, false, "2500", "25:00", false},
        {"last start typed before midnight", 30, false, "2330", "23:30", true},
        {"more hours than the field shows", 700, false, "", "  :  ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessageBoxes boxes;
        StarterListe patrols;
        FillUnordered(patrols, c.patrols);
        const PatrolSnapshot before(patrols);
        const OkPressed pressed = PressOk(patrols, [&](TStartZeitForm& dialog) {
            if (c.twoPerSlot)
                QTest::mouseClick(dialog.chkGegenlaeufig, Qt::LeftButton);
            if (*c.lastTyped)
                TypeInto(dialog.txtStart2, c.lastTyped);
            EXPECT_EQ(dialog.txtStart2->Text(), c.lastShown);
        });
        if (c.accepted) {
            EXPECT_EQ(pressed.result, mrOk);
            EXPECT_TRUE(boxes.shown.empty()) << boxes.LastText().toStdString();
            ExpectStartsUpTo(patrols, c.lastShown, c.twoPerSlot);
            continue;
        }
        const std::string message = RefusalShown(pressed, boxes, before, patrols);
        EXPECT_NE(message.find("Mitternacht"), std::string::npos) << message;
        EXPECT_NE(message.find("frühere erste Startzeit"), std::string::npos) << message;
        EXPECT_EQ(message.find("gegenläufige Starts") != std::string::npos, !c.twoPerSlot)
            << message;
    }
}

// The organiser asks for one start a time, or two: an interval of 00:00,
// typed or computed from a last start too close to the first, would give
// every patrol the first start. OK says so and changes nothing; a later
// last start, or two a time, gives an interval again.
TEST(StartTimeDialogInterval, RefusesAnIntervalOfNoTimeAndChangesNothing) {
    struct Case {
        const char* name;
        int32_t patrols;
        bool twoPerSlot;
        const char* intervalTyped; // "" keeps it
        const char* lastTyped;     // switches to the last-start mode; "" keeps the interval
        const char* intervalShown;
        const char* lastShown; // accepted: the last start given; refused: "refused"
    } cases[] = {
        {"interval typed", 20, false, "0000", "", "00:00", "refused"},
        {"interval typed, two a time", 20, true, "0000", "", "00:00", "refused"},
        {"interval computed", 20, false, "", "0910", "00:00", "refused"},
        {"two a time give an interval", 20, true, "", "0910", "00:01", "09:09"},
        {"one patrol at one time", 1, false, "0000", "", "00:00", "09:00"},
        {"two patrols sharing one time", 2, true, "0000", "", "00:00", "09:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessageBoxes boxes;
        StarterListe patrols;
        FillUnordered(patrols, c.patrols);
        patrols.At(1)->WunschStart = ParseTimeOfDay("09:05");
        const PatrolSnapshot before(patrols);
        const OkPressed pressed = PressOk(patrols, [&](TStartZeitForm& dialog) {
            if (c.twoPerSlot)
                QTest::mouseClick(dialog.chkGegenlaeufig, Qt::LeftButton);
            if (*c.intervalTyped)
                TypeInto(dialog.txtIntervall, c.intervalTyped);
            if (*c.lastTyped)
                TypeInto(dialog.txtStart2, c.lastTyped);
            EXPECT_EQ(dialog.txtIntervall->Text(), c.intervalShown);
        });
        if (std::string(c.lastShown) != "refused") {
            EXPECT_EQ(pressed.result, mrOk);
            EXPECT_TRUE(boxes.shown.empty()) << boxes.LastText().toStdString();
            ExpectStartsUpTo(patrols, c.lastShown, c.twoPerSlot);
            continue;
        }
        const std::string message = RefusalShown(pressed, boxes, before, patrols);
        EXPECT_NE(message.find("Startintervall 00:00"), std::string::npos) << message;
        EXPECT_NE(message.find("spätere letzte Startzeit"), std::string::npos) << message;
        EXPECT_NE(message.find("nichts geändert"), std::string::npos) << message;
    }
}

// A wish is met as nearly as the times of the schedule allow, with two
// starts a time as with one; the patrols without a wish keep their order.
TEST(StartTimeDialogWishes, GetTheNearestTimeWithOneOrTwoStartsATime) {
    struct Case {
        const char* name;
        int32_t patrols;
        const char* wish; // of the patrol with Id 1
        bool twoPerSlot;
        std::vector<const char*> starts; // by start number; Id 1 has number 1
    } cases[] = {
        {"six, a wish after the last time",
         6,
         "12:00",
         false,
         {"09:50", "09:00", "09:10", "09:20", "09:30", "09:40"}},
        {"six two a time, a wish after the last time",
         6,
         "12:00",
         true,
         {"09:20", "09:00", "09:00", "09:10", "09:10", "09:20"}},
        {"four, a wish at the last time", 4, "09:30", false, {"09:30", "09:00", "09:10", "09:20"}},
        {"four two a time, a wish after the last time",
         4,
         "09:30",
         true,
         {"09:10", "09:00", "09:00", "09:10"}},
        {"five two a time, a wish at the middle time",
         5,
         "09:10",
         true,
         {"09:10", "09:00", "09:00", "09:10", "09:20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessageBoxes boxes;
        StarterListe patrols;
        for (int32_t id = 1; id <= c.patrols; ++id)
            patrols.Add()->Id = id;
        patrols.At(1)->WunschStart = ParseTimeOfDay(c.wish);
        const OkPressed pressed = PressOk(patrols, [&](TStartZeitForm& dialog) {
            if (c.twoPerSlot)
                QTest::mouseClick(dialog.chkGegenlaeufig, Qt::LeftButton);
            ASSERT_EQ(dialog.chkGegenlaeufig->isChecked(), c.twoPerSlot);
        });
        EXPECT_EQ(pressed.result, mrOk);
        EXPECT_TRUE(boxes.shown.empty()) << boxes.LastText().toStdString();
        ASSERT_EQ(static_cast<size_t>(patrols.Count()), c.starts.size());
        for (int32_t i = 1; i <= patrols.Count(); ++i) {
            const StarterData& s = *patrols.At(i);
            EXPECT_EQ(s.StartNummer, i);
            EXPECT_EQ(s.Id, i) << "number " << i;
            EXPECT_EQ(FormatTimeOfDay(s.IstStart), c.starts[static_cast<size_t>(i - 1)])
                << "number " << i;
        }
    }
}

TEST_F(StartTimeDialog, OkNumbersThePatrolsAndCancelChangesNothing) {
    Show(3);
    patrols.At(3)->WunschStart = ParseTimeOfDay("09:25");
    dialog.hide();

    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(dialog.btnCancel, Qt::LeftButton); });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(patrols.At(i)->StartNummer, 100 + i);
        EXPECT_EQ(patrols.At(i)->IstStart, 0.0);
    }
    EXPECT_EQ(patrols.At(1)->WunschStart, 0.0);

    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(dialog.btnOK, Qt::LeftButton); });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    struct Expected {
        int32_t id;
        int32_t number;
        const char* start;
    } expected[] = {{3, 1, "09:20"}, {1, 2, "09:00"}, {2, 3, "09:10"}};
    for (const Expected& e : expected) {
        const StarterData* s = nullptr;
        for (int32_t i = 1; i <= patrols.Count(); ++i)
            if (patrols.At(i)->Id == e.id)
                s = patrols.At(i);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->StartNummer, e.number) << e.id;
        EXPECT_EQ(FormatTimeOfDay(s->IstStart), e.start) << e.id;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(StartTimeDialog, TheLookBlendsTheChoicesIntoTheBackground) {
    dialog.NewLook = true;
    Show(4);
    const int height = dialog.PaintBox1->height();
    ASSERT_GT(height, 0);
    EXPECT_EQ(dialog.PaintBox1->geometry(), dialog.rect());
    auto blended = [&](QWidget* control, int offset) {
        return GradientColor(RgbColor(245, 245, 245),
                             static_cast<double>(control->y() + offset) / height, 0.7, false);
    };
    EXPECT_EQ(WidgetColor(dialog.rdoIntervall), blended(dialog.rdoIntervall, 7));
    EXPECT_EQ(WidgetColor(dialog.rdoEnde), blended(dialog.rdoEnde, 5));
    EXPECT_EQ(WidgetColor(dialog.chkGegenlaeufig), blended(dialog.chkGegenlaeufig, 5));
    EXPECT_EQ(LookOf(dialog.btnOK), LookOf(true));
    EXPECT_EQ(LookOf(dialog.btnCancel), LookOf(true));
    // The top row of the background: the gradient's first colour.
    const QImage image = dialog.grab().toImage();
    const QColor top = image.pixelColor(image.width() - 2, 0);
    EXPECT_EQ(RgbColor(top.red(), top.green(), top.blue()),
              GradientColor(RgbColor(245, 245, 245), 0, 0.7, false));

    dialog.hide();
    dialog.NewLook = false;
    dialog.show();
    EXPECT_EQ(WidgetColor(dialog.rdoIntervall), clBtnFace);
    EXPECT_EQ(WidgetColor(dialog.chkGegenlaeufig), clBtnFace);
    EXPECT_EQ(LookOf(dialog.btnOK), LookOf(false));
}

// The dialog's title shows whole in either look, in the title bar the
// window manager draws and in our own caption.
TEST(StartTimeDialogCaption, IsWideEnoughForItsWholeTitle) {
    const QString title = QStringLiteral("Startzeiten automatisch einstellen");
    QFont captionFont = QApplication::font();
    captionFont.setBold(true);
    const int titleWidth = QFontMetrics(captionFont).horizontalAdvance(title);
    QFont titleBarFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleBarFont.setBold(true);
    const QFontMetrics titleBar(titleBarFont);
    for (bool newLook : {false, true}) {
        SCOPED_TRACE(newLook ? "Neues Design" : "classic look");
        StarterListe patrols;
        {
            TStartZeitForm dialog;
            dialog.NewLook = newLook;
            dialog.Patrols = &patrols;
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            ASSERT_EQ(dialog.windowTitle(), title);
            // Room for the title and three buttons of the title bar's
            // height on either side, where some window managers put them.
            EXPECT_GE(dialog.width(), titleBar.horizontalAdvance(title) + 6 * titleBar.height());
        }
        ASSERT_TRUE(InstallSawfishHook());
        {
            TStartZeitForm dialog;
            dialog.NewLook = newLook;
            dialog.Patrols = &patrols;
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            const auto* caption = dialog.findChild<TSawfishCaption*>();
            ASSERT_NE(caption, nullptr);
            // The title starts five pixels right of the icon; the tab five
            // pixels after the title, its beads reaching 47 pixels into it.
            const CaptionMetrics& m = caption->Metrics();
            const int beadsEnd = m.FrameX + m.SmallIconX + titleWidth + 10 + 47;
            int buttons = 0;
            for (int slot = 0; slot < CaptionSlotCount; ++slot) {
                if (!caption->Buttons().Slots[static_cast<std::size_t>(slot)].Visible)
                    continue;
                ++buttons;
                EXPECT_GT(CaptionButtonRect(slot, dialog.width(), m, caption->Buttons()).Left,
                          beadsEnd)
                    << "button " << slot;
            }
            EXPECT_GE(buttons, 3);
        }
        EXPECT_TRUE(RemoveSawfishHook(true));
    }
}

} // namespace
