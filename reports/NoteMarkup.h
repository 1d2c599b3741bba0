#pragma once
// The notes at the foot of the post sheet: lines of text with the tags
// <B>, </B>, <I> and </I> (in either case) switching bold and italic on and
// off. A style stays set past the end of its line, into the lines below.

#include <cstddef>
#include <vector>

#include "Ansi.h"
#include "Canvas.h"

// Text of a line from byte begin to end, shown in style.
struct MarkupRun {
    size_t begin = 0;
    size_t end = 0;
    TFontStyles style = 0;
};

// The line's text between its tags, in the styles the tags set from the
// style the line starts in; style then holds the style the line leaves.
// Text that only looks like a tag ("<x>") is text.
std::vector<MarkupRun> MarkupRuns(const AnsiString& line, TFontStyles& style);

// The lines broken so that none is wider than width units in "Arial"
// cellHeight units high, starting regular: between words, the blanks at a
// break dropped, and inside a word longer than a line. The tags take no
// room and none is lost. Every line gives at least one.
std::vector<AnsiString> WrapMarkupLines(const std::vector<AnsiString>& lines, double width,
                                        double cellHeight);
