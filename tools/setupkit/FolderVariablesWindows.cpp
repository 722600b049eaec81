// The running system's folders, asked for the way setup asks for them.
#include "tools/setupkit/FolderVariables.h"

#include "setup/config/SettingsTable.h"

#include <windows.h>
#include <shlobj.h>

namespace setupkit {

namespace {

// Fills the settings table with the folders of the running Windows and looks up folders and keys
// where they really are. storeFolderVariables draws on three kinds of source: the shell, the
// registry key named here, and the system calls for the Windows folders. The helpers report no
// errors; a failed lookup yields an empty string, a default or the input itself, and that is what
// gets stored.
const char kCurrentVersionKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

std::string shellFolder(int id) {
    LPITEMIDLIST list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, id, &list)) || list == nullptr) return {};
    char path[MAX_PATH] = {};
    // This fails for shell items that are not file system folders, which then give an empty
    // string. The list belongs to the caller, so it is freed before the result is looked at.
    const BOOL ok = SHGetPathFromIDListA(list, path);
    CoTaskMemFree(list);
    return ok ? std::string(path) : std::string();
}

std::string registryTextOr(const char* valueName, const char* fallback) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCurrentVersionKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return fallback;
    char value[MAX_PATH + 1] = {};  // one byte more: the value need not be terminated
    // Passing the size without the extra byte keeps the final zero intact. A longer value makes
    // the query fail, and the fallback is used.
    DWORD size = MAX_PATH;
    DWORD type = 0;
    const LONG result =
        RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    // Other types hold bytes that are not text. A REG_EXPAND_SZ value is returned with its
    // %variables% unexpanded.
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return fallback;
    return value;
}

std::string windowsFolder(bool system) {
    char path[MAX_PATH] = {};
    const UINT n =
        system ? GetSystemDirectoryA(path, MAX_PATH) : GetWindowsDirectoryA(path, MAX_PATH);
    // When the buffer is too small, these calls return the size they need, so a result of MAX_PATH
    // or more means there is no usable path.
    return n > 0 && n < MAX_PATH ? std::string(path) : std::string();
}

std::string fullPathOf(const std::string& folder) {
    char path[MAX_PATH] = {};
    const DWORD n = GetFullPathNameA(folder.c_str(), MAX_PATH, path, nullptr);
    std::string full = n > 0 && n < MAX_PATH ? std::string(path) : folder;
    while (full.size() > 3 && (full.back() == '\\' || full.back() == '/')) full.pop_back();
    return full;
}

}  // namespace

void storeFolderVariables(const std::string& setupFolder, SettingsTable& settings) {
    OSVERSIONINFOA version{};
    // GetVersionExA fails unless the size is filled in first.
    version.dwOSVersionInfoSize = sizeof version;
    const bool nt = GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    const std::string programs = shellFolder(CSIDL_PROGRAMS);
    settings.set("ProgramFiles", registryTextOr("ProgramFilesDir", "C:\\Program Files"));
    settings.set("SetupDir", fullPathOf(setupFolder));
    settings.set("WinDir", windowsFolder(false));
    settings.set("WinSysDir", windowsFolder(true));
    settings.set("Desktop", shellFolder(CSIDL_DESKTOP));
    settings.set("StartUp", shellFolder(CSIDL_STARTUP));
    settings.set("StartMenu", shellFolder(CSIDL_STARTMENU));
    settings.set("StartMenuPrograms", programs);
    settings.set("AppSCFolder", programs + "\\%OutputProgramGroup%");
    // Only the NT family has separate folders for all users. Elsewhere, or if the version query
    // fails, each Common variable gets the user's own folder.
    const std::string commonPrograms = nt ? shellFolder(CSIDL_COMMON_PROGRAMS) : programs;
    settings.set("CommonDesktop",
                 nt ? shellFolder(CSIDL_COMMON_DESKTOPDIRECTORY) : shellFolder(CSIDL_DESKTOP));
    settings.set("CommonStartUp",
                 nt ? shellFolder(CSIDL_COMMON_STARTUP) : shellFolder(CSIDL_STARTUP));
    settings.set("CommonStartMenu",
                 nt ? shellFolder(CSIDL_COMMON_STARTMENU) : shellFolder(CSIDL_STARTMENU));
    settings.set("CommonStartMenuPrograms", commonPrograms);
    settings.set("CommonAppSCFolder", commonPrograms + "\\%OutputProgramGroup%");
}

std::string commonFilesFolder() {
    return registryTextOr("CommonFilesDir", "C:\\Program Files\\Common Files");
}

bool foldersAreLive() { return true; }

bool folderExistsBefore(const std::string& path, const SettingsTable&) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // The first test is needed because INVALID_FILE_ATTRIBUTES has all bits set and would pass the
    // directory test. A plain file of that name does not count.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool keyExistsBefore(const std::string& root, const std::string& path) {
    // A root other than the three named here is looked up under HKEY_USERS.
    HKEY base = root == "HKCR"   ? HKEY_CLASSES_ROOT
                : root == "HKCU" ? HKEY_CURRENT_USER
                : root == "HKLM" ? HKEY_LOCAL_MACHINE
                                 : HKEY_USERS;
    HKEY key = nullptr;
    // Any failure to open counts as absent, including a key that exists but denies read access.
    if (RegOpenKeyExA(base, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

}  // namespace setupkit
