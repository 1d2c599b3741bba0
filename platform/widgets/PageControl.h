#pragma once
// Pages with tabs. Owner-drawn, every tab is painted by OnDrawTab instead
// of the window system; with flat buttons the pages lose their frame.

#include <QTabWidget>
#include <functional>

#include "Geometry.h"

class QtCanvas;
class TPageControl;

// Paints tab index into rect on canvas.
using TDrawTabEvent = std::function<void(TPageControl* control, QtCanvas& canvas, int index,
                                         const TRect& rect, bool active)>;

class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool value);
    bool FlatButtons() const { return flatButtons_; }
    void SetFlatButtons(bool value);

    // The caption of page index; its tool tip when the caption is empty.
    QString PageCaption(int index) const;

    TDrawTabEvent OnDrawTab;

private:
    bool ownerDraw_ = false;
    bool flatButtons_ = false;
};
