// Stand-in folders and keys for the native build: those of a typical English Windows XP.
#include "tools/setupkit/FolderVariables.h"

#include "setup/config/SettingsTable.h"
#include "setup/config/SystemFolders.h"
#include "tools/setupkit/SetupFolder.h"

namespace setupkit {

namespace {

// An English Windows XP with one user: the NT family, and no registry to read, so the load
// sequence falls back to the standard Program Files folders.
class TypicalWindowsXp : public SystemFolders {
public:
    bool isNT() const override { return true; }
    std::string shellFolder(ShellFolder id) const override {
        const std::string user = "C:\\Documents and Settings\\User";
        const std::string all = "C:\\Documents and Settings\\All Users";
        switch (id) {
        case ShellFolder::Desktop: return user + "\\Desktop";
        case ShellFolder::Programs: return user + "\\Start Menu\\Programs";
        case ShellFolder::StartUp: return user + "\\Start Menu\\Programs\\Startup";
        case ShellFolder::StartMenu: return user + "\\Start Menu";
        case ShellFolder::CommonStartMenu: return all + "\\Start Menu";
        case ShellFolder::CommonPrograms: return all + "\\Start Menu\\Programs";
        case ShellFolder::CommonStartUp: return all + "\\Start Menu\\Programs\\Startup";
        case ShellFolder::CommonDesktop: return all + "\\Desktop";
        }
        return {};
    }
    std::string windowsFolder() const override { return "C:\\WINDOWS"; }
    std::string systemFolder() const override { return "C:\\WINDOWS\\system32"; }
    bool currentVersionText(const std::string&, std::string&) const override { return false; }
};

}  // namespace

const SystemFolders& targetSystem() {
    static const TypicalWindowsXp system;
    return system;
}

// The folder setup runs from is wherever the user put it; this one stands for it.
std::string setupDirOf(const std::string&) { return "D:\\setup"; }

bool foldersAreLive() { return false; }

namespace {

// path is folder or one of its parents.
bool isAtOrAbove(const std::string& path, const std::string& folder) {
    if (path.size() > folder.size() || !sameName(path, folder.substr(0, path.size()))) return false;
    // The match must end at a path separator: for C:\Program Files, "C:\Prog" is refused because
    // an r follows, while "C:" and "C:\" are accepted.
    return path.size() == folder.size() || folder[path.size()] == '\\' || path.back() == '\\';
}

}  // namespace

bool folderExistsBefore(const std::string& path, const SettingsTable& settings) {
    // Any bare drive counts, even one that holds none of the folders below, such as E:.
    if (path.size() == 2 && path[1] == ':') return true;  // a drive
    for (const char* name :
         {"ProgramFiles", "CommonFiles", "WinDir", "WinSysDir", "Desktop", "StartUp", "StartMenu",
          "StartMenuPrograms", "CommonDesktop", "CommonStartUp", "CommonStartMenu",
          "CommonStartMenuPrograms", "SetupDir"}) {
        // C:\Documents and Settings is found as a parent of Desktop, but C:\Program Files\App lies
        // below a known folder and so counts as new.
        if (isAtOrAbove(path, settings.get(name))) return true;
    }
    return false;
}

bool keyExistsBefore(const std::string& root, const std::string& path) {
    // Without a backslash the key sits directly below its root, where a short list of names
    // decides.
    if (path.find('\\') == std::string::npos) {
        if (root == "HKCR") return false;  // which extensions a machine has, only it can tell
        for (const char* known : {"SOFTWARE", "SYSTEM", "HARDWARE", "Control Panel", "Environment"})
            if (sameName(path, known)) return true;
        return false;
    }
    // The parents count as well: SOFTWARE\Microsoft is present, SOFTWARE\App is not.
    for (const char* known : {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
                              "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs"}) {
        if (isAtOrAbove(path, known)) return true;
    }
    return false;
}

}  // namespace setupkit
