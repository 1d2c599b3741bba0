#pragma once
// The first text record of a recording canvas with exactly that text.

#include "RecordingCanvas.h"

inline const CanvasRecord* findText(const RecordingCanvas& canvas, const AnsiString& text) {
    for (const CanvasRecord* r : canvas.Find(CanvasRecord::Text))
        if (r->text == text)
            return r;
    return nullptr;
}
