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

// A folder named in another encoding than UTF-8 (a home folder from an old
// system with "é" as the one byte E9): the window holds its path as text,
// and every byte of it is there again when the path goes to the file
// system. A UTF-8 name is held as Qt holds it.
TEST(QtAnsi, EveryPathComesBackFromTextAsTheBytesItWasMadeOf) {
    const std::string notUtf8[] = {
        "/home/Andr\xE9/Ritt.pat",
        "/tmp/\xFF\xFE",
        "/tmp/K\xC3",                // a character cut off at the end
        "/tmp/\xC3(",                // a lead byte without its follower
        "/tmp/\xE0\x80\xAF",         // "/" written too long
        "/tmp/\xED\xB3\xA9",         // a surrogate written as UTF-8
        "/tmp/\xF4\x90\x80\x80",     // past the last code point
        "/tmp/\xF0\x9F\x90\xB4\xE9", // a horse, then a Latin-1 "é"
        "/tmp/R\xC3\xA9sum\xE9",     // "é" in UTF-8 and in Latin-1
    };
    for (const std::string& path : notUtf8)
        EXPECT_EQ(QStringToSystemPath(SystemPathToQString(path)), path) << path;
    for (int c = 1; c < 256; ++c) {
        const std::string path = "/tmp/a" + std::string(1, static_cast<char>(c)) + "b";
        EXPECT_EQ(QStringToSystemPath(SystemPathToQString(path)), path) << c;
    }
    for (const char* utf8 : {"/tmp/Łódź.pat", "/tmp/🐴 €.pat", "/tmp/é"}) {
        EXPECT_EQ(SystemPathToQString(utf8), QString::fromUtf8(utf8)) << utf8;
        EXPECT_EQ(QStringToSystemPath(QString::fromUtf8(utf8)), utf8) << utf8;
    }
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
