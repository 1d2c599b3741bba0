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
