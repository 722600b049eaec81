// The system setupkit explains a setup folder for. The Windows build asks the running system, as
// setup does; the native build, which has no Windows to ask, answers with the folders of a
// typical English Windows XP.
#pragma once

#include <string>

class SettingsTable;
class SystemFolders;

namespace setupkit {

// What the load sequence asks for the folder variables.
const SystemFolders& targetSystem();
// The setup folder as setup would see it, the SetupDir variable: its full path on Windows, a
// stand-in on Linux (where it lies is up to the user anyway).
std::string setupDirOf(const std::string& folder);
// True when the folders are this system's own rather than stand-ins.
bool foldersAreLive();

// Whether a folder or registry key is there before setup runs. The Windows build looks; the
// native build takes the folder variables' folders with their parents, and the keys every
// Windows has (SOFTWARE and the other standard keys below a root but none below HKCR, and
// SOFTWARE\Microsoft\Windows\CurrentVersion with its Uninstall and SharedDLLs keys).
bool folderExistsBefore(const std::string& path, const SettingsTable& settings);
bool keyExistsBefore(const std::string& root, const std::string& path);

}  // namespace setupkit
