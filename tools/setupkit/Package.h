// A setup folder loaded the way setup loads it at start, by setup's own load sequence: Setup.ini
// and the language file as IniDocuments, the settings table and the page table.
#pragma once

#include "setup/config/LoadSequence.h"
#include "tools/setupkit/SetupFolder.h"

#include <string>
#include <vector>

namespace setupkit {

struct Package : LoadedConfig {
    explicit Package(const SetupFolder& folder) : folder(folder) {}

    const SetupFolder& folder;
    std::string setupIniName;   // as found in the folder; empty when missing
    std::string languageName;   // DefaultSetupLanguage (or the --lang choice), "" for English
    std::string languageFound;  // languageFileName as found in the folder; empty when missing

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
