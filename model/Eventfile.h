#pragma once
// The event file ("*.pat"): one event with its posts, patrols, results,
// category and memo texts and its sponsor settings. Files of format
// versions 0 to 5 are read; version 5 is written.
//
// Version 5, little-endian: int32 -1 (marker), int32 5, the title (stream
// string), int32 method (0 "Rangpunkte", 1 "Prozentual"), the post list
// block, the patrol list block, the category text, the memo text (stream
// strings), and an options tree "Options" in the DataStore format holding
// "Sponsor" with "Picture", "Start" and "Rang". Older versions lack, from
// the end: the options (4), the texts (3), the method (1 and 2); version 0
// has no marker and no version and starts with the title's byte count.
//
// File names are the file system's own (UTF-8) bytes; every text meant for
// the user is Windows-1252 like all text of the program.

#include <cstdint>
#include <string>

#include "Ansi.h"
#include "Dataclasses.h"
#include "Dstore.h"
#include "FileCalls.h"
#include "Streams.h"

// The format version written.
inline constexpr int32_t kEventFileVersion = 5;

// The contents of one event. The lists own their records; a window that
// keeps its own long-lived lists takes a read event's records over with
// SwapRecords, which leaves its lists' filters as they are.
struct EventData {
    AnsiString Titel;
    int32_t Methode = 0; // 0 "Rangpunkte", 1 "Prozentual"
    PostenListe Posten;
    StarterListe Starter;
    // The whole category list and the whole memo, each line followed by
    // CR LF.
    AnsiString Kategorien;
    AnsiString Zusatzinfo;
    // The sponsor picture's file name, and whether the start list and the
    // ranking list show it.
    AnsiString SponsorBild;
    bool SponsorStart = false;
    bool SponsorRang = false;
};

// How a read or a write went.
struct EventFileResult {
    bool Ok = false;
    // Reading: the file comes from a newer version of the program and was
    // not read; Message asks the user to update.
    bool NewerVersion = false;
    // Reading: the format version of the file, once it is known.
    int32_t Version = -1;
    // Why it failed, in German, ready for a message box; "" on success.
    AnsiString Message;
    // Reading, on success: what the user must know about a file that was
    // read only in part (its options were cut off); "" for a whole file.
    // Writing, on success: why the previous file could not be kept as the
    // backup; "" when it was.
    AnsiString Warning;

    // Files before version 4 hold no category and memo texts: the caller
    // keeps the ones it has.
    bool HasTexts() const { return Version >= 4; }
};

// Reads an event file into event, which should be fresh: the lists are
// replaced, the other fields set (from a file without texts the texts stay
// as event held them; a file without options gives empty sponsor
// settings, and so does a file cut inside its options, which Warning then
// tells). Never throws. On failure event holds whatever was read and is
// meant to be thrown away: the caller replaces the open event only when Ok.
// The results are not yet linked to their patrols: the caller brings the
// lists in line (SyncAllValueLists) once the event is where it stays.
EventFileResult ReadEventFile(const std::string& fileName, EventData& event);

// Writes the event in version 5 so that the last good file survives any
// failure, through ReplaceFile: the previous file stays under the backup
// name (BackupFileName), a symbolic link is written through. Never
// throws. calls is for tests that count or break the file calls.
EventFileResult WriteEventFile(const std::string& fileName, const EventData& event,
                               FileCalls& calls = SystemFileCalls());

// The same formats on a stream, at its position; Message says what failed
// without naming a file.
EventFileResult ReadEvent(Stream& s, EventData& event);
EventFileResult WriteEvent(Stream& s, const EventData& event);

// The sponsor settings in an options tree, below its root at
// "Sponsor*Picture" (dsString), "Sponsor*Start" and "Sponsor*Rang"
// (dsBool); missing nodes are created with empty values. Both raise
// Exception when a node on the way has another type.
void WriteSponsorOptions(DataStore& options, const EventData& event);
void ReadSponsorOptions(DataStore& options, EventData& event);

// The name under which a save keeps the previous file: the extension of
// the last path component replaced by "bak", or ".bak" appended when that
// component has none. "/x/Test.pat" gives "/x/Test.bak".
std::string BackupFileName(const std::string& fileName);

// The address the newer-version message points to.
inline constexpr const char* kDownloadPage = "https://www.kavalkado.example/software/download.php";
