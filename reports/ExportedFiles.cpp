/*
 * Holds the hook for opening an exported file and the HtmlPage buffer. The body is one growing
 * char array that only ever gets appended to, and Save writes it between the report's head and
 * foot.
 */
#include "ExportedFiles.h"

#include <algorithm>
#include <cstring>

#include "Printbase.h"
#include "StringList.h"

namespace {
ExportedFileOpener& opener() {
    static ExportedFileOpener current;
    return current;
}
} // namespace

ExportedFileOpener SetExportedFileOpener(ExportedFileOpener next) {
    // The old opener is moved out before the new one goes in, so the caller gets it back whole.
    ExportedFileOpener previous = std::move(opener());
    opener() = std::move(next);
    return previous;
}

void OpenExportedFile(const AnsiString& fileName) {
    if (opener())
        opener()(SystemPath(fileName));
}

void HtmlPage::RowStart(std::string_view idPrefix, size_t number, const char* rowClass) {
    // For prefix "r", number 12 and class "odd", this gives the id r12 and a mouse-out that
    // restores class 'odd'.
    Add("<tr valign=top class=", rowClass, " ID=\"", idPrefix, number, "\"");
    Add("onmouseover=\"setClass(", idPrefix, number, ",'attention')\"");
    Add("onmouseout=\"setClass(", idPrefix, number, ",'", rowClass, "')\">");
}

void HtmlPage::Reserve(size_t bytes) {
    // size_ never exceeds capacity_, so this subtraction cannot wrap.
    if (bytes > capacity_ - size_)
        grow(bytes);
}

void HtmlPage::grow(size_t count) {
    // Capacity at least doubles and leaves 64 KiB of spare room; an empty page adding 10 bytes
    // gets 65546.
    const size_t capacity = std::max(2 * capacity_, size_ + count + 64 * 1024);
    auto body = std::make_unique_for_overwrite<char[]>(capacity);
    // Only the bytes written are copied, and the new array is left uninitialised past them; on the
    // first growth body_ may still be null.
    if (size_ != 0)
        std::memcpy(body.get(), body_.get(), size_);
    body_ = std::move(body);
    capacity_ = capacity;
}

void HtmlPage::Save(CPrintBase& report, const AnsiString& fileName) const {
    StringList head, foot;
    report.HtmlWriteHead(&head);
    report.HtmlWriteFoot(&foot);
    FileStream file = CreateExportFile(fileName);
    const AnsiString headText = head.Text();
    file.WriteBuffer(headText.data(), static_cast<int64_t>(headText.size()));
    file.WriteBuffer(body_.get(), static_cast<int64_t>(size_));
    const AnsiString footText = foot.Text();
    file.WriteBuffer(footText.data(), static_cast<int64_t>(footText.size()));
    CloseExportFile(file);
}
