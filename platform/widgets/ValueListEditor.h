#pragma once
// A two-column grid of "key=value" lines: the keys are fixed, the values
// are edited in place. Its lines are a StringList whose whole text can be
// stored and given back.
//
// A value being typed is taken into the lines when the user ends the edit
// (Enter, another cell) or when CommitEdit takes it; the values take only
// the characters Windows-1252 holds.

#include <QPointer>
#include <QTableWidget>

#include "Colors.h"
#include "Form.h"
#include "StringList.h"

class TValueListEditor : public QTableWidget {
    Q_OBJECT
public:
    TValueListEditor(const QString& keyTitle, const QString& valueTitle, QWidget* parent = nullptr);

    // One "key=value" line per row.
    StringList Strings() const;
    // One row per line; a line without "=" is a key with an empty value.
    void SetStrings(const StringList& lines);

    int RowCount() const { return rowCount(); }
    // Key and value of row (0-based); "" outside the rows.
    AnsiString Key(int row) const;
    AnsiString Value(int row) const;
    // The value of the first row with that key; "" when there is none.
    AnsiString Values(const AnsiString& key) const;

    // The colour of the title cells.
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor color);

    // Runs after every change of the lines, by the user or the program.
    TNotifyEvent OnStringsChange;
    // Runs as the user types into a value, before the lines take it.
    TNotifyEvent OnTyping;

    // Takes the value being typed into the lines, as Enter would; the
    // cell stays open with its cursor where it was, so the user types on,
    // and Escape still brings back the value from before the edit.
    void CommitEdit();

    // Tall enough to show every row below the titles.
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    class CellDelegate;

    void Changed();
    void fitRowsToFont();

    TColor fixedColor_ = clBtnFace;
    bool filling_ = false;
    // The cell editor opened last, its cell and the value it had then.
    QPointer<QWidget> editor_;
    QPersistentModelIndex editedCell_;
    QString valueBeforeEdit_;
};
