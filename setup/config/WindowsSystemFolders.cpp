// Shell folders by their identifiers, the Windows folders and the CurrentVersion values.
#include "setup/config/WindowsSystemFolders.h"

#include "common/ModuleFileName.h"
#include "common/Registry.h"
#include "common/WindowsVersion.h"

#include <windows.h>
#include <shlobj.h>

// The identifiers are the system's own numbers, passed on unchanged.
static_assert(static_cast<int>(ShellFolder::Desktop) == CSIDL_DESKTOP &&
                  static_cast<int>(ShellFolder::Programs) == CSIDL_PROGRAMS &&
                  static_cast<int>(ShellFolder::StartUp) == CSIDL_STARTUP &&
                  static_cast<int>(ShellFolder::StartMenu) == CSIDL_STARTMENU &&
                  static_cast<int>(ShellFolder::CommonStartMenu) == CSIDL_COMMON_STARTMENU &&
                  static_cast<int>(ShellFolder::CommonPrograms) == CSIDL_COMMON_PROGRAMS &&
                  static_cast<int>(ShellFolder::CommonStartUp) == CSIDL_COMMON_STARTUP &&
                  static_cast<int>(ShellFolder::CommonDesktop) == CSIDL_COMMON_DESKTOPDIRECTORY,
              "shell folder identifiers");

bool WindowsSystemFolders::isNT() const { return WindowsVersion().isNT(); }

std::string WindowsSystemFolders::shellFolder(ShellFolder id) const {
    // Asked for as a path, not as an item list turned into one: the shell then parses the path
    // back into an item list level by level, 2 to 4 ms a folder under Wine against 0.5 ms, and
    // every run of setup asks for eight folders before its first window. Each folder here is a
    // file-system folder (the desktop's identifier gives the desktop directory), so the paths
    // are the same. A folder that does not exist (S_FALSE) gave no item list either.
    char path[MAX_PATH] = {};
    if (SHGetFolderPathA(nullptr, static_cast<int>(id), nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
        return {};
    path[MAX_PATH - 1] = '\0';
    return path;
}

std::string WindowsSystemFolders::windowsFolder() const { return windowsDirectory(); }

std::string WindowsSystemFolders::systemFolder() const { return systemDirectory(); }

bool WindowsSystemFolders::currentVersionText(const std::string& valueName,
                                              std::string& text) const {
    return readRegistryText("Microsoft\\Windows\\CurrentVersion", valueName, text);
}
