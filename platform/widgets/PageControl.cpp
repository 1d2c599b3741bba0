/*
 * Sets up a tab widget whose tab bar uses a narrower tab spacing. When the owner draw flag and the
 * OnDrawTab handler are both set, the bar hands the painting of each tab to that handler. The
 * flags live on TPageControl, and the bar reads them through its owner each time it paints.
 */
#include "PageControl.h"

#include <QPainter>
#include <QProxyStyle>
#include <QTabBar>

#include "QtCanvas.h"

namespace {

// Tabs as narrow as their captions allow, so that a window's pages fit in
// one row of tabs.
class CompactTabs : public QProxyStyle {
public:
    // Only the horizontal space around a caption changes; every other metric comes from the base
    // style.
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace)
            return 12;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

class TabBar : public QTabBar {
public:
    explicit TabBar(TPageControl* owner) : QTabBar(owner), owner_(owner) {
        auto* style = new CompactTabs;
        // Parented to the bar, the style is deleted along with it.
        style->setParent(this);
        setStyle(style);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // Without both the flag and a handler, Qt paints the tabs.
        if (!owner_->OwnerDraw() || !owner_->OnDrawTab) {
            QTabBar::paintEvent(event);
            return;
        }
        QPainter painter(this);
        QtCanvas canvas(painter, palette());
        for (int i = 0; i < count(); ++i) {
            QRect r = tabRect(i);
            // QRect's right and bottom are inclusive, so 1 is added to give the handler an
            // exclusive right and bottom: a tab at 0..79 wide becomes 0 to 80.
            owner_->OnDrawTab(owner_, canvas, i,
                              Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1),
                              i == currentIndex());
        }
    }

private:
    TPageControl* owner_;
};

} // namespace

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new TabBar(this));
}

void TPageControl::SetOwnerDraw(bool value) {
    ownerDraw_ = value;
    tabBar()->update();
}

void TPageControl::SetFlatButtons(bool value) {
    flatButtons_ = value;
    setDocumentMode(value);
}

QString TPageControl::PageCaption(int index) const {
    QString caption = tabText(index);
    return caption.isEmpty() ? tabToolTip(index) : caption;
}
