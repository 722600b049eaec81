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

// Whether a folder or registry key is there before setup runs. The Windows build looks; the
// native build takes the folder variables' folders with their parents, and the keys every
// Windows has (SOFTWARE and the other standard keys below a root but none below HKCR, and
// SOFTWARE\Microsoft\Windows\CurrentVersion with its Uninstall and SharedDLLs keys).
bool folderExistsBefore(const std::string& path, const SettingsTable& settings);
bool keyExistsBefore(const std::string& root, const std::string& path);

}  // namespace setupkit
