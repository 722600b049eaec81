// SetupRun and its pieces: INI text, tagged language files, stored zip archives, registry
// clean-up.
#include "SetupRun.h"

#include "resources/setup/SetupResources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

namespace setuptest {
namespace {

const char* const kPageSwitches[] = {
    "LanguageDialog",     "WelcomeDialog",  "LicenseDialog",
    "ReadmeDialog",       "UserInfoDialog", "TargetDirectoryDialog",
    "ProgramGroupDialog", "StartDialog",    "FinishDialog",
};

// Every dialog section of a language file with its keys.
struct LanguageSection {
    const char* name;
    std::vector<const char*> keys;
};

const std::vector<LanguageSection>& languageSections() {
    static const std::vector<LanguageSection> sections = {
        {"REINSTALL_DIALOG", {"Dialog_Title", "Static1", "Yes", "No", "Cancel", "Error1"}},
        {"LANGUAGE_DIALOG", {"Dialog_Title", "Static1", "Next", "Cancel"}},
        {"WELCOME_DIALOG",
         {"Dialog_Title", "Static1", "Static2", "Static3", "Static4", "Back", "Next", "Cancel"}},
        {"LICENSE_DIALOG", {"Dialog_Title", "Static1", "Static2", "Back", "Yes", "No"}},
        {"README_DIALOG", {"Dialog_Title", "Static1", "Back", "Next", "Cancel"}},
        {"USER_INFO_DIALOG",
         {"Dialog_Title", "Static1", "Static2", "Static3", "Static4", "Back", "Next", "Cancel"}},
        {"TARGET_DIRECTORY_DIALOG",
         {"Dialog_Title", "Static1", "Static2", "Static3", "Static4", "Static5", "Static7",
          "Browse", "Back", "Next", "Cancel"}},
        {"CHOOSE_DIRECTORY_DIALOG", {"Dialog_Title", "Static1"}},
        {"PROGRAM_GROUP_DIALOG",
         {"Dialog_Title", "Static1", "Static2", "Static3", "Back", "Next", "Cancel"}},
        {"START_DIALOG",
         {"Dialog_Title", "Static1", "Static2", "String1", "String2", "Back", "Next", "Cancel"}},
        {"PROCESS_DIALOG", {"Dialog_Title", "Cancel"}},
        {"FINISH_DIALOG",
         {"Dialog_Title", "Static1", "Static2", "Back", "Finish", "Check1", "Check2"}},
        {"EXIT_SETUP_DIALOG", {"Dialog_Title", "Static1", "Static2", "Static3", "Resume", "Exit"}},
    };
    return sections;
}

std::uint32_t crc32(const std::string& bytes) {
    static std::uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

const char kUserDataRoot[] = "SOFTWARE\\Halvane Software\\Dorrik\\UserData";

}  // namespace

IniText& IniText::set(const std::string& sectionName, const std::string& key,
                      const std::string& value) {
    Section& s = section(sectionName);
    const std::string prefix = key + "=";
    for (std::string& line : s.lines) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            line = prefix + value;
            return *this;
        }
    }
    s.lines.push_back(prefix + value);
    return *this;
}

IniText& IniText::line(const std::string& sectionName, const std::string& text) {
    section(sectionName).lines.push_back(text);
    return *this;
}

IniText& IniText::clear(const std::string& sectionName) {
    section(sectionName).lines.clear();
    return *this;
}

IniText& IniText::remove(const std::string& sectionName, const std::string& key) {
    Section& s = section(sectionName);
    const std::string prefix = key + "=";
    for (auto it = s.lines.begin(); it != s.lines.end(); ++it) {
        if (it->compare(0, prefix.size(), prefix) == 0) {
            s.lines.erase(it);
            break;
        }
    }
    return *this;
}

IniText::Section& IniText::section(const std::string& name) {
    for (Section& s : sections_)
        if (s.name == name) return s;
    sections_.push_back({name, {}});
    return sections_.back();
}

std::string IniText::text() const {
    std::string out;
    for (const Section& s : sections_) {
        out += "[" + s.name + "]\r\n";
        for (const std::string& line : s.lines) out += line + "\r\n";
        out += "\r\n";
    }
    return out;
}

std::string tagged(const std::string& tag, const std::string& section, const std::string& key) {
    return tag + " " + section + "." + key;
}

IniText taggedLanguage(const std::string& tag) {
    IniText text;
    for (const LanguageSection& section : languageSections())
        for (const char* key : section.keys)
            text.set(section.name, key, tagged(tag, section.name, key));
    text.set("STRINGS", "1", tag + " requirements");
    text.set("STRINGS", "10", tag + " restart caption");
    text.set("STRINGS", "11", tag + " restart question");
    text.set("STRINGS", "21", tag + " cannot run on %1 (%1)");
    text.set("STRINGS", "22", tag + " not tested on %1 (%1)");
    text.line("UNINSTALL_DIALOG", "1001=Uninstall");
    return text;
}

Product uniqueProduct() {
    static std::atomic<int> counter{0};
    Product p;
    p.name = "PebrixUi" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter);
    return p;
}

std::string userDataKey(const Product& product) {
    return std::string(kUserDataRoot) + "\\" + product.company + "\\" + product.name + "\\" +
           product.version;
}

std::string uninstallKey(const Product& product) {
    return "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + product.name;
}

ProductTraces::ProductTraces(Product product)
    : product_(std::move(product)),
      chainExisted_(fixture::regKeyExists(HKEY_LOCAL_MACHINE, kUserDataRoot)) {}

ProductTraces::~ProductTraces() {
    const std::string company = std::string(kUserDataRoot) + "\\" + product_.company;
    fixture::deleteRegTree(HKEY_LOCAL_MACHINE, company + "\\" + product_.name);
    // Shared levels go only when nothing else is left in them (RegDeleteKey refuses otherwise).
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, company.c_str());
    if (!chainExisted_) {
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUserDataRoot);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halvane Software\\Dorrik");
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halvane Software");
    }
    fixture::deleteRegTree(HKEY_LOCAL_MACHINE, uninstallKey(product_));
}

namespace {
Product namedProduct(const std::string& name) {
    Product p;
    p.name = name;
    return p;
}
}  // namespace

SetupRun::SetupRun(const std::string& exeName) : SetupRun(exeName, uniqueProduct().name) {}

SetupRun::SetupRun(const std::string& exeName, const std::string& productName)
    : dir_("setupui"), exeName_(exeName), product_(namedProduct(productName)), traces_(product_) {
    ini_.set("GENERAL_INFO", "ProductName", product_.name)
        .set("GENERAL_INFO", "CompanyName", product_.company)
        .set("GENERAL_INFO", "ProductVersion", product_.version)
        .set("SETUP_INFO", "EnableUninstaller", "N")
        .set("SETUP_INFO", "AddRemoveProgramsDescription", product_.name + " (test)")
        .set("SETUP_INFO", "SetupType", "0")
        .set("SETUP_INFO", "DefaultInstallationPath", appDir())
        .set("SETUP_INFO", "DefaultShortcutFolderName", product_.name)
        .set("SETUP_INFO", "DefaultSetupLanguage", "English")
        .set("SETUP_INFO", "SetupLanguages", "English")
        .set("SYSTEM_REQUIREMENTS", "AnyWindows", "Y")
        .set("DIALOGS", "SplashWindow", "N")
        .set("DIALOGS", "SetupWindow", "N");
    for (const char* name : kPageSwitches) ini_.set("DIALOGS", name, "N");
    ini_.line("APPLICATION_FOLDERS", "%AppDir%");
    ini_.line("APPLICATION_FILES", "doc,readme.txt,%AppDir%\\readme.txt,0,0");
}

void SetupRun::enablePages(const std::vector<std::string>& switches) {
    for (const std::string& name : switches) ini_.set("DIALOGS", name, "Y");
}

void SetupRun::writeLanguage(const std::string& name, const IniText& text) {
    fixture::writeFile(file(name + ".dat"), text.text());
    if (name == "English") languageWritten_ = true;
}

void SetupRun::writeZip(const std::vector<std::pair<std::string, std::string>>& members) {
    fixture::writeFile(file("setup.zip"), zipArchive(members));
    zipWritten_ = true;
}

void SetupRun::writeFile(const std::string& relative, const std::string& bytes) {
    fixture::writeFile(file(relative), bytes);
}

void SetupRun::removeFile(const std::string& relative) {
    DeleteFileA(file(relative).c_str());
    if (relative == "setup.zip") zipWritten_ = true;
    if (relative == "English.dat") languageWritten_ = true;
}

ui::Process SetupRun::start(const std::string& arguments) {
    prepare();
    return launch(arguments);
}

void SetupRun::prepare() {
    const std::string exe = file(exeName_);
    if (!fixture::fileExists(exe) &&
        !CopyFileA(ui::buildPath("setup/setup.exe").c_str(), exe.c_str(), FALSE))
        throw ui::DriverError("cannot copy setup.exe to " + exe);
    fixture::writeFile(file("Setup.ini"), ini_.text());
    if (!languageWritten_) writeLanguage("English", taggedLanguage("EN"));
    if (!zipWritten_) writeZip({{"readme.txt", "Read me first.\r\n"}});
}

ui::Process SetupRun::launch(const std::string& arguments) const {
    std::string commandLine = ui::quoteArgument(file(exeName_));
    if (!arguments.empty()) commandLine += " " + arguments;
    return ui::Process::start(commandLine, folder());
}

std::string SetupRun::installHelper(const std::string& relative) {
    const std::string target = file(relative);
    fixture::makeFolders(target.substr(0, target.rfind('\\')));
    if (!CopyFileA(ui::buildPath("tests/setup/ui/setup_ui_helper.exe").c_str(), target.c_str(),
                   FALSE))
        throw ui::DriverError("cannot copy the helper to " + target);
    return target;
}

HWND waitForPage(const ui::Process& process, const std::string& caption, ui::Ms timeout) {
    HWND page = ui::waitForDialog(caption, process.id(), timeout);
    if (!page)
        ADD_FAILURE() << "no dialog \"" << caption << "\"; windows now:\n"
                      << ui::describeWindows(process.id());
    return page;
}

std::string nextDialogCaption(const ui::Process& process, HWND previous, ui::Ms timeout) {
    std::string caption;
    ui::waitUntil(
        [&] {
            for (HWND w : ui::topLevelWindows(process.id())) {
                if (w == previous || ui::className(w) != "#32770") continue;
                caption = ui::windowText(w);
                return true;
            }
            return false;
        },
        timeout);
    return caption;
}

std::string en(const char* section, const char* key) { return tagged("EN", section, key); }

HWND page(const ui::Process& process, const char* section, ui::Ms timeout) {
    return waitForPage(process, en(section, "Dialog_Title"), timeout);
}

void leaveWizard(const ui::Process& process, HWND from) {
    ui::clickButton(from, IDCANCEL);
    HWND confirm = page(process, "EXIT_SETUP_DIALOG");
    ASSERT_NE(confirm, nullptr);
    ui::clickButton(confirm, IDC_EXIT_SETUP);
}

void expectExit(ui::Process& process, DWORD code, ui::Ms timeout) {
    auto exit = process.waitForExit(timeout);
    ASSERT_TRUE(exit.has_value()) << "setup still runs:\n" << ui::describeWindows(process.id());
    EXPECT_EQ(*exit, code);
}

void screenshot(HWND window, const std::string& name) {
    ui::saveScreenshot(window, "setup_" + name);
}

std::string zipArchive(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string out, central;
    const std::uint32_t dosTime = (12u << 11) | (30u << 5);                  // 12:30:00
    const std::uint32_t dosDate = ((2026u - 1980u) << 9) | (6u << 5) | 15u;  // 2026-06-15
    for (const auto& [name, bytes] : members) {
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = crc32(bytes);
        const auto size = static_cast<std::uint32_t>(bytes.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        put16(out, 0);
        put16(out, dosTime);
        put16(out, dosDate);
        put32(out, crc);
        put32(out, size);
        put32(out, size);
        put16(out, static_cast<std::uint32_t>(name.size()));
        put16(out, 0);
        out += name;
        out += bytes;

        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        put16(central, 0);
        put16(central, 0);
        put16(central, dosTime);
        put16(central, dosDate);
        put32(central, crc);
        put32(central, size);
        put32(central, size);
        put16(central, static_cast<std::uint32_t>(name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += name;
    }
    const std::uint32_t centralOffset = static_cast<std::uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(members.size()));
    put16(out, static_cast<std::uint32_t>(members.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

namespace {
const char kSessionManagerKey[] = "System\\CurrentControlSet\\Control\\Session Manager";
const char kPendingRenames[] = "PendingFileRenameOperations";
}  // namespace

PendingRenamesGuard::PendingRenamesGuard() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return;
    DWORD size = 0;
    if (RegQueryValueExA(key, kPendingRenames, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        saved_.resize(size);
        RegQueryValueExA(key, kPendingRenames, nullptr, nullptr,
                         reinterpret_cast<BYTE*>(&saved_[0]), &size);
        saved_.resize(size);
        existed_ = true;
    }
    RegCloseKey(key);
}

PendingRenamesGuard::~PendingRenamesGuard() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_SET_VALUE, &key) !=
        ERROR_SUCCESS)
        return;
    if (existed_)
        RegSetValueExA(key, kPendingRenames, 0, REG_MULTI_SZ,
                       reinterpret_cast<const BYTE*>(saved_.data()),
                       static_cast<DWORD>(saved_.size()));
    else
        RegDeleteValueA(key, kPendingRenames);
    RegCloseKey(key);
}

std::optional<FileInUse> FileInUse::replacedByReadme(SetupRun& run) {
    run.ini().clear("APPLICATION_FILES");
    run.ini().line("APPLICATION_FILES", "doc,readme.txt,%AppDir%\\readme.txt,0,3");
    const std::string path = run.appDir() + "\\readme.txt";
    fixture::writeFile(path, "in use");
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ | FILE_WRITE_ATTRIBUTES, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) return std::nullopt;
    FileInUse file(held);
    SYSTEMTIME old{2001, 1, 0, 1, 12, 0, 0, 0};
    FILETIME oldTime{};
    SystemTimeToFileTime(&old, &oldTime);
    if (!SetFileTime(held, &oldTime, &oldTime, &oldTime)) return std::nullopt;
    return file;
}

FileInUse::~FileInUse() {
    if (handle_) CloseHandle(handle_);
}

}  // namespace setuptest
