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
