/*
 * Implements TSawfishCaption and the free layout, hit-test and width helpers it uses. A caption
 * makes its window frameless in place, turns the frame and caption band into contents margins, and
 * installs itself as the window's event filter. Paints that touch those margins are finished with
 * DrawCaption, and CaptionHitTest sorts mouse events into client, caption, icon, button or edge
 * codes. Presses on an edge, or a drag on the caption, hand off to the window system's resize and
 * move, while a button press is held until its release. The destructor puts back what the caption
 * changed (margins, mouse tracking, cursor, frame flag, roll-up) when the window outlives it.
 */
#include "Sawfishcaption.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include "Form.h"

namespace {

// Turns one window flag on or off without hiding a shown window: a new
// set of flags through the widget would re-create it, and a dialog in
// exec() would end as if cancelled.
void setWindowFlagInPlace(QWidget* window, Qt::WindowType flag, bool on) {
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(flag, on);
    if (flags == window->windowFlags())
        return;
    // A window that already has a native handle gets the flags set on the widget without being
    // re-created, and on its QWindow directly; a window without a handle has nothing to re-create
    // yet.
    if (QWindow* handle = window->windowHandle()) {
        window->overrideWindowFlags(flags);
        handle->setFlags(flags);
    } else {
        window->setWindowFlags(flags);
    }
}

void setSkinMargins(QWidget* window, const QMargins& margins) {
    // A Form sets its caption margins through its own method; any other widget gets plain contents
    // margins.
    if (auto* form = qobject_cast<Form*>(window))
        form->SetCaptionSkinMargins(margins);
    else
        window->setContentsMargins(margins);
}

Qt::Edges edgesOf(int code) {
    switch (code) {
    case htLeft:
        return Qt::LeftEdge;
    case htRight:
        return Qt::RightEdge;
    case htTop:
        return Qt::TopEdge;
    case htBottom:
        return Qt::BottomEdge;
    case htTopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case htTopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case htBottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case htBottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return {};
    }
}

Qt::CursorShape cursorOf(int code) {
    switch (code) {
    case htLeft:
    case htRight:
        return Qt::SizeHorCursor;
    case htTop:
    case htBottom:
        return Qt::SizeVerCursor;
    case htTopLeft:
    case htBottomRight:
        return Qt::SizeFDiagCursor;
    default:
        // This also covers the top-right and bottom-left corners; callers pass only frame-edge
        // codes here.
        return Qt::SizeBDiagCursor;
    }
}

} // namespace

CaptionButtonRow LayoutCaptionButtons(const CaptionMetrics& metrics,
                                      const std::array<bool, CaptionSlotCount>& visible) {
    CaptionButtonRow row;
    row.Size = metrics.ButtonSize();
    row.YOffset = metrics.ButtonYOffset();
    // With the default metrics (Caption 18) the size is 13 and the offset 1. With close, maximise
    // and minimise allowed, the distances are 13, 28 and 43, then 58 for roll-up, 73 for both the
    // hidden reserved slot and stay on top, and 88 for a hidden help slot.
    int distance = row.Size;
    for (std::size_t k = 0; k < row.Slots.size(); ++k) {
        row.Slots[k] = {distance, visible[k], false};
        if (visible[k])
            distance += row.Size + 2;
    }
    return row;
}

std::array<bool, CaptionSlotCount> CaptionButtonsOf(Qt::WindowFlags flags) {
    // Roll-up and stay on top are always shown and the reserved slot never is; the other buttons
    // follow the window's hints.
    return {
        flags.testFlag(Qt::WindowCloseButtonHint),
        flags.testFlag(Qt::WindowMaximizeButtonHint),
        flags.testFlag(Qt::WindowMinimizeButtonHint),
        true,
        false,
        true,
        flags.testFlag(Qt::WindowContextHelpButtonHint),
    };
}

int WindowManagerCaptionWidth(const QString& title) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    // A button is estimated as the title font's height plus 8. A 16-pixel font gives 24, so 2 * (3
    // * 24 + 8) = 160 pixels are added to the wider of the two title widths.
    const int button = metrics.height() + 8;
    return std::max(metrics.horizontalAdvance(title),
                    QFontMetrics(CaptionFont()).horizontalAdvance(title)) +
           2 * (3 * button + 8);
}

int WholeCaptionWidth(const QWidget* window) {
    const CaptionMetrics metrics;
    const QString title = window->windowTitle();
    return std::max(
        CaptionWidthFor(title, metrics,
                        LayoutCaptionButtons(metrics, CaptionButtonsOf(window->windowFlags()))),
        WindowManagerCaptionWidth(title));
}

TRect CaptionButtonRect(int slot, int width, const CaptionMetrics& metrics,
                        const CaptionButtonRow& buttons) {
    const CaptionButton& b = buttons.Slots[static_cast<std::size_t>(slot)];
    // In a window 200 wide with the default metrics, close lies at left 200 - 4 - 13 = 183 and top
    // 4 + 1 = 5, so its right edge meets the inner edge of the frame.
    int left = width - metrics.FrameX - b.Distance;
    int top = metrics.FrameY + buttons.YOffset;
    return {left, top, left + buttons.Size, top + buttons.Size};
}

int CaptionHitTest(QPoint point, QSize size, const CaptionMetrics& m,
                   const CaptionButtonRow& buttons, bool resizable) {
    const int x = point.x();
    const int y = point.y();
    const int w = size.width();
    const int h = size.height();
    if (x < 0 || y < 0 || x >= w || y >= h)
        return htNowhere;
    if (resizable) {
        // Corners reach along their edges, so they are easy to grab.
        const int grip = m.Caption;
        const bool left = x < m.FrameX;
        const bool right = x >= w - m.FrameX;
        const bool top = y < m.FrameY;
        const bool bottom = y >= h - m.FrameY;
        const bool nearLeft = x < grip;
        const bool nearRight = x >= w - grip;
        const bool nearTop = y < grip;
        const bool nearBottom = y >= h - grip;
        if ((top && nearLeft) || (left && nearTop))
            return htTopLeft;
        if ((top && nearRight) || (right && nearTop))
            return htTopRight;
        if ((bottom && nearLeft) || (left && nearBottom))
            return htBottomLeft;
        if ((bottom && nearRight) || (right && nearBottom))
            return htBottomRight;
        if (left)
            return htLeft;
        if (right)
            return htRight;
        if (top)
            return htTop;
        if (bottom)
            return htBottom;
    }
    // The margins are {4, 21, 4, 4} by default, since Band is 18 + 4 - 2 = 20.
    const QMargins margins = m.Margins();
    if (x >= margins.left() && x < w - margins.right() && y >= margins.top() &&
        y < h - margins.bottom())
        return htClient;
    if (y >= margins.top())
        return htNowhere; // the frame of a window that keeps its size
    // Only the caption band is left here, including the top frame rows of a fixed-size window. The
    // icon check uses strict bounds, so its square is 4 < x < 20 and 4 < y < 20 by default.
    if (x > m.FrameX && x < m.FrameX + m.SmallIconX && y > m.FrameY && y < m.FrameY + m.SmallIconY)
        return htSystemIcon;
    for (int k = 0; k < CaptionSlotCount; ++k) {
        if (!buttons.Slots[static_cast<std::size_t>(k)].Visible)
            continue;
        if (CaptionButtonRect(k, w, m, buttons).Contains(x, y))
            return htSystemIcon | (k + 1);
    }
    return htCaption;
}

QEvent::Type TSawfishCaption::InstalledEventType() {
    // The type is registered once, on the first call, and every later call returns the same type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

TSawfishCaption::TSawfishCaption(Form* owner)
    : TSawfishCaption(owner, owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {}

TSawfishCaption* TSawfishCaption::Attach(QWidget* window) {
    return new TSawfishCaption(window, false);
}

TSawfishCaption::TSawfishCaption(QWidget* window, bool stayOnTop)
    : QObject(window), window_(window), stayOnTop_(stayOnTop) {
    // The window says it goes before it ends its children, this caption
    // among them; from then on nothing of it may be touched.
    connect(window, &QObject::destroyed, this, [this] { window_ = nullptr; });
    BasicInit();
}

void TSawfishCaption::BasicInit() {
    active_ = true;
    colors_ = CaptionColorsOf(window_->palette());
    rolledUp_ = false;
    buttons_ = LayoutCaptionButtons(metrics_, CaptionButtonsOf(window_->windowFlags()));

    // Other code relies on the order of the actions: ShowSystemMenu enables entries 0, 1, 2 and 4
    // by index, and the separator is entry 3.
    auto* menu = new QMenu(window_);
    systemMenu_ = menu;
    connect(menu->addAction(QStringLiteral("Wiederherstellen")), &QAction::triggered, this,
            [this] { Restore(); });
    connect(menu->addAction(QStringLiteral("Minimieren")), &QAction::triggered, this,
            [this] { Minimize(); });
    connect(menu->addAction(QStringLiteral("Maximieren")), &QAction::triggered, this,
            [this] { Maximize(); });
    menu->addSeparator();
    connect(menu->addAction(QString::fromUtf8("Schließen")), &QAction::triggered, this,
            [this] { ButtonPressed(csClose); });

    // These are saved before anything is changed, so the destructor can put the window's own
    // values back.
    savedMargins_ = window_->contentsMargins();
    savedMouseTracking_ = window_->hasMouseTracking();
    setSkinMargins(window_, metrics_.Margins());
    // Tracking lets moves made without a held button reach MouseMove, which keeps the edge cursor
    // current.
    window_->setMouseTracking(true);
    setWindowFlagInPlace(window_, Qt::FramelessWindowHint, true);
    window_->installEventFilter(this);
    window_->update();
}

TSawfishCaption::~TSawfishCaption() {
    // The menu is a child of the window; the QPointer is empty if the window's end already deleted
    // it.
    delete systemMenu_.data();
    // Gone with its window: nothing of the window is left to put back.
    if (!window_)
        return;
    window_->removeEventFilter(this);
    if (rolledUp_)
        Unroll();
    // Unroll resizes the window, and a handler of that resize may end it, so window_ is checked
    // again.
    if (!window_)
        return;
    if (edgeCursor_)
        window_->unsetCursor();
    window_->setMouseTracking(savedMouseTracking_);
    setSkinMargins(window_, savedMargins_);
    setWindowFlagInPlace(window_, Qt::FramelessWindowHint, false);
}

int TSawfishCaption::NCHITTEST(QPoint point) const {
    if (!window_)
        return htNowhere;
    return CaptionHitTest(point, window_->size(), metrics_, buttons_, Resizable());
}

bool TSawfishCaption::Resizable() const {
    // A fixed-size window (equal minimum and maximum size) shows no resize edges, and neither does
    // a maximised or full-screen one.
    return window_->minimumSize() != window_->maximumSize() &&
           !(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

void TSawfishCaption::RepaintCaption() {
    // This repaints only the frame and band, the region outside the contents rectangle.
    if (window_)
        window_->update(QRegion(window_->rect()) - window_->contentsRect());
}

void TSawfishCaption::ButtonPressed(int slot) {
    if (!window_)
        return;
    switch (slot) {
    case csClose:
        window_->close();
        break;
    case csMaximize:
        if (window_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
            Restore();
        else
            Maximize();
        break;
    case csMinimize:
        if (window_->isMinimized())
            Restore();
        else
            Minimize();
        break;
    case csRollUp:
        RollUp(!rolledUp_);
        break;
    case csStayOnTop:
        stayOnTop_ = !stayOnTop_;
        setWindowFlagInPlace(window_, Qt::WindowStaysOnTopHint, stayOnTop_);
        break;
    default:
        break;
    }
}

// Maximise and restore unroll first, from the button and the system menu
// alike: a window maximised while rolled up would otherwise shrink to
// its old height at the next unroll.
void TSawfishCaption::Maximize() {
    // Unroll resizes the window and may end it, and this caption with it; alive guards the next
    // step.
    QPointer<TSawfishCaption> alive(this);
    Unroll();
    if (alive && window_)
        window_->showMaximized();
}

void TSawfishCaption::Restore() {
    QPointer<TSawfishCaption> alive(this);
    Unroll();
    if (alive && window_)
        window_->showNormal();
}

void TSawfishCaption::Minimize() {
    if (window_)
        window_->showMinimized();
}

void TSawfishCaption::RollUp(bool up) {
    if (!window_ || up == rolledUp_)
        return;
    QPointer<TSawfishCaption> alive(this);
    QLayout* layout = window_->layout();
    // Set before the resize, so any call made while the resize runs sees the new state and returns
    // at the guard above.
    rolledUp_ = up;
    if (up) {
        savedHeight_ = window_->height();
        savedMinimumSize_ = window_->minimumSize();
        // The layout would hold the window at its contents' height.
        if (layout) {
            savedConstraint_ = layout->sizeConstraint();
            layout->setSizeConstraint(QLayout::SetNoConstraint);
        }
        // A minimum height of 0 lets the window shrink to the caption alone: 18 + 2 * 4 = 26
        // pixels by default.
        window_->setMinimumSize(savedMinimumSize_.width(), 0);
        window_->resize(window_->width(), metrics_.Caption + 2 * metrics_.FrameY);
    } else {
        window_->resize(window_->width(), savedHeight_);
        if (!alive || !window_)
            return;
        window_->setMinimumSize(savedMinimumSize_);
        if (layout && savedConstraint_ >= 0)
            layout->setSizeConstraint(static_cast<QLayout::SizeConstraint>(savedConstraint_));
    }
    if (alive)
        RepaintCaption();
}

void TSawfishCaption::ShowSystemMenu(QPoint globalPos) {
    if (!systemMenu_ || !window_)
        return;
    const QList<QAction*> actions = systemMenu_->actions();
    const bool zoomedOrIconic =
        window_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized);
    // Restore is offered when the window is maximised, minimised or rolled up; the other entries
    // follow their buttons.
    actions[0]->setEnabled(zoomedOrIconic || rolledUp_);
    actions[1]->setEnabled(buttons_.Slots[csMinimize].Visible && !window_->isMinimized());
    actions[2]->setEnabled(buttons_.Slots[csMaximize].Visible && !window_->isMaximized());
    actions[4]->setEnabled(buttons_.Slots[csClose].Visible);
    systemMenu_->popup(globalPos);
}

void TSawfishCaption::ReleaseButton() {
    if (capturedButton_ == 0 && !dragPending_)
        return;
    if (capturedButton_ != 0)
        buttons_.Slots[static_cast<std::size_t>(capturedButton_ - 1)].Pressed = false;
    capturedButton_ = 0;
    dragPending_ = false;
    RepaintCaption();
}

void TSawfishCaption::ShowEdgeCursor(int code) {
    if (IsFrameEdgeHit(code)) {
        // Our own setCursor sets that attribute too, hence the edgeCursor_ check.
        if (!edgeCursor_ && window_->testAttribute(Qt::WA_SetCursor))
            return; // the window shows a cursor of its own
        window_->setCursor(cursorOf(code));
        edgeCursor_ = true;
    } else if (edgeCursor_) {
        window_->unsetCursor();
        edgeCursor_ = false;
    }
}

bool TSawfishCaption::MousePress(QMouseEvent* event, bool doubleClick) {
    if (event->button() != Qt::LeftButton)
        return false;
    // A new press clears any capture that a lost release left behind.
    ReleaseButton();
    const int code = NCHITTEST(event->position().toPoint());
    // A double click on the caption is consumed even when there is no maximise button.
    if (doubleClick && code == htCaption) {
        if (buttons_.Slots[csMaximize].Visible)
            ButtonPressed(csMaximize);
        return true;
    }
    if (code == htSystemIcon) {
        // The menu opens at the icon's left edge, just below the caption band.
        ShowSystemMenu(
            window_->mapToGlobal(QPoint(metrics_.FrameX, metrics_.FrameY + metrics_.Caption)));
        return true;
    }
    if (IsCaptionButtonHit(code)) {
        // code & 15 is slot + 1, so capturedButton_ is 1-based and 0 stays free to mean none.
        capturedButton_ = code & 15;
        buttons_.Slots[static_cast<std::size_t>(capturedButton_ - 1)].Pressed = true;
        RepaintCaption();
        return true;
    }
    if (IsFrameEdgeHit(code)) {
        if (QWindow* handle = window_->windowHandle())
            handle->startSystemResize(edgesOf(code));
        return true;
    }
    if (code == htCaption) {
        // The move waits until MouseMove passes the drag distance, so a double click does not
        // start a move.
        dragPending_ = true;
        dragStart_ = event->globalPosition().toPoint();
        return true;
    }
    return false;
}

bool TSawfishCaption::MouseMove(QMouseEvent* event) {
    const bool leftHeld = event->buttons() & Qt::LeftButton;
    if (!leftHeld) {
        // The release went elsewhere (a popup, another window).
        ReleaseButton();
        ShowEdgeCursor(NCHITTEST(event->position().toPoint()));
        return false;
    }
    if (dragPending_) {
        if ((event->globalPosition().toPoint() - dragStart_).manhattanLength() >=
            QApplication::startDragDistance()) {
            dragPending_ = false;
            if (QWindow* handle = window_->windowHandle())
                handle->startSystemMove();
        }
        return true;
    }
    // While a button is held, moves are swallowed so the window does not see a drag.
    return capturedButton_ != 0;
}

bool TSawfishCaption::MouseRelease(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return false;
    dragPending_ = false;
    // Only a press the caption saw ends here; any other release belongs
    // to the window.
    if (capturedButton_ == 0)
        return false;
    // A button fires only when the release lands on the same button it was pressed on; a release
    // elsewhere just cancels the press.
    const int slot = capturedButton_ - 1;
    buttons_.Slots[static_cast<std::size_t>(slot)].Pressed = false;
    capturedButton_ = 0;
    const QPoint p = event->position().toPoint();
    const bool onButton =
        CaptionButtonRect(slot, window_->width(), metrics_, buttons_).Contains(p.x(), p.y());
    QPointer<TSawfishCaption> alive(this);
    if (onButton)
        ButtonPressed(slot);
    // The button may have closed the window and ended the caption with it.
    if (alive)
        RepaintCaption();
    return true;
}

bool TSawfishCaption::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_)
        return false;
    const QEvent::Type type = event->type();
    if (type == InstalledEventType()) {
        // This is the probe from TSawfishManager::AddWindow; accepting and consuming it reports
        // that this window already has a caption.
        event->accept();
        return true;
    }
    switch (type) {
    case QEvent::Paint: {
        auto* paint = static_cast<QPaintEvent*>(event);
        const QRegion nonClient = QRegion(window_->rect()) - window_->contentsRect();
        // A paint that misses the frame and band is left to the window alone.
        if (!paint->region().intersects(nonClient))
            return false;
        // The window paints itself first; frame and caption go on top.
        static_cast<QObject*>(window_.data())->event(event);
        if (window_) {
            QPainter painter(window_);
            DrawCaption(painter);
        }
        return true;
    }
    case QEvent::MouseButtonPress:
        return MousePress(static_cast<QMouseEvent*>(event), false);
    case QEvent::MouseButtonDblClick:
        return MousePress(static_cast<QMouseEvent*>(event), true);
    case QEvent::MouseMove:
        return MouseMove(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return MouseRelease(static_cast<QMouseEvent*>(event));
    case QEvent::Leave:
        ShowEdgeCursor(htNowhere);
        return false;
    case QEvent::ActivationChange:
        active_ = window_->isActiveWindow();
        // Drops the cached tab so it is made again from the new state.
        InvalidateTab();
        RepaintCaption();
        return false;
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
    case QEvent::UngrabMouse:
        // A held press or pending drag is dropped here, since nothing would end it otherwise.
        ReleaseButton();
        return false;
    case QEvent::PaletteChange:
        colors_ = CaptionColorsOf(window_->palette());
        InvalidateTab();
        RepaintCaption();
        return false;
    case QEvent::WindowTitleChange:
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::WindowStateChange:
        RepaintCaption();
        return false;
    default:
        return false;
    }
}
