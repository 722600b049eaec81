// Stand-in folders for the native build: those of a typical English Windows XP.
#include "tools/setupkit/FolderVariables.h"

#include "setup/config/SettingsTable.h"
#include "tools/setupkit/SetupFolder.h"

namespace setupkit {

// Answers from fixed paths and key names wherever the Windows build asks the system, so the result
// does not depend on the machine it runs on. FolderVariablesWindows.cpp defines the same
// functions, so a program links one or the other. storeFolderVariables has to run before
// folderExistsBefore, which reads the folders back from the settings table. Both existence checks
// use isAtOrAbove to count the parents of a known path as present too.
void storeFolderVariables(const std::string&, SettingsTable& settings) {
    const std::string user = "C:\\Documents and Settings\\User";
    const std::string all = "C:\\Documents and Settings\\All Users";
    settings.set("ProgramFiles", "C:\\Program Files");
    // The folder setup runs from is wherever the user put it; this one stands for it.
    settings.set("SetupDir", "D:\\setup");
    settings.set("WinDir", "C:\\WINDOWS");
    settings.set("WinSysDir", "C:\\WINDOWS\\system32");
    settings.set("Desktop", user + "\\Desktop");
    settings.set("StartUp", user + "\\Start Menu\\Programs\\Startup");
    settings.set("StartMenu", user + "\\Start Menu");
    settings.set("StartMenuPrograms", user + "\\Start Menu\\Programs");
    // The placeholder is stored as it stands, because the program folder's name is not known yet
    // at this point.
    settings.set("AppSCFolder", user + "\\Start Menu\\Programs\\%OutputProgramGroup%");
    settings.set("CommonDesktop", all + "\\Desktop");
    settings.set("CommonStartUp", all + "\\Start Menu\\Programs\\Startup");
    settings.set("CommonStartMenu", all + "\\Start Menu");
    settings.set("CommonStartMenuPrograms", all + "\\Start Menu\\Programs");
    settings.set("CommonAppSCFolder", all + "\\Start Menu\\Programs\\%OutputProgramGroup%");
}

std::string commonFilesFolder() { return "C:\\Program Files\\Common Files"; }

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
