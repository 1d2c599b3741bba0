// The owner-drawn list box: rows painted by the owner, heights fixed when
// rows are added, and the handlers that follow the user.

#include <QPainter>
#include <QScrollBar>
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

// A refill replaces every row with its text, data and height, whatever
// the list held before; the view lays the new rows out at their heights.
TEST(ListBox, ReplacingTheRowsKeepsEachRowsDataAndHeight) {
    TListBox list;
    list.resize(200, 300);
    list.SetItemHeight(20);
    std::vector<int> paintedHeights;
    list.OnDrawItem = [&](TListBox*, int, QtCanvas& canvas, const TRect& rect, bool) {
        paintedHeights.push_back(rect.Height());
        canvas.FillRect(rect);
    };
    for (const char* text : {"old 1", "old 2", "old 3", "old 4"})
        list.AddItem(text, 99, 70);
    list.SetItemIndex(3);

    list.ReplaceItems({{"a", 7, 0}, {"b", 8, 45}, {"c\xe4", 9, 30}});

    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(2)->text(), QString("c\xe4"));
    const int data[] = {7, 8, 9}, heights[] = {20, 45, 30};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list.ItemData(row), data[row]) << row;
        EXPECT_EQ(list.ItemHeightOf(row), heights[row]) << row;
        EXPECT_EQ(list.visualItemRect(list.item(row)).height(), heights[row]) << row;
    }
    EXPECT_EQ(list.ItemData(3), 0); // rows past the end hold nothing
    EXPECT_EQ(list.ItemHeightOf(-1), 0);
    EXPECT_EQ(list.ItemIndex(), -1);
    list.grab();
    EXPECT_EQ(paintedHeights, (std::vector<int>{20, 45, 30}));

    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.ItemData(0), 0);
    list.AddItem("after", 5);
    EXPECT_EQ(list.ItemData(0), 5);
    EXPECT_EQ(list.ItemHeightOf(0), 20);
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

// A list whose selection the user could take away left the window
// acting on a row nobody saw selected.
TEST(ListBox, TheUserMovesTheSelectionButNeverClearsIt) {
    TListBox list;
    list.resize(200, 200);
    for (const char* t : {"a", "b", "c"})
        list.AddItem(t);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.setFocus();
    int clicks = 0;
    list.OnClick = [&](QObject*) { ++clicks; };
    const QPoint second = list.visualItemRect(list.item(1)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(list.ItemIndex(), 1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, second);
    EXPECT_EQ(list.ItemIndex(), 1) << "Ctrl+click";
    QTest::keyClick(&list, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(list.ItemIndex(), 1) << "Ctrl+Space";
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, 190));
    EXPECT_EQ(list.ItemIndex(), 1) << "a click below the rows";
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list.visualItemRect(list.item(2)).center());
    EXPECT_EQ(list.ItemIndex(), 2) << "Ctrl+click on another row moves it";
    EXPECT_GE(clicks, 2);
}

// Rows painted at fixed places further right than the list is wide: the
// list measures how far their text and pictures reach (grounds do not
// count) and scrolls sideways that far, moving the rows' origin.
TEST(ListBox, RowsWiderThanTheListScrollSidewaysToTheirEnd) {
    TListBox list;
    list.resize(200, 120);
    list.SetItemHeight(24);
    TBitmap mark(10, 10, clBlue);
    list.OnDrawItem = [&](TListBox*, int row, QtCanvas& canvas, const TRect& rect, bool) {
        canvas.Brush.SetColor(clWhite);
        canvas.FillRect(rect);
        if (row == 0)
            canvas.TextOut(300, rect.Top, "Ende");
        else
            canvas.Draw(320, rect.Top, mark);
    };
    list.AddItem("a");
    list.AddItem("b");
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(list.ScrollWidth(), 0);

    list.FitScrollWidth();
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    QtCanvas measure(painter);
    const int textEnd = 300 + measure.TextWidth("Ende");
    ASSERT_LT(textEnd, 330);
    EXPECT_EQ(list.ScrollWidth(), 330);
    QScrollBar* bar = list.horizontalScrollBar();
    EXPECT_EQ(list.viewport()->width() + bar->maximum(), 330);

    bar->setValue(bar->maximum());
    const QImage shown = list.viewport()->grab().toImage();
    const int y = list.visualItemRect(list.item(1)).top() + 5;
    EXPECT_EQ(shown.pixelColor(325 - bar->value(), y), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(315 - bar->value(), y), QColor(Qt::white));

    // Wide enough, the list needs no scrolling and paints its rows across.
    list.resize(400, 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
    const QImage wide = list.viewport()->grab().toImage();
    EXPECT_EQ(wide.pixelColor(list.viewport()->width() - 2, y), QColor(Qt::white));
}
