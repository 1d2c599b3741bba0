/*
 * Tracks, for each watched widget, the value the program last showed in it, so that an editor can
 * tell which fields the user changed. Add and Shown take a snapshot of the current value, and
 * AllShown does so for every field, clearing the edited flag as it goes. A field counts as typed
 * when that flag is set or its value differs from the snapshot.
 */
#include "TypedFields.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

#include "RadioGroup.h"

void TypedFields::Watch(QLineEdit* edit) {
    // The edited flag also catches text typed back to what was shown, which comparing the values
    // alone would miss.
    Add(edit, [edit] { return QVariant(edit->text()); });
    // Only the user's edits: the program's setText does not count.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { Find(edit)->edited = true; });
}

void TypedFields::Watch(QCheckBox* box) {
    Add(box, [box] { return QVariant(box->isChecked()); });
}

void TypedFields::Watch(QComboBox* combo) {
    Add(combo, [combo] { return QVariant(combo->currentIndex()); });
}

void TypedFields::Watch(QAbstractSlider* slider) {
    Add(slider, [slider] { return QVariant(slider->value()); });
}

void TypedFields::Watch(TRadioGroup* group) {
    Add(group, [group] { return QVariant(group->ItemIndex()); });
}

void TypedFields::Add(const QWidget* widget, std::function<QVariant()> value) {
    QVariant shown = value();
    // Watching the same widget twice adds a second entry; Find only ever returns the first.
    fields_.push_back({widget, std::move(value), std::move(shown)});
}

void TypedFields::Shown(const QWidget* field) {
    if (Field* f = Find(field)) {
        f->shown = f->value();
        f->edited = false;
    }
}

void TypedFields::AllShown() {
    for (Field& f : fields_) {
        f.shown = f.value();
        f.edited = false;
    }
}

bool TypedFields::IsTyped(const Field& field) {
    return field.edited || field.value() != field.shown;
}

bool TypedFields::IsTyped(const QWidget* field) const {
    const Field* f = Find(field);
    // A widget that is not watched never counts as typed.
    return f && IsTyped(*f);
}

bool TypedFields::AnyTyped() const {
    return std::any_of(fields_.begin(), fields_.end(), [](const Field& f) { return IsTyped(f); });
}

TypedFields::Field* TypedFields::Find(const QWidget* widget) {
    auto it = std::find_if(fields_.begin(), fields_.end(),
                           [widget](const Field& f) { return f.widget == widget; });
    return it == fields_.end() ? nullptr : &*it;
}

const TypedFields::Field* TypedFields::Find(const QWidget* widget) const {
    // The const lookup reuses the same search.
    return const_cast<TypedFields*>(this)->Find(widget);
}
