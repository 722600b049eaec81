// The packager's kit as it ships (kit/, made by the build): its sample package installs
// silently as it stands, and its uninstaller takes it off the machine without a trace.
#include "tools/uidriver/TestFiles.h"
#include "tools/uidriver/UiDriver.h"
#include "tools/walk/Walkthrough.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace fixture;

// SetUp checks this key to refuse a machine that already has the sample, and TearDown reads it to
// decide whether there is anything to remove.
constexpr const char* kUninstallKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hello Sample";

// Everything the sample may touch, as text.
std::vector<std::pair<std::string, std::string>> machineState() {
    // The test pairs two of these lists by position, so the entries must come in the same order on
    // each call; the first string of a pair is only the label a failure prints. The added
    // "present" tells an empty key from a missing one.
    return {
        {"Program Files", folderSnapshot(specialFolder(CSIDL_PROGRAM_FILES))},
        {"Start menu programs", folderSnapshot(specialFolder(CSIDL_PROGRAMS))},
        {"HKLM\\SOFTWARE\\Halvane Software",
         registrySnapshot(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halvane Software") +
             (regKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halvane Software") ? "present" : "")},
        {"the uninstall entries",
         registrySnapshot(HKEY_LOCAL_MACHINE,
                          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall")},
        {"SharedDLLs",
         registrySnapshot(HKEY_LOCAL_MACHINE,
                          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs")},
    };
}

// Runs a console program of the kit to its end with its output in a file; the exit code, and
// what it printed in out.
DWORD runConsole(const std::string& commandLine, std::string& out) {
    TempDir folder("kit-console");
    const std::string outputPath = folder.path() + "\\output.txt";
    // TRUE makes the file handle inheritable. The child can write to it only because
    // CreateProcessA is also told to inherit handles.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE output = CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // out is left untouched here. The caller expects exit code 0, so this value fails its check.
    if (output == INVALID_HANDLE_VALUE) return 0xFFFFFFFF;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION started{};
    std::string line = commandLine;  // CreateProcessA may write into it
    // Stays as it is when the program cannot be started or does not end in time, so neither case
    // can pass for exit code 0.
    DWORD code = 0xFFFFFFFF;
    if (CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                       nullptr, &startup, &started)) {
        // The program gets 60 seconds. After a timeout it is terminated, but 0xDEAD is not read
        // back: the function still returns 0xFFFFFFFF.
        if (WaitForSingleObject(started.hProcess, 60000) == WAIT_OBJECT_0)
            GetExitCodeProcess(started.hProcess, &code);
        else
            TerminateProcess(started.hProcess, 0xDEAD);
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }
    // The test's own write handle goes before the file is read, since a reader that does not share
    // write access could not open it otherwise.
    CloseHandle(output);
    out = readFile(outputPath).value_or("");
    return code;
}

class KitSample : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, so a sample found
    // installed already is then uninstalled too.
    void SetUp() override {
        ASSERT_TRUE(fileExists(ui::kitPath("sample\\package\\setup.exe")))
            << "build the kit target";
        ASSERT_FALSE(regKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey)) << "installed already";
        // Read only after the check above, so the baseline does not contain a registered sample.
        before_ = machineState();
    }
    // After a successful removal the entry is gone and this does nothing. Otherwise it runs the
    // registered command and ignores the result, as the test has already reported its failure.
    void TearDown() override {
        // Whatever happened, take the sample off again so the next test starts clean.
        if (auto command = regString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString"))
            walk::uninstall(*command, "kit-cleanup");
    }

    std::vector<std::pair<std::string, std::string>> before_;
};

TEST_F(KitSample, ChecksCleanInstallsSilentlyAndUninstallsWithoutATrace) {
    const std::string package = ui::kitPath("sample\\package");
    std::string findings;
    EXPECT_EQ(runConsole(ui::quoteArgument(ui::kitPath("setupkit.exe")) + " check " +
                             ui::quoteArgument(package),
                         findings),
              0u)
        << findings;

    ui::Process setup =
        ui::Process::start(ui::quoteArgument(package + "\\setup.exe") + " /S", package);
    // Empty when setup has not ended within 120 seconds, so the ASSERT must come before the value
    // is used.
    std::optional<DWORD> code = setup.waitForExit(120s);
    ASSERT_TRUE(code.has_value()) << "setup /S did not end";
    EXPECT_EQ(*code, 0u);

    const std::string appDir = specialFolder(CSIDL_PROGRAM_FILES) + "\\Hello Sample";
    for (const char* f : {"Hello.exe", "readme.txt", "uninstall.exe", "setup.log"})
        EXPECT_TRUE(fileExists(appDir + "\\" + f)) << f;
    // The text file went through pack's conversion: Windows-1252 with CR LF.
    std::optional<std::string> readme = readFile(appDir + "\\readme.txt");
    ASSERT_TRUE(readme.has_value());
    // Spans the line break on purpose: with a bare LF after the title the search finds nothing and
    // the check fails.
    EXPECT_NE(readme->find("Hello Sample\r\n===="), std::string::npos);
    const std::string group = specialFolder(CSIDL_PROGRAMS) + "\\Hello Sample\\";
    for (const char* link :
         {"Hello Sample.lnk", "Hello Sample Readme.lnk", "Uninstall Hello Sample.lnk"})
        EXPECT_TRUE(fileExists(group + link)) << link;

    std::optional<std::string> command =
        regString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString");
    ASSERT_TRUE(command.has_value());
    // The quotes belong to the registered value: the path contains blanks, at least the one in
    // "Hello Sample", and would be split there without them.
    EXPECT_EQ(*command, "\"" + appDir + "\\uninstall.exe\"");
    walk::UninstallResult removal = walk::uninstall(*command, "kit-sample-uninstall");
    // Stops before the comparison when removal failed, as the machine would differ anyway;
    // TearDown then tries the removal again.
    ASSERT_EQ(removal.failure, "");
    EXPECT_EQ(removal.closingText, "Uninstall successfully completed.");

    const auto after = machineState();
    // Each part gets its own expectation, so one changed part does not hide another. An unchanged
    // part yields no diff lines and compares equal to "".
    for (std::size_t i = 0; i < before_.size(); ++i) {
        std::string changes;
        for (const std::string& line : snapshotDiff(before_[i].second, after[i].second))
            changes += line + "\n";
        EXPECT_EQ(changes, "") << before_[i].first << " changed";
    }
}

}  // namespace
