// Unattended setup under Wine: /S and /VERYSILENT end by themselves with the exit code that says
// what happened, whatever goes wrong, and /LOG= tells why.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "SetupRun.h"
#include "TestFiles.h"
#include "UiDriver.h"
#include "resources/setup/SetupResources.h"

using setuptest::expectExit;
using setuptest::PendingRenamesGuard;
using setuptest::SetupRun;

namespace {

constexpr DWORD kCancelled = 1602;
constexpr DWORD kFailed = 1603;
constexpr DWORD kCouldNotStart = 1619;
constexpr DWORD kRestartNeeded = 3010;

// A run that ends by itself: had a box or a question waited, it would not end at all.
void expectEndsByItself(ui::Process& setup, DWORD code) {
    const std::optional<DWORD> exit = setup.waitForExit(ui::Ms(60000));
    ASSERT_TRUE(exit.has_value()) << "still waiting: " << ui::describeWindows(setup.id());
    EXPECT_EQ(*exit, code);
}

std::string logOf(const std::string& path) { return fixture::readFile(path).value_or(""); }

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// The errors an unattended run meets before it installs anything used to wait on a box for
// ever; now they end the run with "could not start" and the box's text in the log.
TEST(UnattendedSetup, StartErrorsEndTheRunWithCouldNotStart) {
    struct Case {
        const char* name;
        bool fromAnotherFolder;  // setup.zip is looked up in the current folder
        bool lfOnlySetupIni;     // values run to CR, so the language file's name runs on
        const char* logged;
    } cases[] = {
        {"started from another folder", true, false, "Error: File not found: \"setup.zip\""},
        {"Setup.ini with LF line ends", false, true, "Error: Can not open file: "},
    };
    for (const Case& c : cases) {
        for (const char* mode : {"/S", "/VERYSILENT"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + mode);
            SetupRun run;
            run.prepare();
            if (c.lfOnlySetupIni) {
                std::string ini = logOf(run.file("Setup.ini"));
                for (std::size_t at; (at = ini.find("\r\n")) != std::string::npos;)
                    ini.erase(at, 1);
                fixture::writeFile(run.file("Setup.ini"), ini);
            }
            fixture::TempDir elsewhere("unattended-cwd");
            const std::string log = run.file("run log.txt");
            const std::string arguments = std::string(mode) + " \"/LOG=" + log + "\"";
            ui::Process setup =
                c.fromAnotherFolder
                    ? ui::Process::start(ui::quoteArgument(run.file("setup.exe")) + " " + arguments,
                                         elsewhere.path())
                    : run.launch(arguments);
            expectEndsByItself(setup, kCouldNotStart);
            const std::string text = logOf(log);
            EXPECT_TRUE(contains(text, c.logged)) << text;
            EXPECT_TRUE(contains(text, "Setup ended with exit code 1619.")) << text;
            if (c.fromAnotherFolder) {
                EXPECT_TRUE(contains(text, "Current folder: " + elsewhere.path())) << text;
            }
            EXPECT_FALSE(fixture::folderExists(run.appDir()));
        }
    }
}

// A file held open by a running program is replaced at the next restart: the run says so with
// 3010 and never asks (the question would wait for ever).
TEST(UnattendedSetup, FileInUseEndsWithRestartNeededWithoutAsking) {
    for (const char* switches : {"/S", "/VERYSILENT /NORESTART"}) {
        SCOPED_TRACE(switches);
        PendingRenamesGuard pending;
        SetupRun run;
        std::optional<setuptest::FileInUse> held = setuptest::FileInUse::replacedByReadme(run);
        ASSERT_TRUE(held.has_value());
        const std::string log = run.file("run.log");
        ui::Process setup = run.start(std::string(switches) + " /LOG=" + log);
        expectEndsByItself(setup, kRestartNeeded);
        held.reset();
        const std::string text = logOf(log);
        EXPECT_TRUE(contains(text, "A restart is needed to complete the installation.")) << text;
        EXPECT_FALSE(fixture::fileExists(run.appDir() + "\\error.log"));
    }
}

// A record that cannot be carried out (a member the archive lacks, a folder that cannot be made)
// no longer passes unseen: error.log lists it, the log gives the system's reason, the other
// records are carried out, and the run ends with "failed".
TEST(UnattendedSetup, RecordsNotCarriedOutEndWithFailedAndAreListed) {
    SetupRun run;
    run.ini().line("APPLICATION_FILES", "doc,absent.txt,%AppDir%\\absent.txt,0,0");
    // No folder can have this name.
    run.ini().line("APPLICATION_FOLDERS", "%AppDir%\\bad<name");
    const std::string log = run.file("run.log");
    ui::Process setup = run.start("/VERYSILENT /LOG=" + log);
    expectEndsByItself(setup, kFailed);

    EXPECT_TRUE(fixture::fileExists(run.appDir() + "\\readme.txt"));
    EXPECT_TRUE(fixture::fileExists(run.appDir() + "\\setup.log"));
    const std::string errors = logOf(run.appDir() + "\\error.log");
    EXPECT_TRUE(contains(errors, "file not in setup.zip:absent.txt\r\n")) << errors;
    EXPECT_TRUE(contains(errors, "can't make dir:" + run.appDir() + "\\bad<name\r\n")) << errors;
    const std::string text = logOf(log);
    EXPECT_TRUE(contains(text, "Not carried out: file not in setup.zip:absent.txt")) << text;
    // The system's own words for why the folder could not be made, and its error number.
    EXPECT_TRUE(contains(text, "Not carried out: can't make dir:" + run.appDir() + "\\bad<name - "))
        << text;
    EXPECT_TRUE(contains(text, "2 record(s) not carried out, listed in error.log.")) << text;
    EXPECT_TRUE(contains(text, "Setup ended with exit code 1603.")) << text;
}

// /VERYSILENT shows nothing at all, not even the Install page, and installs like /S.
TEST(UnattendedSetup, VerySilentShowsNoWindowAndInstalls) {
    SetupRun run;
    for (int i = 0; i < 20; ++i)
        run.ini().line("APPLICATION_FOLDERS", "%AppDir%\\d" + std::to_string(i));
    ui::Process setup = run.start("/VERYSILENT");
    bool windowSeen = false;
    std::optional<DWORD> exit;
    // Watched until it ends: any visible window of the process, at any moment, is a fault.
    ASSERT_TRUE(ui::waitUntil(
        [&] {
            if (!ui::topLevelWindows(setup.id()).empty()) windowSeen = true;
            exit = setup.waitForExit(ui::Ms(0));
            return exit.has_value();
        },
        ui::Ms(60000)));
    EXPECT_FALSE(windowSeen);
    EXPECT_EQ(*exit, 0u);
    EXPECT_TRUE(fixture::fileExists(run.appDir() + "\\readme.txt"));
    EXPECT_TRUE(fixture::folderExists(run.appDir() + "\\d19"));
}

// Someone at the machine may still press Cancel on the Install page of /S: that is a cancel.
// No wizard page is on, and the Exit Setup box still asks in the language file's words.
TEST(UnattendedSetup, CancelOnTheInstallPageEndsWithCancelled) {
    SetupRun run;
    for (int i = 0; i < 80; ++i)
        run.ini().line("APPLICATION_FOLDERS", "%AppDir%\\d" + std::to_string(i));
    ui::Process setup = run.start("/S");
    HWND install = setuptest::page(setup, "PROCESS_DIALOG");
    ASSERT_NE(install, nullptr);
    ui::clickButton(install, IDCANCEL);
    HWND confirm = setuptest::page(setup, "EXIT_SETUP_DIALOG");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(ui::windowText(confirm), setuptest::en("EXIT_SETUP_DIALOG", "Dialog_Title"));
    EXPECT_EQ(ui::controlText(confirm, IDC_TEXT1), setuptest::en("EXIT_SETUP_DIALOG", "Static1"));
    EXPECT_EQ(ui::controlText(confirm, IDC_EXIT_SETUP), setuptest::en("EXIT_SETUP_DIALOG", "Exit"));
    setuptest::screenshot(confirm, "exit_setup_without_pages");
    ui::clickButton(confirm, IDC_EXIT_SETUP);
    expectEndsByItself(setup, kCancelled);
    EXPECT_FALSE(fixture::folderExists(run.appDir() + "\\d79"));
}
