// The test bed: the shipped setup folder under what a plain Wine prefix hides. tests/bed/bed.sh
// runs this program in a prefix of its own, with the locale (and so the ANSI code page) and the
// state of Program Files that the test suite it runs asks for; what the tests here change for
// the whole prefix (the Windows version Wine reports, the screen's DPI) never reaches the shared
// test prefix.
//
// Environment: PEBRIX_DIST_DIR (the setup folder), PEBRIX_BED_CODEPAGE (the code page bed.sh
// started the prefix's programs in; 1252 when unset).
#include "common/PathText.h"
#include "resources/setup/SetupResources.h"
#include "tests/game/GameSession.h"
#include "tests/product/ProductMachine.h"
#include "tools/uidriver/TestFiles.h"
#include "tools/uidriver/UiDriver.h"
#include "tools/walk/Walkthrough.h"
#include "uninstall/UninstallIds.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using fixture::fileExists;
using fixture::readFile;

std::string dist() {
    const char* d = getenv("PEBRIX_DIST_DIR");
    return d ? ui::windowsPath(d) : std::string();
}

std::string testName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
        if (c == '/') c = '-';
    }
    return name;
}

// Runs a program to its end (and everything it started); its exit code, or nullopt when it
// did not end within the time.
std::optional<DWORD> runToEnd(const std::string& commandLine, const std::string& folder,
                              std::chrono::seconds timeout = 120s,
                              const ui::Environment& environment = {}) {
    ui::Process p = ui::Process::start(commandLine, folder, environment);
    std::optional<DWORD> code = p.waitForExit(timeout);
    if (code) ui::waitUntil([&] { return p.treeIds().empty(); }, 30s);
    return code;
}

// What a program of this prefix prints to a file, the code page's bytes as they are.
std::string output(const std::string& commandLine) {
    fixture::TempDir folder("bed-output");
    const std::string file = folder.path() + "\\out.txt";
    runToEnd("cmd.exe /c " + commandLine + " > \"" + file + "\"", folder.path(), 30s);
    return readFile(file).value_or("");
}

// Installs the shipped folder silently into its default folder; setup's exit code.
std::optional<DWORD> installSilently() {
    return runToEnd(ui::quoteArgument(dist() + "\\setup.exe") + " /S", dist());
}

// Removes the installed product silently through its uninstall entry; the exit code.
std::optional<DWORD> removeSilently(const ui::Environment& environment = {}) {
    walk::InstalledProduct p = walk::readInstalledProduct();
    if (p.uninstallString.empty()) return std::nullopt;
    return runToEnd(p.uninstallString + " /S", "", 120s, environment);
}

// A restart of the bed prefix, as far as the scheduled renames and deletions go.
void restart() { runToEnd("wineboot.exe -r", "", 60s); }

// Checks what an installation of the Pebrix package left: its files in the folder the user
// data names, below the Program Files of the running system's 32-bit view.
void expectInstalled() {
    walk::InstalledProduct p = walk::readInstalledProduct();
    EXPECT_EQ(p.appDir, product::specialFolder(CSIDL_PROGRAM_FILES) + "\\Pebrix");
    EXPECT_EQ(p.uninstallString, "\"" + p.appDir + "\\uninstall.exe\"");
    for (const char* f : {"Pebrix.exe", "uninstall.exe", "setup.log", "SOUND\\START.WAV"}) {
        EXPECT_TRUE(fileExists(p.appDir + "\\" + f)) << f;
    }
    EXPECT_FALSE(p.shortcuts.empty());
}

// Walks the wizard of the shipped folder with its defaults, as a user would, and checks what it
// installed; the game the Finish page starts must come up.
void installByWizard() {
    walk::InstallOptions options;
    options.setupFolder = dist();
    options.shotPrefix = testName();
    walk::InstallResult r = walk::install(options);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_TRUE(r.gameShown);
    expectInstalled();
}

// Walks the removal dialog of the installed product to its closing text.
void removeByWizard() {
    walk::UninstallResult u =
        walk::uninstall(walk::readInstalledProduct().uninstallString, testName() + "-removal");
    ASSERT_EQ(u.failure, "");
    EXPECT_EQ(u.closingText, "Uninstall successfully completed.");
}

class Bed : public ::testing::Test {
protected:
    static std::string defaultFolder() {
        return product::specialFolder(CSIDL_PROGRAM_FILES) + "\\Pebrix";
    }

    void SetUp() override {
        ASSERT_TRUE(fileExists(dist() + "\\setup.exe")) << "build the dist target first";
        CoInitialize(nullptr);
        ASSERT_EQ(walk::readInstalledProduct().uninstallString, "")
            << "Pebrix is installed in the bed prefix already";
        before_ = product::MachineState::read();
        ASSERT_FALSE(fixture::folderExists(defaultFolder())) << "a run before left it";
    }
    void TearDown() override {
        // Whatever happened, take the product off again so the next test starts clean; what a
        // failed run left that its own uninstaller cannot take goes by hand.
        try {
            if (!walk::readInstalledProduct().uninstallString.empty()) removeSilently();
        } catch (const ui::DriverError&) {
        }
        walk::InstalledProduct left = walk::readInstalledProduct();
        if (!left.uninstallString.empty() || !left.appDir.empty()) {
            for (const std::string& shortcut : left.shortcuts) DeleteFileA(shortcut.c_str());
            if (!left.shortcuts.empty()) {
                const std::string& first = left.shortcuts.front();
                RemoveDirectoryA(first.substr(0, first.rfind('\\')).c_str());
            }
            if (!left.appDir.empty()) fixture::removeTree(left.appDir);
            fixture::deleteRegTree(
                HKEY_LOCAL_MACHINE,
                "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pebrix");
            fixture::deleteRegTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halvane Software");
            fixture::deleteRegTree(HKEY_CURRENT_USER, "Software\\Halvane Software");
        }
        if (fixture::folderExists(defaultFolder())) fixture::removeTree(defaultFolder());
        CoUninitialize();
    }

    product::MachineState before_;
};

// ---------------------------------------------------------------------------------------------
// Windows XP, 7 and 10 as Wine emulates them for new processes: the whole product round trip.

struct Emulation {
    const char* wineVersion;  // HKCU\Software\Wine, value Version
    const char* ver;          // what cmd's "ver" then says, in part
    bool wizard;              // walk the wizard and the removal dialog (else both silently)
};

class EmulatedWindows : public Bed, public ::testing::WithParamInterface<Emulation> {
protected:
    void SetUp() override {
        fixture::setRegString(HKEY_CURRENT_USER, "Software\\Wine", "Version",
                              GetParam().wineVersion);
        Bed::SetUp();
    }
    void TearDown() override {
        Bed::TearDown();
        HKEY wine = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Wine", 0, KEY_SET_VALUE, &wine) ==
            ERROR_SUCCESS) {
            RegDeleteValueA(wine, "Version");
            RegCloseKey(wine);
        }
    }
};

TEST_P(EmulatedWindows, InstallsAndRemovesWithoutATrace) {
    // The bed itself: programs started from now on see the emulated system.
    EXPECT_NE(output("ver").find(GetParam().ver), std::string::npos) << output("ver");
    if (GetParam().wizard) {
        ASSERT_NO_FATAL_FAILURE(installByWizard());
        ASSERT_NO_FATAL_FAILURE(removeByWizard());
    } else {
        ASSERT_EQ(installSilently(), std::optional<DWORD>(0));
        expectInstalled();
        ASSERT_EQ(removeSilently(), std::optional<DWORD>(0));
    }
    product::expectSame(before_, product::MachineState::read());
}

INSTANTIATE_TEST_SUITE_P(Bed, EmulatedWindows,
                         ::testing::Values(Emulation{"winxp", "Windows 5.1", true},
                                           Emulation{"win7", "Windows 6.1", false},
                                           Emulation{"win10", "Windows 10.0", true}),
                         [](const ::testing::TestParamInfo<Emulation>& info) {
                             return std::string(info.param.wineVersion);
                         });

// ---------------------------------------------------------------------------------------------
// Target folders Windows cannot use: setup refuses them before it changes anything, and under
// /S it shows no window (a box would leave a deployment waiting for ever) and ends with an
// error code.

// Runs setup.exe /S with the rest of the command line; its exit code, or nullopt when it did
// not end or showed a message box (its Install page is the one window it may show).
std::optional<DWORD> silentSetupWithoutAWindow(const std::string& arguments) {
    ui::Process p =
        ui::Process::start(ui::quoteArgument(dist() + "\\setup.exe") + " /S" + arguments, dist());
    std::optional<DWORD> code;
    bool window = false;
    ui::waitUntil(
        [&] {
            code = p.waitForExit(ui::Ms(0));
            for (DWORD id : p.treeIds()) {
                for (HWND w : ui::topLevelWindows(id)) window = window || ui::isMessageBox(w);
            }
            return code.has_value() || window;
        },
        120s);
    if (window) {
        ADD_FAILURE() << "setup /S showed a message box:\n" << ui::describeWindows(p.id());
        p.kill();
        return std::nullopt;
    }
    return code;
}

struct Unusable {
    const char* what;
    std::string folder;  // what /D= names, below the test's scratch folder when it starts with @
    std::size_t length;  // when not 0: the folder padded with 'x' to this many characters
    const char* log;     // a setup.log to plant in the folder first, nullptr for none
};

class TargetFolder : public Bed, public ::testing::WithParamInterface<Unusable> {};

TEST_P(TargetFolder, IsRefusedBeforeAnyChange) {
    fixture::TempDir scratch("bed-target");
    const Unusable& c = GetParam();
    std::string folder = c.folder[0] == '@' ? scratch.path() + c.folder.substr(1) : c.folder;
    if (c.length > folder.size()) folder += std::string(c.length - folder.size(), 'x');
    if (c.log != nullptr) {
        fixture::makeFolders(folder);
        fixture::writeFile(folder + "\\setup.log", c.log);
    }
    const std::string scratchBefore = fixture::folderSnapshot(scratch.path());
    const std::optional<DWORD> code = silentSetupWithoutAWindow(" /D=" + folder);
    ASSERT_TRUE(code.has_value()) << "setup did not end";
    EXPECT_NE(*code, 0u) << "setup reported success for " << folder;
    EXPECT_EQ(walk::readInstalledProduct().uninstallString, "");
    product::expectSame(before_, product::MachineState::read());
    EXPECT_EQ(fixture::folderSnapshot(scratch.path()), scratchBefore);
}

// The package's longest file is SOUND\GOLFBALLHIT.WAV (21 characters): a folder of 239
// characters keeps SOUND within the folder limit (247) but puts that file past 259.
INSTANTIATE_TEST_SUITE_P(
    Bed, TargetFolder,
    ::testing::Values(Unusable{"a folder too long", "@\\long", 250, nullptr},
                      Unusable{"a file too long", "@\\long", 239, nullptr},
                      Unusable{"a device name", "@\\CON\\Pebrix", 0, nullptr},
                      Unusable{"two folders", "@\\Pebrix /D=C:\\Other", 0, nullptr},
                      Unusable{"an unreachable share", "\\\\bed-no-such-host\\share\\Pebrix", 0,
                               nullptr},
                      Unusable{"another product", "@\\other", 0,
                               "[COMMON]\r\nApplication_Name=Another Product\r\n[APPFILES]\r\n"}),
    [](const ::testing::TestParamInfo<Unusable>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// A limited user's Program Files, which they cannot write (bed.sh makes the prefix's folder
// immutable for this run): setup says so before it changes anything.
class LockedProgramFiles : public Bed {};

TEST_F(LockedProgramFiles, IsRefusedBeforeAnyChange) {
    const std::string probe = product::specialFolder(CSIDL_PROGRAM_FILES) + "\\bed-probe";
    ASSERT_FALSE(CreateDirectoryA(probe.c_str(), nullptr)) << "Program Files is writable";
    const std::optional<DWORD> code = silentSetupWithoutAWindow("");
    ASSERT_TRUE(code.has_value()) << "setup did not end";
    EXPECT_NE(*code, 0u);
    EXPECT_EQ(walk::readInstalledProduct().uninstallString, "");
    product::expectSame(before_, product::MachineState::read());
}

// A temporary folder on another volume (bed.sh maps PEBRIX_BED_OTHER_DRIVE to another file
// system): the silent removal cannot rename its running program file into it, so it schedules
// it in place; after the restart nothing is left.
class OtherDrive : public Bed {};

TEST_F(OtherDrive, SilentRemovalWithTheTemporaryFolderThereLeavesNothing) {
    const char* drive = getenv("PEBRIX_BED_OTHER_DRIVE");
    ASSERT_NE(drive, nullptr) << "bed.sh did not map the other drive";
    const std::string temp = std::string(drive) + "\\temp";
    ASSERT_TRUE(CreateDirectoryA(temp.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_EQ(installSilently(), std::optional<DWORD>(0));
    const std::string appDir = walk::readInstalledProduct().appDir;
    EXPECT_EQ(removeSilently({{"TEMP", temp}, {"TMP", temp}}), std::optional<DWORD>(0))
        << readFile(temp + "\\uninstall-details.txt").value_or("");
    EXPECT_EQ(walk::readInstalledProduct().uninstallString, "");
    restart();
    EXPECT_FALSE(fixture::folderExists(appDir)) << fixture::folderSnapshot(appDir);
    product::expectSame(before_, product::MachineState::read());
}

// ---------------------------------------------------------------------------------------------
// Names the ANSI code page cannot hold (the bed's default run is in code page 1252).

// Runs a UTF-16 command line to its end, with TEMP and TMP set to temp when it is not empty;
// the exit code, or nullopt when it did not end within a minute.
std::optional<DWORD> runWide(const std::wstring& commandLine, const std::wstring& folder,
                             const std::wstring& temp = L"") {
    std::wstring environment;
    if (!temp.empty()) {
        wchar_t* block = GetEnvironmentStringsW();
        for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
            if (_wcsnicmp(entry, L"TEMP=", 5) != 0 && _wcsnicmp(entry, L"TMP=", 4) != 0)
                environment.append(entry).push_back(L'\0');
        }
        FreeEnvironmentStringsW(block);
        environment.append(L"TEMP=" + temp).push_back(L'\0');
        environment.append(L"TMP=" + temp).push_back(L'\0');
        environment.push_back(L'\0');
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    std::wstring line = commandLine;  // CreateProcessW may write into it
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        temp.empty() ? nullptr : &environment[0], folder.c_str(), &startup,
                        &started))
        return std::nullopt;
    std::optional<DWORD> code;
    DWORD exit = 0;
    if (WaitForSingleObject(started.hProcess, 60000) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(started.hProcess, &exit))
        code = exit;
    else
        TerminateProcess(started.hProcess, 0xDEAD);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return code;
}

std::wstring wide(const std::string& ansi) {
    std::wstring out(ansi.size(), L'\0');
    out.resize(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &out[0],
                                   static_cast<int>(out.size())));
    return out;
}

class Unicode : public Bed {};

// "Łódź" has no place in code page 1252: taken with best fit it would install into "Lódz".
TEST_F(Unicode, TargetFolderOutsideTheCodePageIsRefused) {
    ASSERT_EQ(GetACP(), 1252u);
    fixture::TempDir scratch("bed-unicode");
    const std::wstring folder = wide(scratch.path()) + L"\\Gry\\Pebrix \u0141\u00f3d\u017a";
    const std::optional<DWORD> code =
        runWide(L"\"" + wide(dist()) + L"\\setup.exe\" /S /D=" + folder, wide(dist()));
    ASSERT_TRUE(code.has_value()) << "setup did not end (a message box under /S?)";
    EXPECT_NE(*code, 0u);
    EXPECT_EQ(fixture::folderSnapshot(scratch.path()), "");
    product::expectSame(before_, product::MachineState::read());
}

// A profile named in another script (C:\users\Дмитрий): the uninstaller's copy and its
// details go to a temporary folder it can name, and the silent removal takes everything.
TEST_F(Unicode, SilentRemovalWithATemporaryFolderOutsideTheCodePage) {
    ASSERT_EQ(GetACP(), 1252u);
    const std::wstring profile = L"C:\\users\\\u0414\u043c\u0438\u0442\u0440\u0438\u0439";
    const std::wstring temp = profile + L"\\Temp";
    CreateDirectoryW(profile.c_str(), nullptr);
    ASSERT_TRUE(CreateDirectoryW(temp.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_EQ(installSilently(), std::optional<DWORD>(0));
    const std::string appDir = walk::readInstalledProduct().appDir;
    EXPECT_EQ(runWide(L"\"" + wide(appDir) + L"\\uninstall.exe\" /S", wide(appDir), temp),
              std::optional<DWORD>(0));
    EXPECT_EQ(walk::readInstalledProduct().uninstallString, "");
    EXPECT_EQ(fixture::folderSnapshot(appDir), "") << "before the restart";
    restart();
    EXPECT_FALSE(fixture::folderExists(appDir));
    product::expectSame(before_, product::MachineState::read());
    // The profile stays for the next run; what the removal left in it is gone at the restart.
}

// ---------------------------------------------------------------------------------------------
// Another ANSI code page (bed.sh starts the prefix's programs in the locale that gives it).

class CodePage : public Bed {
protected:
    static unsigned expected() {
        const char* cp = getenv("PEBRIX_BED_CODEPAGE");
        return cp ? static_cast<unsigned>(std::strtoul(cp, nullptr, 10)) : 1252u;
    }
};

TEST_F(CodePage, InstallsAndRemovesSilentlyWithoutATrace) {
    ASSERT_EQ(GetACP(), expected()) << "bed.sh did not start the prefix in that code page";
    ASSERT_EQ(installSilently(), std::optional<DWORD>(0));
    expectInstalled();
    ASSERT_EQ(removeSilently(), std::optional<DWORD>(0));
    product::expectSame(before_, product::MachineState::read());
}

// A folder named in the code page's own characters. In 932 the second byte of ソ (83 5C) and
// of 表 (95 5C) is the backslash's byte: a path walk that searches bytes splits them there.
TEST_F(CodePage, InstallsIntoAFolderOfItsOwnCharactersAndRemovesIt) {
    std::string folder;
    if (expected() == 932)
        folder = "C:\\\x83\x5c\x83\x74\x83\x67\\\x95\x5c\x8e\xa6\\Pebrix";  // ソフト\表示
    if (expected() == 1251) folder = "C:\\\xc8\xe3\xf0\xfb\\Pebrix";        // Игры
    if (folder.empty()) GTEST_SKIP() << "no folder for code page " << expected();
    ASSERT_EQ(GetACP(), expected());
    const std::string top = folder.substr(0, pathtext::findSeparator(folder, 3));
    ASSERT_FALSE(fixture::folderExists(top));
    ASSERT_EQ(runToEnd(ui::quoteArgument(dist() + "\\setup.exe") + " /S /D=" + folder, dist()),
              std::optional<DWORD>(0));
    walk::InstalledProduct p = walk::readInstalledProduct();
    EXPECT_EQ(p.appDir, folder);
    for (const char* f : {"Pebrix.exe", "uninstall.exe", "setup.log", "SOUND\\START.WAV"}) {
        EXPECT_TRUE(fileExists(folder + "\\" + f)) << f;
    }
    EXPECT_EQ(removeSilently(), std::optional<DWORD>(0));
    EXPECT_FALSE(fixture::folderExists(folder));
    if (fixture::folderExists(top)) fixture::removeTree(top);
    product::expectSame(before_, product::MachineState::read());
}

// The game copied beside a program file named in the code page's characters. In 932 the
// program "ソフト.exe" (ソ is 83 5C) lies in a folder ending in 表 (95 5C): a byte search for
// the last separator cuts the program's folder inside ソ, and the game then finds none of the
// files beside it (its help pages show empty).
TEST_F(CodePage, GameFindsItsFilesBesideAProgramNamedInItsCharacters) {
    std::vector<std::string> levels;
    std::string programName;
    if (expected() == 932) {
        levels = {"\x83\x5c\x83\x74\x83\x67", "\x95\x5c"};  // ソフト\表
        programName = "\x83\x5c\x83\x74\x83\x67.exe";       // ソフト.exe
    }
    if (expected() == 1251) {
        levels = {"\xc8\xe3\xf0\xfb"};                     // Игры
        programName = "\xcf\xe5\xe1\xf0\xe8\xea\xf1.exe";  // Пебрикс.exe
    }
    if (levels.empty()) GTEST_SKIP() << "no names for code page " << expected();
    ASSERT_EQ(GetACP(), expected());
    fixture::TempDir scratch("bed-game");
    std::string folder = scratch.path();
    for (const std::string& level : levels) {
        folder += "\\" + level;
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << GetLastError();
    }
    ASSERT_TRUE(CreateDirectoryA((folder + "\\SOUND").c_str(), nullptr)) << GetLastError();
    const std::string program = folder + "\\" + programName;
    ASSERT_TRUE(CopyFileA(ui::buildPath("game/Pebrix.exe").c_str(), program.c_str(), TRUE));
    for (const char* file : {"default.txt", "qel.txt", "SOUND\\golf.ico", "SOUND\\START.WAV"}) {
        ASSERT_TRUE(CopyFileA(ui::buildPath(std::string("game\\") + file).c_str(),
                              (folder + "\\" + file).c_str(), TRUE))
            << file;
    }

    gametest::Game game(program);
    ASSERT_NO_FATAL_FAILURE(game.openBoard());
    ui::chooseMenuByKeys(game.board, 'H', 'R');
    HWND help = gametest::findForm(game.process.id(), "Pebrix - Help");
    ASSERT_NE(help, nullptr) << ui::describeWindows(game.process.id());
    ui::saveScreenshot(help, testName() + "-help");
    EXPECT_TRUE(ui::waitUntil([&] {
        return ui::controlText(help, IDC_HELP_TEXT).rfind("PEBRIX - HOW TO PLAY", 0) == 0;
    })) << "the help page: \""
        << ui::controlText(help, IDC_HELP_TEXT) << "\"";
    ui::clickAt(help, ui::controlCentre(help, IDC_HELP_OK));
    ASSERT_TRUE(ui::waitForWindowGone(help));
    ui::closeWindow(game.board);
    EXPECT_EQ(game.process.waitForExit(), std::optional<DWORD>(0));
}

// A damaged single-file download named in the code page's characters: its message names it
// whole ("ソフト.exe", whose ソ is 83 5C, is not cut to "フト.exe").
TEST_F(CodePage, DamagedSingleFileIsNamedWholeInItsMessage) {
    std::string name;
    if (expected() == 932) name = "\x83\x5c\x83\x74\x83\x67.exe";  // ソフト.exe
    if (expected() == 1251) name = "\xc8\xe3\xf0\xe0.exe";         // Игра.exe
    if (name.empty()) GTEST_SKIP() << "no name for code page " << expected();
    ASSERT_EQ(GetACP(), expected());
    std::optional<std::string> bytes = readFile(ui::kitPath("sample\\HelloSampleSetup.exe"));
    ASSERT_TRUE(bytes.has_value()) << "build the kit target first";
    bytes->resize(bytes->size() - 4096);
    fixture::TempDir scratch("bed-download");
    const std::string download = scratch.path() + "\\" + name;
    fixture::writeFile(download, *bytes);

    ui::Process started = ui::Process::start(ui::quoteArgument(download), scratch.path());
    std::optional<ui::MessageBoxInfo> box = ui::waitForMessageBox(started.id(), "Setup", 30s);
    ASSERT_TRUE(box.has_value()) << ui::describeWindows(started.id());
    EXPECT_EQ(box->text, "The download \"" + name +
                             "\" is damaged or incomplete, so Setup cannot start. Download it "
                             "again.");
    ui::dismissMessageBox(box->window, IDOK);
    EXPECT_TRUE(started.waitForExit(30s).has_value());
}

// ---------------------------------------------------------------------------------------------
// A 64-bit Windows (bed.sh runs this one in a 64-bit prefix): the 32-bit programs see
// "Program Files (x86)" and the 32-bit registry view; nothing lands in the 64-bit Program Files
// or the 64-bit view, and the round trip leaves nothing behind.

class Wow64 : public Bed {};

TEST_F(Wow64, InstallsIntoTheThirtyTwoBitViewAndRemovesWithoutATrace) {
    BOOL wow64 = FALSE;
    ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &wow64));
    ASSERT_TRUE(wow64) << "bed.sh did not run this in a 64-bit prefix";
    const std::string native = product::specialFolder(CSIDL_WINDOWS).substr(0, 3) + "Program Files";
    const std::string nativeBefore = fixture::folderSnapshot(native);

    ASSERT_NO_FATAL_FAILURE(installByWizard());
    EXPECT_NE(walk::readInstalledProduct().appDir.find("Program Files (x86)"), std::string::npos);
    // The uninstall entry lies in the 32-bit view, where the 64-bit list of programs finds it
    // under Wow6432Node.
    HKEY entry = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                            "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pebrix", 0,
                            KEY_READ | KEY_WOW64_64KEY, &entry),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                            "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                            "Pebrix",
                            0, KEY_READ | KEY_WOW64_64KEY, &entry),
              ERROR_SUCCESS);
    if (entry != nullptr) RegCloseKey(entry);

    ASSERT_NO_FATAL_FAILURE(removeByWizard());
    product::expectSame(before_, product::MachineState::read());
    EXPECT_EQ(fixture::folderSnapshot(native), nativeBefore);
}

}  // namespace

// The screen at 120 or 144 dots per inch for the programs a test starts; this test program keeps
// the 96 it started with. Setup and the uninstaller are DPI aware, so the system stretches none
// of their drawing: their pictures, made for 96 dpi, must grow with their dialogs, which grow
// with the font, or they stay small in a dialog half as large again.
class Dpi : public Bed, public ::testing::WithParamInterface<DWORD> {
protected:
    void SetUp() override {
        screen_.emplace(GetParam());
        Bed::SetUp();
    }
    void TearDown() override {
        Bed::TearDown();
        screen_.reset();
    }

    // The screen's scale from 96 dpi.
    double screenScale() const { return GetParam() / 96.0; }

private:
    std::optional<fixture::ScreenDpi> screen_;
};

// A bitmap's pixels as 0x00RRGGBB.
ui::Image bitmapPixels(HBITMAP bitmap) {
    ui::Image image;
    BITMAP info{};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return image;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = info.bmWidth;
    format.bmiHeader.biHeight = -info.bmHeight;  // top-down rows
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    image.pixels.resize(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    HDC screen = GetDC(nullptr);
    const int rows =
        GetDIBits(screen, bitmap, 0, info.bmHeight, image.pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != info.bmHeight) return ui::Image();
    image.width = info.bmWidth;
    image.height = info.bmHeight;
    for (auto& p : image.pixels) p &= 0xFFFFFF;
    return image;
}

ui::Image fileBitmap(const std::string& path) {
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ui::Image image = bitmapPixels(bitmap);
    if (bitmap) DeleteObject(bitmap);
    return image;
}

SIZE resourceBitmapSize(const std::string& program, int id) {
    SIZE size{0, 0};
    HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return size;
    HBITMAP bitmap =
        static_cast<HBITMAP>(LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, 0));
    BITMAP info{};
    if (bitmap && GetObjectA(bitmap, sizeof info, &info)) size = SIZE{info.bmWidth, info.bmHeight};
    if (bitmap) DeleteObject(bitmap);
    FreeLibrary(module);
    return size;
}

RECT windowRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

SIZE clientSize(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return SIZE{r.right, r.bottom};
}

INT_PTR CALLBACK emptyProcedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The base units (what 4 x 8 dialog units measure) of a template in the product's dialog font,
// "MS Sans Serif" 8, on this program's screen: the dialog manager's own measure at 96 dpi.
std::pair<double, double> standardBaseUnits() {
    struct {
        DLGTEMPLATE head;
        WORD menu, windowClass, title, points;
        WCHAR face[14];
    } blank{};
    blank.head.style = WS_POPUP | DS_SETFONT;
    blank.head.cx = 100;
    blank.head.cy = 100;
    blank.points = 8;
    wcscpy(blank.face, L"MS Sans Serif");
    HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), &blank.head, nullptr,
                                             &emptyProcedure, 0);
    RECT r{0, 0, 4, 8};
    if (dialog) {
        MapDialogRect(dialog, &r);
        DestroyWindow(dialog);
    }
    return {r.right, r.bottom};
}

// How far a picture that fills a room of a dialog template should grow: as the screen's DPI
// does, but no more than the dialog's units did, so it stays in its room. The dialog's units now
// follow from its client area, templateWidth x templateHeight dialog units.
double expectedGrowth(HWND dialog, int templateWidth, int templateHeight, double screen) {
    const auto standard = standardBaseUnits();
    const SIZE client = clientSize(dialog);
    const double across = client.cx * 4.0 / templateWidth / standard.first;
    const double down = client.cy * 8.0 / templateHeight / standard.second;
    return std::min({screen, across, down});
}

// The control is size scaled by growth, give or take the rounding of the units.
void expectGrown(HWND control, SIZE size, double growth, const char* what) {
    const RECT r = windowRect(control);
    EXPECT_NEAR(r.right - r.left, size.cx * growth, 1.5) << "width of " << what;
    EXPECT_NEAR(r.bottom - r.top, size.cy * growth, 1.5) << "height of " << what;
}

// Each channel's mean over the picture: a picture stretched to a size keeps its means, one drawn
// unstretched into a larger place does not.
std::array<double, 3> meanColour(const ui::Image& image) {
    std::array<double, 3> sum{};
    for (std::uint32_t p : image.pixels) {
        sum[0] += (p >> 16) & 0xFF;
        sum[1] += (p >> 8) & 0xFF;
        sum[2] += p & 0xFF;
    }
    for (double& s : sum)
        s /= image.pixels.empty() ? 1.0 : static_cast<double>(image.pixels.size());
    return sum;
}

// The statics of a dialog without an id of their own that have this kind (SS_BITMAP: the
// uninstaller's side picture; SS_ETCHEDHORZ: the line above the buttons).
std::vector<HWND> staticsWithoutId(HWND dialog, LONG kind) {
    std::vector<HWND> found;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(c);
        if ((GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) == kind && (id == 0 || id == 0xFFFF))
            found.push_back(c);
    }
    return found;
}

// The picture ends above the line over the buttons and left of the text beside it.
void expectInItsRoom(HWND dialog, HWND picture, HWND textBeside) {
    const std::vector<HWND> lines = staticsWithoutId(dialog, SS_ETCHEDHORZ);
    ASSERT_EQ(lines.size(), 1u);
    const RECT shown = windowRect(picture);
    EXPECT_LT(shown.bottom, windowRect(lines[0]).top);
    EXPECT_LT(shown.right, windowRect(textBeside).left);
}

TEST_P(Dpi, SetupSplashAndPagePictureGrow) {
    const ui::Image page = fileBitmap(dist() + "\\pebrix-page.bmp");
    const ui::Image splash = fileBitmap(dist() + "\\splash.bmp");
    const SIZE side = resourceBitmapSize(dist() + "\\setup.exe", IDB_SIDE_PICTURE);
    ASSERT_FALSE(page.empty());
    ASSERT_FALSE(splash.empty());
    ASSERT_GT(side.cx, 0);

    ui::Process setup = ui::Process::start(ui::quoteArgument(dist() + "\\setup.exe"), dist());
    // The splash stands alone on the screen: its client area is the picture at the screen's scale.
    HWND splashWindow = nullptr;
    ASSERT_TRUE(ui::waitUntil([&] {
        splashWindow = ui::findWindow({"", "OrmSetupSplash", setup.id(), false, false});
        return splashWindow != nullptr;
    })) << ui::describeWindows(setup.id());
    const SIZE splashShown = clientSize(splashWindow);
    EXPECT_EQ(splashShown.cx, std::lround(splash.width * screenScale()));
    EXPECT_EQ(splashShown.cy, std::lround(splash.height * screenScale()));

    // The first page: the built-in side picture gives the control its size, and the package's
    // page picture is drawn over all of it.
    HWND first = ui::waitForDialogWith(setup, IDC_PICTURE, IDC_NEXT, 30s);
    ASSERT_NE(first, nullptr) << ui::describeWindows(setup.id());
    ASSERT_TRUE(ui::waitForIdle(first));
    ui::saveScreenshot(first, testName() + "-setup-page");
    HWND picture = ui::requireControl(first, IDC_PICTURE);
    const double growth = expectedGrowth(first, 314, 204, screenScale());
    EXPECT_GT(growth, 1.1);
    expectGrown(picture, side, growth, "the page picture");
    expectInItsRoom(first, picture, ui::requireControl(first, IDC_TEXT1));
    const ui::Image shown = ui::capture(picture);
    ASSERT_FALSE(shown.empty());
    const auto expected = meanColour(page);
    const auto got = meanColour(shown);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], expected[c], 6.0) << "channel " << c;

    ui::clickButton(first, IDCANCEL);
    HWND leave = ui::waitForDialogWith(setup, IDC_EXIT_SETUP, IDC_BACK, 30s);
    ASSERT_NE(leave, nullptr) << ui::describeWindows(setup.id());
    ui::clickButton(leave, IDC_EXIT_SETUP);
    EXPECT_EQ(setup.waitForExit(60s), std::optional<DWORD>(0));
}

TEST_P(Dpi, UninstallerSidePictureAndCheckMarksGrow) {
    ASSERT_EQ(installSilently(), std::optional<DWORD>(0));
    const walk::InstalledProduct installed = walk::readInstalledProduct();
    const std::string uninstaller = installed.appDir + "\\uninstall.exe";
    const SIZE side = resourceBitmapSize(uninstaller, IDB_UN_SIDE_PICTURE);
    const SIZE mark = resourceBitmapSize(uninstaller, IDB_UN_CHECK_MARK);
    ASSERT_GT(side.cx, 0);
    ASSERT_GT(mark.cx, 0);

    ui::Process removal = ui::Process::start(installed.uninstallString, "");
    HWND confirm = ui::waitForDialogWith(removal, IDC_UN_YES, IDC_UN_QUESTION_ICON, 30s);
    ASSERT_NE(confirm, nullptr) << ui::describeWindows(removal.id());
    ui::clickButton(confirm, IDC_UN_YES);
    HWND progress = ui::waitForDialogWith(removal, IDC_UN_OK, IDC_UN_CLOSING_TEXT, 30s);
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(ui::waitForEnabled(progress, IDC_UN_OK, true, 120s));
    ASSERT_TRUE(ui::waitForIdle(progress));
    ui::saveScreenshot(progress, testName() + "-removal");

    const double growth = expectedGrowth(progress, 320, 218, screenScale());
    EXPECT_GT(growth, 1.1);
    const std::vector<HWND> sides = staticsWithoutId(progress, SS_BITMAP);
    ASSERT_EQ(sides.size(), 1u);
    expectGrown(sides[0], side, growth, "the side picture");
    expectInItsRoom(progress, sides[0], ui::requireControl(progress, IDC_UN_TEXT));
    for (int id = IDC_UN_CHECK1; id < IDC_UN_CHECK1 + 6; ++id) {
        SCOPED_TRACE("check mark " + std::to_string(id));
        expectGrown(ui::requireControl(progress, id), mark, growth, "a check mark");
    }
    ui::clickButton(progress, IDC_UN_OK);
    EXPECT_TRUE(removal.waitForTreeExit(60s));
    EXPECT_EQ(walk::readInstalledProduct().uninstallString, "");
}

INSTANTIATE_TEST_SUITE_P(Bed, Dpi, ::testing::Values(120, 144),
                         [](const ::testing::TestParamInfo<DWORD>& info) {
                             return "dpi" + std::to_string(info.param);
                         });
