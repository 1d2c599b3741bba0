#pragma once
// Which fields of an editor the user has changed since the editor last
// showed its record. A field left alone stands for the record's own value,
// whatever its text rounds that value to: storing takes the record's value
// for it, and when another command changes the record the field shows the
// new value. A changed field keeps what the user typed until the editor
// shows a record anew, or stores it.

#include <QObject>
#include <QVariant>
#include <functional>
#include <vector>

class QAbstractSlider;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;
class TRadioGroup;

class TypedFields : public QObject {
public:
    using QObject::QObject;

    void Watch(QLineEdit* edit);
    void Watch(QCheckBox* box);
    void Watch(QComboBox* combo);
    void Watch(QAbstractSlider* slider);
    void Watch(TRadioGroup* group);

    // The field shows the record's value now: it counts as untouched.
    void Shown(const QWidget* field);
    // Every field shows the record's value now.
    void AllShown();

    // The user changed the field since it was last shown. An edit counts
    // when it typed anything, even the text that stood there.
    bool IsTyped(const QWidget* field) const;
    bool AnyTyped() const;

private:
    struct Field {
        const QWidget* widget;
        std::function<QVariant()> value;
        QVariant shown;
        bool edited = false;
    };
    void Add(const QWidget* widget, std::function<QVariant()> value);
    Field* Find(const QWidget* widget);
    const Field* Find(const QWidget* widget) const;
    static bool IsTyped(const Field& field);

    std::vector<Field> fields_;
};
