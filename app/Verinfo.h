#pragma once
// The version a program file carries. Only the program's own file carries
// one here: the version it was built as.

#include <QString>
#include <optional>

class VersionInfo {
public:
    explicit VersionInfo(const QString& fileName);

    // With an empty key the file version as four numbers joined by "."
    // ("1.0.2.5"); "" for any other key and for a file without a version.
    QString GetValue(const QString& key) const;

private:
    std::optional<QString> version_;
};
