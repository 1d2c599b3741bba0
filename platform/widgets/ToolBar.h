#pragma once
// A row of command buttons, one per action. OnCustomDraw paints the bar's
// background; the buttons are drawn over it as usual. Flat buttons show
// their frame only under the mouse.

#include <QToolBar>
#include <functional>

#include "Geometry.h"

class QtCanvas;
class TToolBar;

using TCustomDrawEvent = std::function<void(TToolBar* bar, QtCanvas& canvas, const TRect& rect)>;

class TToolBar : public QToolBar {
    Q_OBJECT
public:
    // Buttons of buttonWidth x buttonHeight showing imageSize images.
    TToolBar(QSize buttonSize, QSize imageSize, QWidget* parent = nullptr);

    // A button for action, at the end of the bar.
    void AddButton(QAction* action);
    bool Flat() const { return flat_; }
    void SetFlat(bool value);

    TCustomDrawEvent OnCustomDraw;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize buttonSize_;
    bool flat_ = true;
};
