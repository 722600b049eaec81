// A setup folder loaded the way setup loads it at start: Setup.ini and the language file as
// IniDocuments, the settings table filled in setup's reading order, and the page table.
#pragma once

#include "setup/config/IniDocument.h"
#include "setup/config/SettingsTable.h"
#include "tools/setupkit/SetupFolder.h"

#include <string>
#include <vector>

namespace setupkit {

// The wizard's pages in their order (Install and the end have no switch).
enum Page {
    Language,
    Welcome,
    License,
    Readme,
    UserInfo,
    TargetDirectory,
    ProgramGroup,
    Start,
    Install,
    Finish,
    PageCount
};

const char* pageSwitchKey(Page page);  // the DIALOGS key, nullptr for Install

struct Package {
    explicit Package(const SetupFolder& folder) : folder(folder) {}

    const SetupFolder& folder;
    std::string setupIniName;  // as found in the folder; empty when missing
    IniDocument setupIni;
    std::string languageName;      // DefaultSetupLanguage (or the --lang choice), "" for English
    std::string languageFileName;  // what setup opens: the name + ".dat"
    std::string languageFound;     // as found in the folder; empty when missing
    IniDocument language;
    SettingsTable settings;

    bool silent = false;
    bool enabled[PageCount] = {};
    bool showViewReadme = false, viewReadmeChecked = false;
    bool showRunApplication = false, runApplicationChecked = false;

    // Reads Setup.ini and the language file (languageChoice "" takes DefaultSetupLanguage).
    // False when Setup.ini is missing; a missing language file leaves its texts empty.
    bool load(const std::string& languageChoice = std::string());

    std::string get(const std::string& name) const { return settings.get(name); }
    std::string expanded(std::string text, ExpansionTrace* trace = nullptr) const {
        settings.expand(text, trace);
        return text;
    }
    // The languages setup offers: SetupLanguages' entries, or the one in use when it is empty.
    std::vector<std::string> offeredLanguages() const;
    // A path setup would read from its own folder (%SetupDir%\name), as the name inside the
    // folder; empty when the path lies elsewhere.
    std::string insideSetupFolder(const std::string& windowsPath) const;
};

}  // namespace setupkit
