#include <QFile>
#include <gtest/gtest.h>

#include "QtAnsi.h"

TEST(QtAnsi, ConvertsBothWays) {
    EXPECT_EQ(ToQString("Gr\xfc\xdf \x80"), QString::fromUtf8("Grüß €"));
    EXPECT_EQ(FromQString(QString::fromUtf8("Grüß €")), "Gr\xfc\xdf \x80");
    EXPECT_EQ(FromQString(QString::fromUtf8("Ω🐴")), "??");
}

// A path goes to the file system as Qt would hand over the same name.
TEST(QtAnsi, SystemPathIsTheNameAsQtEncodesIt) {
    for (int c = 1; c < 256; ++c) {
        const AnsiString name = "/tmp/a" + AnsiString(1, static_cast<char>(c)) + ".pdf";
        EXPECT_EQ(SystemPath(name), QFile::encodeName(ToQString(name)).toStdString()) << c;
        EXPECT_EQ(SystemPathToQString(SystemPath(name)), ToQString(name)) << c;
    }
}

TEST(QtAnsi, HeldFileNameRefusesWhatWindows1252CannotHold) {
    EXPECT_EQ(HeldFileName(QString::fromUtf8("/tmp/Könner €.pdf")), "/tmp/K\xf6nner \x80.pdf");
    EXPECT_EQ(HeldFileName(QString::fromUtf8("/tmp/Łódź.pdf")), std::nullopt);
    EXPECT_EQ(HeldFileName(QString::fromUtf8("/tmp/🐴.pdf")), std::nullopt);
    EXPECT_EQ(HeldFileName(QStringLiteral("/tmp/?.pdf")), "/tmp/?.pdf");
}

// A text is held exactly when it comes back from Windows-1252 as it went
// in: what a field takes is what the event file gives back.
TEST(QtAnsi, IsAnsiTextIsWhatSurvivesTheWayThroughWindows1252) {
    int held = 0;
    for (char32_t u = 1; u <= 0xFFFF; ++u) {
        const QString one(QChar(static_cast<char16_t>(u)));
        const bool survives = ToQString(FromQString(one)) == one;
        EXPECT_EQ(IsAnsiText(one), survives) << std::hex << static_cast<uint32_t>(u);
        held += survives;
    }
    EXPECT_EQ(held, 255); // every byte but NUL, the five undefined ones included
    EXPECT_TRUE(IsAnsiText(QString::fromUtf8("Grüß € ?")));
    EXPECT_FALSE(IsAnsiText(QString::fromUtf8("Łódź")));
    EXPECT_FALSE(IsAnsiText(QString::fromUtf8("Pferd 🐴")));
}
