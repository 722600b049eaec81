// The load sequence, step by step, in the order later keys and the language file rely on: a key
// may refer to any setting stored before it.
#include "setup/config/LoadSequence.h"

#include "common/PathText.h"

#include "setup/config/LanguageTexts.h"
#include "setup/config/SystemFolders.h"
#include "setup/config/TargetFolder.h"

namespace {

using language::Group;

// A Setup.ini key stored as a setting of its own; `always` stores it even when empty.
struct KeySpec {
    const char* section;
    const char* key;
    const char* setting;
    bool always;
};

const KeySpec kGeneralKeys[] = {
    {"GENERAL_INFO", "ProductName", "ProductName", true},
    {"GENERAL_INFO", "CompanyName", "CompanyName", true},
    {"GENERAL_INFO", "ProductVersion", "ProductVersion", true},
    {"GENERAL_INFO", "ProductDescription", "ProductDescription", true},
    {"GENERAL_INFO", "ProductURL", "ProductURL", true},
    {"GENERAL_INFO", "CopyrightNotice", "Copyright", true},
    {"SETUP_INFO", "EnableUninstaller", "EnableUninstaller", true},
    {"SETUP_INFO", "AddRemoveProgramsDescription", "AddRemoveProgramsDescription", true},
    {"SETUP_INFO", "SetupType", "SetupType", true},
    {"SETUP_INFO", "DisplayIcon", "DisplayIcon", false},
};

const KeySpec kLanguageKeys[] = {
    {"SETUP_INFO", "DefaultSetupLanguage", "DefaultSetupLanguage", false},
    {"SETUP_INFO", "SetupLanguages", "SetupLanguages", false},
};

const KeySpec kRequirementKeys[] = {
    {"SETUP_INFO", "RequiredDiskSpace", "RequiredDiskSpace", false},
    {"SYSTEM_REQUIREMENTS", "AnyWindows", "SysReqAnyWindows", false},
    {"SYSTEM_REQUIREMENTS", "Windows95", "SysReqWindows95", false},
    {"SYSTEM_REQUIREMENTS", "Windows98", "SysReqWindows98", false},
    {"SYSTEM_REQUIREMENTS", "WindowsME", "SysReqWindowsME", false},
    {"SYSTEM_REQUIREMENTS", "WindowsNT4", "SysReqWindowsNT4", false},
    {"SYSTEM_REQUIREMENTS", "Windows2000", "SysReqWindows2000", false},
    {"SYSTEM_REQUIREMENTS", "WindowsXP", "SysReqWindowsXP", false},
    {"SYSTEM_REQUIREMENTS", "AbortInstallation", "SysReqAbortInstallation", false},
};

const KeySpec kDialogSwitches[] = {
    {"DIALOGS", "SplashWindow", "DlgSplashWindow", false},
    {"DIALOGS", "SetupWindow", "DlgSetupWindow", false},
    {"DIALOGS", "CustomDialogImage", "DlgCustomDialogImage", false},
    {"DIALOGS", "LanguageDialog", "DlgLanguageDialog", false},
    {"DIALOGS", "WelcomeDialog", "DlgWelcomeDialog", false},
    {"DIALOGS", "LicenseDialog", "DlgLicenseDialog", false},
    {"DIALOGS", "ReadmeDialog", "DlgReadmeDialog", false},
    {"DIALOGS", "UserInfoDialog", "DlgUserInfoDialog", false},
    {"DIALOGS", "TargetDirectoryDialog", "DlgTargetDirectoryDialog", false},
    {"DIALOGS", "ProgramGroupDialog", "DlgProgramGroupDialog", false},
    {"DIALOGS", "StartDialog", "DlgStartDialog", false},
    {"DIALOGS", "FinishDialog", "DlgFinishDialog", false},
};

// The background window's keys, in the order they are read: title, fill, the two colours,
// then heading, subheading and footer, each as text, font, colour, alignment, 3D. Each is
// stored under its name with the prefix "SW".
const char* const kSetupWindowKeys[] = {
    "WindowTitle",    "GradientFill",    "ColorFrom",           "ColorTo",      "Heading",
    "HeadingFont",    "HeadingColor",    "HeadingAlignment",    "Heading3D",    "Subheading",
    "SubheadingFont", "SubheadingColor", "SubheadingAlignment", "Subheading3D", "Footer",
    "FooterFont",     "FooterColor",     "FooterAlignment",     "Footer3D",
};

const char kProgramFilesFallback[] = "C:\\Program Files";
const char kCommonFilesFallback[] = "C:\\Program Files\\Common Files";

// The texts of the pages between Readme and Install, read alike at load and on a change.
void readMiddlePageTexts(LoadedConfig& config) {
    auto read = [&config](Group group) {
        language::readGroup(config.language, group, config.settings);
    };
    const SettingsTable& s = config.settings;
    if (s.getBool("DlgUserInfoDialog")) read(Group::UserInfo);
    if (s.getBool("DlgTargetDirectoryDialog")) {
        read(Group::TargetDirectory);
        read(Group::ChooseDirectory);
    }
    if (s.getBool("DlgProgramGroupDialog")) read(Group::ProgramGroup);
    if (s.getBool("DlgStartDialog")) read(Group::Start);
}

class Loader {
public:
    Loader(const SystemFolders& system, SetupFiles& files, LoadedConfig& out)
        : system_(system), files_(files), out_(out), settings_(out.settings) {}

    bool run(const std::string& languageChoice) {
        storeFolderVariables();
        if (!files_.open("Setup.ini", out_.setupIni)) return false;
        readProductKeys();
        openLanguageFile(languageChoice);
        readRequirementsAndRunEntries();
        readDialogSwitches();
        readSwitchedSections();
        out_.pages.fill(settings_, false);
        return true;
    }

private:
    std::string registryTextOr(const char* valueName, const char* fallback) const {
        std::string text;
        return system_.currentVersionText(valueName, text) ? text : fallback;
    }

    void storeFolderVariables() {
        const bool nt = system_.isNT();
        auto shell = [this](ShellFolder id) { return system_.shellFolder(id); };
        const std::string programs = shell(ShellFolder::Programs);
        const std::string commonPrograms = nt ? shell(ShellFolder::CommonPrograms) : programs;
        settings_.set("ProgramFiles", registryTextOr("ProgramFilesDir", kProgramFilesFallback));
        settings_.set("SetupDir", files_.windowsPath());
        settings_.set("WinDir", system_.windowsFolder());
        settings_.set("WinSysDir", system_.systemFolder());
        settings_.set("Desktop", shell(ShellFolder::Desktop));
        settings_.set("StartUp", shell(ShellFolder::StartUp));
        settings_.set("StartMenu", shell(ShellFolder::StartMenu));
        settings_.set("StartMenuPrograms", programs);
        // Unexpanded, so that it follows the program folder the user picks.
        settings_.set("AppSCFolder", programs + "\\%OutputProgramGroup%");
        settings_.set("CommonDesktop",
                      shell(nt ? ShellFolder::CommonDesktop : ShellFolder::Desktop));
        settings_.set("CommonStartUp",
                      shell(nt ? ShellFolder::CommonStartUp : ShellFolder::StartUp));
        settings_.set("CommonStartMenu",
                      shell(nt ? ShellFolder::CommonStartMenu : ShellFolder::StartMenu));
        settings_.set("CommonStartMenuPrograms", commonPrograms);
        settings_.set("CommonAppSCFolder", commonPrograms + "\\%OutputProgramGroup%");
    }

    void readKey(const KeySpec& k) {
        const std::string value = out_.setupIni.getString(k.section, k.key);
        if (k.always || !value.empty()) settings_.set(k.setting, value);
    }

    // A key stored only when non-empty.
    void readKey(const char* section, const char* key, const std::string& setting) {
        readKey({section, key, setting.c_str(), false});
    }

    std::string expandedKey(const char* section, const char* key) const {
        std::string value = out_.setupIni.getString(section, key);
        settings_.expand(value);
        return value;
    }

    void readProductKeys() {
        for (const KeySpec& k : kGeneralKeys) readKey(k);
        settings_.set("CommonFiles", registryTextOr("CommonFilesDir", kCommonFilesFallback));
        storeTargetFolder(expandedKey("SETUP_INFO", "DefaultInstallationPath"), settings_);
        const std::string group = expandedKey("SETUP_INFO", "DefaultShortcutFolderName");
        settings_.set("DefaultShortcutFolderName", group);
        settings_.set("OutputProgramGroup", group);
        for (const KeySpec& k : kLanguageKeys) readKey(k);
    }

    void openLanguageFile(const std::string& languageChoice) {
        if (!languageChoice.empty()) settings_.set("DefaultSetupLanguage", languageChoice);
        const std::string name = settings_.get("DefaultSetupLanguage");
        out_.languageFileName = name.empty() ? "English.dat" : name + ".dat";
        if (!files_.open(out_.languageFileName, out_.language)) out_.language = IniDocument();
    }

    void readRequirementsAndRunEntries() {
        for (const KeySpec& k : kRequirementKeys) readKey(k);
        // Split into fields first, then expand each, so a value with a comma cannot shift fields.
        out_.beforeInstall = RunEntry(out_.setupIni.getString("RUNAPPS", "BeforeInstall"),
                                      [this](std::string& field) { settings_.expand(field); });
        out_.afterInstall = out_.setupIni.getString("RUNAPPS", "AfterInstall");
        out_.beforeUninstall = out_.setupIni.getString("RUNAPPS", "BeforeUninstall");
    }

    void readDialogSwitches() {
        for (const KeySpec& k : kDialogSwitches) readKey(k);
        readGroup(Group::Reinstall);
    }

    bool on(const char* setting) const { return settings_.getBool(setting); }
    void readGroup(Group group) { language::readGroup(out_.language, group, settings_); }

    void readSwitchedSections() {
        if (on("DlgSplashWindow")) {
            readKey("SPLASH_WINDOW", "Bitmap_Pathname", "SplWBitmap_Pathname");
        }
        if (on("DlgCustomDialogImage")) {
            readKey("DIALOGS", "CustomDialogBitmap_Pathname", "CustomDlgBitmap_Pathname");
        }
        if (on("DlgSetupWindow")) {
            for (const char* key : kSetupWindowKeys) {
                readKey("SETUP_WINDOW", key, "SW" + std::string(key));
            }
        }
        if (on("DlgLanguageDialog")) readGroup(Group::Language);
        if (on("DlgWelcomeDialog")) readGroup(Group::Welcome);
        if (on("DlgLicenseDialog")) {
            readKey("LICENSE_DIALOG", "License_Pathname", "License_Pathname");
            readGroup(Group::License);
        }
        if (on("DlgReadmeDialog")) {
            readKey("README_DIALOG", "Readme_Pathname", "Readme_Pathname");
            readGroup(Group::Readme);
        }
        readMiddlePageTexts(out_);
        readGroup(Group::Process);
        if (on("DlgFinishDialog")) readFinishKeys();
        // Read whatever pages are on: the Install page is always there, and its Cancel asks
        // through the Exit Setup box, which would show blank lines without them.
        readGroup(Group::ExitSetup);
    }

    void readFinishKeys() {
        const IniDocument& ini = out_.setupIni;
        out_.showViewReadme = ini.getFlag("FINISH_DIALOG", "Show_ViewReadme_CheckBox");
        if (out_.showViewReadme) {
            out_.viewReadmeChecked = ini.getFlag("FINISH_DIALOG", "Show_ViewReadme_Checked");
            readKey("FINISH_DIALOG", "Readme_Pathname", "FinalReadmePathname");
        }
        out_.showRunApplication = ini.getFlag("FINISH_DIALOG", "Show_RunApplication_CheckBox");
        if (out_.showRunApplication) {
            out_.runApplicationChecked =
                ini.getFlag("FINISH_DIALOG", "Show_RunApplication_Checked");
            readKey("FINISH_DIALOG", "Application_Pathname", "Application_Pathname");
        }
        language::readFinishGroup(out_.language, out_.showViewReadme, out_.showRunApplication,
                                  settings_);
    }

private:
    const SystemFolders& system_;
    SetupFiles& files_;
    LoadedConfig& out_;
    SettingsTable& settings_;
};

}  // namespace

bool loadSetupFolder(const SystemFolders& system, SetupFiles& files, LoadedConfig& out,
                     const std::string& languageChoice) {
    return Loader(system, files, out).run(languageChoice);
}

void storeTargetFolder(const std::string& given, SettingsTable& settings) {
    const std::string folder = normalisedTargetFolder(given);
    settings.set("DefaultInstallationPath", folder);
    settings.set("AppDir", folder);
    const std::size_t slash = pathtext::lastSeparator(folder);
    settings.set("DefaultDirectoryName",
                 slash == std::string::npos ? std::string() : folder.substr(slash + 1));
}

void rereadLanguageTexts(LoadedConfig& config) {
    auto read = [&config](Group group) {
        language::readGroup(config.language, group, config.settings);
    };
    const SettingsTable& s = config.settings;
    if (s.getBool("DlgWelcomeDialog")) read(Group::Welcome);
    if (s.getBool("DlgLicenseDialog")) read(Group::License);
    if (s.getBool("DlgReadmeDialog")) read(Group::Readme);
    readMiddlePageTexts(config);
    read(Group::Process);
    if (s.getBool("DlgFinishDialog")) read(Group::Finish);
    read(Group::ExitSetup);
}
