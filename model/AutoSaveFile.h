#pragma once
// Where the automatic save puts an event the user has not given a file of
// its own yet. Such an event is called "noname.pat" or "unbenannt.pat";
// saved under that name in the folder the program was started from, each
// unnamed event would replace the one before. Instead each gets a file of
// its own in the user's data folder. Paths are in the file system's
// encoding.

#include <ctime>
#include <string>

#include "Ansi.h"

// "kavalkado/AutoSave/" under dataHome (UserDataFolder), ending in "/".
// Folders of it that are missing are made, open to the user only (raises
// Exception when one cannot be made).
std::string AutoSaveFolder(const std::string& dataHome);

// An event's title made safe as the name of its file, without extension
// (for the auto-save's file, and the name offered for a new event): no
// folder separators, colons or other characters file systems refuse, no
// leading dot or "-", no trailing dot or blank, at most 60 characters; ""
// when nothing is left.
AnsiString FileNameOfTitle(const AnsiString& title);

// A new file in folder (ending in "/") for an event with that title, saved
// at when: FileNameOfTitle ("unbenannt" when that is empty), a blank, the
// time as "2026-12-13_14-05" and ".pat". When a file of that name or its
// backup exists already, " (2)", " (3)" and so on go before the extension:
// the name is never that of another event's file.
std::string NewAutoSaveFileName(const std::string& folder, const AnsiString& title,
                                const std::tm& when);
