#pragma once
// Opening a written export with the user's program (browser, spreadsheet).
// The reports know no desktop: the window layer installs the opener (the
// shell-open stand-in); without one nothing is opened. The opener gets the
// path in the file system's bytes, made the way the export made them when
// it wrote the file.

#include <charconv>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "Ansi.h"
#include "Printbase.h"
#include "Streams.h"

using ExportedFileOpener = std::function<void(const std::string& systemPath)>;
// Installs opener and returns the one before.
ExportedFileOpener SetExportedFileOpener(ExportedFileOpener opener);
void OpenExportedFile(const AnsiString& fileName);

// An exported HTML page: the shared head, the body the list writes line by
// line, the shared foot. The body grows as one text (a list has a line per
// cell, tens of thousands of them), and the page is written in one go.
//
// The parts of a line are written straight into the body, without a text
// of their own: string literals (their length known when compiled), C
// strings, AnsiStrings and string views, integers in decimal, and parts
// that write themselves (MaxSize() bytes at most, WriteTo(out) returning
// the end) such as Escaped.
class HtmlPage {
public:
    // Data text escaped as HtmlEscape does.
    struct Escaped {
        std::string_view text;
        size_t MaxSize() const { return text.size() * kHtmlEscapeGrowth; }
        char* WriteTo(char* out) const { return WriteHtmlEscaped(out, text); }
    };

    // A line joined from its parts, ended by CR LF.
    template <typename... Parts> void Add(const Parts&... parts) {
        (append(parts), ...);
        append("\r\n");
    }
    // The three lines that open a row with its id (prefix and number) and
    // class and the highlight on mouse-over:
    // <tr valign=top class=C ID="id" ...>.
    void RowStart(std::string_view idPrefix, size_t number, const char* rowClass);
    // Makes room for a body of about this size at once, so that a long list
    // does not move it again and again while it grows.
    void Reserve(size_t bytes);
    // Replaces fileName with head, body and foot (head and foot by the
    // report's own writers).
    void Save(CPrintBase& report, const AnsiString& fileName) const;

private:
    // The pieces are copied by CopyFewBytes, not by the string's own append
    // (see there why).
    template <typename Part> void append(const Part& part) {
        if constexpr (std::is_array_v<Part>) {
            // A string literal: every byte but the closing zero, a count
            // known when compiled.
            constexpr size_t count = std::extent_v<Part> - 1;
            CopyFewBytes(room(count), part, count);
            size_ += count;
        } else if constexpr (std::is_same_v<Part, const char*> || std::is_same_v<Part, char*>) {
            appendBytes(part, CountChars(part));
        } else if constexpr (std::is_integral_v<Part>) {
            static_assert(!std::is_same_v<Part, bool> && !std::is_same_v<Part, char>,
                          "a flag or a character is no number of the page");
            char* at = room(24);
            size_ = static_cast<size_t>(std::to_chars(at, at + 24, part).ptr - body_.get());
        } else if constexpr (requires { part.WriteTo(static_cast<char*>(nullptr)); }) {
            char* at = room(part.MaxSize());
            size_ = static_cast<size_t>(part.WriteTo(at) - body_.get());
        } else {
            appendBytes(part.data(), part.size());
        }
    }
    void appendBytes(const char* text, size_t count) {
        CopyFewBytes(room(count), text, count);
        size_ += count;
    }
    // Where the next count bytes go.
    char* room(size_t count) {
        if (count > capacity_ - size_)
            grow(count);
        return body_.get() + size_;
    }
    void grow(size_t count);

    std::unique_ptr<char[]> body_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};
