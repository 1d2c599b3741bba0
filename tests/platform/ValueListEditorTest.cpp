// The category grid: "key=value" lines in, edited values out.

#include <gtest/gtest.h>

#include "ValueListEditor.h"

namespace {

TEST(ValueListEditor, LinesGoInAndComeOutAsKeysAndValues) {
    TValueListEditor grid("Nr", "Kategorie");
    int changes = 0;
    grid.OnStringsChange = [&](QObject*) { ++changes; };
    StringList lines;
    lines.SetText("1=offen\r\n2=OKV\r\n3=\r\nohne\r\n");
    grid.SetStrings(lines);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Key(1), "2");
    EXPECT_EQ(grid.Value(1), "OKV");
    EXPECT_EQ(grid.Values("1"), "offen");
    EXPECT_EQ(grid.Values("OHNE"), "");
    EXPECT_EQ(grid.Values("11"), "");
    EXPECT_EQ(grid.Strings().Text(), "1=offen\r\n2=OKV\r\n3=\r\nohne=\r\n");

    // A value edited in place is a change of the lines; the keys are fixed.
    grid.item(2, 1)->setText("Junioren");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(grid.Values("3"), "Junioren");
    EXPECT_FALSE(grid.item(2, 0)->flags() & Qt::ItemIsEditable);
}

} // namespace
