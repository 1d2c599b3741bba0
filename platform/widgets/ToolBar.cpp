/*
 * A fixed-size toolbar whose buttons all share one size and one flat setting. When OnCustomDraw is
 * set, it replaces the bar's own painting.
 */
#include "ToolBar.h"

#include <QPainter>
#include <QToolButton>

#include "QtCanvas.h"

TToolBar::TToolBar(QSize buttonSize, QSize imageSize, QWidget* parent)
    : QToolBar(parent), buttonSize_(buttonSize) {
    setIconSize(imageSize);
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TToolBar::AddButton(QAction* action) {
    addAction(action);
    // The widget is not a QToolButton for every action; other widgets keep their own size.
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action))) {
        button->setFixedSize(buttonSize_);
        button->setAutoRaise(flat_);
    }
}

void TToolBar::SetFlat(bool value) {
    flat_ = value;
    // Applies to existing buttons too; AddButton uses flat_ for later ones.
    for (QToolButton* button : findChildren<QToolButton*>())
        button->setAutoRaise(value);
    update();
}

void TToolBar::paintEvent(QPaintEvent* event) {
    // When OnCustomDraw is set, the style's background is not drawn, only the handler's.
    if (!OnCustomDraw) {
        QToolBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QtCanvas canvas(painter, palette());
    OnCustomDraw(this, canvas, Rect(0, 0, width(), height()));
}
