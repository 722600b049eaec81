// Shared fixtures of the uninstaller's tests.
#include "tests/uninstall/UninstallTestSupport.h"

#include "uninstall/UninstallIds.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace untest {

// LogFixture::text writes these titles and messages into the log, and the tests look for the same
// constants in the windows, so both sides change together.
const char kMainTitle[] = "Fairway Remover";
const char kConfirmTitle[] = "Confirm Fairway Removal";
const char kRemovalTitle[] = "Removing Fairway";
const char kLeftSomething[] = "Some elements could not be removed.";
const char kAllRemoved[] = "Uninstall successfully completed.";
const char kDetailsTitle[] = "Fairway Details";
const char kDetailsClose[] = "Close";
const char kFolderNotRemoved[] = "Folder not removed:";
const char kFileNotDeleted[] = "File not deleted:";
// This one is not written by LogFixture::text, which supplies only the question of that prompt.
const char kSharedTitle[] = "Remove Shared File?";

namespace {

// The heading is written even when there are no lines, so an empty list still gives a section.
void section(std::string& out, const char* name, const std::vector<std::string>& lines) {
    out += std::string("[") + name + "]\r\n";
    for (const std::string& line : lines) out += line + "\r\n";
}

}  // namespace

std::string LogFixture::text() const {
    std::vector<std::string> common = {
        "Application_Name=" + productName,
        std::string("1001=") + kMainTitle,
        std::string("1101=") + kConfirmTitle,
        "1102=" + confirmQuestion,
        std::string("1201=") + kRemovalTitle,
        "1202=" + removalIntro,
        std::string("1203=") + kLeftSomething,
        std::string("1204=") + kAllRemoved,
        "1302=" + sharedQuestion,
        std::string("1400=") + kDetailsTitle,
        std::string("1401=") + kDetailsClose,
        std::string("1402=") + kFolderNotRemoved,
        std::string("1403=") + kFileNotDeleted,
    };
    common.insert(common.end(), commonExtra.begin(), commonExtra.end());
    std::string out;
    section(out, "COMMON", common);
    section(out, "SHAREDFILES", sharedFiles);
    section(out, "STDFILES", systemFiles);
    section(out, "APPFILES", appFiles);
    section(out, "APPFOLDERS", appFolders);
    section(out, "APPDIR", appDirs);
    section(out, "REGENTRY", regEntries);
    section(out, "REGDLLS", regDlls);
    std::vector<std::string> runApps;
    // Without a command the list stays empty and [RUNAPPS] is a bare heading.
    if (!beforeUninstall.empty()) runApps.push_back("BeforeUninstall=" + beforeUninstall);
    section(out, "RUNAPPS", runApps);
    return out;
}

void LogFixture::write(const std::string& folder) const {
    std::string path = folder;
    // Both "C:\App" and "C:\App\" lead to "C:\App\setup.log".
    if (path.empty() || path.back() != '\\') path += '\\';
    fixture::writeFile(path + "setup.log", text());
}

std::string uninstallProgram() { return ui::buildPath("uninstall/uninstall.exe"); }

std::string copyBuildFile(const std::string& relative, const std::string& folder,
                          const std::string& name) {
    // CopyFileA does not create folders, so the target folder must exist first. An existing file
    // of that name is overwritten.
    fixture::makeFolders(folder);
    const std::string target = folder + "\\" + name;
    if (!CopyFileA(ui::buildPath(relative).c_str(), target.c_str(), FALSE))
        throw std::runtime_error("cannot copy " + relative + " to " + target);
    return target;
}

CopyRun::CopyRun(const std::string& applicationFolder) : copyFolder_("uncopy") {
    // The name has the "Del" form that the round trip test looks for among the pending deletions.
    copyPath_ = copyBuildFile("uninstall/uninstall.exe", copyFolder_.path(), "Del1A.tmp");
    // The debug information the program names, beside it, so that the stacks of a copy that
    // does not end (finishRemoval) name our functions.
    CopyFileA(ui::buildPath("uninstall/uninstall.exe.debug").c_str(),
              (copyFolder_.path() + "\\uninstall.exe.debug").c_str(), FALSE);
    const std::string programPath = applicationFolder + "uninstall.exe";
    const std::string line =
        "\"" + copyPath_ + "\" 0 \"" + programPath + "\" \"" + applicationFolder + " \"";
    process_ = ui::Process::start(line, copyFolder_.path());
}

CopyRun::~CopyRun() {
    // A running program's file cannot be deleted, so the process must end before copyFolder_ is
    // destroyed, which happens after this body. Once killed, it also cannot schedule its deletion
    // again after the entry is taken out.
    process_.kill();
    forgetPendingRename(copyPath_);
}

namespace {

const char kSessionManager[] = "System\\CurrentControlSet\\Control\\Session Manager";
const char kPendingValue[] = "PendingFileRenameOperations";

// Gives the raw list, sources at even and destinations at odd positions, prefixes included. A
// missing key or value gives an empty list.
std::vector<std::string> readPending() {
    std::vector<std::string> entries;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return entries;
    DWORD type = 0, size = 0;
    // The first query only asks for the size, the second fetches the data. If the value has grown
    // in between, the second one fails and the list stays empty.
    if (RegQueryValueExA(key, kPendingValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        size > 0) {
        std::string data(size + 2, '\0');
        if (RegQueryValueExA(key, kPendingValue, nullptr, &type, reinterpret_cast<BYTE*>(&data[0]),
                             &size) == ERROR_SUCCESS) {
            data.resize(size);
            // Pairs of source and destination, each terminated by NUL; an empty destination
            // is an empty string, so split keeping empty entries up to the final double NUL.
            std::size_t at = 0;
            while (at < data.size()) {
                const std::size_t end = data.find('\0', at);
                // Data without a closing NUL still gives its last piece as an entry.
                if (end == std::string::npos) {
                    entries.push_back(data.substr(at));
                    break;
                }
                entries.push_back(data.substr(at, end - at));
                at = end + 1;
            }
            // The NUL that ends the whole list yields one entry too many. "a", NUL, NUL, NUL
            // splits into "a", "" and "", three entries, and one is dropped. At an even count the
            // loop stops, so the empty destination of a deletion survives.
            while (!entries.empty() && entries.back().empty() && entries.size() % 2 == 1)
                entries.pop_back();
        }
    }
    RegCloseKey(key);
    return entries;
}

std::string withoutPrefix(const std::string& entry) {
    return entry.compare(0, 4, "\\??\\") == 0 ? entry.substr(4) : entry;
}

}  // namespace

std::vector<std::string> pendingDeletions() {
    const std::vector<std::string> entries = readPending();
    std::vector<std::string> out;
    // Steps by pairs; a last source without a destination is ignored.
    for (std::size_t i = 0; i + 1 < entries.size(); i += 2)
        if (entries[i + 1].empty()) out.push_back(withoutPrefix(entries[i]));
    return out;
}

// Reads the whole value, leaves out each pair whose source is path and writes the rest back.
// Destinations are not compared.
void forgetPendingRename(const std::string& path) {
    const std::vector<std::string> entries = readPending();
    std::string kept;
    bool changed = false;
    for (std::size_t i = 0; i + 1 < entries.size(); i += 2) {
        if (lstrcmpiA(withoutPrefix(entries[i]).c_str(), path.c_str()) == 0) {
            changed = true;
            continue;
        }
        // The entries go back with their prefix, as they were read. The NUL is added as a
        // character, because the string literal "\0" would append nothing.
        kept += entries[i] + '\0' + entries[i + 1] + '\0';
    }
    // Without a match the registry is not written at all.
    if (!changed) return;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    // When no pair is left the value is deleted, so no empty list stays behind.
    if (kept.empty()) {
        RegDeleteValueA(key, kPendingValue);
    } else {
        // Each string already has its own NUL; a REG_MULTI_SZ needs one more to end the list.
        kept += '\0';
        RegSetValueExA(key, kPendingValue, 0, REG_MULTI_SZ,
                       reinterpret_cast<const BYTE*>(kept.data()), static_cast<DWORD>(kept.size()));
    }
    RegCloseKey(key);
}

// Both waits are limited to the given process, so the dialog of another uninstaller is not taken.
// The result is null when either dialog does not appear, and callers must check it.
HWND confirmAndWaitForRemoval(const ui::Process& process, const std::string& screenshot) {
    HWND confirm = ui::waitForDialog(kConfirmTitle, process.id());
    if (confirm == nullptr) return nullptr;
    // The picture has to be taken before the click, which ends the dialog.
    if (!screenshot.empty()) ui::saveScreenshot(confirm, screenshot);
    ui::clickButton(confirm, IDC_UN_YES);
    return ui::waitForDialog(kRemovalTitle, process.id());
}

bool waitForRemovalEnd(HWND removal, ui::Ms timeout) {
    return ui::waitForEnabled(removal, IDC_UN_OK, true, timeout);
}

DWORD finishRemoval(CopyRun& run, HWND removal) {
    ui::clickButton(removal, IDC_UN_OK);
    const std::optional<DWORD> code = run.process().waitForExit(ui::Ms(30000));
    // The windows and stacks are read while the process still hangs; the destructor of CopyRun
    // kills it only later.
    if (!code)
        ADD_FAILURE() << "the uninstaller did not end after OK\n"
                      << ui::describeWindows(run.process().id()) << run.process().stacks();
    return code.value_or(0xFFFF);
}

const char SharedDllsKey::kPath[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// Only notes whether the key is missing and creates nothing. It must run before anything makes the
// key, or the destructor would leave it in place.
SharedDllsKey::SharedDllsKey() { created_ = !fixture::regKeyExists(HKEY_LOCAL_MACHINE, kPath); }

// Takes out the noted values first, then the key, but only if it was missing at the start; counts
// of other products stay. Results are ignored, so a path noted twice or already removed does no
// harm.
SharedDllsKey::~SharedDllsKey() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPath, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        for (const std::string& value : values_) RegDeleteValueA(key, value.c_str());
        RegCloseKey(key);
    }
    if (created_) RegDeleteKeyA(HKEY_LOCAL_MACHINE, kPath);
}

void SharedDllsKey::setCount(const std::string& path, DWORD count) {
    fixture::setRegDword(HKEY_LOCAL_MACHINE, kPath, path, count);
    values_.push_back(path);
}

// A value of 0 is returned as 0, so a count that ran out differs from a path that has no value.
long SharedDllsKey::count(const std::string& path) const {
    const std::optional<DWORD> value = fixture::regDword(HKEY_LOCAL_MACHINE, kPath, path);
    return value ? static_cast<long>(*value) : -1;
}

HeldFile::HeldFile(const std::string& path) {
    // The share mode 0 makes other attempts to open or delete the file fail until the handle is
    // closed. The file must already exist, otherwise the constructor throws.
    handle_ = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path);
}

HeldFile::~HeldFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

}  // namespace untest
