#pragma once
// Where the program keeps its own files. Paths are in the file system's
// encoding.

#include <string>

// True when files can be created in dir.
bool IsWritableDirectory(const std::string& dir);

// The settings file: beside the program file and named after it with the
// extension ".ini" while that folder is writable, otherwise
// "kavalkado/kavalkado.ini" in the user's configuration folder (which is
// then created). The same name serves for reading and for writing.
std::string SettingsFileName(const std::string& programPath, const std::string& userConfigDir);

// The user's home folder: $HOME where it is an absolute path, else the
// user's entry in the password database; "" when neither is known.
std::string UserHomeFolder();

// The user's data folder: $XDG_DATA_HOME where it is an absolute path (a
// relative one is to be ignored), else ".local/share" in the home folder.
// Raises Exception when no home folder is known.
std::string UserDataFolder();

// Makes every missing folder of path, open to the user only: what the
// program keeps there holds the riders' addresses. Folders that are there
// already stay as they are. Raises Exception naming the folder that cannot
// be made, and why.
void MakePrivateFolders(const std::string& path);
