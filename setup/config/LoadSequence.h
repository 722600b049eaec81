// The installer's load sequence over a setup folder: the folder variables, Setup.ini's keys in
// their reading order, the language file's texts and the page table. setup runs it at start
// (SetupConfig) and setupkit runs the very same steps to see a folder as setup will.
#pragma once

#include "common/RunEntry.h"
#include "setup/config/IniDocument.h"
#include "setup/config/PageTable.h"
#include "setup/config/SettingsTable.h"

#include <string>

class SystemFolders;

// The folder setup runs from, where it finds Setup.ini and the language files.
class SetupFiles {
public:
    virtual ~SetupFiles() = default;
    // The folder as a Windows path without a trailing backslash: the SetupDir variable.
    virtual std::string windowsPath() const = 0;
    // Reads the file of that name in the folder whole into out; false when it cannot be read.
    // (setup's answer throws the FileException it reports instead of returning false.)
    virtual bool open(const std::string& name, IniDocument& out) = 0;
};

// What one load yields.
struct LoadedConfig {
    SettingsTable settings;
    IniDocument setupIni;
    IniDocument language;          // empty when the language file could not be read
    std::string languageFileName;  // the one opened at load: DefaultSetupLanguage + ".dat"
    PageTable pages;
    // The Finish page's check boxes as Setup.ini asks for them.
    bool showViewReadme = false;
    bool viewReadmeChecked = false;
    bool showRunApplication = false;
    bool runApplicationChecked = false;
    // RUNAPPS: BeforeInstall split and then expanded field by field; the other two as read.
    RunEntry beforeInstall;
    std::string afterInstall;
    std::string beforeUninstall;
};

// Runs the load sequence into out (which starts empty). languageChoice, when not empty, takes
// the place of DefaultSetupLanguage before the language file is opened. False, with only the
// folder variables stored, when Setup.ini cannot be read; a language file that cannot be read
// leaves its texts empty.
bool loadSetupFolder(const SystemFolders& system, SetupFiles& files, LoadedConfig& out,
                     const std::string& languageChoice = std::string());

// The target folder as setup proposes it, normalised (TargetFolder.h): DefaultInstallationPath,
// AppDir and DefaultDirectoryName (the text after the last backslash, empty when there is none).
void storeTargetFolder(const std::string& folder, SettingsTable& settings);

// After a language change to config.language: the texts of every switched-on page again, all
// seven Finish keys and the Exit Setup texts always. A key the new file lacks keeps its text.
void rereadLanguageTexts(LoadedConfig& config);
