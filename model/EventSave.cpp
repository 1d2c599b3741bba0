#include "EventSave.h"

#include <filesystem>
#include <system_error>

#include "ProgramFiles.h"

namespace {

std::string withClosingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The last component of a path.
std::string bareName(const std::string& fileName) {
    const size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// Writes one file with the progress text in the status line; tells the
// user when it failed.
bool writeFile(EventSaveWindow& window, const std::string& fileName, const EventData& event,
               const std::string& backupDirectory) {
    window.SetStatusText(
        Utf8ToAnsi("Daten werden gespeichert nach " + fileName + "   Bitte warten ......."));
    const EventFileResult result = WriteEventFile(fileName, event);
    if (result.Ok) {
        if (!result.Warning.empty()) // saved, but the backup could not be kept
            window.ShowMessage(result.Warning);
        return true;
    }
    if (!backupDirectory.empty() && fileName.find(backupDirectory) != std::string::npos)
        window.ShowMessage(Utf8ToAnsi("Sicherungskopie nach " + backupDirectory +
                                      " nicht möglich. Bitte den Ordner prüfen oder die Option "
                                      "ausschalten.\n") +
                           result.Message);
    else
        window.ShowMessage(result.Message);
    return false;
}

} // namespace

bool SaveEventFile(EventSaveWindow& window, const std::string& fileName, const EventData& event) {
    const AnsiString statusBefore = window.StatusText();
    const std::string backupDirectory = withClosingSlash(window.BackupDirectory());

    const bool saved = writeFile(window, fileName, event, backupDirectory);
    if (saved)
        window.MarkSaved();

    // An empty backup folder lies in every path: no copy then.
    if (window.IsBackupEnabled() && fileName.find(backupDirectory) == std::string::npos) {
        std::error_code ignored; // a folder that cannot be made fails the copy, which says so
        std::filesystem::create_directories(backupDirectory, ignored);
        writeFile(window, backupDirectory + bareName(fileName), event, backupDirectory);
    }

    window.SetStatusText(statusBefore);
    return saved;
}

std::string DefaultBackupDirectory() {
    return withClosingSlash(UserHomeFolder()) + "Kavalkado-Sicherung/";
}
