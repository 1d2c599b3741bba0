#pragma once
// The self-painted caption bar and frame of a top-level window. The window
// is made frameless; the frame and the caption band become its contents
// margins, painted by us after the window's own paint: a shaded frame, a
// band dark in the caption colour on the left and light on the right with
// a slanted, beaded tab between, the icon, the title and our own buttons
// (close, maximise, minimise, roll up, stay on top, help). Mouse presses
// on the caption move the window, on the frame resize it, on the icon open
// the system menu; everything else reaches the window as before.
//
// A caption lives as a child of its window and so ends with it.

#include <QEvent>
#include <QFont>
#include <QImage>
#include <QMargins>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <array>

#include "Canvas.h"

class Form;
class QPainter;
class QPalette;
class QtCanvas;
class QWidget;
class QMouseEvent;

// The measures of frame and caption, in pixels.
struct CaptionMetrics {
    int FrameX = 4;
    int FrameY = 4;
    int Caption = 18;
    int SmallIconX = 16;
    int SmallIconY = 16;

    int ButtonSize() const { return Caption <= 15 ? Caption : Caption - 5; }
    int ButtonYOffset() const { return Caption > 15 ? 1 : 0; }
    // The caption band's height, measured from the window's top edge.
    int Band() const { return Caption + FrameY - 2; }
    // Room the frame and band take around the window's contents.
    QMargins Margins() const { return {FrameX, Band() + 1, FrameX, FrameY}; }
};

struct CaptionColors {
    TColor Active = 0;
    TColor Inactive = 0;
    TColor ActiveText = 0;
    TColor InactiveText = 0;
};
CaptionColors CaptionColorsOf(const QPalette& palette);

// Slots of the caption buttons, right to left; a slot's number is the
// button's identity everywhere.
enum CaptionSlot {
    csClose = 0,
    csMaximize = 1,
    csMinimize = 2,
    csRollUp = 3,
    csReserved = 4,
    csStayOnTop = 5,
    csHelp = 6,
    CaptionSlotCount = 7,
};

struct CaptionButton {
    int Distance = 0; // from the right frame edge to the button's left edge
    bool Visible = false;
    bool Pressed = false;
};

struct CaptionButtonRow {
    std::array<CaptionButton, CaptionSlotCount> Slots;
    int Size = 0;
    int YOffset = 0;
};

// Visible buttons side by side from the right, two pixels apart; a hidden
// slot shares its distance with the next visible one.
CaptionButtonRow LayoutCaptionButtons(const CaptionMetrics& metrics,
                                      const std::array<bool, CaptionSlotCount>& visible);
// The buttons a caption shows for a window with these flags.
std::array<bool, CaptionSlotCount> CaptionButtonsOf(Qt::WindowFlags flags);
// The square of a slot in a window width pixels wide.
TRect CaptionButtonRect(int slot, int width, const CaptionMetrics& metrics,
                        const CaptionButtonRow& buttons);

// What a point of the window is.
enum : int {
    htNowhere = 0,
    htClient = 1,
    htCaption = 2,
    htLeft = 10,
    htRight = 11,
    htTop = 12,
    htTopLeft = 13,
    htTopRight = 14,
    htBottom = 15,
    htBottomLeft = 16,
    htBottomRight = 17,
    // The icon; a button answers htSystemIcon | (slot + 1).
    htSystemIcon = 512,
};
constexpr bool IsCaptionButtonHit(int code) {
    return (code & 0xFFF0) == htSystemIcon && code != htSystemIcon;
}
constexpr bool IsFrameEdgeHit(int code) {
    return code >= htLeft && code <= htBottomRight;
}

// The hit code of point (window coordinates) in a window of size. The
// edges count only while the window can be resized; a corner reaches the
// caption height along both of its edges.
int CaptionHitTest(QPoint point, QSize size, const CaptionMetrics& metrics,
                   const CaptionButtonRow& buttons, bool resizable);

// colour shaded along the caption's curve: at x alone for y < 0, else at
// x and y together. Channels are truncated toward zero.
TColor GetColor(TColor color, double x, double y);
// An n x n shaded square at (x, y), light at the top left; pressed
// mirrors the shading.
void DrawSquare(Canvas& canvas, int x, int y, int n, TColor color, bool pressed);
// A straight blend from the pixel at x1 to the one at x2 on row y (and
// down column x from y1 to y2), the last pixel equal to the far end.
void AntiAliasX(Canvas& canvas, int x1, int x2, int y);
void AntiAliasY(Canvas& canvas, int x, int y1, int y2);

// The font of a caption's title.
QFont CaptionFont();
// The narrowest window whose caption shows title whole: the frame, the
// icon, the title, the tab's beads and then the buttons.
int CaptionWidthFor(const QString& title, const CaptionMetrics& metrics,
                    const CaptionButtonRow& buttons);
// The same for a title bar drawn by the window manager, which we can only
// estimate: the title in the desktop's title font, bold, between room for
// three buttons on either side (some centre the title).
int WindowManagerCaptionWidth(const QString& title);
// The narrowest window width that shows window's title whole, in our
// caption and in the window manager's.
int WholeCaptionWidth(const QWidget* window);

class TSawfishCaption : public QObject {
    Q_OBJECT
public:
    // The caption a form carries itself; it starts on top exactly when the
    // form stays on top.
    explicit TSawfishCaption(Form* owner);
    // A caption for any suitable window, made its child.
    static TSawfishCaption* Attach(QWidget* window);
    ~TSawfishCaption() override;

    // Every caption accepts this event; a window that accepts it has one.
    static QEvent::Type InstalledEventType();

    QWidget* Window() const { return window_; }
    const CaptionMetrics& Metrics() const { return metrics_; }
    const CaptionButtonRow& Buttons() const { return buttons_; }
    bool Active() const { return active_; }
    bool StayOnTop() const { return stayOnTop_; }
    bool RolledUp() const { return rolledUp_; }
    int SavedHeight() const { return savedHeight_; }
    // 1-based slot of the button held down, 0 when none.
    int CapturedButton() const { return capturedButton_; }
    QMenu* SystemMenu() const { return systemMenu_; }
    // Decorated tab, redrawn only when invalidated.
    const QImage& TabBitmap() const { return tabBitmap_; }

    int NCHITTEST(QPoint point) const;
    void ButtonPressed(int slot);
    // Opens the system menu at the global position.
    void ShowSystemMenu(QPoint globalPos);
    // Paints frame and caption on a painter over the whole window.
    void DrawCaption(QPainter& painter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSawfishCaption(QWidget* window, bool stayOnTop);
    void BasicInit();
    void PaintButtons(QtCanvas& canvas, int width);
    void PaintTab(int band);
    void InvalidateTab() { tabBitmap_ = QImage(); }
    void RepaintCaption();
    bool Resizable() const;
    bool MousePress(QMouseEvent* event, bool doubleClick);
    bool MouseMove(QMouseEvent* event);
    bool MouseRelease(QMouseEvent* event);
    void ReleaseButton();
    void ShowEdgeCursor(int code);
    void Maximize();
    void Restore();
    void Minimize();
    void RollUp(bool up);
    void Unroll() { RollUp(false); }

    QPointer<QWidget> window_;
    QImage captionBitmap_;
    QImage tabBitmap_;
    bool active_ = true;
    CaptionColors colors_;
    TColor baseColor_ = 0;
    CaptionButtonRow buttons_;
    CaptionMetrics metrics_;
    int capturedButton_ = 0;
    bool stayOnTop_ = false;
    bool rolledUp_ = false;
    int savedHeight_ = 0;
    QSize savedMinimumSize_;
    int savedConstraint_ = -1;
    QPointer<QMenu> systemMenu_;
    // The window's state before it was skinned, put back when the caption
    // goes while its window stays.
    QMargins savedMargins_;
    bool savedMouseTracking_ = false;
    bool edgeCursor_ = false;
    // A press on the caption that becomes a move once it drags.
    bool dragPending_ = false;
    QPoint dragStart_;
};
