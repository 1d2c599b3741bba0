/*
 * Gives the build's KAVALKADO_VERSION only for the running program's own file, matched by
 * canonical path; any other file, an unresolvable path, and any non-empty key yield an empty
 * string.
 */
#include "Verinfo.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifndef KAVALKADO_VERSION
#error "KAVALKADO_VERSION must be set by the build"
#endif

namespace {

bool IsProgramFile(const QString& fileName) {
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    return !own.isEmpty() && QFileInfo(fileName).canonicalFilePath() == own;
}

} // namespace

VersionInfo::VersionInfo(const QString& fileName) {
    if (IsProgramFile(fileName))
        version_ = QStringLiteral(KAVALKADO_VERSION);
}

QString VersionInfo::GetValue(const QString& key) const {
    if (!version_ || !key.isEmpty())
        return QString();
    return *version_;
}
