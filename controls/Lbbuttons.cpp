/*
 * Draws the painted button and times its fade. GetPreDefinedColors turns a colour style into
 * colours and flags. LbPaintButton paints onto a canvas in a fixed order: background, frame, then
 * caption and glyph placed by LbLayoutFace using the canvas's own text measures, then the pop-up
 * arrow. The painting functions keep no state between calls. TLbButtonThread is the stateful part:
 * its worker shares a running flag and a stop flag with the caller under one mutex, and while
 * resumed it calls tick every StepMilliseconds with that lock released.
 */
#include "Lbbuttons.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "ResourceBitmaps.h"

void GetPreDefinedColors(TLbColorStyle Style, TColor& Color, TColor& LightColor,
                         TColor& ShadowColor, TColor& ColorWhenDown, TColor& HotTrackColor,
                         TColor& FontColor, bool& Flat, bool& Modern, bool& Quicken) {
    // These four are reset on every call, so a style that sets nothing keeps none of the previous
    // style's flags; the five colours are reset only by the styles that call set.
    FontColor = clBlack;
    Flat = false;
    Modern = false;
    Quicken = false;
    auto set = [&](TColor color, TColor light, TColor shadow, TColor down, TColor hot) {
        Color = color;
        LightColor = light;
        ShadowColor = shadow;
        ColorWhenDown = down;
        HotTrackColor = hot;
    };
    switch (Style) {
    case lcsCustom:
        break;
    case lcsGold:
        set(0x00C0C0, 0x00FFFF, 0x008080, clNone, 0x00DFDF);
        Modern = true;
        break;
    case lcsChrome:
        set(0xC0C0C0, 0xFFFFFF, 0x808080, clNone, clNone);
        Modern = true;
        break;
    case lcsBlue:
        set(0xFF8000, 0xFFFF00, 0xFF0000, clNone, clNone);
        Modern = true;
        break;
    case lcsRed:
        set(0x0000FF, 0xC0C0FF, 0x0000C0, clNone, clNone);
        Modern = true;
        break;
    case lcsUltraFlat1:
        set(clBtnFace, 0xB59284, 0xB59284, 0xB59284, 0xDED3D6);
        Flat = true;
        break;
    case lcsUltraFlat2:
        set(clBtnFace, 0x000000, 0x000000, 0x24DABC, 0x8CF6E4);
        Flat = true;
        break;
    case lcsUltraFlatXP:
        set(0xD1D8DB, 0xB59284, 0xB59285, 0xB59285, 0xD2BDB6);
        Flat = true;
        break;
    case lcsAqua:
        set(0xECCE94, 0xFCE6D4, 0x000000, clNone, clNone);
        Modern = true;
        break;
    case lcsDefault:
        set(clBtnFace, 0xFFFFFF, 0x808080, clNone, clNone);
        break;
    case lcsQuicken:
        set(0x603000, 0xC0C0C0, 0xC0C0C0, 0xAD6529, 0xCEAE9C);
        FontColor = clWhite;
        Quicken = true;
        break;
    }
}

namespace {

// Only side layouts take the glyph's width off the caption's width, because only there do glyph
// and text share a row.
bool IsSideLayout(TLbButtonLayout layout) {
    return layout == blGlyphLeft || layout == blGlyphRight;
}

// Per channel c (1 - t) + h t with t = step / 8, truncated.
TColor BlendColor(TColor c, TColor h, int step) {
    // Step 0 gives c and step 8 gives h. At step 4, t is 0.5, so channels 200 and 100 give 150.
    double t = step / 8.0;
    auto mix = [&](int a, int b) { return static_cast<int>(std::trunc(a * (1.0 - t) + b * t)); };
    return RgbColor(mix(GetRValue(c), GetRValue(h)), mix(GetGValue(c), GetGValue(h)),
                    mix(GetBValue(c), GetBValue(h)));
}

// Thirty-two bands from one colour to the other, top to bottom.
void GradientFill(Canvas& canvas, TColor from, TColor to, int left, int top, int right,
                  int bottom) {
    TPenStyle oldPen = canvas.Pen.Style;
    canvas.Pen.Style = psClear;
    from = canvas.ColorToRGB(from);
    to = canvas.ColorToRGB(to);
    int h = bottom - top;
    double r = GetRValue(from), g = GetGValue(from), b = GetBValue(from);
    // The steps are divided by 31, so the colour reaches the target colour at i = 31.
    double dr = (GetRValue(to) - r) / 31.0;
    double dg = (GetGValue(to) - g) / 31.0;
    double db = (GetBValue(to) - b) / 31.0;
    for (int i = 0; i <= 31; ++i) {
        int bandTop = top + i * h / 31;
        // Each band is one row taller than its step, so truncation leaves no gap; the next band
        // paints over the overlap. With h = 62, band i covers top+2i up to top+2i+3.
        int bandBottom = std::min(bandTop + h / 31 + 1, bottom);
        canvas.Brush.SetColor(RgbColor(static_cast<int>(std::trunc(r)),
                                       static_cast<int>(std::trunc(g)),
                                       static_cast<int>(std::trunc(b))));
        canvas.FillRect({left, bandTop, right, bandBottom});
        r += dr;
        g += dg;
        b += db;
    }
    canvas.Pen.Style = oldPen;
}

// Image sourceX of the strip, gw by gh, drawn with its bottom-left colour
// left out. The picture starts as a copy of the strip's first image, so a
// source beyond the strip shows that one.
void DrawGlyph(Canvas& canvas, const TBitmap& glyph, int x, int y, int sourceX, int gw, int gh) {
    if (gw <= 0 || gh <= 0 || glyph.Empty())
        return;
    TBitmap picture = glyph.Copy(0, 0, gw, gh);
    // Pasting at -sourceX brings image sourceX of the strip to x = 0 of the picture. For example,
    // sourceX 32 picks the third of several 16-wide images.
    picture.Paste(glyph, -sourceX, 0);
    picture.Transparent = true;
    picture.SetTransparentColor(clDefault);
    canvas.Draw(x, y, picture);
}

void Line(Canvas& canvas, int x0, int y0, int x1, int y1) {
    canvas.MoveTo(x0, y0);
    canvas.LineTo(x1, y1);
}

} // namespace

LbFaceLayout LbLayoutFace(int Width, int Height, int p, int gw, int gh, bool WordWrap,
                          TLbButtonStyle Style, TLbButtonLayout Layout, TAlignment Alignment,
                          const AnsiString& Caption, const TextWidthFunction& width,
                          int lineHeight) {
    LbFaceLayout out;
    switch (Alignment) {
    case taLeftJustify:
        out.textFlags = DT_WORDBREAK;
        break;
    case taRightJustify:
        out.textFlags = DT_WORDBREAK | DT_RIGHT;
        break;
    case taCenter:
        out.textFlags = DT_WORDBREAK | DT_CENTER;
        break;
    }

    // This keeps 4 pixels of margin on each side. With Width 75 and a side glyph 16 wide, w is 67
    // - 20 = 47.
    int w = Width - 8;
    if (IsSideLayout(Layout) && Style != bsShape && gw > 0)
        w -= gw + 4;
    w = std::max(w, 0);

    out.caption = Caption;
    // The caption loses one character from its end at a time until it fits, so it ends up empty if
    // even one character is wider than w.
    if (!WordWrap)
        while (!out.caption.empty() && width(out.caption) > w)
            out.caption.pop_back();

    TextLayout measured =
        LayoutText(out.caption, {0, 0, w, 0}, DT_CALCRECT | DT_WORDBREAK, width, lineHeight);
    int th = measured.bounds.Bottom;
    int tw = 0;
    // The +4 is the gap between the caption and the glyph, and it is counted only when there is a
    // caption to separate.
    if (IsSideLayout(Layout) && !out.caption.empty())
        tw = measured.bounds.Right + 4;
    out.textHeight = th;
    out.textWidth = tw;

    if (Style == bsShape) {
        // A shape face centres the glyph without the press offset and centres the text over the
        // whole face.
        out.glyph = {(Width - gw) / 2, (Height - gh) / 2};
        out.textRect = {p, (Height - th) / 2 + p, Width, Height};
        out.textFlags = DT_CENTER | DT_WORDBREAK;
        return out;
    }

    int tx = 0, ty = 0, gx = 0, gy = 0;
    switch (Layout) {
    case blGlyphLeft:
        tx = p + 4 + (gw > 0 ? gw + 4 : 0);
        ty = (Height - th) / 2 + p;
        gy = (Height - gh) / 2 + p;
        gx = p + 4;
        if (!WordWrap) {
            if (Alignment == taRightJustify)
                gx = Width - 4 - gw - tw + p;
            else if (Alignment == taCenter)
                gx = (Width - gw) / 2 + p - tw / 2;
        }
        break;
    case blGlyphRight:
        tx = p + 4;
        ty = (Height - th) / 2 + p;
        gy = (Height - gh) / 2 + p;
        // Without alignment the glyph follows the text straight away, because tw already holds the
        // 4-pixel gap.
        gx = tx + tw;
        if (!WordWrap) {
            if (Alignment == taRightJustify)
                gx = Width - 4 + p - gw;
            else if (Alignment == taCenter)
                gx = (Width - gw) / 2 + p + tw / 2;
        }
        break;
    case blGlyphTop:
    case blGlyphBottom: {
        // Glyph and caption are centred as one stack. With Height 50, th 13 and gh 16, total is
        // 33, so the stack starts at row 8.
        int total = th + (gh > 0 ? gh + 4 : 0);
        tx = p + 4;
        if (Alignment == taLeftJustify)
            gx = p + 4;
        else if (Alignment == taRightJustify)
            gx = Width - gw - 4 + p;
        else
            gx = (Width - gw) / 2 + p;
        if (Layout == blGlyphTop) {
            gy = (Height - total) / 2 + p;
            ty = (Height - total) / 2 + gh + p;
        } else {
            ty = (Height - total) / 2 + p;
            gy = (Height - total) / 2 + th + p;
        }
        break;
    }
    }
    out.glyph = {gx, gy};
    out.textRect = {tx, ty, tx + w, ty + th};
    return out;
}

void LbPaintButton(Canvas& Canvas, int Width, int Height, int FadeStep, int NumGlyphs,
                   const TBitmap& Glyph, bool Down, bool Hot, bool NoFill, bool Enabled, bool Flat,
                   bool WordWrap, bool HasPopup, TLbButtonStyle Style, TColor Color,
                   TColor ColorWhenDown, TColor HotTrackColor, TColor LightColor,
                   TColor ShadowColor, const TFont& Font, TLbButtonLayout Layout,
                   AnsiString Caption, TAlignment Alignment) {
    if (!Enabled)
        Down = false;
    // A pressed face moves its content down and right by one pixel. bsEncarta instead shows the
    // press with a bold caption.
    int p = (Down && Style != bsEncarta) ? 1 : 0;

    TColor face = Canvas.ColorToRGB(Color);
    // The hover blend is applied first, so a ColorWhenDown set below replaces it while the button
    // is pressed.
    if (Enabled && HotTrackColor != clNone)
        face = BlendColor(face, Canvas.ColorToRGB(HotTrackColor), FadeStep);
    // A system colour given for the pressed face is resolved like the
    // others, so every later step works with a plain colour.
    if (Down && ColorWhenDown != clNone)
        face = Canvas.ColorToRGB(ColorWhenDown);

    // Background.
    if (Style == bsShape) {
        // The rectangle runs from -1 to Width + 1, so its outline falls outside the face and every
        // pixel is filled with the key colour.
        Canvas.Brush.SetColor(LbTransparentKey);
        Canvas.Rectangle(-1, -1, Width + 1, Height + 1);
    } else if (!NoFill) {
        switch (Style) {
        case bsNormal:
        case bsEncarta:
        case bsOld:
            Canvas.Brush.SetColor(face);
            Canvas.Rectangle(-1, -1, Width + 1, Height + 1);
            break;
        case bsModern:
            // The top quarter fades from the light colour into the face, and the rest fades back
            // out. Both fills keep 2 pixels clear for the frame.
            GradientFill(Canvas, LightColor, face, 2, 2, Width - 2, Height / 4 + p);
            GradientFill(Canvas, face, LightColor, 2, Height / 4 + p, Width - 2, Height - 1);
            break;
        default:
            break;
        }
    }
    // Brush is now clear, so the frame's Rectangle and RoundRect calls below draw outlines only.
    Canvas.Brush.Style = bsClear;

    // Frame.
    switch (Style) {
    case bsModern:
        Canvas.Pen.Color = Down ? ShadowColor : face;
        Canvas.Rectangle(1, 1, Width - 1, Height - 1);
        Canvas.Pen.Color = ShadowColor;
        Canvas.RoundRect(0, 0, Width, Height, 6, 6);
        break;
    case bsQuicken:
        Canvas.Pen.Style = psClear;
        // bsQuicken gets its face fill here instead of in the background step, as a rounded shape.
        Canvas.Brush.SetColor(face);
        Canvas.RoundRect(0, 1, Width, Height, 4, 4);
        Canvas.Brush.Style = bsClear;
        Canvas.Pen.Style = psSolid;
        Canvas.Pen.Color = ShadowColor;
        Line(Canvas, 4, 0, Width - 5, 0);
        Line(Canvas, 4, Height - 1, Width - 5, Height - 1);
        break;
    case bsNormal:
    case bsEncarta:
    case bsOld:
        // An enabled flat button gets a frame only while it is hot or pressed. A disabled button
        // gets one only when it is not flat.
        if (!((Enabled && (!Flat || Hot || Down)) || (!Enabled && !Flat)))
            break;
        if (Style == bsOld) {
            Canvas.Pen.Color = ShadowColor;
            if (!Down) {
                Canvas.MoveTo(Width - 2, 0);
                Canvas.LineTo(Width - 2, Height - 2);
                Canvas.LineTo(0, Height - 2);
            } else {
                Canvas.MoveTo(1, Height - 3);
                Canvas.LineTo(1, 1);
                Canvas.LineTo(Width - 2, 1);
            }
        }
        {
            TColor outer = Style == bsOld ? cl3DDkShadow : ShadowColor;
            // Pressing swaps the light and dark edges, so the frame looks sunken.
            Canvas.Pen.Color = Down ? outer : LightColor;
            Canvas.MoveTo(0, Height - 1);
            Canvas.LineTo(0, 0);
            Canvas.LineTo(Width - 1, 0);
            Canvas.Pen.Color = Down ? LightColor : outer;
            Canvas.LineTo(Width - 1, Height - 1);
            Canvas.LineTo(Style == bsOld ? -1 : 0, Height - 1);
        }
        break;
    case bsShape:
        break;
    }

    // Caption and glyph.
    Canvas.Font = Font;
    if (Style == bsEncarta && Down)
        Canvas.Font.Style |= fsBold;
    int gh = Glyph.Height();
    // NumGlyphs 0 gives gw 0, and DrawGlyph then draws nothing.
    int gw = NumGlyphs > 0 ? Glyph.Width() / NumGlyphs : 0;
    int index = 0;
    if (!Enabled) {
        index = 1;
    } else {
        if (Hot && NumGlyphs > 3)
            index = 3;
        // This is checked after the hot index, so pressed wins over hot. With NumGlyphs 4 and a
        // strip 64 wide, a pressed hot button uses index 2, which is sourceX 32.
        if (Down && NumGlyphs > 2)
            index = 2;
    }

    LbFaceLayout layout = LbLayoutFace(
        Width, Height, p, gw, gh, WordWrap, Style, Layout, Alignment, Caption,
        [&](std::string_view s) { return Canvas.TextWidth(AnsiString(s)); },
        Canvas.TextHeight(Caption));
    // The disabled caption colour is fixed whatever the font had. bsShape keeps its own font
    // colour.
    if (Style != bsShape && !Enabled)
        Canvas.Font.Color = 0x808080;
    TRect textRect = layout.textRect;
    Canvas.DrawText(layout.caption, textRect, layout.textFlags);
    DrawGlyph(Canvas, Glyph, layout.glyph.x, layout.glyph.y, index * gw, gw, gh);

    if (HasPopup) {
        TBitmap arrow = LoadBitmapResource("LBARROW");
        arrow.Transparent = true;
        Canvas.Draw(Width - 11, Height / 2 - 1, arrow);
    }
}

TLbButtonThread::TLbButtonThread(std::function<void()> tick) : tick_(std::move(tick)) {
    // thread_ is declared last, so the mutex, the condition variable and the flags are built
    // before the worker starts. Execute waits until running_ is set, so a new worker starts
    // parked.
    thread_ = std::thread([this] { Execute(); });
}

TLbButtonThread::~TLbButtonThread() {
    // Stop is set before the join, so a worker that is sleeping or parked returns and the join
    // cannot hang.
    Terminate();
    if (thread_.joinable())
        thread_.join();
}

void TLbButtonThread::Resume() {
    {
        std::lock_guard lock(mutex_);
        // Once stopped, a worker is never run again; Resume then does nothing.
        if (stop_)
            return;
        running_ = true;
    }
    wake_.notify_all();
}

void TLbButtonThread::Suspend() {
    // There is no notify here: the worker sees the cleared flag when its sleep ends, skips the
    // tick and parks again.
    std::lock_guard lock(mutex_);
    running_ = false;
}

bool TLbButtonThread::Suspended() const {
    std::lock_guard lock(mutex_);
    return !running_;
}

void TLbButtonThread::Terminate() {
    {
        // Told to stop before it is woken, so it cannot park again.
        std::lock_guard lock(mutex_);
        stop_ = true;
        running_ = false;
    }
    wake_.notify_all();
}

void TLbButtonThread::Execute() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // The predicate also covers spurious wakeups, so the worker leaves this wait only when it
        // has work or must stop.
        wake_.wait(lock, [this] { return stop_ || running_; });
        if (stop_)
            return;
        // Sleep, but wake at once when told to stop.
        if (wake_.wait_for(lock, std::chrono::milliseconds(StepMilliseconds),
                           [this] { return stop_; }))
            return;
        // This catches a Suspend made during the sleep, so that tick is dropped.
        if (!running_)
            continue;
        // tick runs without the lock, so it may call Resume or Suspend without deadlocking on the
        // same mutex.
        lock.unlock();
        tick_();
        lock.lock();
    }
}
