// The owner-drawn list box: rows painted by the owner, heights fixed when
// rows are added, and the handlers that follow the user.

#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "ListBox.h"
#include "QtCanvas.h"

namespace {

struct Painted {
    int row;
    TRect rect;
    bool selected;
};

} // namespace

TEST(ListBox, TheOwnerPaintsEachRowInItsHeight) {
    TListBox list;
    list.resize(200, 200);
    list.SetItemHeight(24);
    std::vector<Painted> painted;
    list.OnDrawItem = [&](TListBox*, int row, QtCanvas& canvas, const TRect& rect, bool selected) {
        painted.push_back({row, rect, selected});
        canvas.Brush.SetColor(clRed);
        canvas.FillRect(rect);
    };
    list.BeginUpdate();
    list.AddItem("a", 7);
    list.AddItem("b", 8, 60);
    list.AddItem("c", 9);
    list.EndUpdate();
    EXPECT_EQ(list.ItemHeightOf(0), 24);
    EXPECT_EQ(list.ItemHeightOf(1), 60);
    EXPECT_EQ(list.ItemData(2), 9);
    EXPECT_EQ(list.ItemData(5), 0);
    list.SetItemIndex(1);
    EXPECT_EQ(list.ItemIndex(), 1);

    QImage shot = list.grab().toImage();
    ASSERT_GE(painted.size(), 3u);
    const Painted& second = painted[1];
    EXPECT_EQ(second.row, 1);
    EXPECT_TRUE(second.selected);
    EXPECT_FALSE(painted[0].selected);
    EXPECT_EQ(second.rect.Height(), 60);
    EXPECT_EQ(painted[2].rect.Top, second.rect.Bottom);
    EXPECT_EQ(shot.pixelColor(second.rect.Left + 5, second.rect.Top + 30), QColor(Qt::red));

    list.SetItemIndex(-1);
    EXPECT_EQ(list.ItemIndex(), -1);
}

TEST(ListBox, HandlersFollowTheKeys) {
    TListBox list;
    for (const char* t : {"a", "b", "c"})
        list.AddItem(t);
    list.show();
    list.setFocus();
    list.SetItemIndex(0);
    int clicks = 0;
    std::vector<char> typed;
    list.OnClick = [&](QObject*) { ++clicks; };
    list.OnKeyPress = [&](QObject*, char& c) { typed.push_back(c); };
    list.OnKeyDown = [&](QObject*, int& key) {
        if (key == Qt::Key_Delete)
            key = 0;
    };
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(&list, Qt::Key_X);
    EXPECT_EQ(typed, std::vector<char>{'x'});
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(list.count(), 3);
    // The program's own selection is no click.
    list.SetItemIndex(2);
    EXPECT_EQ(clicks, 1);
}
