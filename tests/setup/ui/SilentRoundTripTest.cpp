// What an administrator does with a product: install it silently (/S, /D=), upgrade it, and
// remove it silently with the uninstaller setup placed, from a script that waits for the exit
// code. Names with commas, folders typed with a backslash or dot at their end, shared libraries
// and folders another program uses must leave nothing of the product behind, and exit 0.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "SetupRun.h"
#include "resources/setup/SetupResources.h"
#include "tests/uninstall/UninstallTestSupport.h"

namespace {

using namespace std::chrono_literals;
using setuptest::SetupRun;

const char kProgramList[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::string buildFileBytes(const std::string& relative) {
    std::ifstream in(ui::buildPath(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A run whose package installs the real uninstaller beside a readme, with the product entered in
// the list of installed programs.
void withUninstaller(SetupRun& run, std::vector<std::pair<std::string, std::string>> members = {}) {
    run.ini().set("SETUP_INFO", "EnableUninstaller", "Y");
    run.ini().line("APPLICATION_FILES", "prog,uninstall.exe,%AppDir%\\uninstall.exe,0,0");
    members.push_back({"readme.txt", "Read me first.\r\n"});
    members.push_back({"uninstall.exe", buildFileBytes("uninstall/uninstall.exe")});
    run.writeZip(members);
}

DWORD installSilently(SetupRun& run, const std::string& arguments = "") {
    ui::Process setup = run.start("/S" + (arguments.empty() ? "" : " " + arguments));
    const std::optional<DWORD> code = setup.waitForExit(120s);
    EXPECT_TRUE(code.has_value()) << ui::describeWindows(setup.id());
    return code.value_or(0xFFFF);
}

struct Removal {
    DWORD exitCode = 0xFFFF;
    std::optional<std::string> details;  // the details file the removal left, if any
};

// uninstall.exe /S, as a deployment tool starts it, with a temporary folder of its own (the
// copies it leaves for the next restart are forgotten again). staleDetails: a details file of
// an earlier removal lies there already.
Removal removeSilently(const std::string& uninstaller, const std::string& workingFolder = "",
                       bool staleDetails = false) {
    fixture::TempDir temp("silentremoval");
    const std::string details = temp.path() + "\\uninstall-details.txt";
    if (staleDetails) fixture::writeFile(details, "from an earlier removal\r\n");
    Removal removal;
    {
        ui::Process process =
            ui::Process::start(ui::quoteArgument(uninstaller) + " /S", workingFolder,
                               {{"TMP", temp.path()}, {"TEMP", temp.path()}});
        const std::optional<DWORD> code = process.waitForExit(120s);
        EXPECT_TRUE(code.has_value()) << ui::describeWindows(process.id());
        removal.exitCode = code.value_or(0xFFFF);
        process.waitForTreeExit(30s);
    }
    removal.details = fixture::readFile(details);
    for (const std::string& path : untest::pendingDeletions()) {
        if (path.compare(0, temp.path().size(), temp.path()) == 0)
            untest::forgetPendingRename(path);
    }
    return removal;
}

void expectDetailsLine(const Removal& removal, const std::string& line) {
    ASSERT_TRUE(removal.details.has_value());
    EXPECT_NE(removal.details->find(line + "\r\n"), std::string::npos) << *removal.details;
}

std::string programListValue(const SetupRun& run, const char* name) {
    return fixture::regString(HKEY_LOCAL_MACHINE, kProgramList + run.product().name, name)
        .value_or("<none>");
}

// A product named with commas keeps its whole names in the keys setup records, so the removal
// takes the program-list entry and the user data away.
TEST(SilentRoundTrip, NamesWithCommasLeaveNoKeys) {
    SetupRun run("setup.exe", setuptest::uniqueProduct().name + ", the counter, Inc");
    run.ini().set("GENERAL_INFO", "ProductVersion", "1,5");
    withUninstaller(run);
    ASSERT_EQ(installSilently(run), 0u);
    const std::string userData = "SOFTWARE\\Halvane Software\\Dorrik\\UserData\\" +
                                 run.product().company + "\\" + run.product().name;
    ASSERT_TRUE(fixture::regKeyExists(HKEY_LOCAL_MACHINE, kProgramList + run.product().name));
    ASSERT_TRUE(fixture::regKeyExists(HKEY_LOCAL_MACHINE, userData + "\\1,5"));

    const Removal removal = removeSilently(run.appDir() + "\\uninstall.exe");
    EXPECT_EQ(removal.exitCode, 0u) << removal.details.value_or("");
    EXPECT_FALSE(fixture::regKeyExists(HKEY_LOCAL_MACHINE, kProgramList + run.product().name));
    EXPECT_FALSE(fixture::regKeyExists(HKEY_LOCAL_MACHINE, userData));
    EXPECT_FALSE(fixture::folderExists(run.appDir()));
}

// The folder is stored the one way Windows creates it, whichever way it was given, so every
// path derived from it names what is on disk and the removal takes it all.
TEST(SilentRoundTrip, FolderGivenWithABackslashOrDotAtItsEndIsRemovedWhole) {
    struct Case {
        const char* name;
        const char* folderEnd;  // appended to the folder as it is given
        bool onCommandLine;     // /D= rather than DefaultInstallationPath
    };
    const Case cases[] = {
        {"/D= with a backslash at its end", "\\", true},
        {"a default folder ending in a dot, as a product named \"Tally Inc.\"", ".", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRun run;
        withUninstaller(run);
        const std::string folder = run.file("Tally Inc");
        std::string arguments;
        if (c.onCommandLine)
            arguments = "/D=" + folder + c.folderEnd;
        else
            run.ini().set("SETUP_INFO", "DefaultInstallationPath", folder + c.folderEnd);
        ASSERT_EQ(installSilently(run, arguments), 0u);
        EXPECT_EQ(programListValue(run, "UninstallString"), "\"" + folder + "\\uninstall.exe\"");
        EXPECT_EQ(programListValue(run, "InstallLocation"), folder);
        ASSERT_TRUE(fixture::fileExists(folder + "\\uninstall.exe"));

        const Removal removal = removeSilently(folder + "\\uninstall.exe");
        EXPECT_EQ(removal.exitCode, 0u) << removal.details.value_or("");
        EXPECT_FALSE(fixture::folderExists(folder));
        EXPECT_FALSE(removal.details.has_value()) << *removal.details;
    }
}

// The list of installed programs offers what a deployment tool and the system's list show.
TEST(SilentRoundTrip, ProgramListEntryCarriesTheQuietRemovalDateAndAddress) {
    SetupRun run;
    run.ini().set("GENERAL_INFO", "ProductURL", "http://tally.example/");
    withUninstaller(run);
    SYSTEMTIME before{};
    GetLocalTime(&before);
    ASSERT_EQ(installSilently(run), 0u);
    SYSTEMTIME after{};
    GetLocalTime(&after);
    auto day = [](const SYSTEMTIME& t) {
        char text[16];
        snprintf(text, sizeof text, "%04u%02u%02u", t.wYear, t.wMonth, t.wDay);
        return std::string(text);
    };
    EXPECT_EQ(programListValue(run, "QuietUninstallString"),
              "\"" + run.appDir() + "\\uninstall.exe\" /S");
    const std::string date = programListValue(run, "InstallDate");
    EXPECT_TRUE(date == day(before) || date == day(after)) << date;
    EXPECT_EQ(programListValue(run, "URLInfoAbout"), "http://tally.example/");

    // Without a ProductURL there is no address to show.
    SetupRun plain;
    withUninstaller(plain);
    ASSERT_EQ(installSilently(plain), 0u);
    EXPECT_EQ(programListValue(plain, "URLInfoAbout"), "<none>");
    EXPECT_EQ(removeSilently(plain.appDir() + "\\uninstall.exe").exitCode, 0u);
    EXPECT_EQ(removeSilently(run.appDir() + "\\uninstall.exe").exitCode, 0u);
}

// A shared library is counted once per product: setup counts it even where the system has never
// kept counts, a second installation over the product's own log does not count it again, and a
// removal that keeps it for another program has still done everything and says why.
TEST(SilentRoundTrip, SharedLibraryCountedOnceAndKeptForAnotherProgram) {
    untest::SharedDllsKey counts;
    SetupRun run;
    const std::string library = run.file("Common\\tally_shared.dll");
    counts.forgetLater(library);
    run.ini().line("SHARED_FILES", "lib,tally_shared.dll," + library + ",4,0");
    withUninstaller(run, {{"tally_shared.dll", "MZ shared"}});
    ASSERT_EQ(installSilently(run), 0u);
    EXPECT_EQ(counts.count(library), 1);
    ASSERT_EQ(installSilently(run), 0u);
    EXPECT_EQ(counts.count(library), 1) << "a reinstall counted the library again";

    // Another program uses it too.
    counts.setCount(library, 2);
    const Removal removal = removeSilently(run.appDir() + "\\uninstall.exe");
    EXPECT_EQ(removal.exitCode, 0u) << removal.details.value_or("");
    EXPECT_EQ(counts.count(library), 1);
    EXPECT_TRUE(fixture::fileExists(library));
    EXPECT_FALSE(fixture::folderExists(run.appDir()));
    expectDetailsLine(removal, "Kept, still used by 1 other program: \"" + library + "\"");
}

// Two products below one company folder: the first removal leaves that folder, which the other
// product still uses, and has still removed everything of its own. The product's own folder is
// another matter: what stays in it (a user's file) is reported as before.
TEST(SilentRoundTrip, ParentFolderAnotherProductUsesIsKeptWithTheReason) {
    SetupRun run;
    const std::string company = run.file("Tally Company");
    run.ini().set("SETUP_INFO", "DefaultInstallationPath", company + "\\Tool");
    run.ini().clear("APPLICATION_FOLDERS").line("APPLICATION_FOLDERS", company);
    run.ini().line("APPLICATION_FOLDERS", "%AppDir%");
    withUninstaller(run);
    ASSERT_EQ(installSilently(run), 0u);
    ASSERT_TRUE(fixture::fileExists(company + "\\Tool\\readme.txt"));
    const std::string other = company + "\\Other Tool\\other.exe";
    fixture::makeFolders(company + "\\Other Tool");
    fixture::writeFile(other, "another product");

    const Removal removal = removeSilently(company + "\\Tool\\uninstall.exe");
    EXPECT_EQ(removal.exitCode, 0u) << removal.details.value_or("");
    EXPECT_FALSE(fixture::folderExists(company + "\\Tool"));
    EXPECT_TRUE(fixture::fileExists(other));
    expectDetailsLine(
        removal, "Kept, as it still holds what is not this product's alone: \"" + company + "\"");
}

// A script that changes into the application folder before it starts the removal, and a details
// file an earlier removal left: the folder goes all the same, and no stale details stay.
TEST(SilentRoundTrip, StartedInItsOwnFolderWithStaleDetailsLeavesNothing) {
    SetupRun run;
    withUninstaller(run);
    ASSERT_EQ(installSilently(run), 0u);
    const Removal removal = removeSilently(run.appDir() + "\\uninstall.exe", run.appDir(), true);
    EXPECT_EQ(removal.exitCode, 0u) << removal.details.value_or("");
    EXPECT_FALSE(fixture::folderExists(run.appDir()));
    EXPECT_FALSE(removal.details.has_value()) << *removal.details;
}

// An upgrade finds the installed copy through its program-list entry and replaces it in place,
// in a silent run and in the wizard; /D= still names another folder.
TEST(SilentRoundTrip, UpgradeReplacesTheInstalledCopyWhereItIs) {
    SetupRun first;
    withUninstaller(first);
    const std::string installed = first.file("Tools\\Tally");
    ASSERT_EQ(installSilently(first, "/D=" + installed), 0u);
    ASSERT_TRUE(fixture::fileExists(installed + "\\readme.txt"));

    // Version 1.1 of the same product, from another setup folder; its default folder is elsewhere.
    SetupRun upgrade("setup.exe", first.product().name);
    upgrade.ini().set("GENERAL_INFO", "ProductVersion", "1.1");
    withUninstaller(upgrade);
    ASSERT_EQ(installSilently(upgrade), 0u);
    EXPECT_FALSE(fixture::folderExists(upgrade.appDir())) << "installed beside the old copy";
    EXPECT_EQ(programListValue(upgrade, "InstallLocation"), installed);
    EXPECT_EQ(programListValue(upgrade, "UninstallString"), "\"" + installed + "\\uninstall.exe\"");

    // The wizard proposes the installed folder on its destination page.
    SetupRun wizard("setup.exe", first.product().name);
    wizard.ini().set("GENERAL_INFO", "ProductVersion", "1.2");
    wizard.enablePages({"TargetDirectoryDialog"});
    withUninstaller(wizard);
    {
        ui::Process setup = wizard.start();
        HWND page = setuptest::page(setup, "TARGET_DIRECTORY_DIALOG");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(ui::controlText(page, IDC_EDIT), installed);
        setuptest::leaveWizard(setup, page);
        setuptest::expectExit(setup, 0);
    }

    // /D= wins over the installed folder.
    SetupRun elsewhere("setup.exe", first.product().name);
    elsewhere.ini().set("GENERAL_INFO", "ProductVersion", "1.3");
    withUninstaller(elsewhere);
    const std::string named = elsewhere.file("Named");
    ASSERT_EQ(installSilently(elsewhere, "/D=" + named), 0u);
    EXPECT_TRUE(fixture::fileExists(named + "\\readme.txt"));
    EXPECT_EQ(programListValue(elsewhere, "InstallLocation"), named);

    EXPECT_EQ(removeSilently(named + "\\uninstall.exe").exitCode, 0u);
    // The first copy's log still lists it: remove it too, so nothing of the test stays.
    removeSilently(installed + "\\uninstall.exe");
}

}  // namespace
