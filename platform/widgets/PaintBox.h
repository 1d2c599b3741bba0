#pragma once
// A surface its owner paints in a handler, on a canvas valid only while
// the handler runs. With AlignClient it covers its parent and lies
// beneath the parent's other controls, as a background.

#include <QWidget>

#include "Form.h"

class QtCanvas;

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);

    void SetAlignClient(bool value);
    // The canvas of the paint under way; nullptr outside OnPaint.
    QtCanvas* Canvas() const { return canvas_; }

    TNotifyEvent OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowParent();

    bool alignClient_ = false;
    QtCanvas* canvas_ = nullptr;
};
