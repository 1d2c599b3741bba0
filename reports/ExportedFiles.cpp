#include "ExportedFiles.h"

#include "Printbase.h"
#include "StringList.h"

namespace {
ExportedFileOpener& opener() {
    static ExportedFileOpener current;
    return current;
}
} // namespace

ExportedFileOpener SetExportedFileOpener(ExportedFileOpener next) {
    ExportedFileOpener previous = std::move(opener());
    opener() = std::move(next);
    return previous;
}

void OpenExportedFile(const AnsiString& fileName) {
    if (opener())
        opener()(fileName);
}

void HtmlPage::RowStart(const AnsiString& id, const char* rowClass) {
    Add("<tr valign=top class=", rowClass, " ID=\"", id, "\"");
    Add("onmouseover=\"setClass(", id, ",'attention')\"");
    Add("onmouseout=\"setClass(", id, ",'", rowClass, "')\">");
}

void HtmlPage::Save(CPrintBase& report, const AnsiString& fileName) const {
    StringList head, foot;
    report.HtmlWriteHead(&head);
    report.HtmlWriteFoot(&foot);
    FileStream file(fileName, FileStream::Mode::Create);
    for (const AnsiString& part : {head.Text(), body_, foot.Text()})
        file.WriteBuffer(part.data(), static_cast<int64_t>(part.size()));
    CloseExportFile(file);
}
