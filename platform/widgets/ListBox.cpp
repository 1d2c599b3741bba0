#include "ListBox.h"

#include <QAbstractItemDelegate>
#include <QKeyEvent>
#include <QPainter>

#include "QtAnsi.h"
#include "QtCanvas.h"

namespace {

constexpr int kDataRole = Qt::UserRole;

} // namespace

class TListBox::RowPainter : public QAbstractItemDelegate {
public:
    explicit RowPainter(TListBox* list) : QAbstractItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const TRect rect = Rect(option.rect.left(), option.rect.top(), option.rect.right() + 1,
                                option.rect.bottom() + 1);
        painter->save();
        QtCanvas canvas(*painter, list_->palette());
        canvas.Font = TFont();
        canvas.Brush.SetColor(selected ? clHighlight : clWindow);
        canvas.Font.Color = selected ? clHighlightText : clWindowText;
        if (list_->OnDrawItem) {
            RunGuarded([&] { list_->OnDrawItem(list_, index.row(), canvas, rect, selected); });
        } else {
            canvas.FillRect(rect);
            canvas.TextOut(rect.Left + 2, rect.Top,
                           FromQString(index.data(Qt::DisplayRole).toString()));
        }
        if (option.state & QStyle::State_HasFocus)
            canvas.DrawFocusRect(rect);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        QVariant size = index.data(Qt::SizeHintRole);
        return size.isValid() ? size.toSize() : QSize(0, list_->ItemHeight());
    }

private:
    TListBox* list_;
};

TListBox::TListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(false);
    setItemDelegate(new RowPainter(this));
}

TListBox::~TListBox() = default;

void TListBox::SetItemHeight(int pixels) {
    itemHeight_ = pixels;
    doItemsLayout();
}

void TListBox::AddItem(const QString& text, int data, int height) {
    auto* item = new QListWidgetItem(text);
    item->setData(kDataRole, data);
    item->setSizeHint(QSize(0, height > 0 ? height : itemHeight_));
    addItem(item);
}

int TListBox::ItemData(int row) const {
    const QListWidgetItem* it = item(row);
    return it ? it->data(kDataRole).toInt() : 0;
}

int TListBox::ItemHeightOf(int row) const {
    const QListWidgetItem* it = item(row);
    return it ? it->sizeHint().height() : 0;
}

int TListBox::ItemIndex() const {
    const QListWidgetItem* it = currentItem();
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
    if (updateLevel_++ == 0)
        setUpdatesEnabled(false);
}

void TListBox::EndUpdate() {
    if (updateLevel_ > 0 && --updateLevel_ == 0)
        setUpdatesEnabled(true);
}

void TListBox::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    if (OnKeyDown) {
        OnKeyDown(this, key);
        if (key == 0) {
            event->accept();
            return;
        }
    }
    const int before = ItemIndex();
    QListWidget::keyPressEvent(event);
    if (ItemIndex() != before && OnClick)
        OnClick(this);
    AnsiString typed = FromQString(event->text());
    if (typed.size() == 1 && static_cast<unsigned char>(typed[0]) >= 32 && OnKeyPress) {
        char c = typed[0];
        OnKeyPress(this, c);
    }
}

void TListBox::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    if (itemAt(event->position().toPoint()) && OnClick)
        OnClick(this);
}
