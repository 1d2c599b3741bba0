// Radio groups chosen by index and radio buttons the program unchecks.

#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>

#include "RadioGroup.h"

namespace {

// Out-of-range indices are clamped into the items: 7 on three items becomes 2, the last one, and
// -5 becomes -1, which leaves no button checked; each case builds a fresh group so no earlier
// index carries over.
TEST(RadioGroup, AnIndexOutsideTheItemsIsBroughtInside) {
    struct Case {
        int set;
        int expected;
    };
    const Case cases[] = {{1, 1}, {2, 2}, {7, 2}, {-1, -1}, {-5, -1}, {0, 0}};
    for (const Case& c : cases) {
        TRadioGroup group("Excel Export Mode");
        group.SetItems({"einzeilig", "zweizeilig", "kompakt"});
        group.SetItemIndex(c.set);
        EXPECT_EQ(group.ItemIndex(), c.expected) << c.set;
        for (int i = 0; i < group.Count(); ++i)
            EXPECT_EQ(group.Button(i)->isChecked(), i == c.expected) << c.set << " item " << i;
    }
}

TEST(RadioGroup, ClickRunsOnEveryChangeByProgramOrUser) {
    TRadioGroup group("Auswertungsmethode");
    group.SetItems({"Rangpunkte", "Prozentual"});
    std::vector<int> clicks;
    group.OnClick = [&](QObject* sender) {
        EXPECT_EQ(sender, &group);
        clicks.push_back(group.ItemIndex());
    };
    group.SetItemIndex(0);
    // OnClick fires only when the index really changes, by SetItemIndex or by a user's click on a
    // button, and always passes the group itself as sender, so the recorded indices are exactly 0,
    // 1 and -1.
    group.SetItemIndex(0); // no change, no click
    group.Button(1)->click();
    group.SetItemIndex(-1);
    EXPECT_EQ(clicks, (std::vector<int>{0, 1, -1}));
}

TEST(RadioGroup, AnUncheckedButtonLeavesItsNeighboursAlone) {
    QWidget parent;
    auto* first = new QRadioButton("nur erster Reiter", &parent);
    auto* both = new QRadioButton("beide Reiter", &parent);
    SetRadioChecked(both, true);
    SetRadioChecked(first, true);
    EXPECT_TRUE(first->isChecked());
    EXPECT_FALSE(both->isChecked());
    // Unchecking the only checked button leaves both unchecked, which a plain auto-exclusive radio
    // button refuses; the last steps show the two still exclude each other afterwards.
    SetRadioChecked(first, false);
    EXPECT_FALSE(first->isChecked());
    EXPECT_FALSE(both->isChecked());
    // Still one group: checking one unchecks the other.
    SetRadioChecked(both, true);
    SetRadioChecked(first, true);
    EXPECT_FALSE(both->isChecked());
}

} // namespace
