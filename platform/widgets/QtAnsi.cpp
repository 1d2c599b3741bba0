#include "QtAnsi.h"

#include <QFile>
#include <QList>
#include <string_view>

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

namespace {

// The first and last low surrogates that stand for a byte of a path.
constexpr char16_t kFirstKeptByte = 0xDC80;
constexpr char16_t kLastKeptByte = 0xDCFF;

bool isKeptByte(char16_t unit) {
    return unit >= kFirstKeptByte && unit <= kLastKeptByte;
}

// The length of the well-formed UTF-8 sequence that starts at s[i]; 0 when
// none does (no overlong forms, no surrogates, nothing past U+10FFFF).
size_t utf8SequenceLength(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char c = byte(0);
    if (c < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c == 0xE0)
        length = 3, low = 0xA0;
    else if (c == 0xED)
        length = 3, high = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF)
        length = 3;
    else if (c == 0xF0)
        length = 4, low = 0x90;
    else if (c >= 0xF1 && c <= 0xF3)
        length = 4;
    else if (c == 0xF4)
        length = 4, high = 0x8F;
    else
        return 0;
    if (i + length > s.size() || byte(1) < low || byte(1) > high)
        return 0;
    for (size_t k = 2; k < length; ++k)
        if (byte(k) < 0x80 || byte(k) > 0xBF)
            return 0;
    return length;
}

} // namespace

QString SystemPathToQString(const std::string& systemPath) {
    QString out;
    size_t run = 0; // start of the UTF-8 not yet taken over
    const auto takeRun = [&](size_t end) {
        out += QFile::decodeName(
            QByteArray(systemPath.data() + run, static_cast<qsizetype>(end - run)));
    };
    for (size_t i = 0; i < systemPath.size();) {
        if (const size_t length = utf8SequenceLength(systemPath, i)) {
            i += length;
            continue;
        }
        takeRun(i);
        out += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(systemPath[i])));
        run = ++i;
    }
    takeRun(systemPath.size());
    return out;
}

std::string QStringToSystemPath(const QString& path) {
    std::string out;
    qsizetype run = 0; // start of the text not yet encoded
    const auto takeRun = [&](qsizetype end) {
        out += QFile::encodeName(path.mid(run, end - run)).toStdString();
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        // A character outside the BMP is a pair of surrogates: its low half
        // stands for no byte.
        if (path[i].isHighSurrogate() && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (!isKeptByte(path[i].unicode()))
            continue;
        takeRun(i);
        out += static_cast<char>(path[i].unicode() - 0xDC00);
        run = i + 1;
    }
    takeRun(path.size());
    return out;
}

QString ShownPath(const QString& path) {
    return QFile::decodeName(QByteArray::fromStdString(QStringToSystemPath(path)));
}
