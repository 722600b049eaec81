// The Install page and what follows it under Wine: progress, leaving during the pass, an
// unreadable archive, the finishing actions and the restart question.
#include <gtest/gtest.h>

#include "SetupRun.h"
#include "TestFiles.h"
#include "UiDriver.h"
#include "resources/setup/SetupResources.h"
#include "setup/ProcessState.h"

using setuptest::en;
using setuptest::expectExit;
using setuptest::page;
using setuptest::PendingRenamesGuard;
using setuptest::SetupRun;
using setuptest::tagged;

namespace {

// A missing file reads as an empty string, so the tests can poll a log that does not exist yet and
// take "empty" to mean that the program has not run.
std::string readText(const std::string& path) { return fixture::readFile(path).value_or(""); }

// A document type whose "open" runs the helper as a viewer, for the time of one test.
class ViewerRegistration {
public:
    // Two keys are needed: the extension points to the document type, and the type holds the
    // command. The shell puts the document's path in place of %1, and the quotes keep a path with
    // blanks together as one argument.
    explicit ViewerRegistration(const std::string& viewer) {
        fixture::setRegString(HKEY_CLASSES_ROOT, kExtension, "", kProgId);
        fixture::setRegString(HKEY_CLASSES_ROOT, std::string(kProgId) + "\\shell\\open\\command",
                              "", "\"" + viewer + "\" view \"%1\"");
    }
    ~ViewerRegistration() {
        fixture::deleteRegTree(HKEY_CLASSES_ROOT, kExtension);
        fixture::deleteRegTree(HKEY_CLASSES_ROOT, kProgId);
    }
    // An extension of the tests' own, because the destructor deletes the whole key. One in real
    // use would lose its registration.
    static constexpr const char* kExtension = ".pbxuitest";
    static constexpr const char* kProgId = "PebrixUiTestDocument";
};

}  // namespace

TEST(InstallPage, ProgressThenLeavingStopsThePassAndTheLogMatchesTheDisk) {
    SetupRun run;
    run.enablePages({"FinishDialog"});
    // Enough records for the pass to be still under way when the test has clicked through the exit
    // question.
    constexpr int kFolders = 80;
    for (int i = 0; i < kFolders; ++i)
        run.ini().line("APPLICATION_FOLDERS", "%AppDir%\\d" + std::to_string(i));
    ui::Process setup = run.start();
    HWND install = page(setup, "PROCESS_DIALOG");
    ASSERT_NE(install, nullptr);
    // One step per record: the standard folder and file records and the 80 folders.
    ASSERT_TRUE(ui::waitUntil([&] {
        return ui::progress(install, IDC_PROGRESS).high == kFolders + 2;
    })) << ui::progress(install, IDC_PROGRESS).high;
    // Only 2 of the 82 steps are not numbered folders, so at position 3 the pass has reached at
    // least one of them. The check for placed being above zero relies on that.
    ASSERT_TRUE(ui::waitUntil([&] { return ui::progress(install, IDC_PROGRESS).position >= 3; }));
    setuptest::screenshot(install, "tagged_install_progress");

    // If the page has gone too early, the message tells why: it lists the windows and the exit
    // code, where 12345 stands for no exit within 100 ms.
    ASSERT_TRUE(IsWindowVisible(install)) << ui::describeWindows(setup.id()) << "exit "
                                          << setup.waitForExit(ui::Ms(100)).value_or(12345);
    ui::clickButton(install, IDCANCEL);
    HWND confirm = page(setup, "EXIT_SETUP_DIALOG");
    ASSERT_NE(confirm, nullptr);
    ui::clickButton(confirm, IDC_EXIT_SETUP);
    // The page waits with Cancel disabled only until the record under way is done (one
    // record's pause at most), so it may be closed before the first look.
    EXPECT_TRUE(ui::waitUntil(
        [&] {
            HWND cancel = ui::control(install, IDCANCEL);
            return !cancel || !IsWindowEnabled(cancel);
        },
        ui::kShortTimeout));
    expectExit(setup, 0);
    EXPECT_EQ(ui::findWindow({en("FINISH_DIALOG", "Dialog_Title"), "#32770", setup.id()}), nullptr);

    const std::string log = readText(run.appDir() + "\\setup.log");
    ASSERT_FALSE(log.empty());
    int placed = 0;
    // Checked in both directions: a folder on disk must be in the log, and one that was not
    // created must not be.
    for (int i = 0; i < kFolders; ++i) {
        const std::string folder = run.appDir() + "\\d" + std::to_string(i);
        const bool exists = fixture::folderExists(folder);
        placed += exists;
        // The line ends on both sides make it a match of a whole line. Without the one behind it,
        // d1 would also be found in the line for d10.
        EXPECT_EQ(log.find("\r\n" + folder + "\r\n") != std::string::npos, exists) << folder;
    }
    // Together the two bounds prove that the pass was really cut short. With 0 or all 80 folders
    // the comparison above would say nothing about stopping midway.
    EXPECT_GT(placed, 0);
    EXPECT_LT(placed, kFolders);
    // What was placed can still be removed: the product is registered all the same.
    EXPECT_TRUE(fixture::regKeyExists(HKEY_LOCAL_MACHINE, setuptest::userDataKey(run.product())));
}

TEST(InstallPage, ResumeDuringThePassLetsItFinish) {
    SetupRun run;
    run.enablePages({"FinishDialog"});
    for (int i = 0; i < 20; ++i)
        run.ini().line("APPLICATION_FOLDERS", "%AppDir%\\d" + std::to_string(i));
    ui::Process setup = run.start();
    HWND install = page(setup, "PROCESS_DIALOG");
    ASSERT_NE(install, nullptr);
    ui::clickButton(install, IDCANCEL);
    HWND confirm = page(setup, "EXIT_SETUP_DIALOG");
    ASSERT_NE(confirm, nullptr);
    // Let the pass end while the question is open; Resume then moves on to Finish.
    ASSERT_TRUE(ui::waitUntil([&] { return fixture::fileExists(run.appDir() + "\\readme.txt"); }));
    // The result is not checked, because a slow pass is no failure here: the Finish page has to
    // come in any case, and the last line of the test looks for d19 again.
    ui::waitUntil([&] { return fixture::folderExists(run.appDir() + "\\d19"); });
    // In the exit question the button with the id IDC_BACK is Resume.
    ui::clickButton(confirm, IDC_BACK);
    HWND finish = page(setup, "FINISH_DIALOG", ui::Ms(20000));
    ASSERT_NE(finish, nullptr);
    ui::clickButton(finish, IDC_FINISH);
    expectExit(setup, 0);
    EXPECT_TRUE(fixture::folderExists(run.appDir() + "\\d19"));
}

TEST(InstallPage, UnreadableArchiveIsReportedAndKeepsTheEarlierLog) {
    SetupRun run;
    run.enablePages({"FinishDialog"});
    run.ini().set("SETUP_INFO", "EnableUninstaller", "Y");
    // Stands for the log of a previous installation. It must survive, since setup fails here
    // before it has anything of its own to record.
    run.writeFile("app\\setup.log", "an earlier log\r\n");
    // setup.zip exists, so the start-up check passes, but it is no archive.
    run.prepare();
    // Has to come after prepare, so that this text is what setup finds under the archive's name.
    // Hence prepare and launch instead of start.
    run.writeFile("setup.zip", "this is not a zip archive");
    ui::Process setup = run.launch();
    auto box = ui::waitForMessageBox(setup.id(), "Error", ui::Ms(15000));
    ASSERT_TRUE(box.has_value()) << ui::describeWindows(setup.id());
    // The same text as for an archive that is missing altogether, though here it appears only once
    // the pass wants to read it.
    EXPECT_EQ(box->text, "File not found: \"setup.zip\"");
    EXPECT_EQ(box->icon, ui::MessageIcon::Warning);
    ui::dismissMessageBox(box->window, IDOK);
    expectExit(setup, static_cast<DWORD>(-1));
    EXPECT_EQ(readText(run.appDir() + "\\setup.log"), "an earlier log\r\n");
    EXPECT_FALSE(fixture::regKeyExists(HKEY_LOCAL_MACHINE, setuptest::uninstallKey(run.product())));
}

// Two copies of the same helper play the readme viewer and the application. Each sits in its own
// folder and writes its own helper.log, so the tests can tell which of them ran and when.
class FinishActions : public ::testing::Test {
protected:
    void SetUp() override {
        run.enablePages({"FinishDialog"});
        viewer = run.installHelper("viewer\\viewer.exe");
        application = run.installHelper("Test App\\app.exe");
        // Created here and not as a plain member because it needs the viewer's path, which is
        // known only after installHelper. It ends with the fixture, which removes the registry
        // keys.
        registration = std::make_unique<ViewerRegistration>(viewer);
        // The archive gets a document with the registered extension, and the record below installs
        // it, so that opening it as the readme leads to the test's viewer.
        run.writeZip({{"readme.txt", "Read me first.\r\n"}, {"notes.pbxuitest", "notes\r\n"}});
        run.ini()
            .line("APPLICATION_FILES", "doc,notes.pbxuitest,%AppDir%\\notes.pbxuitest,0,0")
            .set("FINISH_DIALOG", "Show_ViewReadme_CheckBox", "yes")
            .set("FINISH_DIALOG", "Show_ViewReadme_Checked", "yes")
            .set("FINISH_DIALOG", "Readme_Pathname", "%AppDir%\\notes.pbxuitest")
            .set("FINISH_DIALOG", "Show_RunApplication_CheckBox", "yes")
            .set("FINISH_DIALOG", "Show_RunApplication_Checked", "no")
            // A path with a blank, unquoted: started as exactly this program.
            .set("FINISH_DIALOG", "Application_Pathname", application);
    }

    std::string viewerLog() const { return readText(run.file("viewer\\helper.log")); }
    std::string applicationLog() const { return readText(run.file("Test App\\helper.log")); }

    // Members are destroyed from the last to the first, so the document type is unregistered
    // before the run that holds the viewer goes away.
    SetupRun run;
    std::string viewer, application;
    std::unique_ptr<ViewerRegistration> registration;
};

TEST_F(FinishActions, TheApplicationStartsOnlyAfterTheReadmeViewerHasEnded) {
    ui::Process setup = run.start();
    HWND finish = page(setup, "FINISH_DIALOG", ui::Ms(20000));
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(ui::controlText(finish, IDC_CHECK_README), en("FINISH_DIALOG", "Check1"));
    EXPECT_EQ(ui::controlText(finish, IDC_CHECK_RUN), en("FINISH_DIALOG", "Check2"));
    EXPECT_TRUE(ui::isChecked(finish, IDC_CHECK_README));
    // Shows that the two starting states come from Setup.ini separately: readme ticked,
    // application not.
    EXPECT_FALSE(ui::isChecked(finish, IDC_CHECK_RUN));
    ui::setChecked(finish, IDC_CHECK_RUN, true);
    // Finish reads the boxes when it is clicked, so the new state must have arrived before that.
    ASSERT_TRUE(ui::waitForChecked(finish, IDC_CHECK_RUN, true));
    setuptest::screenshot(finish, "tagged_finish_boxes");
    ui::clickButton(finish, IDC_FINISH);

    const std::string document = run.appDir() + "\\notes.pbxuitest";
    ASSERT_TRUE(ui::waitUntil([&] { return viewerLog().find("view-start") != std::string::npos; }))
        << ui::describeWindows(setup.id());
    EXPECT_NE(viewerLog().find(document), std::string::npos) << viewerLog();
    // The viewer still runs: no application yet, and setup waits.
    EXPECT_FALSE(ui::waitUntil([&] { return !applicationLog().empty(); }, ui::Ms(500)));
    EXPECT_TRUE(setup.running());

    // The helper in its viewer role ends when a file named after the document with ".close" added
    // appears, here notes.pbxuitest.close. This gives the test control over how long the viewer
    // runs.
    fixture::writeFile(document + ".close", "");
    ASSERT_TRUE(ui::waitUntil([&] { return !applicationLog().empty(); }));
    // The application has started by now, so finding the viewer's end already logged confirms the
    // order.
    EXPECT_NE(viewerLog().find("view-end"), std::string::npos);
    // The application must start in its own folder, and the blank in "Test App" must not split its
    // unquoted path.
    EXPECT_EQ(applicationLog(), "run  | cwd=" + run.file("Test App") + "\r\n");
    expectExit(setup, 0);
}

// Both boxes are ticked, the readme one by Setup.ini and the other by the test, so only the
// rehearsal can be the reason that neither program runs.
TEST_F(FinishActions, RehearsalSkipsBoth) {
    ui::Process setup = run.start("-i");
    HWND finish = page(setup, "FINISH_DIALOG", ui::Ms(20000));
    ASSERT_NE(finish, nullptr);
    ui::setChecked(finish, IDC_CHECK_RUN, true);
    ASSERT_TRUE(ui::waitForChecked(finish, IDC_CHECK_RUN, true));
    ui::clickButton(finish, IDC_FINISH);
    expectExit(setup, 0);
    EXPECT_EQ(viewerLog(), "");
    EXPECT_EQ(applicationLog(), "");
}

TEST_F(FinishActions, UncheckedBoxesDoNothing) {
    ui::Process setup = run.start();
    HWND finish = page(setup, "FINISH_DIALOG", ui::Ms(20000));
    ASSERT_NE(finish, nullptr);
    // Only the readme box has to be cleared, as the application's box starts out unticked.
    ui::setChecked(finish, IDC_CHECK_README, false);
    ASSERT_TRUE(ui::waitForChecked(finish, IDC_CHECK_README, false));
    ui::clickButton(finish, IDC_FINISH);
    expectExit(setup, 0);
    EXPECT_EQ(viewerLog(), "");
    EXPECT_EQ(applicationLog(), "");
}

// A file that cannot be replaced now (the test holds it open without sharing) is replaced at
// the next start, and the end of the wizard asks about restarting.
TEST(RestartQuestion, AfterAnInstallThatNeedsARestartAlsoWhenCancelledLater) {
    for (bool cancelLater : {false, true}) {
        SCOPED_TRACE(cancelLater ? "cancelled during the registry records" : "finished");
        PendingRenamesGuard pending;
        SetupRun run;
        run.enablePages({"FinishDialog"});
        for (int i = 0; i < 40; ++i)
            run.ini().line("REGISTRY_ENTRIES",
                           "value,HKCU,Software\\PebrixTests\\none" + std::to_string(i) + ",v,S,1");
        std::optional<setuptest::FileInUse> held = setuptest::FileInUse::replacedByReadme(run);
        ASSERT_TRUE(held.has_value());
        ui::Process setup = run.start();
        if (cancelLater) {
            HWND install = page(setup, "PROCESS_DIALOG");
            ASSERT_NE(install, nullptr);
            ASSERT_TRUE(ui::waitForText(install, IDC_STATUS, "Create registry keys"));
            ui::clickButton(install, IDCANCEL);
            HWND confirm = page(setup, "EXIT_SETUP_DIALOG");
            ASSERT_NE(confirm, nullptr);
            ui::clickButton(confirm, IDC_EXIT_SETUP);
        } else {
            HWND finish = page(setup, "FINISH_DIALOG", ui::Ms(20000));
            ASSERT_NE(finish, nullptr);
            ui::clickButton(finish, IDC_FINISH);
        }
        auto box = ui::waitForMessageBox(setup.id(), "EN restart caption", ui::Ms(15000));
        held.reset();
        ASSERT_TRUE(box.has_value()) << ui::describeWindows(setup.id());
        EXPECT_EQ(box->text, "EN restart question");
        EXPECT_EQ(box->icon, ui::MessageIcon::Question);
        EXPECT_EQ(box->buttons, (std::vector<int>{IDYES, IDNO}));
        if (!cancelLater) setuptest::screenshot(box->window, "tagged_restart_question");
        ui::dismissMessageBox(box->window, IDNO);
        // The value records name keys that do not exist, so none is carried out.
        expectExit(setup, setup::kExitCompletedWithErrors);
    }
}

TEST(RestartQuestion, NotAskedWhenNothingNeedsIt) {
    SetupRun run;
    run.enablePages({"FinishDialog"});
    ui::Process setup = run.start();
    HWND finish = page(setup, "FINISH_DIALOG", ui::Ms(20000));
    ASSERT_NE(finish, nullptr);
    ui::clickButton(finish, IDC_FINISH);
    // This is the actual check: a restart question would keep the process open until someone
    // answered it, and setup would not exit.
    expectExit(setup, 0);
}

// What the run's end says when the pass could not do everything: a file in use under rule 0
// waits for the restart like one under rules 1 to 6; a record that cannot be carried out is
// named in error.log and the run ends "completed with errors"; an error that ends the pass is
// shown and ends the run with -1, what was placed staying logged.
TEST(InstallOutcome, RuleZeroOverAFileInUseIsReplacedAtTheRestart) {
    PendingRenamesGuard pending;
    SetupRun run;
    run.enablePages({"FinishDialog"});
    const std::string readme = run.appDir() + "\\readme.txt";
    fixture::writeFile(readme, "in use");
    HANDLE held = CreateFileA(readme.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ui::Process setup = run.start();
    HWND finish = page(setup, "FINISH_DIALOG", ui::Ms(20000));
    ASSERT_NE(finish, nullptr);
    ui::clickButton(finish, IDC_FINISH);
    auto box = ui::waitForMessageBox(setup.id(), "EN restart caption", ui::Ms(15000));
    CloseHandle(held);
    ASSERT_TRUE(box.has_value()) << "no restart question:\n" << ui::describeWindows(setup.id());
    ui::dismissMessageBox(box->window, IDNO);
    expectExit(setup, 0);
    EXPECT_EQ(fixture::readFile(readme).value_or(""), "in use") << "replaced only at the restart";
    EXPECT_FALSE(fixture::fileExists(run.appDir() + "\\error.log"));
}

TEST(InstallOutcome, RecordsNotCarriedOutAreNamedAndEndTheRunWithErrors) {
    SetupRun run;
    run.ini()
        .set("SETUP_INFO", "SetupType", "1")
        .line("APPLICATION_FILES", "x,missing.txt,%AppDir%\\missing.txt,0,0")
        .line("REGISTRY_ENTRIES", "value,HKCU,Software\\PebrixTests\\NoSuchKey,v,S,1");
    ui::Process setup = run.start();
    expectExit(setup, setup::kExitCompletedWithErrors, ui::Ms(30000));
    EXPECT_TRUE(fixture::fileExists(run.appDir() + "\\readme.txt"));
    const std::string errors = fixture::readFile(run.appDir() + "\\error.log").value_or("");
    EXPECT_NE(errors.find("missing.txt"), std::string::npos) << errors;
    EXPECT_NE(errors.find("NoSuchKey"), std::string::npos) << errors;
}

TEST(InstallOutcome, AnErrorThatEndsThePassIsShownAndEndsTheRunWithMinusOne) {
    SetupRun run;
    run.ini()
        .set("SETUP_INFO", "SetupType", "1")
        .line("APPLICATION_FILES", "x,missing.txt,%AppDir%\\missing.txt,0,0");
    // error.log cannot be written where a folder of that name stands.
    fixture::makeFolders(run.appDir() + "\\error.log");
    ui::Process setup = run.start();
    auto box = ui::waitForMessageBox(setup.id(), "", ui::Ms(30000));
    ASSERT_TRUE(box.has_value()) << ui::describeWindows(setup.id());
    EXPECT_NE(box->text.find("error.log"), std::string::npos) << box->text;
    setuptest::screenshot(box->window, "pass_ended_by_an_error");
    ui::dismissMessageBox(box->window, IDOK);
    expectExit(setup, static_cast<DWORD>(-1));
    // What was placed is still listed, so it can be removed.
    const std::string log = fixture::readFile(run.appDir() + "\\setup.log").value_or("");
    EXPECT_NE(log.find(run.appDir() + "\\readme.txt\r\n"), std::string::npos) << log;
}
