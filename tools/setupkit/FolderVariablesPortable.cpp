// Stand-in folders for the native build: those of a typical English Windows XP.
#include "tools/setupkit/FolderVariables.h"

#include "setup/SettingsTable.h"

namespace setupkit {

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
    settings.set("AppSCFolder", user + "\\Start Menu\\Programs\\%OutputProgramGroup%");
    settings.set("CommonDesktop", all + "\\Desktop");
    settings.set("CommonStartUp", all + "\\Start Menu\\Programs\\Startup");
    settings.set("CommonStartMenu", all + "\\Start Menu");
    settings.set("CommonStartMenuPrograms", all + "\\Start Menu\\Programs");
    settings.set("CommonAppSCFolder", all + "\\Start Menu\\Programs\\%OutputProgramGroup%");
}

std::string commonFilesFolder() { return "C:\\Program Files\\Common Files"; }

bool foldersAreLive() { return false; }

}  // namespace setupkit
