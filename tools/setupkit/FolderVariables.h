// The folder variables setup stores before it reads Setup.ini (ProgramFiles, WinDir, the Start
// menu and desktop folders, ...). The Windows build asks the running system, as setup does; the
// native build, which has no Windows to ask, uses the folders of a typical English Windows XP.
#pragma once

#include <string>

class SettingsTable;

namespace setupkit {

// Stores every folder variable and SetupDir (the setup folder as a Windows path).
void storeFolderVariables(const std::string& setupFolder, SettingsTable& settings);
// The CommonFiles variable, which setup stores after the GENERAL_INFO keys.
std::string commonFilesFolder();
// True when the folders are this system's own rather than stand-ins.
bool foldersAreLive();

}  // namespace setupkit
