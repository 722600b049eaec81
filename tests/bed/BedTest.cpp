// The test bed: the shipped setup folder under what a plain Wine prefix hides. tests/bed/bed.sh
// runs this program in a prefix of its own, with the locale (and so the ANSI code page) and the
// state of Program Files that the test suite it runs asks for; what the tests here change for
// the whole prefix (the Windows version Wine reports) never reaches the shared test prefix.
//
// Environment: PEBRIX_DIST_DIR (the setup folder), PEBRIX_BED_CODEPAGE (the code page bed.sh
// started the prefix's programs in; 1252 when unset).
#include "tests/product/ProductMachine.h"
#include "tools/uidriver/TestFiles.h"
#include "tools/uidriver/UiDriver.h"
#include "tools/walk/Walkthrough.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <optional>
#include <string>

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
                              std::chrono::seconds timeout = 120s) {
    ui::Process p = ui::Process::start(commandLine, folder);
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
std::optional<DWORD> removeSilently() {
    walk::InstalledProduct p = walk::readInstalledProduct();
    if (p.uninstallString.empty()) return std::nullopt;
    return runToEnd(p.uninstallString + " /S", "");
}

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

class Bed : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fileExists(dist() + "\\setup.exe")) << "build the dist target first";
        CoInitialize(nullptr);
        ASSERT_EQ(walk::readInstalledProduct().uninstallString, "")
            << "Pebrix is installed in the bed prefix already";
        before_ = product::MachineState::read();
    }
    void TearDown() override {
        // Whatever happened, take the product off again so the next test starts clean.
        if (!walk::readInstalledProduct().uninstallString.empty()) removeSilently();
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
        walk::InstallOptions options;
        options.setupFolder = dist();
        options.shotPrefix = testName();
        walk::InstallResult r = walk::install(options);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(r.exitCode, 0u);
        EXPECT_TRUE(r.gameShown);
        expectInstalled();
        walk::UninstallResult u =
            walk::uninstall(walk::readInstalledProduct().uninstallString, testName() + "-removal");
        ASSERT_EQ(u.failure, "");
        EXPECT_EQ(u.closingText, "Uninstall successfully completed.");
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

    walk::InstallOptions options;
    options.setupFolder = dist();
    options.shotPrefix = testName();
    walk::InstallResult r = walk::install(options);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_TRUE(r.gameShown);
    expectInstalled();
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

    walk::UninstallResult u =
        walk::uninstall(walk::readInstalledProduct().uninstallString, testName() + "-removal");
    ASSERT_EQ(u.failure, "");
    EXPECT_EQ(u.closingText, "Uninstall successfully completed.");
    product::expectSame(before_, product::MachineState::read());
    EXPECT_EQ(fixture::folderSnapshot(native), nativeBefore);
}

}  // namespace
