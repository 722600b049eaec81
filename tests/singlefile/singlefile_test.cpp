// The single-file download under Wine: it installs and removes a package exactly as the setup
// folder it carries does (files and registry, byte for byte), setup's own windows come up from
// it as from the folder, and a damaged or cut-short download is refused before anything runs.
#include "tools/uidriver/TestFiles.h"
#include "tools/uidriver/UiDriver.h"
#include "common/WinHandles.h"
#include "resources/setup/SetupResources.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <zlib.h>
#include <objbase.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace fixture;

const char kUninstallRoot[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

std::string temporaryFolder() {
    char path[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathA(sizeof path, path);
    std::string folder(path, n);
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

// The folders the single file unpacks into (setup-<16 hex digits> in the temporary folder).
std::set<std::string> unpackFolders() {
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((temporaryFolder() + "\\setup-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) names.insert(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// Reads a shell link through the shell: what it points at and how. Its bytes also hold the
// target's creation and access times, which differ between two installations by nature.
std::string linkDescription(const std::string& path) {
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return "(no shell link object)";
    std::string text = "(unreadable link)";
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        wchar_t wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
        if (SUCCEEDED(file->Load(wide, STGM_READ))) {
            char target[MAX_PATH] = {}, arguments[1024] = {}, folder[MAX_PATH] = {},
                 icon[MAX_PATH] = {}, description[1024] = {};
            int iconIndex = 0, show = 0;
            WORD hotkey = 0;
            link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
            link->GetArguments(arguments, sizeof arguments);
            link->GetWorkingDirectory(folder, MAX_PATH);
            link->GetIconLocation(icon, MAX_PATH, &iconIndex);
            link->GetDescription(description, sizeof description);
            link->GetShowCmd(&show);
            link->GetHotkey(&hotkey);
            text = std::string(" -> ") + target + " " + arguments + " in " + folder + ", icon " +
                   icon + "," + std::to_string(iconIndex) + ", \"" + description + "\", show " +
                   std::to_string(show) + ", key " + std::to_string(hotkey);
        }
        file->Release();
    }
    link->Release();
    return text;
}

// One line per file and folder below root: path, size, a CRC of the bytes, and the last-write
// time unless the run itself wrote the file (setup's log and shortcuts carry their own time;
// the installed files carry their members' times). Shell links as linkDescription reads them.
void contentLines(const std::string& root, const std::string& relative, ULONGLONG runStart,
                  std::vector<std::string>& lines) {
    WIN32_FIND_DATAA found;
    const std::string folder = relative.empty() ? root : root + "\\" + relative;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        const std::string path = relative.empty() ? name : relative + "\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            lines.push_back(path + "\\");
            contentLines(root, path, runStart, lines);
            continue;
        }
        if (name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".lnk") == 0) {
            lines.push_back(path + linkDescription(root + "\\" + path));
            continue;
        }
        const std::string bytes = readFile(root + "\\" + path).value_or("(unreadable)");
        const ULONGLONG written =
            (static_cast<ULONGLONG>(found.ftLastWriteTime.dwHighDateTime) << 32) |
            found.ftLastWriteTime.dwLowDateTime;
        char line[96];
        snprintf(
            line, sizeof line, " %lu bytes, crc %08lx, written %s",
            static_cast<unsigned long>(bytes.size()),
            crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())),
            written >= runStart ? "by the run" : std::to_string(written).c_str());
        lines.push_back(path + line);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// When the test program started, as a file time.
const ULONGLONG kRunStart = [] {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}();

std::string contentSnapshot(const std::string& root) {
    std::vector<std::string> lines;
    contentLines(root, "", kRunStart, lines);
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Everything a package may touch, as text.
std::vector<std::pair<std::string, std::string>> machineState() {
    return {
        {"Program Files", contentSnapshot(specialFolder(CSIDL_PROGRAM_FILES))},
        {"the user's programs menu", contentSnapshot(specialFolder(CSIDL_PROGRAMS))},
        {"the common programs menu", contentSnapshot(specialFolder(CSIDL_COMMON_PROGRAMS))},
        {"HKLM\\SOFTWARE\\Halvane Software",
         registrySnapshot(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halvane Software")},
        {"HKCU\\Software\\Halvane Software",
         registrySnapshot(HKEY_CURRENT_USER, "Software\\Halvane Software")},
        {"the uninstall entries", registrySnapshot(HKEY_LOCAL_MACHINE, kUninstallRoot)},
        {"SharedDLLs",
         registrySnapshot(HKEY_LOCAL_MACHINE,
                          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs")},
    };
}

// What changed between two machine states, one line per difference; "" when nothing did.
// The product's InstallSource value names the folder setup ran from, which for the single
// file is its unpacked folder: that line is taken out where it names one (and only there).
std::string changes(const std::vector<std::pair<std::string, std::string>>& before,
                    const std::vector<std::pair<std::string, std::string>>& after,
                    const std::string& setupFolder = "") {
    std::string text;
    for (std::size_t i = 0; i < before.size(); ++i) {
        for (const std::string& line : snapshotDiff(before[i].second, after[i].second)) {
            const std::size_t at = line.find("|InstallSource=SZ:");
            if (!setupFolder.empty() && at != std::string::npos) {
                const std::string value = line.substr(at + 18);
                if (value == setupFolder || value.rfind(temporaryFolder() + "\\setup-", 0) == 0)
                    continue;
            }
            text += before[i].first + ": " + line + "\n";
        }
    }
    return text;
}

// Runs a program to its end without touching its windows; its exit code, or 0xFFFF0000 when
// it did not end in time (it is killed then).
DWORD runToEnd(const std::string& commandLine, const std::string& folder) {
    ui::Process process = ui::Process::start(commandLine, folder);
    return process.waitForExit(180s).value_or(0xFFFF0000u);
}

// The silent uninstaller's exit code; 0 when the product is not installed.
DWORD uninstallSilently(const std::string& product) {
    const std::string key = std::string(kUninstallRoot) + "\\" + product;
    if (auto command = regString(HKEY_LOCAL_MACHINE, key, "UninstallString"))
        return runToEnd(*command + " /S", "");
    return 0;
}

struct Package {
    std::string name;            // the test's name for it
    std::string product;         // its uninstall entry's key name
    std::string folder;          // the setup folder
    std::string singleFile;      // the single file carrying that folder
    std::string singleFileMade;  // why it could not be made; "" when it was
};

// The sample package of the kit, as the kit target made it.
Package samplePackage() {
    return {"sample", "Hello Sample", ui::kitPath("sample\\package"),
            ui::kitPath("sample\\HelloSampleSetup.exe"), ""};
}

// The product's own package, packed here by the kit's setupkit.exe (the Windows build) from
// the build's staging folder, into both forms at once.
Package pebrixPackage(const TempDir& work) {
    Package package{"Pebrix", "Pebrix", work.file("folder"), work.file("PebrixSetup.exe"), ""};
    const std::string command =
        ui::quoteArgument(ui::kitPath("setupkit.exe")) + " pack --time 1767225600 --single-file " +
        ui::quoteArgument(package.singleFile) + " " + ui::quoteArgument(ui::buildPath("stage")) +
        " " + ui::quoteArgument(package.folder);
    const DWORD code = runToEnd(command, work.path());
    if (code != 0) package.singleFileMade = "setupkit.exe pack exited with " + std::to_string(code);
    return package;
}

class SingleFile : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fileExists(ui::kitPath("setupkit.exe"))) << "build the kit target";
        ASSERT_TRUE(com_.ok());
        package_ = GetParam() == "sample" ? samplePackage() : pebrixPackage(work_);
        ASSERT_EQ(package_.singleFileMade, "");
        ASSERT_FALSE(
            regKeyExists(HKEY_LOCAL_MACHINE, std::string(kUninstallRoot) + "\\" + package_.product))
            << "installed already";
        before_ = machineState();
        unpackedBefore_ = unpackFolders();
    }
    void TearDown() override { uninstallSilently(package_.product); }

    win::ComInit com_;
    TempDir work_{"singlefile"};
    Package package_;
    std::vector<std::pair<std::string, std::string>> before_;
    std::set<std::string> unpackedBefore_;
};

TEST_P(SingleFile, InstallsAndRemovesExactlyAsItsSetupFolder) {
    // From its own folder, as setup must be started.
    ASSERT_EQ(runToEnd(ui::quoteArgument(package_.folder + "\\setup.exe") + " /S", package_.folder),
              0u);
    const auto fromFolder = machineState();
    ASSERT_NE(changes(before_, fromFolder), "") << "the folder installed nothing";
    uninstallSilently(package_.product);
    ASSERT_EQ(changes(before_, machineState()), "") << "the folder's removal left something";

    // From anywhere: the single file gives setup its own folder.
    ASSERT_EQ(runToEnd(ui::quoteArgument(package_.singleFile) + " /S", work_.path()), 0u);
    EXPECT_EQ(changes(fromFolder, machineState(), package_.folder), "")
        << "the single file installed otherwise than the folder";
    EXPECT_EQ(unpackFolders(), unpackedBefore_) << "the unpacked folder was left behind";

    uninstallSilently(package_.product);
    EXPECT_EQ(changes(before_, machineState()), "") << "the removal left something";
}

INSTANTIATE_TEST_SUITE_P(Packages, SingleFile, ::testing::Values("sample", "Pebrix"),
                         [](const auto& info) { return info.param; });

class SingleFileWindows : public ::testing::Test {
protected:
    void TearDown() override { uninstallSilently("Hello Sample"); }
    TempDir work_{"singlefile"};
};

// A wizard run of the single file shows setup's own windows, from setup's own process: here
// the reinstall question, which setup asks only when its reinstall check finds the product.
TEST_F(SingleFileWindows, SetupAsksItsReinstallQuestionFromTheSingleFile) {
    const Package sample = samplePackage();
    ASSERT_EQ(runToEnd(ui::quoteArgument(sample.singleFile) + " /S", work_.path()), 0u);
    const std::set<std::string> unpacked = unpackFolders();

    ui::Process started = ui::Process::start(ui::quoteArgument(sample.singleFile), work_.path());
    HWND question = ui::waitForDialog("Hello Sample is already installed", 0, 30s);
    ASSERT_NE(question, nullptr) << ui::describeWindows(started.id());
    EXPECT_NE(ui::windowProcessId(question), started.id()) << "asked by setup, not the stub";
    ui::saveScreenshot(question, "singlefile-reinstall-question");
    ui::clickButton(question, IDC_REINSTALL_CANCEL);
    std::optional<DWORD> code = started.waitForExit(30s);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
    EXPECT_EQ(unpackFolders(), unpacked);
}

// The switches reach setup as typed: /S and a /D= folder with blanks in it.
TEST_F(SingleFileWindows, PassesItsCommandLineToSetup) {
    const std::string target = work_.file("My Apps\\Hello Sample");
    ASSERT_EQ(
        runToEnd(ui::quoteArgument(samplePackage().singleFile) + " /S /D=" + target, work_.path()),
        0u);
    EXPECT_TRUE(fileExists(target + "\\Hello.exe"));
    EXPECT_EQ(regString(HKEY_LOCAL_MACHINE, std::string(kUninstallRoot) + "\\Hello Sample",
                        "InstallLocation")
                  .value_or(""),
              target);
}

struct Damage {
    const char* name;
    // Changes the file's bytes; the program's image itself stays whole.
    void (*apply)(std::string& bytes);
};

const Damage kDamages[] = {
    {"cut short", [](std::string& bytes) { bytes.resize(bytes.size() - 4096); }},
    {"one byte changed", [](std::string& bytes) { bytes[bytes.size() - 20000] ^= 0x20; }},
    {"payload missing",
     [](std::string& bytes) {
         // What a download of the program alone would be: the image without its payload.
         const std::string magic = "SKPAYLD1";
         bytes.resize(bytes.rfind(magic));
     }},
};

// Refused with the message before anything is unpacked or run; unattended without a window, and
// with the code setup gives when it could not start.
TEST_F(SingleFileWindows, RefusesADamagedDownload) {
    const std::optional<std::string> whole = readFile(samplePackage().singleFile);
    ASSERT_TRUE(whole.has_value());
    const std::set<std::string> unpacked = unpackFolders();
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        std::string bytes = *whole;
        damage.apply(bytes);
        const std::string download = work_.file("Hello Setup.exe");
        writeFile(download, bytes);

        ui::Process started = ui::Process::start(ui::quoteArgument(download), work_.path());
        std::optional<ui::MessageBoxInfo> box = ui::waitForMessageBox(started.id(), "Setup", 30s);
        ASSERT_TRUE(box.has_value()) << ui::describeWindows(started.id());
        EXPECT_EQ(box->text,
                  "The download \"Hello Setup.exe\" is damaged or incomplete, so Setup cannot "
                  "start. Download it again.");
        if (std::string(damage.name) == "cut short")
            ui::saveScreenshot(box->window, "singlefile-damaged-download");
        ui::dismissMessageBox(box->window, IDOK);
        EXPECT_EQ(started.waitForExit(30s).value_or(0), 0xFFFFFFFFu);

        for (const char* unattended : {" /S", " /VERYSILENT"})
            EXPECT_EQ(runToEnd(ui::quoteArgument(download) + unattended, work_.path()), 1619u)
                << unattended;
        EXPECT_EQ(unpackFolders(), unpacked);
        EXPECT_FALSE(
            regKeyExists(HKEY_LOCAL_MACHINE, std::string(kUninstallRoot) + "\\Hello Sample"));
    }
}

}  // namespace
