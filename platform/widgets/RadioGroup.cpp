/*
 * A group box that shows one radio button per item in a grid and tracks which item is chosen. The
 * buttons sit in an exclusive QButtonGroup whose ids are the item indexes, so a click and
 * SetItemIndex both end in Choose, which stores the index and runs OnClick. SetItems rebuilds the
 * buttons and SetColumns sets the column count; both then lay the buttons out again.
 * SetRadioChecked lets the program uncheck a lone radio button.
 */
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <algorithm>

TRadioGroup::TRadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    group_->setExclusive(true);
    // Only the newly checked button reports here; the one losing its check is ignored, so each
    // change calls Choose once.
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            Choose(id);
    });
    new QGridLayout(this);
}

void TRadioGroup::SetItems(const QStringList& items) {
    for (QRadioButton* b : buttons_)
        delete b;
    buttons_.clear();
    // Reset quietly: OnClick does not run for a rebuilt list.
    itemIndex_ = -1;
    for (const QString& text : items) {
        auto* button = new QRadioButton(text, this);
        // The id is the button's position, so idToggled hands Choose the item index directly.
        group_->addButton(button, static_cast<int>(buttons_.size()));
        buttons_.push_back(button);
    }
    Relayout();
}

void TRadioGroup::SetColumns(int columns) {
    columns_ = std::max(1, columns);
    Relayout();
}

void TRadioGroup::Relayout() {
    auto* grid = static_cast<QGridLayout*>(layout());
    // Columns are filled top to bottom: with 5 items and 2 columns, rows = 3, so items 0 to 2 go
    // in column 0 and items 3 and 4 in column 1.
    int rows = (Count() + columns_ - 1) / columns_;
    for (int i = 0; i < Count(); ++i)
        grid->addWidget(buttons_[static_cast<size_t>(i)], rows ? i % rows : 0, rows ? i / rows : 0);
}

void TRadioGroup::SetItemIndex(int index) {
    index = std::clamp(index, -1, Count() - 1);
    if (index == itemIndex_)
        return;
    if (index < 0) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
        // all are cleared.
        group_->setExclusive(false);
        for (QRadioButton* b : buttons_)
            b->setChecked(false);
        group_->setExclusive(true);
        // Unchecking emits no checked toggle, so Choose is called here.
        Choose(-1);
        return;
    }
    // The resulting idToggled calls Choose, which runs OnClick.
    buttons_[static_cast<size_t>(index)]->setChecked(true);
}

void TRadioGroup::Choose(int index) {
    if (index == itemIndex_)
        return;
    itemIndex_ = index;
    if (OnClick)
        OnClick(this);
}

void SetRadioChecked(QRadioButton* button, bool checked) {
    // An autoExclusive button that is checked cannot be unchecked while autoExclusive is on, so
    // only that case lifts it for a moment.
    if (checked || !button->isChecked()) {
        button->setChecked(checked);
        return;
    }
    bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(exclusive);
}
