#include "QtAnsi.h"

#include <QFile>
#include <QList>

QString ToQString(const AnsiString& ansi) {
    // Every byte is one UTF-16 unit: the string is made at its length and
    // written in place.
    QString out(static_cast<qsizetype>(ansi.size()), Qt::Uninitialized);
    QChar* to = out.data();
    for (unsigned char c : ansi)
        *to++ = QChar(static_cast<char16_t>(AnsiCharToUnicode(c)));
    return out;
}

AnsiString FromQString(const QString& text) {
    AnsiString out;
    out.reserve(static_cast<size_t>(text.size()));
    for (char32_t cp : text.toUcs4())
        out += static_cast<char>(UnicodeToAnsiChar(cp));
    return out;
}

bool IsAnsiText(const QString& text) {
    // Windows-1252 has no character outside the 16-bit range: one half of
    // a surrogate pair already fails.
    for (QChar c : text)
        if (!HasAnsiChar(c.unicode()))
            return false;
    return true;
}

std::optional<AnsiString> HeldFileName(const QString& name) {
    return HeldPath(QFile::encodeName(name).toStdString());
}

QString SystemPathToQString(const std::string& systemPath) {
    return QFile::decodeName(QByteArray::fromStdString(systemPath));
}
