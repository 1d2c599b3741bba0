#pragma once
// Putting a new version of a file under its name so that nothing is lost
// whenever the save stops: a killed program, a full disk, a pulled USB
// stick, a file system without hard links. At every moment the name holds
// the complete old or the complete new file, and once a backup exists one
// stays there.

#include <functional>
#include <string>

#include "Ansi.h"
#include "FileCalls.h"
#include "Streams.h"

struct FileReplaceResult {
    // The new bytes are under the name and on the disk.
    bool Ok = false;
    // Why it failed, with the system's reason, in German; on success a
    // warning the user should still read (the backup could not be made),
    // or "".
    AnsiString Message;
};

// Puts what write writes into the stream it is given under fileName;
// write returns whether that is complete. A symbolic link is followed and
// its target written, the link stays as it is. The contents go into a new
// temporary file
// beside the target, named target + ".tmp" and six letters or digits,
// which is synced; then the previous file becomes the backup
// (BackupFileName of the target) by a second name or, where the file
// system has no hard links, a synced copy, under a temporary name renamed
// over the old backup; then the new file is renamed into place and the
// folder synced. The new file keeps the permissions of the previous one.
// Temporary files of that pattern left by an interrupted save are removed
// first. A failure to keep the previous version as the backup does not stop
// the save (the new data matter more), but is told in Message. Contents
// that write calls incomplete replace nothing and leave Message "" for the
// caller to fill; an exception from write leaves no file and passes on.
FileReplaceResult ReplaceFile(const std::string& fileName,
                              const std::function<bool(Stream&)>& write,
                              FileCalls& calls = SystemFileCalls());

// Whether a folder entry is a temporary file that a save of the file named
// baseName (last component only) makes or left behind. Older versions of the
// program named them baseName + ".tmp" and a number, which this covers too.
bool IsTemporaryFileOf(const std::string& entry, const std::string& baseName);
