// Loading the installer's configuration, in the order later keys and the language file rely on.
#include "setup/config/SetupConfig.h"

#include "common/FileException.h"
#include "common/FileSystem.h"
#include "common/ModuleFileName.h"
#include "common/ModulePath.h"
#include "common/Registry.h"
#include "common/WindowsVersion.h"
#include "install/log/EarlierInstallLog.h"
#include "install/log/InstallLog.h"
#include "install/log/UninstallTexts.h"
#include "setup/config/FontDescription.h"
#include "setup/config/LanguageTexts.h"

#include <shlobj.h>

#include <cstring>

namespace {

const char kCurrentVersionKey[] = "Microsoft\\Windows\\CurrentVersion";

// A shell folder's file-system path; empty when the system cannot supply it, rather than
// whatever an earlier lookup left behind.
std::string shellFolder(int id) {
    LPITEMIDLIST list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, id, &list)) || list == nullptr) return {};
    char path[MAX_PATH] = {};
    const BOOL ok = SHGetPathFromIDListA(list, path);
    CoTaskMemFree(list);  // the shell allocates item lists with the task allocator
    return ok ? std::string(path) : std::string();
}

std::string registryTextOr(const char* valueName, const char* fallback) {
    std::string text;
    return readRegistryText(kCurrentVersionKey, valueName, text) ? text : fallback;
}

// The UNINSTALL_DIALOG lines after the 13 that translate the uninstaller's fixed texts, copied
// verbatim into their own section: a line is taken when its key is one of those numbers.
void copyUninstallerFixedTexts(const IniDocument& language, InstallLog& log) {
    const std::size_t lines = language.sectionLineCount("UNINSTALL_DIALOG");
    for (std::size_t i = 13; i < lines; ++i) {
        std::string line;
        if (!language.sectionLine("UNINSTALL_DIALOG", i, line)) continue;
        for (const int number : uninstall_texts::kAll) {
            const std::string key = std::to_string(number) + "=";
            if (line.compare(0, key.size(), key) == 0) {
                log.addUninstallText(line);
                break;
            }
        }
    }
}

// The Setup.ini keys of the main table whose values are plain text, flags or numbers, in
// reading order. `always` stores them even when empty.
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

// The DIALOGS switches; the page switches in PageId order from index 3.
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

// The switch of each page 0..9 (Install has none: it is always enabled).
const char* const kPageSwitch[PageEnd] = {
    "DlgLanguageDialog",     "DlgWelcomeDialog",  "DlgLicenseDialog",
    "DlgReadmeDialog",       "DlgUserInfoDialog", "DlgTargetDirectoryDialog",
    "DlgProgramGroupDialog", "DlgStartDialog",    nullptr,
    "DlgFinishDialog",
};

// The background window's keys, in the order they are read: title, fill, the two colours,
// then heading, subheading and footer, each as text, font, colour, alignment, 3D.
const char* const kSetupWindowKeys[] = {
    "WindowTitle",    "GradientFill",    "ColorFrom",           "ColorTo",      "Heading",
    "HeadingFont",    "HeadingColor",    "HeadingAlignment",    "Heading3D",    "Subheading",
    "SubheadingFont", "SubheadingColor", "SubheadingAlignment", "Subheading3D", "Footer",
    "FooterFont",     "FooterColor",     "FooterAlignment",     "Footer3D",
};

}  // namespace

SetupConfig::SetupConfig() : SetupConfig(modulePath()) {}

SetupConfig::SetupConfig(const std::string& setupFolder) : setupFolder_(setupFolder) { load(); }

SetupConfig::~SetupConfig() = default;

void SetupConfig::load() {
    set("ProgramFiles", registryTextOr("ProgramFilesDir", "C:\\Program Files"));
    storeFolderVariables();
    if (!IniDocument::readFile(setupFolder_ + "\\Setup.ini", setupIni_)) {
        throw FileException("Setup.ini", FileCannotOpen);
    }
    readSetupIni();
    fillPageTable();
    // Deliberately the current folder, not the setup folder: the install pass opens the
    // archive by this same bare name.
    if (!win::fileExists("setup.zip")) throw FileException("setup.zip", FileNotFound);
}

void SetupConfig::storeFolderVariables() {
    const bool nt = WindowsVersion().isNT();
    const std::string programs = shellFolder(CSIDL_PROGRAMS);
    set("SetupDir", setupFolder_);
    set("WinDir", windowsDirectory());
    set("WinSysDir", systemDirectory());
    set("Desktop", shellFolder(CSIDL_DESKTOP));
    set("StartUp", shellFolder(CSIDL_STARTUP));
    set("StartMenu", shellFolder(CSIDL_STARTMENU));
    set("StartMenuPrograms", programs);
    // Unexpanded, so that it follows the program folder the user picks.
    set("AppSCFolder", programs + "\\%OutputProgramGroup%");
    const std::string commonPrograms = nt ? shellFolder(CSIDL_COMMON_PROGRAMS) : programs;
    set("CommonDesktop",
        nt ? shellFolder(CSIDL_COMMON_DESKTOPDIRECTORY) : shellFolder(CSIDL_DESKTOP));
    set("CommonStartUp", nt ? shellFolder(CSIDL_COMMON_STARTUP) : shellFolder(CSIDL_STARTUP));
    set("CommonStartMenu", nt ? shellFolder(CSIDL_COMMON_STARTMENU) : shellFolder(CSIDL_STARTMENU));
    set("CommonStartMenuPrograms", commonPrograms);
    set("CommonAppSCFolder", commonPrograms + "\\%OutputProgramGroup%");
}

void SetupConfig::readKey(const char* section, const char* key, const char* setting, bool always) {
    const std::string value = setupIni_.getString(section, key);
    if (always || !value.empty()) set(setting, value);
}

void SetupConfig::openLanguageFile(const std::string& fileName, IniDocument& out) const {
    if (!IniDocument::readFile(setupFolder_ + "\\" + fileName, out)) {
        throw FileException(fileName, FileCannotOpen);
    }
}

void SetupConfig::readSetupIni() {
    using language::Group;
    for (const KeySpec& k : kGeneralKeys) readKey(k.section, k.key, k.setting, k.always);
    set("CommonFiles", registryTextOr("CommonFilesDir", "C:\\Program Files\\Common Files"));

    std::string path = setupIni_.getString("SETUP_INFO", "DefaultInstallationPath");
    expand(path);
    setTargetFolder(path);

    std::string group = setupIni_.getString("SETUP_INFO", "DefaultShortcutFolderName");
    expand(group);
    set("DefaultShortcutFolderName", group);
    set("OutputProgramGroup", group);

    readKey("SETUP_INFO", "DefaultSetupLanguage", "DefaultSetupLanguage", false);
    readKey("SETUP_INFO", "SetupLanguages", "SetupLanguages", false);
    const std::string languageName = get("DefaultSetupLanguage");
    openLanguageFile(languageName.empty() ? "English.dat" : languageName + ".dat", language_);

    for (const KeySpec& k : kRequirementKeys) readKey(k.section, k.key, k.setting, k.always);

    // Split into fields first, then expand each, so a value with a comma cannot shift fields.
    beforeInstall_ = RunEntry(setupIni_.getString("RUNAPPS", "BeforeInstall"),
                              [this](std::string& field) { expand(field); });
    afterInstall_ = setupIni_.getString("RUNAPPS", "AfterInstall");
    beforeUninstall_ = setupIni_.getString("RUNAPPS", "BeforeUninstall");

    for (const KeySpec& k : kDialogSwitches) readKey(k.section, k.key, k.setting, k.always);
    language::readGroup(language_, Group::Reinstall, settings_);

    if (getBool("DlgSplashWindow")) {
        readKey("SPLASH_WINDOW", "Bitmap_Pathname", "SplWBitmap_Pathname", false);
    }
    if (getBool("DlgCustomDialogImage")) {
        readKey("DIALOGS", "CustomDialogBitmap_Pathname", "CustomDlgBitmap_Pathname", false);
    }
    if (getBool("DlgSetupWindow")) {
        for (const char* key : kSetupWindowKeys) {
            readKey("SETUP_WINDOW", key, ("SW" + std::string(key)).c_str(), false);
        }
    }
    if (getBool("DlgLanguageDialog")) language::readGroup(language_, Group::Language, settings_);
    if (getBool("DlgWelcomeDialog")) language::readGroup(language_, Group::Welcome, settings_);
    if (getBool("DlgLicenseDialog")) {
        readKey("LICENSE_DIALOG", "License_Pathname", "License_Pathname", false);
        language::readGroup(language_, Group::License, settings_);
    }
    if (getBool("DlgReadmeDialog")) {
        readKey("README_DIALOG", "Readme_Pathname", "Readme_Pathname", false);
        language::readGroup(language_, Group::Readme, settings_);
    }
    readPageTexts();
    language::readGroup(language_, Group::Process, settings_);

    if (getBool("DlgFinishDialog")) {
        showViewReadme_ = setupIni_.getFlag("FINISH_DIALOG", "Show_ViewReadme_CheckBox");
        if (showViewReadme_) {
            viewReadmeChecked_ = setupIni_.getFlag("FINISH_DIALOG", "Show_ViewReadme_Checked");
            readKey("FINISH_DIALOG", "Readme_Pathname", "FinalReadmePathname", false);
        }
        showRunApplication_ = setupIni_.getFlag("FINISH_DIALOG", "Show_RunApplication_CheckBox");
        if (showRunApplication_) {
            runApplicationChecked_ =
                setupIni_.getFlag("FINISH_DIALOG", "Show_RunApplication_Checked");
            readKey("FINISH_DIALOG", "Application_Pathname", "Application_Pathname", false);
        }
        language::readFinishGroup(language_, showViewReadme_, showRunApplication_, settings_);
    }
    if (anyWizardDialog()) language::readGroup(language_, Group::ExitSetup, settings_);
}

void SetupConfig::readPageTexts() {
    using language::Group;
    if (getBool("DlgUserInfoDialog")) language::readGroup(language_, Group::UserInfo, settings_);
    if (getBool("DlgTargetDirectoryDialog")) {
        language::readGroup(language_, Group::TargetDirectory, settings_);
        language::readGroup(language_, Group::ChooseDirectory, settings_);
    }
    if (getBool("DlgProgramGroupDialog")) {
        language::readGroup(language_, Group::ProgramGroup, settings_);
    }
    if (getBool("DlgStartDialog")) language::readGroup(language_, Group::Start, settings_);
}

bool SetupConfig::anyWizardDialog() const {
    for (const char* name : kPageSwitch) {
        if (name != nullptr && getBool(name)) return true;
    }
    return false;
}

void SetupConfig::setTargetFolder(const std::string& folder) {
    set("DefaultInstallationPath", folder);
    set("AppDir", folder);
    const std::size_t slash = folder.rfind('\\');
    set("DefaultDirectoryName",
        slash == std::string::npos ? std::string() : folder.substr(slash + 1));
}

void SetupConfig::makeSilent() {
    silentBySwitch_ = true;
    fillPageTable();
}

void SetupConfig::fillPageTable() {
    silent_ = silentBySwitch_ || getNumber("SetupType", 10) == 1;
    for (int id = 0; id < PageCount; ++id) {
        const bool always = id == PageInstall || id == PageEnd;
        enabled_[id] = always || (!silent_ && getBool(kPageSwitch[id]));
    }
    firstPage_ = PageInstall;
    for (int id = PageLanguage; id <= PageStart; ++id) {
        if (enabled_[id]) {
            firstPage_ = id;
            break;
        }
    }
}

int SetupConfig::nextPage() const {
    for (int id = currentPage_ + 1; id <= PageEnd; ++id) {
        if (id >= 0 && enabled_[id]) return id;
    }
    return PageNone;
}

int SetupConfig::previousPage() const {
    const int below = currentPage_ > PageCount ? PageCount : currentPage_;
    for (int id = below - 1; id >= 0; --id) {
        if (enabled_[id]) return id;
    }
    return PageNone;
}

LOGFONTA SetupConfig::readFont(const std::string& name) const {
    const FontDescription description = FontDescription::parse(get(name));
    LOGFONTA font{};
    font.lfHeight = description.height;
    font.lfWeight = description.weight;
    font.lfItalic = description.italic ? TRUE : FALSE;
    font.lfUnderline = description.underline ? TRUE : FALSE;
    font.lfStrikeOut = description.strikeOut ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = PROOF_QUALITY;
    // parse() already cut the face to the 31 characters the field holds before its terminator.
    std::memcpy(font.lfFaceName, description.face.data(), description.face.size());
    return font;
}

std::string SetupConfig::message(int n) const {
    return language_.getString("STRINGS", std::to_string(n));
}

bool SetupConfig::languageEntry(std::size_t index, std::string& out) const {
    return language::listEntry(get("SetupLanguages"), index, out);
}

void SetupConfig::switchLanguage(const std::string& name) {
    using language::Group;
    IniDocument file;
    openLanguageFile(name + ".dat", file);
    language_ = std::move(file);
    set("DefaultSetupLanguage", name);
    if (getBool("DlgWelcomeDialog")) language::readGroup(language_, Group::Welcome, settings_);
    if (getBool("DlgLicenseDialog")) language::readGroup(language_, Group::License, settings_);
    if (getBool("DlgReadmeDialog")) language::readGroup(language_, Group::Readme, settings_);
    readPageTexts();
    language::readGroup(language_, Group::Process, settings_);
    if (getBool("DlgFinishDialog")) language::readGroup(language_, Group::Finish, settings_);
    language::readGroup(language_, Group::ExitSetup, settings_);
}

void SetupConfig::runAfterInstall() const {
    if (afterInstall_.empty()) return;
    RunEntry(afterInstall_, [this](std::string& field) { expand(field); }).run();
}

InstallLog& SetupConfig::openInstallLog(bool imitation) {
    writeInstallLog();
    log_ = std::make_unique<InstallLog>(get("AppDir"), imitation);
    log_->addCommon("Application_Name=" + get("ProductName"));
    for (std::size_t i = 0; i < 13; ++i) {
        std::string line;
        language_.sectionLine("UNINSTALL_DIALOG", i, line);  // a missing line stays empty
        log_->addCommon(line);
    }
    copyUninstallerFixedTexts(language_, *log_);
    if (!beforeUninstall_.empty()) {
        // One expanded text: setup.log keeps the entry as a single line.
        std::string entry = beforeUninstall_;
        expand(entry);
        log_->add(LogKind::RunApp, "BeforeUninstall=" + entry);
    }
    if (!imitation) {
        IniDocument earlier;
        if (IniDocument::readFile(log_->targetPath(), earlier)) {
            carryOverEarlierLog(*log_, earlier.text(), get("ProductName"));
        }
    }
    return *log_;
}

void SetupConfig::writeInstallLog() {
    // Taken out first, so the log is freed even when writing throws.
    std::unique_ptr<InstallLog> log = std::move(log_);
    if (log) log->write();
}

void SetupConfig::discardInstallLog() { log_.reset(); }
