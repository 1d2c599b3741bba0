#include "ValueListEditor.h"

#include <QEvent>
#include <QHeaderView>

#include "QtAnsi.h"
#include "QtCanvas.h"

TValueListEditor::TValueListEditor(const QString& keyTitle, const QString& valueTitle,
                                   QWidget* parent)
    : QTableWidget(0, 2, parent) {
    setHorizontalHeaderLabels({keyTitle, valueTitle});
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fitRowsToFont();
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

void TValueListEditor::Changed() {
    if (OnStringsChange)
        OnStringsChange(this);
}
