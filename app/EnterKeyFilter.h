#pragma once
// Hands Enter in an edit to its handler before the edit or the form see
// it; a handler that takes the key (sets it to 0) keeps it from the
// form's default button.

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <functional>
#include <utility>

class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QObject* parent, std::function<void(char&)> onKey)
        : QObject(parent), onKey_(std::move(onKey)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        char typed = '\r';
        onKey_(typed);
        return typed == 0;
    }

private:
    std::function<void(char&)> onKey_;
};
