// Loading a setup folder in setup's own order, so later keys see what earlier ones stored.
#include "tools/setupkit/Package.h"

#include "setup/config/LanguageTexts.h"
#include "tools/setupkit/FolderVariables.h"

namespace setupkit {

namespace {

struct KeySpec {
    const char* section;
    const char* key;
    const char* setting;
    bool always;  // stored even when empty
};

// The keys setup stores as settings before it opens the language file, in its order.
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

// Read after the language file is opened but before its texts. The Dlg settings stored here are
// the switches that decide which groups and sections load reads next, so this table has to be
// finished before the first of those tests.
const KeySpec kLaterKeys[] = {
    {"SETUP_INFO", "RequiredDiskSpace", "RequiredDiskSpace", false},
    {"SYSTEM_REQUIREMENTS", "AnyWindows", "SysReqAnyWindows", false},
    {"SYSTEM_REQUIREMENTS", "Windows95", "SysReqWindows95", false},
    {"SYSTEM_REQUIREMENTS", "Windows98", "SysReqWindows98", false},
    {"SYSTEM_REQUIREMENTS", "WindowsME", "SysReqWindowsME", false},
    {"SYSTEM_REQUIREMENTS", "WindowsNT4", "SysReqWindowsNT4", false},
    {"SYSTEM_REQUIREMENTS", "Windows2000", "SysReqWindows2000", false},
    {"SYSTEM_REQUIREMENTS", "WindowsXP", "SysReqWindowsXP", false},
    {"SYSTEM_REQUIREMENTS", "AbortInstallation", "SysReqAbortInstallation", false},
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

// Stored under the key's name with SW in front, so WindowTitle becomes SWWindowTitle, and only
// when DlgSetupWindow is on.
const char* const kSetupWindowKeys[] = {
    "WindowTitle",    "GradientFill",    "ColorFrom",           "ColorTo",      "Heading",
    "HeadingFont",    "HeadingColor",    "HeadingAlignment",    "Heading3D",    "Subheading",
    "SubheadingFont", "SubheadingColor", "SubheadingAlignment", "Subheading3D", "Footer",
    "FooterFont",     "FooterColor",     "FooterAlignment",     "Footer3D",
};

// Indexed by Page, so its order must follow that enumeration and the table in pageSwitchKey. The
// null entry is a page without a switch, and load tests for null before looking the setting up.
const char* const kPageSwitch[PageCount] = {
    "DlgLanguageDialog",     "DlgWelcomeDialog",  "DlgLicenseDialog",
    "DlgReadmeDialog",       "DlgUserInfoDialog", "DlgTargetDirectoryDialog",
    "DlgProgramGroupDialog", "DlgStartDialog",    nullptr,
    "DlgFinishDialog",
};

}  // namespace

// Gives the key as written in Setup.ini, without the Dlg prefix the stored setting has. The result
// is null for the page that has no switch, so callers must check it, and page must be below
// PageCount.
const char* pageSwitchKey(Page page) {
    static const char* const kKeys[PageCount] = {
        "LanguageDialog", "WelcomeDialog",         "LicenseDialog",      "ReadmeDialog",
        "UserInfoDialog", "TargetDirectoryDialog", "ProgramGroupDialog", "StartDialog",
        nullptr,          "FinishDialog"};
    return kKeys[page];
}

// Fills the settings step by step; most steps read what earlier ones stored, so their order
// matters. False means only that Setup.ini was not found or could not be read; a missing language
// file is not a failure.
bool Package::load(const std::string& languageChoice) {
    using language::Group;
    // Comes first so that the folder settings exist when the paths below are expanded.
    storeFolderVariables(folder.path(), settings);
    setupIniName = folder.find("Setup.ini");
    std::string bytes;
    if (setupIniName.empty() || !folder.read(setupIniName, bytes)) return false;
    setupIni = IniDocument(bytes);

    auto readKey = [this](const KeySpec& k) {
        const std::string value = setupIni.getString(k.section, k.key);
        // An empty value is stored only for keys marked always; for the others the setting stays
        // as it was.
        if (k.always || !value.empty()) settings.set(k.setting, value);
    };
    auto readRaw = [this](const char* section, const char* key, const std::string& setting) {
        const std::string value = setupIni.getString(section, key);
        if (!value.empty()) settings.set(setting, value);
    };

    for (const KeySpec& k : kGeneralKeys) readKey(k);
    settings.set("CommonFiles", commonFilesFolder());
    std::string path = setupIni.getString("SETUP_INFO", "DefaultInstallationPath");
    // The path is expanded before it is stored, so DefaultInstallationPath and AppDir start with
    // the same expanded text and the directory name is cut from the final path.
    settings.expand(path);
    settings.set("DefaultInstallationPath", path);
    settings.set("AppDir", path);
    const std::size_t slash = path.rfind('\\');
    // The part after the last backslash: "C:\Program Files\Editor" gives "Editor". A path without
    // a backslash, or ending in one, gives an empty name.
    settings.set("DefaultDirectoryName", slash == std::string::npos ? "" : path.substr(slash + 1));
    std::string group = setupIni.getString("SETUP_INFO", "DefaultShortcutFolderName");
    settings.expand(group);
    settings.set("DefaultShortcutFolderName", group);
    settings.set("OutputProgramGroup", group);
    readRaw("SETUP_INFO", "DefaultSetupLanguage", "DefaultSetupLanguage");
    readRaw("SETUP_INFO", "SetupLanguages", "SetupLanguages");
    // Has to follow the reading of Setup.ini, or the file's own default would replace the caller's
    // choice.
    if (!languageChoice.empty()) settings.set("DefaultSetupLanguage", languageChoice);
    languageName = settings.get("DefaultSetupLanguage");
    // languageName stays empty when no language is set, although English.dat is then the file
    // looked for; offeredLanguages makes the same substitution.
    languageFileName = languageName.empty() ? "English.dat" : languageName + ".dat";
    languageFound = folder.find(languageFileName);
    std::string languageBytes;
    if (!languageFound.empty() && folder.read(languageFound, languageBytes))
        language = IniDocument(languageBytes);
    else
        languageFound.clear();

    for (const KeySpec& k : kLaterKeys) readKey(k);
    language::readGroup(language, Group::Reinstall, settings);
    auto on = [this](const char* setting) { return settings.getBool(setting); };
    // From here on, texts and paths are read only for parts that are switched on; the Reinstall
    // group above and the Process group below are read in every case.
    if (on("DlgSplashWindow")) readRaw("SPLASH_WINDOW", "Bitmap_Pathname", "SplWBitmap_Pathname");
    if (on("DlgCustomDialogImage"))
        readRaw("DIALOGS", "CustomDialogBitmap_Pathname", "CustomDlgBitmap_Pathname");
    if (on("DlgSetupWindow"))
        for (const char* key : kSetupWindowKeys)
            readRaw("SETUP_WINDOW", key, "SW" + std::string(key));
    if (on("DlgLanguageDialog")) language::readGroup(language, Group::Language, settings);
    if (on("DlgWelcomeDialog")) language::readGroup(language, Group::Welcome, settings);
    if (on("DlgLicenseDialog")) {
        readRaw("LICENSE_DIALOG", "License_Pathname", "License_Pathname");
        language::readGroup(language, Group::License, settings);
    }
    if (on("DlgReadmeDialog")) {
        readRaw("README_DIALOG", "Readme_Pathname", "Readme_Pathname");
        language::readGroup(language, Group::Readme, settings);
    }
    if (on("DlgUserInfoDialog")) language::readGroup(language, Group::UserInfo, settings);
    // This page needs two groups, its own texts and those for choosing a directory.
    if (on("DlgTargetDirectoryDialog")) {
        language::readGroup(language, Group::TargetDirectory, settings);
        language::readGroup(language, Group::ChooseDirectory, settings);
    }
    if (on("DlgProgramGroupDialog")) language::readGroup(language, Group::ProgramGroup, settings);
    if (on("DlgStartDialog")) language::readGroup(language, Group::Start, settings);
    language::readGroup(language, Group::Process, settings);
    if (on("DlgFinishDialog")) {
        showViewReadme = setupIni.getFlag("FINISH_DIALOG", "Show_ViewReadme_CheckBox");
        // The checked state and the path are read only when the box is shown. The path is stored
        // as FinalReadmePathname, so it does not replace the Readme_Pathname taken from
        // README_DIALOG.
        if (showViewReadme) {
            viewReadmeChecked = setupIni.getFlag("FINISH_DIALOG", "Show_ViewReadme_Checked");
            readRaw("FINISH_DIALOG", "Readme_Pathname", "FinalReadmePathname");
        }
        showRunApplication = setupIni.getFlag("FINISH_DIALOG", "Show_RunApplication_CheckBox");
        if (showRunApplication) {
            runApplicationChecked =
                setupIni.getFlag("FINISH_DIALOG", "Show_RunApplication_Checked");
            readRaw("FINISH_DIALOG", "Application_Pathname", "Application_Pathname");
        }
        // Gets both flags, so it must come after they have been read.
        language::readFinishGroup(language, showViewReadme, showRunApplication, settings);
    }
    bool anyPage = false;
    // Looks at the switches alone and not at silent, which is worked out only below, so a silent
    // setup with a page switched on still loads the ExitSetup texts.
    for (int p = 0; p < PageCount; ++p) anyPage = anyPage || (kPageSwitch[p] && on(kPageSwitch[p]));
    if (anyPage) language::readGroup(language, Group::ExitSetup, settings);

    // Only type 1 is silent; the fallback of 10 makes a setup without a usable type an ordinary
    // one.
    silent = settings.getNumber("SetupType", 10) == 1;
    // Install is enabled even in a silent setup, where all other pages are off. Otherwise a page
    // needs a switch, and that switch must be on.
    for (int p = 0; p < PageCount; ++p)
        enabled[p] = p == Install || (!silent && kPageSwitch[p] && on(kPageSwitch[p]));
    return true;
}

std::vector<std::string> Package::offeredLanguages() const {
    std::vector<std::string> names;
    const std::string list = get("SetupLanguages");
    std::string entry;
    // listEntry is asked for entry 0, 1, 2 and so on until it reports that there are no more.
    for (std::size_t i = 0; language::listEntry(list, i, entry); ++i) names.push_back(entry);
    // Without a SetupLanguages list the result is the single language in use, or English when none
    // is named, so callers still get one name.
    if (list.empty()) names.assign(1, languageName.empty() ? "English" : languageName);
    return names;
}

std::string Package::insideSetupFolder(const std::string& windowsPath) const {
    // The added backslash keeps sibling folders out: with SetupDir "D:\Setup",
    // "D:\Setup\docs\a.txt" gives "docs\a.txt", while "D:\Setup2\a.txt" gives an empty string. The
    // folder itself also gives an empty string, because something must follow the backslash.
    const std::string dir = get("SetupDir") + "\\";
    if (windowsPath.size() <= dir.size() || !sameName(windowsPath.substr(0, dir.size()), dir))
        return {};
    return windowsPath.substr(dir.size());
}

}  // namespace setupkit
