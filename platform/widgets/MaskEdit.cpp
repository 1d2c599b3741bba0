/*
 * Translates an edit mask in the class library's notation into a Qt input mask and into a list of
 * positions, one for each place the edit shows. It also converts text between that list and the
 * line edit's display. SetEditMask parses the mask, rebuilds positions_ and puts the previous text
 * back under the new mask. Text and SetText walk positions_ in step with displayText, so text that
 * Text returns, SetText places back in the same places. The focus handlers select everything on
 * entry; when a click brings the focus, the selection waits for that click.
 */
#include "MaskEdit.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <cctype>

#include "QtAnsi.h"

namespace {

bool IsMaskChar(char c) {
    switch (c) {
    case '0':
    case '9':
    case '#':
    case 'L':
    case 'l':
    case 'A':
    case 'a':
    case 'C':
    case 'c':
        return true;
    default:
        return false;
    }
}

// The same position in Qt's input-mask notation.
char QtMaskChar(char c) {
    // The class library's 0 (digit required) and 9 (digit or blank) swap places here, because Qt
    // reads 9 as required and 0 as optional; the default case is c, any character or blank.
    switch (c) {
    case '0':
        return '9';
    case '9':
        return '0';
    case '#':
        return '#';
    case 'L':
        return 'A';
    case 'l':
        return 'a';
    case 'A':
        return 'N';
    case 'a':
        return 'n';
    case 'C':
        return 'X';
    default:
        return 'x';
    }
}

// A literal that is one of these gets a backslash before it in the Qt mask, so Qt shows it as
// fixed.
bool IsQtMetaChar(char c) {
    static const AnsiString meta = "AaNnXx90Dd#HhBb><!;[]{}\\";
    return meta.find(c) != AnsiString::npos;
}

bool IsLetter(char c) {
    return QChar(static_cast<char16_t>(AnsiCharToUnicode(static_cast<unsigned char>(c))))
        .isLetter();
}

} // namespace

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent) {}

void TMaskEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::MouseFocusReason:
        // The click that brought the focus would place the cursor; the
        // selection is made once it has.
        selectOnPress_ = true;
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        // The focus comes back to where it was: the edit keeps its cursor.
        break;
    default:
        // Left to itself, a masked line edit puts the cursor before the
        // first place and typing overwrites one place at a time: "9" over
        // "00" would be "90".
        selectAll();
        break;
    }
}

void TMaskEdit::focusOutEvent(QFocusEvent* event) {
    // A later click, made while the edit already has the focus, must place the cursor as usual;
    // the flag serves only the click that brought the focus.
    selectOnPress_ = false;
    QLineEdit::focusOutEvent(event);
}

void TMaskEdit::mousePressEvent(QMouseEvent* event) {
    // The base press puts the cursor under the mouse and would drop an earlier selection, so the
    // selection is made after it.
    QLineEdit::mousePressEvent(event);
    if (selectOnPress_) {
        selectOnPress_ = false;
        selectAll();
    }
}

void TMaskEdit::SetEditMask(const AnsiString& mask) {
    // The old text is read under the old mask, raw when there was none, so SetText can lay it into
    // the new positions at the end.
    AnsiString old = positions_.empty() ? FromQString(text()) : Text();
    editMask_ = mask;
    positions_.clear();
    saveLiterals_ = true;
    blank_ = '_';

    // "mask;save;blank": the last two fields only when present.
    AnsiString body = mask;
    // Example: "99:99;1;_" has last at 7 and middle at 5, giving body "99:99", saved literals and
    // blank '_'. "99;0" has one separator, giving body "99" and no saved literals. A ';' after a
    // backslash belongs to the mask.
    size_t last = mask.rfind(';');
    if (last != AnsiString::npos && last > 0) {
        size_t middle = mask.rfind(';', last - 1);
        if (middle != AnsiString::npos && (middle == 0 || mask[middle - 1] != '\\')) {
            body = mask.substr(0, middle);
            saveLiterals_ = mask.substr(middle + 1, last - middle - 1) != "0";
            if (last + 1 < mask.size())
                blank_ = mask[last + 1];
        } else if (mask[last - 1] != '\\') {
            body = mask.substr(0, last);
            saveLiterals_ = mask.substr(last + 1) != "0";
        }
    }

    QString qtMask;
    int casing = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        Position p;
        // Casing marks add no position; they set the casing of the places after them, and Qt gets
        // the same marks, with '!' for no change.
        if (c == '<' && i + 1 < body.size() && body[i + 1] == '>') {
            casing = 0;
            qtMask += '!';
            ++i;
            continue;
        }
        if (c == '>' || c == '<') {
            casing = c == '>' ? 1 : -1;
            qtMask += QChar::fromLatin1(c);
            continue;
        }
        if (c == '!')
            continue;
        if (IsMaskChar(c)) {
            p.ch = c;
            p.casing = casing;
            qtMask += QChar::fromLatin1(QtMaskChar(c));
        } else {
            if (c == '\\' && i + 1 < body.size())
                c = body[++i];
            else if (c == '_')
                c = ' ';
            p.literal = true;
            p.ch = c;
            if (IsQtMetaChar(c))
                qtMask += '\\';
            qtMask += ToQString(AnsiString(1, c));
        }
        positions_.push_back(p);
    }
    // A body with no places turns the input mask off and returns without putting the old text
    // back.
    if (positions_.empty()) {
        setInputMask(QString());
        return;
    }
    // Qt's blank follows its mask after a ';', so untyped places show blank_, the character Text
    // and SetText treat as empty.
    setInputMask(qtMask + ";" + ToQString(AnsiString(1, blank_)));
    SetText(old);
}

bool TMaskEdit::Accepts(const Position& p, char c) const {
    if (p.literal || c == blank_)
        return false;
    unsigned char u = static_cast<unsigned char>(c);
    switch (p.ch) {
    case '0':
    case '9':
        return std::isdigit(u);
    case '#':
        return std::isdigit(u) || c == '+' || c == '-';
    case 'L':
    case 'l':
        return IsLetter(c);
    case 'A':
    case 'a':
        return std::isdigit(u) || IsLetter(c);
    default:
        return u >= 32;
    }
}

char TMaskEdit::Cased(const Position& p, char c) const {
    QChar q(static_cast<char16_t>(AnsiCharToUnicode(static_cast<unsigned char>(c))));
    if (p.casing > 0)
        q = q.toUpper();
    else if (p.casing < 0)
        q = q.toLower();
    return FromQString(QString(q)).front();
}

AnsiString TMaskEdit::EditText() const {
    return FromQString(displayText());
}

AnsiString TMaskEdit::Text() const {
    if (positions_.empty())
        return FromQString(text());
    AnsiString shown = EditText();
    AnsiString out;
    // displayText holds one character per position, so shown[i] is the place of position i; one
    // past its end counts as blank.
    for (size_t i = 0; i < positions_.size(); ++i) {
        const Position& p = positions_[i];
        if (p.literal) {
            if (saveLiterals_)
                out += p.ch;
            continue;
        }
        char c = i < shown.size() ? shown[i] : blank_;
        out += c == blank_ ? ' ' : c;
    }
    return out;
}

void TMaskEdit::SetText(const AnsiString& value) {
    if (positions_.empty()) {
        setText(ToQString(value));
        return;
    }
    AnsiString shown;
    size_t next = 0; // the next character of value to place
    // next follows the layout Text gives: a literal takes up a character of value only when
    // literals are saved. Under "99:99;1;_", "1a:34" shows "1_:34", since 'a' is no digit.
    for (const Position& p : positions_) {
        if (p.literal) {
            shown += p.ch;
            if (saveLiterals_)
                ++next;
            continue;
        }
        char c = next < value.size() ? value[next] : blank_;
        ++next;
        shown += Accepts(p, c) ? Cased(p, c) : blank_;
    }
    setText(ToQString(shown));
}
