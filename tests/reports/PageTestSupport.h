#pragma once
// Finding what a report drew on a recording canvas. Pages are drawn 400
// pixels wide, so one unit is one pixel and positions read as units.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "RecordingCanvas.h"

inline constexpr int kPageWidth = 400;

struct DrawnText {
    std::string text;
    int left, top, right;
    int height;
    unsigned style;
};

template <typename Report> std::vector<DrawnText> drawPage(Report& report, int page) {
    RecordingCanvas canvas(kPageWidth, 565);
    report.PrintPage(page, kPageWidth, 565, &canvas);
    std::vector<DrawnText> out;
    for (const CanvasRecord* r : canvas.Find(CanvasRecord::Text))
        out.push_back(
            {r->text, r->rect.Left, r->rect.Top, r->rect.Right, r->font.Height, r->font.Style});
    return out;
}

// The texts equal to text, in drawing order.
inline std::vector<DrawnText> textsOf(const std::vector<DrawnText>& drawn,
                                      const std::string& text) {
    std::vector<DrawnText> out;
    for (const DrawnText& d : drawn)
        if (d.text == text)
            out.push_back(d);
    return out;
}

// The one text equal to text (a failure when there is none or more).
inline DrawnText textOf(const std::vector<DrawnText>& drawn, const std::string& text) {
    const std::vector<DrawnText> found = textsOf(drawn, text);
    EXPECT_EQ(found.size(), 1u) << "text \"" << text << "\"";
    return found.empty() ? DrawnText{text, -1, -1, -1, 0, 0} : found.front();
}
