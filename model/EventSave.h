#pragma once
// Saving the open event the way the main window does it: a progress text
// in the status line while the file is written, a message for every
// failure, the event marked saved when its file was written, and, when the
// backup switch is on, a second copy in the backup folder.

#include <string>

#include "Ansi.h"
#include "Eventfile.h"

// What the save needs of the main window.
class EventSaveWindow {
public:
    virtual ~EventSaveWindow() = default;
    // The text of the status line. A new text must be on the screen when
    // SetStatusText returns: the save holds up the event loop.
    virtual AnsiString StatusText() = 0;
    virtual void SetStatusText(const AnsiString& text) = 0;
    // A message box with an OK button.
    virtual void ShowMessage(const AnsiString& text) = 0;
    // The event counts as saved (no unsaved changes) from now on.
    virtual void MarkSaved() = 0;
    // Whether every save also writes a copy into the backup folder, and
    // that folder ("" for none).
    virtual bool IsBackupEnabled() = 0;
    virtual std::string BackupDirectory() = 0;
};

// Saves the event under fileName (WriteEventFile, so the previous file
// stays under its backup name) and returns whether that file was written.
// Only that result marks the event saved. When the backup switch is on and
// fileName does not lie in the backup folder, the same event is then saved
// as a copy under the backup folder and fileName's last component; the
// folder is created when it is missing. Each file that cannot be written is
// reported in a message box, as is a save that could not keep its backup;
// the copy's result changes nothing else.
bool SaveEventFile(EventSaveWindow& window, const std::string& fileName, const EventData& event);

// The backup folder of the user: "Kavalkado-Sicherung" in the home folder,
// with a closing "/".
std::string DefaultBackupDirectory();
