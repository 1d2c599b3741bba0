#pragma once
// Whether the texts of a page keep clear of each other: boxes from a
// recording canvas (text cells) or from pdftotext -bbox (ink from the tops
// of the capitals to the descenders), and the pairs that overlap.

#include <string>
#include <vector>

#include "PdfWords.h"
#include "RecordingCanvas.h"

struct TextBox {
    std::string text;
    double left, top, right, bottom;
};

inline std::vector<TextBox> canvasBoxes(const RecordingCanvas& canvas) {
    std::vector<TextBox> boxes;
    for (const CanvasRecord* r : canvas.Find(CanvasRecord::Text))
        if (!r->text.empty())
            boxes.push_back({r->text, double(r->rect.Left), double(r->rect.Top),
                             double(r->rect.Right), double(r->rect.Bottom)});
    return boxes;
}

// The texts, and the lines and pictures that texts must keep clear of too:
// a line as a box as high as its pen is wide.
inline std::vector<TextBox> drawnBoxes(const RecordingCanvas& canvas) {
    std::vector<TextBox> boxes = canvasBoxes(canvas);
    for (const CanvasRecord* r : canvas.Find(CanvasRecord::Line)) {
        const double width = std::max(r->pen.Width, 1);
        boxes.push_back({"[line]", double(std::min(r->from.x, r->to.x)),
                         std::min(r->from.y, r->to.y) - width / 2,
                         double(std::max(r->from.x, r->to.x)),
                         std::max(r->from.y, r->to.y) + width / 2});
    }
    for (const CanvasRecord* r : canvas.Find(CanvasRecord::StretchDraw))
        boxes.push_back({"[picture]", double(r->rect.Left), double(r->rect.Top),
                         double(r->rect.Right), double(r->rect.Bottom)});
    return boxes;
}

inline std::vector<TextBox> wordBoxes(const std::vector<Word>& words) {
    std::vector<TextBox> boxes;
    for (const Word& w : words)
        boxes.push_back({w.text, w.xMin, w.yMin, w.xMax, w.yMax});
    return boxes;
}

// "a / b" for every two boxes on one line (sharing more than lineShare of
// the smaller height) that are less than gap apart side by side, or
// overlap.
inline std::vector<std::string> crowdedPairs(const std::vector<TextBox>& boxes, double lineShare,
                                             double gap) {
    std::vector<std::string> pairs;
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const TextBox& a = boxes[i];
            const TextBox& b = boxes[j];
            const double shared = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            const double smaller = std::min(a.bottom - a.top, b.bottom - b.top);
            if (shared <= lineShare * smaller)
                continue;
            const double apart = std::max(a.left, b.left) - std::min(a.right, b.right);
            if (apart < gap)
                pairs.push_back(a.text + " / " + b.text);
        }
    return pairs;
}

// The words of a PDF page that reach past an edge of its A4 sheet, one
// to a line with their ends, for a failure message.
inline std::string wordsOffThePage(const std::vector<Word>& words) {
    std::string off;
    for (const Word& w : words)
        if (w.xMin < 0 || w.xMax > 595.28)
            off +=
                "  " + w.text + " " + std::to_string(w.xMin) + ".." + std::to_string(w.xMax) + "\n";
    return off;
}

// The pairs one to a line, for a failure message.
inline std::string joined(const std::vector<std::string>& pairs) {
    std::string all;
    for (const std::string& p : pairs)
        all += "  " + p + "\n";
    return all;
}

// A canvas cell holds about a sixth of its height above the capitals and a
// fifth below the baseline, so lines whose cells share up to a third of
// their height do not touch; texts side by side keep a unit apart.
inline std::vector<std::string> crowdedOnCanvas(const RecordingCanvas& canvas, double unit) {
    return crowdedPairs(canvasBoxes(canvas), 1.0 / 3, unit);
}

// The word boxes hold the ink; words of one text stand a blank apart, texts
// at least a point.
inline std::vector<std::string> crowdedInPdf(const std::vector<Word>& words) {
    return crowdedPairs(wordBoxes(words), 0, 1);
}
