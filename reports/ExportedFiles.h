#pragma once
// Opening a written export with the user's program (browser, spreadsheet).
// The reports know no desktop: the window layer installs the opener (the
// shell-open stand-in); without one nothing is opened.

#include <functional>
#include <memory>

#include "Ansi.h"
#include "Streams.h"

class CPrintBase;

using ExportedFileOpener = std::function<void(const AnsiString& fileName)>;
// Installs opener and returns the one before.
ExportedFileOpener SetExportedFileOpener(ExportedFileOpener opener);
void OpenExportedFile(const AnsiString& fileName);

// An exported HTML page: the shared head, the body the list writes line by
// line, the shared foot. The body grows as one text (a list has a line per
// cell, tens of thousands of them), and the page is written in one go.
class HtmlPage {
public:
    // A line joined from its parts, ended by CR LF.
    template <typename... Parts> void Add(const Parts&... parts) {
        (append(parts), ...);
        append("\r\n");
    }
    // The three lines that open a row with its id and class and the
    // highlight on mouse-over: <tr valign=top class=C ID="id" ...>.
    void RowStart(const AnsiString& id, const char* rowClass);
    // Replaces fileName with head, body and foot (head and foot by the
    // report's own writers).
    void Save(CPrintBase& report, const AnsiString& fileName) const;

private:
    // The pieces are copied by CopyFewBytes, not by the string's own append
    // (see there why).
    template <size_t N> void append(const char (&text)[N]) { append(text, N - 1); }
    void append(const AnsiString& text) { append(text.data(), text.size()); }
    void append(const char* text) { append(text, CountChars(text)); }
    void append(const char* text, size_t count) {
        if (count > capacity_ - size_)
            grow(count);
        CopyFewBytes(body_.get() + size_, text, count);
        size_ += count;
    }
    void grow(size_t count);

    std::unique_ptr<char[]> body_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};
