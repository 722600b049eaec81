// The entry routine under Wine: error boxes and exit codes, the command line, the silent run,
// the reinstall check and the system requirement check.
#include <gtest/gtest.h>

#include "SetupRun.h"
#include "TestFiles.h"
#include "UiDriver.h"
#include "resources/setup/SetupResources.h"

using setuptest::expectExit;
using setuptest::leaveWizard;
using setuptest::SetupRun;
using setuptest::tagged;

namespace {

// Process exit codes are unsigned 32-bit values, so an exit code of -1 is compared as 4294967295.
// The cast keeps the comparison with the process's code exact.
constexpr DWORD kExitError = static_cast<DWORD>(-1);
// The box text is compared for equality, so a change of wording in setup must be repeated here.
// The two literals join into one line without a break.
const char kNoTargetFolderText[] =
    "Setup cannot continue: no target folder is set. DefaultInstallationPath in the "
    "SETUP_INFO section of Setup.ini is missing or expands to nothing.";
// Every visible window of the process is a dialog with this caption.
bool onlyDialogsCaptioned(const ui::Process& process, const std::string& caption) {
    // A process without windows gives true as well, so callers first wait for a box or page and
    // only then ask. Otherwise a setup that has shown nothing yet would pass.
    for (HWND w : ui::topLevelWindows(process.id()))
        if (ui::windowText(w) != caption) return false;
    return true;
}

}  // namespace

// Each round builds a full set of files and takes one away, so the reported name can only come
// from that one gap. Exit code, caption and icon stay the same across the three cases; only the
// text differs.
TEST(SetupEntry, MissingFilesAreReportedBeforeAnyWindow) {
    struct Case {
        const char* missing;
        const char* text;
    };
    const Case cases[] = {
        {"Setup.ini", "Can not open file: \"Setup.ini\""},
        {"English.dat", "Can not open file: \"English.dat\""},
        {"setup.zip", "File not found: \"setup.zip\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        SetupRun run;
        run.enablePages({"WelcomeDialog"});
        // With a background window and a welcome page switched on, there is something that could
        // appear too early. Without them the later look at the captions would prove little.
        run.ini().set("DIALOGS", "SetupWindow", "Y");
        run.prepare();
        // The removal has to fall between prepare and launch: the files must be in place before
        // one is taken away, and setup must not have started yet.
        run.removeFile(c.missing);
        ui::Process setup = run.launch();
        auto box = ui::waitForMessageBox(setup.id());
        // A failed ASSERT leaves the whole test, not just this round, so later cases are then not
        // run. It has to stand here because the next lines read through the optional.
        ASSERT_TRUE(box.has_value()) << ui::describeWindows(setup.id());
        EXPECT_EQ(box->text, c.text);
        EXPECT_EQ(box->caption, "Error");
        EXPECT_EQ(box->icon, ui::MessageIcon::Warning);
        EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
        EXPECT_TRUE(onlyDialogsCaptioned(setup, "Error")) << ui::describeWindows(setup.id());
        setuptest::screenshot(box->window, std::string("error_missing_") + c.missing);
        // Setup stays in the box until it is answered, so waiting for the exit before dismissing
        // it would run into the time limit.
        ui::dismissMessageBox(box->window, IDOK);
        expectExit(setup, kExitError);
    }
}

// Without a target folder setup would write "\\setup.log" into the root of the current drive.
// When no page can supply a folder, that is an error before anything changes: not even
// BeforeInstall runs.
TEST(SetupEntry, EmptyTargetFolderIsAnErrorBeforeAnythingChanges) {
    // The three cases reach an empty folder by different ways: no key at all, a setting name that
    // expands to nothing, and a key with an empty value while the wizard has no page to ask for a
    // folder.
    struct Case {
        const char* name;
        const char* path;  // nullptr: the key is missing
        bool silent;
    };
    const Case cases[] = {
        {"silent, key missing", nullptr, true},
        {"silent, expands to nothing", "%NoSuchSetting%", true},
        {"wizard without the target page", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRun run;
        run.installHelper("helper.exe");
        // The helper serves as a witness: if BeforeInstall were carried out, helper.log would
        // appear in the run's folder, and its absence is checked after the exit.
        run.ini().set("RUNAPPS", "BeforeInstall", "%SetupDir%\\helper.exe,before,0,0,0,0,0");
        if (c.path)
            run.ini().set("SETUP_INFO", "DefaultInstallationPath", c.path);
        else
            run.ini().remove("SETUP_INFO", "DefaultInstallationPath");
        if (c.silent)
            run.ini().set("SETUP_INFO", "SetupType", "1");
        else
            run.enablePages({"WelcomeDialog", "FinishDialog"});
        // Where the fault wrote: the root of the drive setup runs on. Taken away again if the
        // test finds it there, also when an assertion ends the case.
        struct RootLog {
            // The first three characters of the run's folder are the drive root: a folder such as
            // C:\work\run gives C:\setup.log. This member must stay declared before the next one,
            // which is initialised from it.
            std::string path;
            // Looked up before setup starts. A setup.log that was already in the root makes
            // written() false for good, so it is neither reported nor deleted.
            bool existed = fixture::fileExists(path);
            bool written() const { return !existed && fixture::fileExists(path); }
            ~RootLog() {
                if (written()) ::DeleteFileA(path.c_str());
            }
        } rootLog{run.folder().substr(0, 3) + "setup.log"};

        ui::Process setup = run.start();
        auto box = ui::waitForMessageBox(setup.id());
        // Checked before the ASSERT on the box, so that a log in the root is reported even when no
        // box came up and the case ends there.
        EXPECT_FALSE(rootLog.written()) << "setup wrote " << rootLog.path;
        ASSERT_TRUE(box.has_value()) << ui::describeWindows(setup.id());
        EXPECT_EQ(box->text, kNoTargetFolderText);
        EXPECT_EQ(box->caption, "Error");
        EXPECT_EQ(box->icon, ui::MessageIcon::Warning);
        EXPECT_TRUE(onlyDialogsCaptioned(setup, "Error")) << ui::describeWindows(setup.id());
        if (!c.silent) setuptest::screenshot(box->window, "error_no_target_folder");
        ui::dismissMessageBox(box->window, IDOK);
        expectExit(setup, kExitError);
        EXPECT_FALSE(fixture::fileExists(run.file("helper.log"))) << "BeforeInstall ran";
        // Asked a second time because setup could still write the log between the closing of the
        // box and its exit.
        EXPECT_FALSE(rootLog.written()) << "setup wrote " << rootLog.path;
    }
}

TEST(SetupEntry, OnlyMinusIAsFirstArgumentRehearses) {
    struct Case {
        const char* arguments;
        bool rehearsal;
    };
    // The false cases each miss in one way: another letter, another switch sign, -i in second
    // place, and -i with a letter after it. They must install for real, since an argument that is
    // not understood does not turn a run into a rehearsal.
    const Case cases[] = {
        {"-i", true}, {"-I", true}, {"-s", false}, {"/i", false}, {"x -i", false}, {"-ix", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        SetupRun run;
        // The silent type lets each run end by itself, so the test needs no clicks.
        run.ini().set("SETUP_INFO", "SetupType", "1");
        ui::Process setup = run.start(c.arguments);
        // Rehearsal and real run both end with 0, so the exit code cannot tell them apart; the
        // files on the disk must. They are looked at after the exit, when nothing more can be
        // written.
        expectExit(setup, 0);
        // A rehearsal walks the records without carrying them out and writes no log.
        EXPECT_EQ(fixture::fileExists(run.appDir() + "\\readme.txt"), !c.rehearsal);
        EXPECT_EQ(fixture::fileExists(run.appDir() + "\\setup.log"), !c.rehearsal);
    }
}

TEST(SetupEntry, SilentRunShowsOnlyTheInstallPage) {
    SetupRun run;
    // Pages, splash and background window are switched on so that the silent type has something to
    // suppress. With them off, the test would pass without showing anything.
    run.enablePages({"LanguageDialog", "WelcomeDialog", "StartDialog", "FinishDialog"});
    run.ini()
        .set("SETUP_INFO", "SetupType", "1")
        .set("SETUP_INFO", "EnableUninstaller", "Y")
        .set("DIALOGS", "SplashWindow", "Y")
        .set("DIALOGS", "SetupWindow", "Y")
        .set("SPLASH_WINDOW", "Bitmap_Pathname", "%SetupDir%\\splash.bmp")
        .set("SETUP_WINDOW", "WindowTitle", "Silent background");
    // The records make the pass longer, which leaves time to find the page and look at its
    // windows. They create d0 to d29, and finding d29 at the end shows that the pass reached the
    // last of them.
    for (int i = 0; i < 30; ++i)
        run.ini().line("APPLICATION_FOLDERS", "%AppDir%\\d" + std::to_string(i));
    // An installed copy is registered: a silent run does not ask about it.
    fixture::setRegString(HKEY_LOCAL_MACHINE, setuptest::userDataKey(run.product()), "AppDir",
                          run.file("elsewhere"));

    ui::Process setup = run.start();
    const std::string caption = tagged("EN", "PROCESS_DIALOG", "Dialog_Title");
    HWND page = setuptest::waitForPage(setup, caption);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ui::controlText(page, IDCANCEL), tagged("EN", "PROCESS_DIALOG", "Cancel"));
    EXPECT_TRUE(onlyDialogsCaptioned(setup, caption)) << ui::describeWindows(setup.id());
    setuptest::screenshot(page, "silent_install");
    // No button was clicked, so the run has to finish on its own.
    expectExit(setup, 0);

    EXPECT_TRUE(fixture::fileExists(run.appDir() + "\\readme.txt"));
    EXPECT_TRUE(fixture::folderExists(run.appDir() + "\\d29"));
    // The value was set to another folder before the start, so finding the run's own folder here
    // proves that the silent run replaced the old registration.
    EXPECT_EQ(
        fixture::regString(HKEY_LOCAL_MACHINE, setuptest::userDataKey(run.product()), "AppDir"),
        run.appDir());
    EXPECT_TRUE(fixture::regKeyExists(HKEY_LOCAL_MACHINE, setuptest::uninstallKey(run.product())));
}

// What an administrator types: /S installs without asking, /D= names the folder, blanks and all.
TEST(SetupEntry, CommandLineSilentRunIntoTheNamedFolder) {
    struct Case {
        const char* switches;  // before /D=
        bool rehearsal;
    };
    // The second case combines both switches with -i in first place, where it counts. The third
    // shows that the lower-case form works and that an unknown switch is passed over without an
    // error.
    const Case cases[] = {{"/S", false}, {"-i /S", true}, {"/s /unknown", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switches);
        SetupRun run;
        run.enablePages({"WelcomeDialog", "TargetDirectoryDialog", "FinishDialog"});
        run.ini().set("SETUP_INFO", "EnableUninstaller", "Y");
        // Both folder names hold a blank and the path is passed without quotes. The /D= switch
        // therefore has to take the rest of the line, which is why it is put last.
        const std::string chosen = run.file("Chosen Games\\Golf Pro");
        ui::Process setup = run.start(std::string(c.switches) + " /D=" + chosen);
        const std::string caption = tagged("EN", "PROCESS_DIALOG", "Dialog_Title");
        HWND page = setuptest::waitForPage(setup, caption);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(onlyDialogsCaptioned(setup, caption)) << ui::describeWindows(setup.id());
        expectExit(setup, 0);

        // The named folder replaces the default one; a run that also created the default folder
        // would fail here.
        EXPECT_FALSE(fixture::folderExists(run.appDir()));
        EXPECT_EQ(fixture::fileExists(chosen + "\\readme.txt"), !c.rehearsal);
        EXPECT_EQ(fixture::fileExists(chosen + "\\setup.log"), !c.rehearsal);
        if (!c.rehearsal) {
            // The command is registered in quotes because the path has blanks. Without them
            // Windows could take the part before the first blank for the program.
            EXPECT_EQ(fixture::regString(HKEY_LOCAL_MACHINE, setuptest::uninstallKey(run.product()),
                                         "UninstallString"),
                      "\"" + chosen + "\\uninstall.exe\"");
        }
    }
}

// Libraries planted beside a downloaded setup.exe under the names of system libraries that
// Windows does not protect never run inside it, not even in a silent (elevated) run. Wine loads
// such a copy only when told to prefer native libraries (as Windows always does), for this
// program name alone. version.dll is left out: Wine's own user32 imports it, so Wine would load
// the planted copy itself before setup runs; the import audit shows setup does not import it.
TEST(SetupEntry, LibrariesPlantedBesideSetupNeverRun) {
    const std::string exe = "planted-setup.exe";
    const std::string overrides = "Software\\Wine\\AppDefaults\\" + exe + "\\DllOverrides";
    // The overrides are registered under these bare names, while the copied files get .dll added.
    const std::vector<std::string> planted = {"comctl32", "uxtheme", "winmm"};
    for (const std::string& name : planted)
        fixture::setRegString(HKEY_CURRENT_USER, overrides, name, "native,builtin");
    // The key is cut at its last backslash, so Software\Wine\AppDefaults\planted-setup.exe goes as
    // a whole, not just DllOverrides below it. As a destructor this also runs when an ASSERT ends
    // the test, and the settings do not stay in the user's registry.
    struct Cleanup {
        std::string key;
        ~Cleanup() { fixture::deleteRegTree(HKEY_CURRENT_USER, key.substr(0, key.rfind('\\'))); }
    } cleanup{overrides};

    SetupRun run(exe);
    run.enablePages({"WelcomeDialog", "TargetDirectoryDialog", "FinishDialog"});
    run.prepare();
    // The copies must be in place before the launch. A failed copy ends the test, because the
    // check for marks at the end would otherwise pass with nothing planted.
    for (const std::string& name : planted)
        ASSERT_TRUE(CopyFileA(ui::buildPath("tests/setup/ui/planted_library.dll").c_str(),
                              run.file(name + ".dll").c_str(), FALSE));
    const std::string chosen = run.file("Chosen");
    ui::Process setup = run.launch("/S /D=" + chosen);
    expectExit(setup, 0);
    // Shows that setup really did its work. If it had not run, missing marks would mean nothing.
    EXPECT_TRUE(fixture::fileExists(chosen + "\\readme.txt")) << "the installation ran";
    for (const std::string& name : planted)
        EXPECT_FALSE(fixture::fileExists(run.file(name + ".dll.ran"))) << name << " ran in setup";
}

TEST(SetupEntry, FolderFromTheCommandLineIsTheDestinationPagesStart) {
    SetupRun run;
    run.enablePages({"WelcomeDialog", "TargetDirectoryDialog"});
    const std::string chosen = run.file("From The Command Line");
    // Without /S the switch only sets the starting folder, and the wizard still asks its
    // questions.
    ui::Process setup = run.start("/D=" + chosen);
    HWND welcome = setuptest::page(setup, "WELCOME_DIALOG");
    ASSERT_NE(welcome, nullptr);
    ui::clickButton(welcome, IDC_NEXT);
    const std::string targetCaption = tagged("EN", "TARGET_DIRECTORY_DIALOG", "Dialog_Title");
    HWND target = setuptest::waitForPage(setup, targetCaption);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(ui::controlText(target, IDC_EDIT), chosen);
    setuptest::screenshot(target, "destination_from_command_line");
    // Back goes back to the command line's folder, which stands in for Setup.ini's default.
    ui::setEditText(target, IDC_EDIT, run.file("Typed"));
    // The typed folder must be dropped by Back. The pages are then looked up again, so the test
    // does not depend on the earlier window handles.
    ui::clickButton(target, IDC_BACK);
    welcome = setuptest::page(setup, "WELCOME_DIALOG");
    ASSERT_NE(welcome, nullptr);
    ui::clickButton(welcome, IDC_NEXT);
    target = setuptest::waitForPage(setup, targetCaption);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(ui::controlText(target, IDC_EDIT), chosen);
    leaveWizard(setup, target);
    expectExit(setup, 0);
}

TEST(SetupEntry, LanguagePickedWithoutItsFileEndsWithTheErrorBox) {
    SetupRun run;
    run.enablePages({"LanguageDialog", "WelcomeDialog"});
    // The list is expected to show both names although German.dat is not there, so the gap comes
    // to light only when the choice is made.
    run.ini().set("SETUP_INFO", "SetupLanguages", "English,German");
    ui::Process setup = run.start();
    HWND page = setuptest::waitForPage(setup, tagged("EN", "LANGUAGE_DIALOG", "Dialog_Title"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ui::listItems(page, IDC_LIST), (std::vector<std::string>{"English", "German"}));
    EXPECT_EQ(ui::listSelectedText(page, IDC_LIST), "English");
    // List positions count from 0, so 1 is German.
    ui::selectListItem(page, IDC_LIST, 1);
    ui::clickButton(page, IDC_NEXT);
    auto box = ui::waitForMessageBox(setup.id(), "Error");
    ASSERT_TRUE(box.has_value()) << ui::describeWindows(setup.id());
    EXPECT_EQ(box->text, "Can not open file: \"German.dat\"");
    EXPECT_EQ(box->icon, ui::MessageIcon::Warning);
    // The page is gone before the report: nothing else of setup is left on the screen.
    EXPECT_TRUE(onlyDialogsCaptioned(setup, "Error")) << ui::describeWindows(setup.id());
    ui::dismissMessageBox(box->window, IDOK);
    expectExit(setup, kExitError);
}

// ---------------------------------------------------------------------------------------------
// The reinstall check

class Reinstall : public ::testing::Test {
protected:
    void SetUp() override {
        run.enablePages({"WelcomeDialog", "TargetDirectoryDialog", "ProgramGroupDialog"});
        // The question depends on this setting; with N it is not asked, as a later test shows.
        run.ini().set("SETUP_INFO", "EnableUninstaller", "Y");
        run.installHelper("helper.exe");
        run.ini().set("RUNAPPS", "BeforeInstall", "%SetupDir%\\helper.exe,before,0,0,0,0,0");
        // Differs from the run's default folder, so a test can tell from the destination page
        // which of the two setup used.
        storedDir = run.file("Apps\\Tool");
        // The stored folder under the product's key is what makes setup take the product for
        // installed.
        fixture::setRegString(HKEY_LOCAL_MACHINE, setuptest::userDataKey(run.product()), "AppDir",
                              storedDir);
        fixture::setRegString(HKEY_LOCAL_MACHINE, setuptest::userDataKey(run.product()),
                              "AppShortcutFolder", "Stored Group");
    }

    HWND waitForReinstallDialog(const ui::Process& setup) {
        return setuptest::waitForPage(setup, tagged("EN", "REINSTALL_DIALOG", "Dialog_Title"));
    }

    HWND waitForWelcome(const ui::Process& setup) {
        return setuptest::waitForPage(setup, tagged("EN", "WELCOME_DIALOG", "Dialog_Title"));
    }

    bool beforeInstallRan() const { return fixture::fileExists(run.file("helper.log")); }

    SetupRun run;
    std::string storedDir;
};

TEST_F(Reinstall, CancelOrEscLeavesBeforeAnythingElse) {
    // Both rounds use the same run and registry values, so the first must leave the registration
    // in place for the question to come again.
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "Cancel");
        ui::Process setup = run.start();
        HWND dialog = waitForReinstallDialog(setup);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(ui::controlText(dialog, IDC_TEXT1), tagged("EN", "REINSTALL_DIALOG", "Static1"));
        EXPECT_EQ(ui::controlText(dialog, IDC_REINSTALL_YES),
                  tagged("EN", "REINSTALL_DIALOG", "Yes"));
        EXPECT_EQ(ui::controlText(dialog, IDC_REINSTALL_NO),
                  tagged("EN", "REINSTALL_DIALOG", "No"));
        EXPECT_EQ(ui::controlText(dialog, IDC_REINSTALL_CANCEL),
                  tagged("EN", "REINSTALL_DIALOG", "Cancel"));
        if (!escape) setuptest::screenshot(dialog, "reinstall");
        // Windows turns Esc in a dialog into the command IDCANCEL, which is not the number of the
        // Cancel button here. Both ways have to be handled, so each is sent by itself.
        if (escape)
            ui::postCommand(dialog, IDCANCEL);
        else
            ui::clickButton(dialog, IDC_REINSTALL_CANCEL);
        expectExit(setup, 0);
        EXPECT_FALSE(beforeInstallRan());
    }
}

TEST_F(Reinstall, NoInstallsAgainWhereTheProductIs) {
    ui::Process setup = run.start();
    HWND dialog = waitForReinstallDialog(setup);
    ASSERT_NE(dialog, nullptr);
    ui::clickButton(dialog, IDC_REINSTALL_NO);
    HWND welcome = waitForWelcome(setup);
    ASSERT_NE(welcome, nullptr);
    // BeforeInstall runs only after the question is answered. The helper is a process of its own,
    // so its log is waited for instead of being read at once.
    EXPECT_TRUE(ui::waitUntil([&] { return beforeInstallRan(); }));
    ui::clickButton(welcome, IDC_NEXT);

    const std::string targetCaption = tagged("EN", "TARGET_DIRECTORY_DIALOG", "Dialog_Title");
    HWND target = setuptest::waitForPage(setup, targetCaption);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(ui::controlText(target, IDC_EDIT), storedDir);
    // Back resets the folder to the stored one, not to Setup.ini's default.
    ui::setEditText(target, IDC_EDIT, run.file("Other"));
    ui::clickButton(target, IDC_BACK);
    welcome = waitForWelcome(setup);
    ASSERT_NE(welcome, nullptr);
    ui::clickButton(welcome, IDC_NEXT);
    target = setuptest::waitForPage(setup, targetCaption);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(ui::controlText(target, IDC_EDIT), storedDir);
    ui::clickButton(target, IDC_NEXT);

    HWND group =
        setuptest::waitForPage(setup, tagged("EN", "PROGRAM_GROUP_DIALOG", "Dialog_Title"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(ui::controlText(group, IDC_EDIT), "Stored Group");
    leaveWizard(setup, group);
    expectExit(setup, 0);
}

TEST_F(Reinstall, YesStartsTheRegisteredUninstallerAndEnds) {
    const std::string uninstaller = run.installHelper("Fake Tool\\uninstall.exe");
    fixture::setRegString(HKEY_LOCAL_MACHINE, setuptest::uninstallKey(run.product()),
                          "UninstallString", "\"" + uninstaller + "\"");
    ui::Process setup = run.start();
    HWND dialog = waitForReinstallDialog(setup);
    ASSERT_NE(dialog, nullptr);
    ui::clickButton(dialog, IDC_REINSTALL_YES);
    expectExit(setup, 0);
    const std::string log = run.file("Fake Tool\\helper.log");
    // Setup ends without waiting for the uninstaller, so the log may appear after setup has gone.
    ASSERT_TRUE(ui::waitUntil([&] { return fixture::fileExists(log); }));
    // The file can exist before its line is complete, hence the wait for the line end. The result
    // is not used because the comparison below reports a missing or partial line.
    ui::waitUntil(
        [&] { return fixture::readFile(log).value_or("").find("\r\n") != std::string::npos; });
    // The uninstaller must start in its own folder, not in setup's.
    EXPECT_EQ(fixture::readFile(log).value_or(""), "run  | cwd=" + run.file("Fake Tool") + "\r\n");
    EXPECT_FALSE(beforeInstallRan());
}

TEST_F(Reinstall, YesWithoutUninstallRegistrationWarnsAndGoesOn) {
    ui::Process setup = run.start();
    HWND dialog = waitForReinstallDialog(setup);
    ASSERT_NE(dialog, nullptr);
    ui::clickButton(dialog, IDC_REINSTALL_YES);
    // This box has the caption "Setup", not "Error": the missing registration is a warning, and
    // the run continues.
    auto box = ui::waitForMessageBox(setup.id(), "Setup");
    ASSERT_TRUE(box.has_value()) << ui::describeWindows(setup.id());
    EXPECT_EQ(box->text, tagged("EN", "REINSTALL_DIALOG", "Error1"));
    EXPECT_EQ(box->icon, ui::MessageIcon::Warning);
    ui::dismissMessageBox(box->window, IDOK);
    HWND welcome = waitForWelcome(setup);
    ASSERT_NE(welcome, nullptr);
    ui::clickButton(welcome, IDC_NEXT);
    // A fresh installation: Setup.ini's defaults, not the stored folder.
    HWND target =
        setuptest::waitForPage(setup, tagged("EN", "TARGET_DIRECTORY_DIALOG", "Dialog_Title"));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(ui::controlText(target, IDC_EDIT), run.appDir());
    leaveWizard(setup, target);
    expectExit(setup, 0);
}

TEST_F(Reinstall, NotAskedWhenTheUninstallerIsDisabled) {
    run.ini().set("SETUP_INFO", "EnableUninstaller", "N");
    ui::Process setup = run.start();
    HWND welcome = waitForWelcome(setup);
    ASSERT_NE(welcome, nullptr);
    // The question comes before the welcome page, so once that page is up a single look is enough.
    // The name #32770 is the window class of standard Windows dialogs.
    EXPECT_EQ(
        ui::findWindow({tagged("EN", "REINSTALL_DIALOG", "Dialog_Title"), "#32770", setup.id()}),
        nullptr);
    leaveWizard(setup, welcome);
    expectExit(setup, 0);
}

// ---------------------------------------------------------------------------------------------
// The system requirement check under emulated Windows versions

struct RequirementCase {
    // Goes into the Wine setting, the program name, the screenshot name and the test name, so it
    // must be valid in all of them.
    const char* wineVersion;
    const char* systemName;
    const char* switchName;
    bool abort;
    // When set, the single N among the versions has no effect, and neither has abort.
    bool anyWindows;
};

class Requirements : public ::testing::TestWithParam<RequirementCase> {};

TEST_P(Requirements, OneBoxThenTheWizardEndsOrGoesOn) {
    const RequirementCase& c = GetParam();
    // The emulated version applies to this one program name only.
    const std::string exeName = std::string("setupreq_") + c.wineVersion + ".exe";
    const std::string appDefaults = "Software\\Wine\\AppDefaults\\" + exeName;
    fixture::setRegString(HKEY_CURRENT_USER, appDefaults, "Version", c.wineVersion);
    // The destructor removes the setting on each way out, including the early return of the abort
    // cases and a failed ASSERT.
    struct Restore {
        std::string key;
        ~Restore() { fixture::deleteRegTree(HKEY_CURRENT_USER, key); }
    } restore{appDefaults};

    // Must be given the same name as the registry key above, or the emulated version would not
    // apply to this process.
    SetupRun run(exeName);
    run.enablePages({"WelcomeDialog"});
    run.ini()
        .set("SYSTEM_REQUIREMENTS", "AnyWindows", c.anyWindows ? "Y" : "N")
        .set("SYSTEM_REQUIREMENTS", "AbortInstallation", c.abort ? "Y" : "N");
    for (const char* name :
         {"Windows95", "Windows98", "WindowsME", "WindowsNT4", "Windows2000", "WindowsXP"})
        run.ini().set("SYSTEM_REQUIREMENTS", name, "Y");
    // Has to follow the loop, which sets the same key to Y. For win98 this leaves Windows98 at N
    // and the other five at Y.
    run.ini().set("SYSTEM_REQUIREMENTS", c.switchName, "N");

    ui::Process setup = run.start();
    if (!c.anyWindows) {
        auto box = ui::waitForMessageBox(setup.id(), "EN requirements");
        ASSERT_TRUE(box.has_value()) << ui::describeWindows(setup.id());
        // The %1 is expected to stay in the text as it is. For the first case the whole text is
        // "EN cannot run on Windows 98 (%1)".
        const std::string expected =
            c.abort ? std::string("EN cannot run on ") + c.systemName + " (%1)"
                    : std::string("EN not tested on ") + c.systemName + " (%1)";
        EXPECT_EQ(box->text, expected);
        EXPECT_EQ(box->icon, c.abort ? ui::MessageIcon::Error : ui::MessageIcon::Warning);
        setuptest::screenshot(box->window, std::string("requirement_") + c.wineVersion +
                                               (c.abort ? "_abort" : "_warn"));
        ui::dismissMessageBox(box->window, IDOK);
    }
    // Abort alone does not end the run: the fifth case has abort and anyWindows both set and must
    // go on to the welcome page.
    if (c.abort && !c.anyWindows) {
        // Refusing the system ends with 0, unlike the start-up errors, which end with -1.
        expectExit(setup, 0);
        EXPECT_FALSE(fixture::fileExists(run.appDir() + "\\readme.txt"));
        return;
    }
    HWND welcome = setuptest::waitForPage(setup, tagged("EN", "WELCOME_DIALOG", "Dialog_Title"));
    ASSERT_NE(welcome, nullptr);
    // Waits a short time for a box that must not come: a second one after a warning, or a first
    // one when any Windows is allowed. The wait is spent in full on each good run, so it is kept
    // short.
    EXPECT_FALSE(ui::waitForMessageBox(setup.id(), "EN requirements", ui::Ms(200)).has_value());
    leaveWizard(setup, welcome);
    expectExit(setup, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EmulatedWindows, Requirements,
    ::testing::Values(RequirementCase{"win98", "Windows 98", "Windows98", true, false},
                      RequirementCase{"win98", "Windows 98", "Windows98", false, false},
                      RequirementCase{"winxp", "Windows XP", "WindowsXP", true, false},
                      RequirementCase{"winxp", "Windows XP", "WindowsXP", false, false},
                      RequirementCase{"win98", "Windows 98", "Windows98", true, true}),
    [](const ::testing::TestParamInfo<RequirementCase>& info) {
        // Test names within a suite must be unique and may hold only letters, digits and
        // underscores. The first and fifth cases would both be win98_abort without the ending
        // _any.
        return std::string(info.param.wineVersion) + (info.param.abort ? "_abort" : "_warn") +
               (info.param.anyWindows ? "_any" : "");
    });
