// The version a file carries: only the program's own, as four numbers.

#include <QCoreApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "Verinfo.h"

namespace {

// Only the empty key answers, with four dotted numbers; a named key such as FileVersion gives an
// empty text.
TEST(VersionInfoTest, TheProgramCarriesFourNumbersAndNothingElse) {
    VersionInfo program(QCoreApplication::applicationFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                    .match(program.GetValue(QString()))
                    .hasMatch())
        << program.GetValue(QString()).toStdString();
    EXPECT_EQ(program.GetValue(QStringLiteral("FileVersion")), "");
}

// A file that has no version, a path that does not exist and an empty path all give an empty text.
TEST(VersionInfoTest, AnyOtherFileHasNoVersion) {
    for (const char* name : {"/bin/sh", "/nonexistent/kavalkado", ""})
        EXPECT_EQ(VersionInfo(QString::fromLatin1(name)).GetValue(QString()), "") << name;
}

} // namespace
