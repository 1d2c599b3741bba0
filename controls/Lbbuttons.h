#pragma once
// What the painted button draws with, apart from the control itself so the
// face can be painted on any canvas: the styles, the predefined colour
// styles, the face painter and the worker that times the hover fade-out.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "Canvas.h"

enum TLbButtonStyle { bsNormal, bsEncarta, bsModern, bsOld, bsShape, bsQuicken };

enum TLbColorStyle {
    lcsCustom,
    lcsGold,
    lcsChrome,
    lcsBlue,
    lcsRed,
    lcsUltraFlat1,
    lcsUltraFlat2,
    lcsUltraFlatXP,
    lcsAqua,
    lcsDefault,
    lcsQuicken,
};

enum TLbButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

enum TLbButtonKind {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll,
};

// The styles whose face is painted over a key colour that is then left
// out, so the background shows through the corners.
constexpr TColor LbTransparentKey = 0xFF00FF;
constexpr bool IsTransparentStyle(TLbButtonStyle style) {
    return style == bsModern || style == bsShape || style == bsQuicken;
}

// Fills in the colours of a predefined style. FontColor becomes black and
// the three flags false first; lcsCustom then leaves the six colours as
// the caller had them.
void GetPreDefinedColors(TLbColorStyle Style, TColor& Color, TColor& LightColor,
                         TColor& ShadowColor, TColor& ColorWhenDown, TColor& HotTrackColor,
                         TColor& FontColor, bool& Flat, bool& Modern, bool& Quicken);

// Where caption and glyph go on a face.
struct LbFaceLayout {
    AnsiString caption; // shortened to fit unless word-wrapped
    TRect textRect;
    unsigned textFlags = 0;
    TPoint glyph;
    int textHeight = 0;
    int textWidth = 0; // side layouts: the caption's width plus its gap, 0 without caption
};

// Lays out caption and glyph on a face of Width by Height with the given
// press offset; width measures text in the face's font, lineHeight is one
// line of it.
LbFaceLayout LbLayoutFace(int Width, int Height, int pressOffset, int glyphWidth, int glyphHeight,
                          bool WordWrap, TLbButtonStyle Style, TLbButtonLayout Layout,
                          TAlignment Alignment, const AnsiString& Caption,
                          const TextWidthFunction& width, int lineHeight);

// Paints a whole button face on (0, 0) to (Width, Height): background,
// frame, caption, glyph and, with HasPopup, the pop-up arrow. FadeStep
// (0..8) is the weight in eighths of HotTrackColor in the face. The glyph
// is a strip of NumGlyphs images: normal, disabled, pressed, hot. NoFill
// leaves the background unfilled for every style but bsShape. Leaves pen,
// brush and font as its last step set them.
void LbPaintButton(Canvas& Canvas, int Width, int Height, int FadeStep, int NumGlyphs,
                   const TBitmap& Glyph, bool Down, bool Hot, bool NoFill, bool Enabled, bool Flat,
                   bool WordWrap, bool HasPopup, TLbButtonStyle Style, TColor Color,
                   TColor ColorWhenDown, TColor HotTrackColor, TColor LightColor,
                   TColor ShadowColor, const TFont& Font, TLbButtonLayout Layout,
                   AnsiString Caption, TAlignment Alignment);

// The fade-out's clock: a thread that, while resumed, sleeps 30 ms and then
// calls tick, again and again. tick runs on the worker and must only hand
// the step over to the user-interface thread. A new worker is suspended.
// Terminate (and the destructor) stop it at once, even in mid-sleep, and
// wait for it; a worker told to stop is never parked again.
class TLbButtonThread {
public:
    static constexpr int StepMilliseconds = 30;

    explicit TLbButtonThread(std::function<void()> tick);
    ~TLbButtonThread();
    TLbButtonThread(const TLbButtonThread&) = delete;
    TLbButtonThread& operator=(const TLbButtonThread&) = delete;

    void Resume();
    // Parks the worker; a tick already on its way may still arrive.
    void Suspend();
    bool Suspended() const;
    void Terminate();

private:
    void Execute();

    std::function<void()> tick_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool running_ = false;
    bool stop_ = false;
    std::thread thread_;
};
