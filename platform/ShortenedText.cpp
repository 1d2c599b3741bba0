#include "ShortenedText.h"

#include <algorithm>

#include "Canvas.h"

AnsiString FitText(Canvas& canvas, const AnsiString& text, int room) {
    const int width = canvas.TextWidth(text);
    if (width <= room)
        return text;
    // As many characters as fit at the text's mean width, one of them
    // given up for the ellipsis: mostly a character or two off.
    const auto share = static_cast<size_t>(std::max(room, 0)) * text.size() / width;
    return ShortenedText(
        text, [&](const AnsiString& s) { return canvas.TextWidth(s) <= room; },
        share > 1 ? share - 1 : 1);
}

AnsiString ShrinkTextInto(Canvas& canvas, const AnsiString& text, double room, int smallest,
                          bool shorten, int& width) {
    int height = canvas.Font.Height;
    while (width > room && height > smallest) {
        height = std::clamp(static_cast<int>(height * room / width), smallest, height - 1);
        canvas.Font.Height = height;
        width = canvas.TextWidth(text);
    }
    if (width <= room || !shorten)
        return text;
    AnsiString shortened =
        ShortenedText(text, [&](const AnsiString& s) { return canvas.TextWidth(s) <= room; });
    width = canvas.TextWidth(shortened);
    return shortened;
}
