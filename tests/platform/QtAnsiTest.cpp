#include <gtest/gtest.h>

#include "QtAnsi.h"

TEST(QtAnsi, ConvertsBothWays) {
    EXPECT_EQ(ToQString("Gr\xfc\xdf \x80"), QString::fromUtf8("Grüß €"));
    EXPECT_EQ(FromQString(QString::fromUtf8("Grüß €")), "Gr\xfc\xdf \x80");
    EXPECT_EQ(FromQString(QString::fromUtf8("Ω🐴")), "??");
}
