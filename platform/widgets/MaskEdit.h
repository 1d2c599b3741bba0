#pragma once
// An edit whose text follows an edit mask in the class library's notation
// "mask;save literals;blank": "99:99;1;_" takes four optional digits around
// a fixed ":", keeps the ":" in Text and shows "_" where nothing is typed.
//
// Mask characters: 0 digit, 9 digit or blank, # digit, sign or blank,
// L letter, l letter or blank, A letter or digit, a the same or blank,
// C any character, c any character or blank, > upper case and < lower
// case from here on, <> no case change, \ the next character is fixed,
// _ a fixed blank; ! and everything else stand for themselves. Text gives
// a blank (space) for every position not typed, so numbers read from it
// are read with the blanks removed.
//
// As in the class library, the whole text is selected when the focus comes
// in (by Tab, Shift+Tab, an accelerator, the program, or a click into the
// edit while it has no focus), so what is typed replaces what was shown:
// typing over a selection blanks the selected places first.

#include <QLineEdit>
#include <vector>

#include "Ansi.h"

class TMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMaskEdit(QWidget* parent = nullptr);

    AnsiString EditMask() const { return editMask_; }
    // Keeps what the text holds where it still fits the new mask.
    void SetEditMask(const AnsiString& mask);

    // The text: with literals saved every position, fixed characters
    // included, otherwise only the typed positions; a blank for each
    // position not typed.
    AnsiString Text() const;
    // Position by position: a character that does not fit its position
    // leaves it blank. Runs the change signal when the text changes.
    void SetText(const AnsiString& text);
    // What the edit shows, blank characters included.
    AnsiString EditText() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Position {
        bool literal = false;
        char ch = 0;    // the fixed character, or the mask character
        int casing = 0; // 1 upper, -1 lower
    };
    bool Accepts(const Position& p, char c) const;
    char Cased(const Position& p, char c) const;

    AnsiString editMask_;
    std::vector<Position> positions_;
    bool saveLiterals_ = true;
    char blank_ = '_';
    // The focus came with a click that has not been handled yet.
    bool selectOnPress_ = false;
};
