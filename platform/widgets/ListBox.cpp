/*
 * Keeps rows_ beside QListWidget's items so each row's integer and height share its index:
 * AddItem, ReplaceItems and clear change both together, and the rest reads rows_ by row.
 * RowPainter sizes rows from rows_ and ScrollWidth and hands painting to OnDrawItem. The key and
 * mouse overrides turn the user's actions into OnKeyDown, OnClick and OnKeyPress, and
 * selectionCommand stops the user from clearing the selection.
 */
#include "ListBox.h"

#include <QAbstractItemDelegate>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "ExtentCanvas.h"
#include "QtAnsi.h"
#include "QtCanvas.h"

// Paints a row through the list's OnDrawItem, or as plain text when there is none, and sizes it
// from the height stored for it.
class TListBox::RowPainter : public QAbstractItemDelegate {
public:
    explicit RowPainter(TListBox* list) : QAbstractItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        // Rows are drawn at fixed places from their left edge, so a list
        // scrolled sideways moves the origin, not the places. A row spans
        // the list's whole width and, when it is wider, its own.
        const int width =
            std::max({option.rect.width(), list_->viewport()->width(), list_->ScrollWidth()});
        const TRect rect = Rect(0, option.rect.top(), width, option.rect.bottom() + 1);
        painter->save();
        // The origin moves to the row's left edge, so rect starts at x 0 however far the list is
        // scrolled.
        painter->translate(option.rect.left(), 0);
        QtCanvas canvas(*painter, list_->palette());
        // Each row starts from a fresh font and the colours of its state, whatever the previous
        // row's handler left.
        canvas.Font = TFont();
        canvas.Brush.SetColor(selected ? clHighlight : clWindow);
        canvas.Font.Color = selected ? clHighlightText : clWindowText;
        if (list_->OnDrawItem) {
            // An exception from the handler becomes a message box instead of leaving paint.
            RunGuarded([&] { list_->OnDrawItem(list_, index.row(), canvas, rect, selected); });
        } else {
            canvas.FillRect(rect);
            canvas.TextOut(rect.Left + 2, rect.Top,
                           FromQString(index.data(Qt::DisplayRole).toString()));
        }
        // Drawn after the handler, so the focus frame stays on top of its painting.
        if (option.state & QStyle::State_HasFocus)
            canvas.DrawFocusRect(rect);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // A row outside rows_ gets height 0.
        return QSize(list_->ScrollWidth(), list_->ItemHeightOf(index.row()));
    }

private:
    TListBox* list_;
};

TListBox::TListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(false);
    setItemDelegate(new RowPainter(this));
    // Rows are wider than a character: scrolling sideways goes by pixels.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

TListBox::~TListBox() = default;

void TListBox::SetItemHeight(int pixels) {
    // Rows already added keep the height stored with them; only rows added later take this one.
    itemHeight_ = pixels;
    doItemsLayout();
}

void TListBox::SetScrollWidth(int pixels) {
    // A negative width counts as 0, and an unchanged one skips the relayout.
    pixels = std::max(pixels, 0);
    if (pixels == scrollWidth_)
        return;
    scrollWidth_ = pixels;
    doItemsLayout();
}

void TListBox::FitScrollWidth() {
    if (!OnDrawItem)
        return;
    // Each row is drawn unselected into a zero-width rect of its height; the canvas records how
    // far the drawing reaches, and Right() is the farthest point of all rows.
    ExtentCanvas canvas;
    try {
        for (int row = 0; row < count(); ++row)
            OnDrawItem(this, row, canvas, Rect(0, 0, 0, ItemHeightOf(row)), false);
    } catch (...) {
        // A row that cannot be drawn says so when it is painted; measured,
        // it reaches no further than the rows before it.
    }
    SetScrollWidth(canvas.Right());
}

void TListBox::SetUsualRowWidth(int pixels) {
    pixels = std::max(pixels, 0);
    if (pixels == usualRowWidth_)
        return;
    usualRowWidth_ = pixels;
    updateGeometry();
}

QSize TListBox::sizeHint() const {
    QSize hint = QListWidget::sizeHint();
    if (usualRowWidth_ > 0)
        hint.setWidth(usualRowWidth_ + 2 * frameWidth() + verticalScrollBar()->sizeHint().width());
    return hint;
}

void TListBox::AddItem(const QString& text, int data, int height) {
    // rows_ gets the row before the view does, so its height is there when the view asks for it.
    rows_.push_back({data, height > 0 ? height : itemHeight_});
    addItem(text);
}

void TListBox::ReplaceItems(const std::vector<Row>& rows) {
    clear();
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(rows.size()));
    rows_.reserve(rows.size());
    for (const Row& row : rows) {
        texts.append(row.text);
        rows_.push_back({row.data, row.height > 0 ? row.height : itemHeight_});
    }
    addItems(texts);
}

void TListBox::clear() {
    QListWidget::clear();
    rows_.clear();
}

// A row outside rows_ gives 0.
int TListBox::ItemData(int row) const {
    return row >= 0 && static_cast<size_t>(row) < rows_.size()
               ? rows_[static_cast<size_t>(row)].data
               : 0;
}

int TListBox::ItemHeightOf(int row) const {
    return row >= 0 && static_cast<size_t>(row) < rows_.size()
               ? rows_[static_cast<size_t>(row)].height
               : 0;
}

int TListBox::ItemIndex() const {
    const QListWidgetItem* it = currentItem();
    // After clearSelection a current item can remain unselected; it then counts as no selection.
    return it && it->isSelected() ? currentRow() : -1;
}

void TListBox::SetItemIndex(int row) {
    if (row < 0 || row >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(row);
}

void TListBox::BeginUpdate() {
    // Only the outermost pair switches painting: after two BeginUpdate calls, one EndUpdate leaves
    // it off.
    if (updateLevel_++ == 0)
        setUpdatesEnabled(false);
}

void TListBox::EndUpdate() {
    // An EndUpdate without a BeginUpdate is ignored.
    if (updateLevel_ > 0 && --updateLevel_ == 0)
        setUpdatesEnabled(true);
}

void TListBox::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    if (OnKeyDown) {
        OnKeyDown(this, key);
        // A key set to 0 was taken by the handler: the list does not act on it and no OnClick or
        // OnKeyPress follows.
        if (key == 0) {
            event->accept();
            return;
        }
    }
    const int before = ItemIndex();
    QListWidget::keyPressEvent(event);
    // Fires only when the key actually moved the selection.
    if (ItemIndex() != before && OnClick)
        OnClick(this);
    AnsiString typed = FromQString(event->text());
    // Only a single printable Windows-1252 character reaches OnKeyPress; control characters are
    // skipped.
    if (typed.size() == 1 && static_cast<unsigned char>(typed[0]) >= 32 && OnKeyPress) {
        char c = typed[0];
        OnKeyPress(this, c);
    }
}

QItemSelectionModel::SelectionFlags TListBox::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
    // A click below the rows or Ctrl on the selected row would clear it.
    if (!index.isValid() || flags.testFlag(QItemSelectionModel::Deselect))
        return QItemSelectionModel::NoUpdate;
    return flags;
}

void TListBox::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    // Runs after the base class has moved the selection, and only when the press lands on a row.
    if (itemAt(event->position().toPoint()) && OnClick)
        OnClick(this);
}
