#pragma once
// A list box whose rows its owner paints. Each row has a text (what a
// plain list box would show), an integer of the owner's and a height that
// is fixed when the row is added, so that painting never has to measure
// the other rows. Filling many rows goes between BeginUpdate and
// EndUpdate.
//
// The handlers follow the user, not the program: OnClick runs on a click
// on a row and when the keys move the selection, OnKeyPress for a typed
// character, OnKeyDown for every key before the list acts on it. As in
// the class library, the user moves the selection but never takes it
// away (Ctrl with a click or the space bar): only the program clears it.

#include <QListWidget>
#include <functional>
#include <vector>

#include "Form.h"
#include "Geometry.h"

class QtCanvas;

class TListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TListBox(QWidget* parent = nullptr);
    ~TListBox() override;

    // Paints row into rect. The canvas arrives with the brush and font
    // colour of the row's state: the highlight colours when selected.
    std::function<void(TListBox* list, int row, QtCanvas& canvas, const TRect& rect, bool selected)>
        OnDrawItem;
    TNotifyEvent OnClick;
    // A typed character (Windows-1252); the handler may set it to 0 to
    // take it from the list.
    std::function<void(QObject* sender, char& key)> OnKeyPress;
    // A Qt key code; the handler may set it to 0 to take it from the list.
    std::function<void(QObject* sender, int& key)> OnKeyDown;

    // The height of rows added without one of their own.
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int pixels);

    // How wide the rows' painting is. A narrower list shows a horizontal
    // scroll bar that reaches it; a wider one paints its rows across its
    // whole width. 0 (at the start) for rows that fit any width.
    int ScrollWidth() const { return scrollWidth_; }
    void SetScrollWidth(int pixels);
    // Sets ScrollWidth to how far the text and pictures of the widest row
    // reach, as OnDrawItem paints them now. Rows whose look changes with
    // the program's data are measured again after such a change.
    void FitScrollWidth();

    // How wide the rows usually are, whatever rows the list holds now. The
    // list asks for that much room, beside its frame and a vertical scroll
    // bar, so a window laid out at its controls' wishes shows such rows
    // whole; the wish never follows the data, so the layout stays still.
    // 0 (at the start) asks for the scroll area's usual room.
    int UsualRowWidth() const { return usualRowWidth_; }
    void SetUsualRowWidth(int pixels);
    QSize sizeHint() const override;

    // Adds a row; height 0 takes ItemHeight.
    void AddItem(const QString& text, int data = 0, int height = 0);
    // Replaces every row by these, told to the view as one insertion
    // rather than one a row: a long list refills in a fraction of the time.
    struct Row {
        QString text;
        int data = 0;
        int height = 0; // 0 takes ItemHeight
    };
    void ReplaceItems(const std::vector<Row>& rows);
    // Removes every row.
    void clear();
    int ItemData(int row) const;
    int ItemHeightOf(int row) const;

    // The selected row, -1 for none; setting -1 clears the selection.
    int ItemIndex() const;
    void SetItemIndex(int row);

    // Nothing is laid out or painted between the two; they nest.
    void BeginUpdate();
    void EndUpdate();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    class RowPainter;

    // Rows come and go only through the calls above, which keep each
    // row's data and height beside it.
    using QListWidget::addItem;
    using QListWidget::addItems;
    using QListWidget::insertItem;
    using QListWidget::insertItems;
    using QListWidget::takeItem;

    // The owner's integer and the height of each row, by row. Kept here
    // rather than in the rows' item data, which the view would be told of
    // one value at a time.
    struct RowData {
        int data;
        int height;
    };
    std::vector<RowData> rows_;
    int itemHeight_ = 16;
    int scrollWidth_ = 0;
    int usualRowWidth_ = 0;
    int updateLevel_ = 0;
};
