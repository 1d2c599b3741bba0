#include "ValueListEditor.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "AnsiInput.h"
#include "QtAnsi.h"
#include "QtCanvas.h"

// The value cells' editor: held to Windows-1252 like every text field,
// telling the grid as the user types.
class TValueListEditor::CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(TValueListEditor* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            RestrictToAnsi(edit);
            TValueListEditor* grid = grid_;
            connect(edit, &QLineEdit::textEdited, grid, [grid] {
                if (grid->OnTyping)
                    grid->OnTyping(grid);
            });
        }
        grid_->editor_ = editor;
        grid_->editedCell_ = index;
        grid_->valueBeforeEdit_ = index.data(Qt::EditRole).toString();
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // A value CommitEdit took from the open editor comes back to it;
        // set again, it would put the cursor at the end and forget the
        // editor's undo steps under the user's typing.
        auto* edit = qobject_cast<QLineEdit*>(editor);
        if (edit && edit->text() == index.data(Qt::EditRole).toString())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
    }

private:
    TValueListEditor* grid_;
};

TValueListEditor::TValueListEditor(const QString& keyTitle, const QString& valueTitle,
                                   QWidget* parent)
    : QTableWidget(0, 2, parent) {
    setHorizontalHeaderLabels({keyTitle, valueTitle});
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fitRowsToFont();
    setItemDelegate(new CellDelegate(this));
    connect(this, &QTableWidget::itemChanged, this, [this] {
        if (!filling_)
            Changed();
    });
}

StringList TValueListEditor::Strings() const {
    StringList lines;
    for (int row = 0; row < rowCount(); ++row)
        lines.Add(Key(row) + "=" + Value(row));
    return lines;
}

void TValueListEditor::SetStrings(const StringList& lines) {
    // An edit still open belongs to the lines being replaced: Escape in it
    // would bring back one of theirs.
    if (editor_ && indexWidget(editedCell_) == editor_)
        closeEditor(editor_, QAbstractItemDelegate::NoHint);
    filling_ = true;
    setRowCount(lines.Count());
    for (int row = 0; row < lines.Count(); ++row) {
        const AnsiString& line = lines[row];
        size_t eq = line.find('=');
        auto* key = new QTableWidgetItem(ToQString(line.substr(0, eq)));
        key->setFlags(Qt::ItemIsEnabled);
        setItem(row, 0, key);
        setItem(row, 1,
                new QTableWidgetItem(eq == AnsiString::npos ? QString()
                                                            : ToQString(line.substr(eq + 1))));
    }
    filling_ = false;
    updateGeometry();
    Changed();
}

QSize TValueListEditor::minimumSizeHint() const {
    // The grid holds a handful of fixed keys; none may hide below its end.
    const int height = 2 * frameWidth() + horizontalHeader()->sizeHint().height() +
                       rowCount() * verticalHeader()->defaultSectionSize();
    return {QTableWidget::minimumSizeHint().width(), height};
}

void TValueListEditor::changeEvent(QEvent* event) {
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitRowsToFont();
}

void TValueListEditor::fitRowsToFont() {
    // A line of text and a little air, not the style's roomy default.
    const int row = fontMetrics().height() + 6;
    verticalHeader()->setMinimumSectionSize(row);
    verticalHeader()->setDefaultSectionSize(row);
    updateGeometry();
}

AnsiString TValueListEditor::Key(int row) const {
    QTableWidgetItem* cell = item(row, 0);
    return cell ? FromQString(cell->text()) : AnsiString();
}

AnsiString TValueListEditor::Value(int row) const {
    QTableWidgetItem* cell = item(row, 1);
    return cell ? FromQString(cell->text()) : AnsiString();
}

AnsiString TValueListEditor::Values(const AnsiString& key) const {
    for (int row = 0; row < rowCount(); ++row)
        if (AnsiUpperCase(Key(row)) == AnsiUpperCase(key))
            return Value(row);
    return AnsiString();
}

void TValueListEditor::SetFixedColor(TColor color) {
    fixedColor_ = color;
    QColor q = ToQColor(color, palette());
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; }").arg(q.name()));
}

void TValueListEditor::CommitEdit() {
    // Only while it is still open on its cell: a closed one has given its
    // value already, or was cancelled.
    if (editor_ && indexWidget(editedCell_) == editor_)
        commitData(editor_);
}

void TValueListEditor::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool cancelled = hint == QAbstractItemDelegate::RevertModelCache && editor == editor_ &&
                           indexWidget(editedCell_) == editor;
    QTableWidget::closeEditor(editor, hint);
    if (cancelled && editedCell_.isValid())
        model()->setData(editedCell_, valueBeforeEdit_, Qt::EditRole);
}

void TValueListEditor::Changed() {
    if (OnStringsChange)
        OnStringsChange(this);
}
