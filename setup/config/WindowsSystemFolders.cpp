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
    LPITEMIDLIST list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, static_cast<int>(id), &list)) || list == nullptr)
        return {};
    char path[MAX_PATH] = {};
    const BOOL ok = SHGetPathFromIDListA(list, path);
    CoTaskMemFree(list);  // the shell allocates item lists with the task allocator
    return ok ? std::string(path) : std::string();
}

std::string WindowsSystemFolders::windowsFolder() const { return windowsDirectory(); }

std::string WindowsSystemFolders::systemFolder() const { return systemDirectory(); }

bool WindowsSystemFolders::currentVersionText(const std::string& valueName,
                                              std::string& text) const {
    return readRegistryText("Microsoft\\Windows\\CurrentVersion", valueName, text);
}
