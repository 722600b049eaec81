// The wizard under Wine: page sequences, every page's texts, Back and Cancel, the language
// switch, and the behaviour of the pages that do more than show text.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <set>

#include "SetupRun.h"
#include "TestFiles.h"
#include "UiDriver.h"
#include "resources/setup/SetupResources.h"

using setuptest::en;
using setuptest::expectExit;
using setuptest::leaveWizard;
using setuptest::page;
using setuptest::SetupRun;
using setuptest::tagged;

namespace {

// Pairs a control with a language key. The section is left out because expectTexts takes it once
// for the whole page.
struct ControlKey {
    int id;
    const char* key;
};

// Every text the page shows names the language key it came from.
void expectTexts(HWND page, const char* section, std::initializer_list<ControlKey> controls,
                 const std::string& tag = "EN") {
    // The title goes under the key Dialog_Title of the same section, so callers don't list it
    // among their controls.
    EXPECT_EQ(ui::windowText(page), tagged(tag, section, "Dialog_Title"));
    for (const ControlKey& c : controls) {
        // The checks run in a loop inside a helper, so without this trace a failure would not say
        // which page and control it belongs to.
        SCOPED_TRACE(std::string(section) + " control " + std::to_string(c.id));
        EXPECT_EQ(ui::controlText(page, c.id), tagged(tag, section, c.key));
    }
}

// The id of the control that has the keyboard focus in window's thread.
int focusedControl(HWND window) {
    // GetFocus reports on the calling thread's own queue, while this window belongs to the setup
    // process, hence the query by thread id. cbSize must be set first or GetGUIThreadInfo fails.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // A failed query gives -1 and a thread without focus gives 0, so the two cases can be told
    // apart in a failed expectation.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return -1;
    return info.hwndFocus ? GetDlgCtrlID(info.hwndFocus) : 0;
}

// The current user's Programs folder of the Start menu. The buffer starts zeroed, so a call that
// fails without writing to it yields an empty string, which the caller asserts against. FALSE
// means a missing folder is not created.
std::string userPrograms() {
    char path[MAX_PATH] = {};
    SHGetSpecialFolderPathA(nullptr, path, CSIDL_PROGRAMS, FALSE);
    return path;
}

}  // namespace

// Walks the full sequence with the one handle p, which is looked up again after each click because
// the next page is another window. Values entered on the way are followed into the Start summary
// and then into the registry.
TEST(Wizard, EveryPageInOrderWithItsTextsAndTheInstalledResult) {
    SetupRun run;
    run.enablePages({"LanguageDialog", "WelcomeDialog", "LicenseDialog", "ReadmeDialog",
                     "UserInfoDialog", "TargetDirectoryDialog", "ProgramGroupDialog", "StartDialog",
                     "FinishDialog"});
    // A licence with a byte 0xFF is shown in full: the byte is an ordinary character.
    const std::string licence = "Licence line one\r\nSecond line \xFF and the rest\r\n";
    const std::string readme = "Readme text\r\nwith two lines\r\n";
    run.writeFile("licence.txt", licence);
    run.writeFile("readme.txt", readme);
    // The requirement of 1 KB makes the space lines appear on the target directory page, where the
    // test reads them; a requirement of 0 would hide them.
    run.ini()
        .set("SETUP_INFO", "RequiredDiskSpace", "1")
        .set("LICENSE_DIALOG", "License_Pathname", "%SetupDir%\\licence.txt")
        .set("README_DIALOG", "Readme_Pathname", "%SetupDir%\\readme.txt")
        .set("SETUP_INFO", "EnableUninstaller", "Y");

    // Settings and text files are in place before this call because setup runs as its own process
    // from here on.
    ui::Process setup = run.start();

    HWND p = page(setup, "LANGUAGE_DIALOG");
    // ASSERT ends the test here if the page does not open. The steps after it send messages to
    // this window and would otherwise work on a null handle.
    ASSERT_NE(p, nullptr);
    expectTexts(p, "LANGUAGE_DIALOG",
                {{IDC_TEXT1, "Static1"}, {IDC_NEXT, "Next"}, {IDCANCEL, "Cancel"}});
    EXPECT_EQ(ui::listItems(p, IDC_LIST), std::vector<std::string>{"English"});
    EXPECT_EQ(ui::listSelectedText(p, IDC_LIST), "English");
    setuptest::screenshot(p, "tagged_language");
    ui::clickButton(p, IDC_NEXT);

    p = page(setup, "WELCOME_DIALOG");
    ASSERT_NE(p, nullptr);
    expectTexts(p, "WELCOME_DIALOG",
                {{IDC_TEXT1, "Static1"},
                 {IDC_TEXT2, "Static2"},
                 {IDC_TEXT3, "Static3"},
                 {IDC_TEXT4, "Static4"},
                 {IDC_BACK, "Back"},
                 {IDC_NEXT, "Next"},
                 {IDCANCEL, "Cancel"}});
    EXPECT_TRUE(ui::isVisible(p, IDC_BACK));  // a Language page comes before
    ui::clickButton(p, IDC_NEXT);

    p = page(setup, "LICENSE_DIALOG");
    ASSERT_NE(p, nullptr);
    expectTexts(p, "LICENSE_DIALOG",
                {{IDC_TEXT1, "Static1"},
                 {IDC_TEXT2, "Static2"},
                 {IDC_BACK, "Back"},
                 {IDYES, "Yes"},
                 {IDNO, "No"}});
    EXPECT_EQ(ui::controlText(p, IDC_EDIT), licence);
    EXPECT_EQ(focusedControl(p), IDC_EDIT);  // the page puts the focus on the licence text
    ui::clickButton(p, IDYES);

    p = page(setup, "README_DIALOG");
    ASSERT_NE(p, nullptr);
    expectTexts(
        p, "README_DIALOG",
        {{IDC_TEXT1, "Static1"}, {IDC_BACK, "Back"}, {IDC_NEXT, "Next"}, {IDCANCEL, "Cancel"}});
    EXPECT_EQ(ui::controlText(p, IDC_EDIT), readme);
    ui::clickButton(p, IDC_NEXT);

    p = page(setup, "USER_INFO_DIALOG");
    ASSERT_NE(p, nullptr);
    expectTexts(p, "USER_INFO_DIALOG",
                {{IDC_TEXT1, "Static1"},
                 {IDC_TEXT2, "Static2"},
                 {IDC_TEXT3, "Static3"},
                 {IDC_TEXT4, "Static4"},
                 {IDC_BACK, "Back"},
                 {IDC_NEXT, "Next"},
                 {IDCANCEL, "Cancel"}});
    // The three fields start empty and just the first is filled, so this also shows that Next goes
    // on with the other two blank.
    for (int id : {IDC_EDIT, IDC_EDIT2, IDC_EDIT3}) EXPECT_EQ(ui::controlText(p, id), "");
    ui::setEditText(p, IDC_EDIT, "Typed name");
    ui::clickButton(p, IDC_NEXT);

    p = page(setup, "TARGET_DIRECTORY_DIALOG");
    ASSERT_NE(p, nullptr);
    expectTexts(p, "TARGET_DIRECTORY_DIALOG",
                {{IDC_TEXT1, "Static1"},
                 {IDC_TEXT2, "Static2"},
                 {IDC_TEXT3, "Static3"},
                 {IDC_TEXT4, "Static4"},
                 {IDC_SPACE_REQUIRED_LABEL, "Static5"},
                 {IDC_SPACE_FREE_LABEL, "Static7"},
                 {IDC_BROWSE, "Browse"},
                 {IDC_BACK, "Back"},
                 {IDC_NEXT, "Next"},
                 {IDCANCEL, "Cancel"}});
    EXPECT_EQ(ui::controlText(p, IDC_EDIT), run.appDir());
    EXPECT_EQ(ui::controlText(p, IDC_SPACE_REQUIRED), "1 KB");
    // The requirement is 1 KB, so this holds as long as the drive of the application folder has
    // that much free.
    EXPECT_TRUE(ui::isEnabled(p, IDC_NEXT));
    ui::clickButton(p, IDC_NEXT);

    p = page(setup, "PROGRAM_GROUP_DIALOG");
    ASSERT_NE(p, nullptr);
    expectTexts(p, "PROGRAM_GROUP_DIALOG",
                {{IDC_TEXT1, "Static1"},
                 {IDC_TEXT2, "Static2"},
                 {IDC_TEXT3, "Static3"},
                 {IDC_BACK, "Back"},
                 {IDC_NEXT, "Next"},
                 {IDCANCEL, "Cancel"}});
    EXPECT_EQ(ui::controlText(p, IDC_EDIT), run.product().name);
    // The page proposes the product name. Replacing it lets the later checks on the Start page and
    // in the registry tell the typed choice from the default.
    ui::setEditText(p, IDC_EDIT, "Chosen Group");
    ui::clickButton(p, IDC_NEXT);

    p = page(setup, "START_DIALOG");
    ASSERT_NE(p, nullptr);
    expectTexts(p, "START_DIALOG",
                {{IDC_TEXT1, "Static1"},
                 {IDC_TEXT2, "Static2"},
                 {IDC_BACK, "Back"},
                 {IDC_NEXT, "Next"},
                 {IDCANCEL, "Cancel"}});
    // Each label is followed by its value on the next line, indented by two spaces, with an empty
    // line between the two groups and no line break at the end. The folder is the untouched
    // default and the group is the one typed a page earlier.
    EXPECT_EQ(ui::controlText(p, IDC_EDIT),
              en("START_DIALOG", "String1") + "\r\n  " + run.appDir() + "\r\n\r\n" +
                  en("START_DIALOG", "String2") + "\r\n  Chosen Group");
    ui::clickButton(p, IDC_NEXT);

    // The installation itself runs between the click on Start and this page, so the wait is given
    // 20 seconds explicitly.
    p = page(setup, "FINISH_DIALOG", ui::Ms(20000));
    ASSERT_NE(p, nullptr);
    expectTexts(p, "FINISH_DIALOG",
                {{IDC_TEXT1, "Static1"},
                 {IDC_TEXT2, "Static2"},
                 {IDC_BACK, "Back"},
                 {IDC_FINISH, "Finish"}});
    // Back is disabled here, not removed: the check above still expects its text.
    EXPECT_FALSE(ui::isEnabled(p, IDC_BACK));
    // Neither box is configured: both hidden.
    EXPECT_FALSE(ui::isVisible(p, IDC_CHECK_README));
    EXPECT_FALSE(ui::isVisible(p, IDC_CHECK_RUN));
    ui::clickButton(p, IDC_FINISH);
    // The result is read after the process has ended, so the files, the log and the registry are
    // no longer being written.
    expectExit(setup, 0);

    EXPECT_EQ(fixture::readFile(run.appDir() + "\\readme.txt"), "Read me first.\r\n");
    // A missing log becomes an empty string. The search below then fails with a readable message,
    // where using an empty optional would be an error in the test itself.
    const std::string log = fixture::readFile(run.appDir() + "\\setup.log").value_or("");
    // Including the line break in the search makes the logged path end there, so a longer name
    // that merely starts with readme.txt does not match.
    EXPECT_NE(log.find(run.appDir() + "\\readme.txt\r\n"), std::string::npos) << log;
    const std::string key = setuptest::userDataKey(run.product());
    EXPECT_EQ(fixture::regString(HKEY_LOCAL_MACHINE, key, "AppDir"), run.appDir());
    EXPECT_EQ(fixture::regString(HKEY_LOCAL_MACHINE, key, "AppShortcutFolder"), "Chosen Group");
    // The command is expected in quotes because the application folder may contain spaces, which
    // would otherwise split the program path from its arguments.
    EXPECT_EQ(fixture::regString(HKEY_LOCAL_MACHINE, setuptest::uninstallKey(run.product()),
                                 "UninstallString"),
              "\"" + run.appDir() + "\\uninstall.exe\"");
}

// PROCESS_DIALOG is expected in each row although no switch names it: the installation page opens
// whatever is enabled. The last row enables nothing and so expects that page alone.
TEST(Wizard, PageSequencesFollowTheDialogSwitches) {
    struct Case {
        // The names handed to enablePages. They select pages but do not set the order; the order
        // expected is the one in pages.
        std::vector<std::string> switches;
        std::vector<const char*> pages;  // sections of the pages, in the order they open
    };
    const Case cases[] = {
        {{"WelcomeDialog", "StartDialog"}, {"WELCOME_DIALOG", "START_DIALOG", "PROCESS_DIALOG"}},
        {{"ReadmeDialog", "ProgramGroupDialog", "FinishDialog"},
         {"README_DIALOG", "PROGRAM_GROUP_DIALOG", "PROCESS_DIALOG", "FINISH_DIALOG"}},
        {{"FinishDialog"}, {"PROCESS_DIALOG", "FINISH_DIALOG"}},
        {{}, {"PROCESS_DIALOG"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages.front());
        SetupRun run;
        run.enablePages(c.switches);
        // Adds the folder entries d0 to d7 below the application folder to each run. The test does
        // not check them afterwards.
        for (int i = 0; i < 8; ++i)
            run.ini().line("APPLICATION_FOLDERS", "%AppDir%\\d" + std::to_string(i));
        ui::Process setup = run.start();
        // The pages are awaited strictly in the order of the row, so a page that is left out stops
        // the case at the ASSERT below.
        for (const char* section : c.pages) {
            SCOPED_TRACE(section);
            HWND p = page(setup, section);
            ASSERT_NE(p, nullptr);
            // In the one row that has it, Welcome is the first page, so there is nothing to go
            // back to. The test of the full sequence covers the opposite case, with a Language
            // page before it.
            if (std::string(section) == "WELCOME_DIALOG") {
                EXPECT_FALSE(ui::isVisible(p, IDC_BACK));
            }
            // Finish has its own button id, and the installation page gets no click because it
            // goes on by itself. The other pages in the table accept IDC_NEXT; a row with the
            // License page would need IDYES here.
            if (std::string(section) == "FINISH_DIALOG")
                ui::clickButton(p, IDC_FINISH);
            else if (std::string(section) != "PROCESS_DIALOG")
                ui::clickButton(p, IDC_NEXT);
        }
        expectExit(setup, 0);
        // The product's file must be installed whichever pages were shown, including the row
        // without any.
        EXPECT_TRUE(fixture::fileExists(run.appDir() + "\\readme.txt"));
    }
}

TEST(Wizard, BackReturnsPageByPageAndEndsTheWizardOnTheFirst) {
    SetupRun run;
    run.enablePages({"LicenseDialog", "ReadmeDialog", "StartDialog"});
    ui::Process setup = run.start();
    const char* forward[] = {"LICENSE_DIALOG", "README_DIALOG", "START_DIALOG"};
    for (const char* section : forward) {
        HWND p = page(setup, section);
        ASSERT_NE(p, nullptr);
        // These comparisons are between pointers, not texts. They work because section is copied
        // from forward itself; a literal with the same text elsewhere need not have the same
        // address. The Start page gets no click, so the wizard is still on it when the second loop
        // begins.
        if (section != forward[2]) ui::clickButton(p, section == forward[0] ? IDYES : IDC_NEXT);
    }
    // The way back starts on the page where the first loop stopped. With three pages the third
    // click falls on License, the first page of this run.
    for (const char* section : {"START_DIALOG", "README_DIALOG", "LICENSE_DIALOG"}) {
        HWND p = page(setup, section);
        ASSERT_NE(p, nullptr);
        ui::clickButton(p, IDC_BACK);
    }
    // Back on the first page ends the wizard at once, without asking, and installs nothing.
    expectExit(setup, 0);
    // The application folder must not even have been created, since the Start page was reached but
    // not confirmed.
    EXPECT_FALSE(fixture::folderExists(run.appDir()));
}

// Opens the confirmation three times: by the Cancel button, by the command that Esc gives, and by
// No on the License page. The first two are answered with Resume, and the third is closed to end
// the run.
TEST(Wizard, CancelAsksAndResumeStays) {
    SetupRun run;
    run.enablePages({"WelcomeDialog", "LicenseDialog"});
    ui::Process setup = run.start();
    HWND welcome = page(setup, "WELCOME_DIALOG");
    ASSERT_NE(welcome, nullptr);

    ui::clickButton(welcome, IDCANCEL);
    HWND confirm = page(setup, "EXIT_SETUP_DIALOG");
    ASSERT_NE(confirm, nullptr);
    expectTexts(confirm, "EXIT_SETUP_DIALOG",
                {{IDC_TEXT1, "Static1"},
                 {IDC_TEXT2, "Static2"},
                 {IDC_TEXT3, "Static3"},
                 {IDC_BACK, "Resume"},
                 {IDC_EXIT_SETUP, "Exit"}});
    setuptest::screenshot(confirm, "tagged_exit_setup");
    ui::clickButton(confirm, IDC_BACK);
    // The old confirmation has to be gone before the next one is looked for. Otherwise page()
    // could return the closing window with the same title.
    ASSERT_TRUE(ui::waitForWindowGone(confirm));
    // Visibility is checked once the page has handled its pending messages, so a page that closes
    // a moment later is not taken for one that stayed.
    ASSERT_TRUE(ui::waitForIdle(welcome));
    EXPECT_TRUE(IsWindowVisible(welcome));

    // Esc asks the same; closing the confirmation leaves like Exit Setup.
    ui::postCommand(welcome, IDCANCEL);
    confirm = page(setup, "EXIT_SETUP_DIALOG");
    ASSERT_NE(confirm, nullptr);
    ui::clickButton(confirm, IDC_BACK);
    ASSERT_TRUE(ui::waitForWindowGone(confirm));
    // Reaching the License page from here also shows that Welcome still works after being resumed
    // twice.
    ui::clickButton(welcome, IDC_NEXT);

    // License: No asks too.
    HWND license = page(setup, "LICENSE_DIALOG");
    ASSERT_NE(license, nullptr);
    ui::clickButton(license, IDNO);
    confirm = page(setup, "EXIT_SETUP_DIALOG");
    ASSERT_NE(confirm, nullptr);
    ui::closeWindow(confirm);
    expectExit(setup, 0);
    EXPECT_FALSE(fixture::folderExists(run.appDir()));
}

TEST(Wizard, FinishPageIgnoresEscAndTheCloseBox) {
    SetupRun run;
    run.enablePages({"FinishDialog"});
    ui::Process setup = run.start();
    HWND finish = page(setup, "FINISH_DIALOG", ui::Ms(20000));
    ASSERT_NE(finish, nullptr);
    // The Esc command and the close request are both delivered before the wait below, so one idle
    // check covers the two.
    ui::postCommand(finish, IDCANCEL);
    ui::closeWindow(finish);
    ASSERT_TRUE(ui::waitForIdle(finish));
    EXPECT_TRUE(IsWindowVisible(finish));
    // #32770 is the class Windows gives its standard dialogs. Together with the title and the
    // process id it identifies a confirmation of this run, and after the idle wait one opened by
    // either message would already exist.
    EXPECT_EQ(ui::findWindow({en("EXIT_SETUP_DIALOG", "Dialog_Title"), "#32770", setup.id()}),
              nullptr);
    ui::clickButton(finish, IDC_FINISH);
    expectExit(setup, 0);
}

TEST(Wizard, LanguageSwitchReadsTheNewFileAndKeepsTextsItLacks) {
    SetupRun run;
    run.enablePages({"LanguageDialog", "WelcomeDialog"});
    run.ini().set("SETUP_INFO", "SetupLanguages", "English,German");
    // Static3 of the Welcome page is removed on purpose, so the switch has one text to carry over
    // from the language loaded before.
    run.writeLanguage("German",
                      setuptest::taggedLanguage("DE").remove("WELCOME_DIALOG", "Static3"));
    ui::Process setup = run.start();
    HWND language = page(setup, "LANGUAGE_DIALOG");
    ASSERT_NE(language, nullptr);
    ASSERT_TRUE(ui::selectListItem(language, IDC_LIST, "German"));
    ui::clickButton(language, IDC_NEXT);

    // The title now carries the DE tag, so the page is awaited by its complete German title.
    HWND welcome = setuptest::waitForPage(setup, tagged("DE", "WELCOME_DIALOG", "Dialog_Title"));
    ASSERT_NE(welcome, nullptr);
    // Static3 is missing from this list because it is the text the German file lacks; it is
    // compared with the English one below.
    expectTexts(welcome, "WELCOME_DIALOG",
                {{IDC_TEXT1, "Static1"},
                 {IDC_TEXT2, "Static2"},
                 {IDC_TEXT4, "Static4"},
                 {IDC_NEXT, "Next"}},
                "DE");
    EXPECT_EQ(ui::controlText(welcome, IDC_TEXT3), en("WELCOME_DIALOG", "Static3"));

    // Back shows the Language page again, still with the first file's texts (never re-read).
    ui::clickButton(welcome, IDC_BACK);
    language = page(setup, "LANGUAGE_DIALOG");
    ASSERT_NE(language, nullptr);
    // The page's texts are still English, but the selection is the language that was chosen, so
    // pressing Next again would keep German.
    EXPECT_EQ(ui::listSelectedText(language, IDC_LIST), "German");
    ui::clickButton(language, IDCANCEL);
    // The confirmation is opened from a page with English texts and yet appears in German: going
    // Back does not undo the switch for windows opened afterwards.
    HWND confirm = setuptest::waitForPage(setup, tagged("DE", "EXIT_SETUP_DIALOG", "Dialog_Title"));
    ASSERT_NE(confirm, nullptr);
    ui::clickButton(confirm, IDC_EXIT_SETUP);
    expectExit(setup, 0);
}

TEST(Wizard, TargetDirectorySpaceLines) {
    // One row per value of RequiredDiskSpace, which is in kilobytes. A value of 0 and an empty
    // value both mean no requirement: the lines are hidden and Next stays usable. Otherwise the
    // lines are shown, and Next depends on the free space.
    struct Case {
        const char* required;
        bool linesShown;
        bool nextEnabled;
    };
    const Case cases[] = {
        {"0", false, true},
        {"", false, true},
        {"1", true, true},
        {"4000000000", true, false},  // about 3.7 TiB: more than any test machine has free
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("RequiredDiskSpace ") + c.required);
        SetupRun run;
        run.enablePages({"TargetDirectoryDialog"});
        run.ini().set("SETUP_INFO", "RequiredDiskSpace", c.required);
        ui::Process setup = run.start();
        HWND p = page(setup, "TARGET_DIRECTORY_DIALOG");
        ASSERT_NE(p, nullptr);
        // Both labels and both values must appear or disappear together, so a label is not left
        // without its number.
        for (int id :
             {IDC_SPACE_REQUIRED_LABEL, IDC_SPACE_FREE_LABEL, IDC_SPACE_REQUIRED, IDC_SPACE_FREE})
            EXPECT_EQ(ui::isVisible(p, id), c.linesShown) << id;
        EXPECT_EQ(ui::isEnabled(p, IDC_NEXT), c.nextEnabled);
        if (c.linesShown) {
            // The amount is expected just as it stands in Setup.ini, without digit grouping or a
            // larger unit: 4000000000 becomes "4000000000 KB".
            EXPECT_EQ(ui::controlText(p, IDC_SPACE_REQUIRED), std::string(c.required) + " KB");
            const std::string free = ui::controlText(p, IDC_SPACE_FREE);
            // The shortest valid text is one digit and " KB", four characters. The check also
            // protects the substr below: with fewer than three characters, size() - 3 would wrap
            // around to a huge position and throw.
            ASSERT_GE(free.size(), 4u);
            EXPECT_EQ(free.substr(free.size() - 3), " KB");
            // Typing elsewhere does not refresh the free space (only opening and Browse do).
            ui::setEditText(p, IDC_EDIT, "Q:\\nowhere");
            ASSERT_TRUE(ui::waitForIdle(p));
            EXPECT_EQ(ui::controlText(p, IDC_SPACE_FREE), free);
            // Next keeps its state as well, so typing another folder neither enables nor disables
            // it.
            EXPECT_EQ(ui::isEnabled(p, IDC_NEXT), c.nextEnabled);
        }
        // Just the row with too little space is captured, the one where Next is disabled while the
        // page is open.
        if (std::string(c.required) == "4000000000")
            setuptest::screenshot(p, "tagged_target_no_space");
        leaveWizard(setup, p);
        expectExit(setup, 0);
    }
}

TEST(Wizard, TargetDirectoryNextTakesAFullPathAndIgnoresAnEmptyField) {
    SetupRun run;
    run.enablePages({"TargetDirectoryDialog", "StartDialog"});
    ui::Process setup = run.start();
    HWND p = page(setup, "TARGET_DIRECTORY_DIALOG");
    ASSERT_NE(p, nullptr);
    ui::setEditText(p, IDC_EDIT, "");
    ui::clickButton(p, IDC_NEXT);
    // The click has been handled once the page is idle, so a page still visible now is one that
    // ignored Next.
    ASSERT_TRUE(ui::waitForIdle(p));
    EXPECT_TRUE(IsWindowVisible(p));

    // A relative folder is taken relative to setup's current folder, as a full path.
    ui::setEditText(p, IDC_EDIT, "rel\\Tool");
    ui::clickButton(p, IDC_NEXT);
    HWND start = page(setup, "START_DIALOG");
    ASSERT_NE(start, nullptr);
    const std::string summary = ui::controlText(start, IDC_EDIT);
    // The line break and two spaces before the path and the line break after it make this match a
    // whole line of the summary, not a part of a longer path.
    EXPECT_NE(summary.find("\r\n  " + run.file("rel\\Tool") + "\r\n"), std::string::npos)
        << summary;

    // Back on Start, then Back on TargetDirectory resets the folder to Setup.ini's default.
    ui::clickButton(start, IDC_BACK);
    p = page(setup, "TARGET_DIRECTORY_DIALOG");
    ASSERT_NE(p, nullptr);
    // The field now holds the full path, not the relative text that was typed.
    EXPECT_EQ(ui::controlText(p, IDC_EDIT), run.file("rel\\Tool"));
    // The target directory page is the first page of this run, so Back ends the wizard with exit
    // code 0.
    ui::clickButton(p, IDC_BACK);
    expectExit(setup, 0);
}

// A folder Windows cannot use is refused on the page, before anything is changed, and the
// user picks another; the page's folder stays what was typed.
TEST(Wizard, TargetDirectoryRefusesAFolderWindowsCannotUse) {
    SetupRun run;
    run.enablePages({"TargetDirectoryDialog", "StartDialog"});
    ui::Process setup = run.start();
    HWND p = page(setup, "TARGET_DIRECTORY_DIALOG");
    ASSERT_NE(p, nullptr);
    // CON is a device name that Windows reserves, also as a folder in the middle of a path, so the
    // folder cannot be created although the last part, Tool, is an ordinary name.
    const std::string device = run.file("CON\\Tool");
    ui::setEditText(p, IDC_EDIT, device);
    ui::clickButton(p, IDC_NEXT);
    std::optional<ui::MessageBoxInfo> box = ui::waitForMessageBox(setup.id());
    // The box is used through the optional from here on, so the test must stop if none appeared.
    ASSERT_TRUE(box.has_value());
    // The message has to name the part of the path that is refused, in quotes, which the full path
    // alone would not satisfy.
    EXPECT_NE(box->text.find("\"CON\""), std::string::npos) << box->text;
    EXPECT_EQ(box->icon, ui::MessageIcon::Warning);
    setuptest::screenshot(box->window, "target_refused");
    ASSERT_TRUE(ui::dismissMessageBox(box->window, IDOK));
    ASSERT_TRUE(ui::waitForIdle(p));
    EXPECT_TRUE(IsWindowVisible(p));
    EXPECT_EQ(ui::controlText(p, IDC_EDIT), device);
    EXPECT_FALSE(fixture::folderExists(run.file("CON")));

    // A usable folder on the same page must lead on, which shows that the refusal leaves no
    // lasting state behind.
    ui::setEditText(p, IDC_EDIT, run.file("Tool"));
    ui::clickButton(p, IDC_NEXT);
    HWND start = page(setup, "START_DIALOG");
    ASSERT_NE(start, nullptr);
    leaveWizard(setup, start);
    expectExit(setup, 0);
}

TEST(Wizard, BrowseAddsTheDefaultDirectoryNameToTheChosenFolder) {
    SetupRun run;
    run.enablePages({"TargetDirectoryDialog"});
    // The last part of this path, Tool, is the name the page adds to a browsed folder. Choosing
    // the desktop therefore gives the desktop's path followed by \Tool, and Base plays no part.
    run.ini().set("SETUP_INFO", "DefaultInstallationPath", run.file("Base\\Tool"));
    ui::Process setup = run.start();
    HWND p = page(setup, "TARGET_DIRECTORY_DIALOG");
    ASSERT_NE(p, nullptr);
    const std::string before = ui::controlText(p, IDC_EDIT);

    // Cancelling the browser changes nothing.
    ui::clickButton(p, IDC_BROWSE);
    HWND browser = page(setup, "CHOOSE_DIRECTORY_DIALOG");
    ASSERT_NE(browser, nullptr);
    // The text is searched for in a description of the whole window, not read from a known control
    // id as expectTexts does.
    EXPECT_NE(ui::describeWindow(browser).find(en("CHOOSE_DIRECTORY_DIALOG", "Static1")),
              std::string::npos)
        << ui::describeWindow(browser);
    setuptest::screenshot(browser, "tagged_browse");
    ui::clickButton(browser, IDCANCEL);
    // The first browser must be gone before the second is opened, or page() could find the old
    // window under the same title.
    ASSERT_TRUE(ui::waitForWindowGone(browser));
    ASSERT_TRUE(ui::waitForIdle(p));
    EXPECT_EQ(ui::controlText(p, IDC_EDIT), before);

    // OK on the browser's first folder (the desktop folder, the root of the tree).
    ui::clickButton(p, IDC_BROWSE);
    browser = page(setup, "CHOOSE_DIRECTORY_DIALOG");
    ASSERT_NE(browser, nullptr);
    ui::clickButton(browser, IDOK);
    ASSERT_TRUE(ui::waitForWindowGone(browser));
    char desktop[MAX_PATH] = {};
    // The root of the browser's tree is a virtual folder; this asks for the directory on disk that
    // stands behind it.
    SHGetSpecialFolderPathA(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, FALSE);
    // The field is filled after the browser has closed, so the test waits for the text where a
    // single read might come too early.
    EXPECT_TRUE(ui::waitForText(p, IDC_EDIT, std::string(desktop) + "\\Tool"))
        << ui::controlText(p, IDC_EDIT);
    leaveWizard(setup, p);
    expectExit(setup, 0);
}

TEST(Wizard, ProgramGroupListsStartMenuFoldersAndCopiesTheChoice) {
    const std::string programs = userPrograms();
    ASSERT_FALSE(programs.empty());
    // The process id keeps these names apart from real Start menu folders and from another test
    // run at the same time.
    const std::string tag = "PebrixUiGroup" + std::to_string(GetCurrentProcessId());
    const std::string folderA = programs + "\\" + tag + "A";
    const std::string folderB = programs + "\\" + tag + "B";
    const std::string plainFile = programs + "\\" + tag + "C.lnk";
    fixture::makeFolders(folderA);
    fixture::makeFolders(folderB);
    fixture::writeFile(plainFile, "not a folder");
    // A failed ASSERT returns from the test at once, so the removal sits in a destructor. The
    // object is declared before run and setup and is thus destroyed after them, when the wizard no
    // longer needs the folders.
    struct Cleanup {
        std::vector<std::string> paths;
        ~Cleanup() {
            for (const auto& p : paths) fixture::removeTree(p);
        }
    } cleanup{{folderA, folderB, plainFile}};

    SetupRun run;
    run.enablePages({"ProgramGroupDialog"});
    // The preselection ignores letter case and matches by prefix.
    run.ini().set("SETUP_INFO", "DefaultShortcutFolderName",
                  "pebrixuigroup" + std::to_string(GetCurrentProcessId()) + "b");
    ui::Process setup = run.start();
    HWND p = page(setup, "PROGRAM_GROUP_DIALOG");
    ASSERT_NE(p, nullptr);
    const auto items = ui::listItems(p, IDC_LIST);
    // The set serves the membership checks. The order of the list is checked on items itself,
    // since a set would sort the names.
    const std::set<std::string> listed(items.begin(), items.end());
    EXPECT_EQ(listed.count(tag + "A"), 1u);
    EXPECT_EQ(listed.count(tag + "B"), 1u);
    EXPECT_EQ(listed.count(tag + "C.lnk"), 0u);
    EXPECT_TRUE(
        std::is_sorted(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
            // lstrcmpiA ignores letter case and follows the user's locale, unlike a plain byte
            // comparison. The strict less-than that is_sorted needs lets equal neighbours pass.
            return lstrcmpiA(a.c_str(), b.c_str()) < 0;
        }));
    EXPECT_EQ(ui::listSelectedText(p, IDC_LIST), tag + "B");
    // Preselecting the folder does not rewrite the field: the list shows the name ending in B
    // while the field keeps the lower-case spelling from Setup.ini.
    EXPECT_EQ(ui::controlText(p, IDC_EDIT),
              "pebrixuigroup" + std::to_string(GetCurrentProcessId()) + "b");

    ASSERT_TRUE(ui::selectListItem(p, IDC_LIST, tag + "A"));
    EXPECT_TRUE(ui::waitForText(p, IDC_EDIT, tag + "A"));
    // An empty group name is ignored on Next, as an empty target folder is: the page simply stays
    // open.
    ui::setEditText(p, IDC_EDIT, "");
    ui::clickButton(p, IDC_NEXT);
    ASSERT_TRUE(ui::waitForIdle(p));
    EXPECT_TRUE(IsWindowVisible(p));
    leaveWizard(setup, p);
    expectExit(setup, 0);
}

TEST(Wizard, TabbingThroughThePageRunsNoCommand) {
    SetupRun run;
    run.enablePages({"WelcomeDialog", "TargetDirectoryDialog"});
    ui::Process setup = run.start();
    HWND welcome = page(setup, "WELCOME_DIALOG");
    ASSERT_NE(welcome, nullptr);
    // Moving the focus over Cancel and Next changes the default button, which the dialog
    // manager does with its own messages; none of them may act as a button press.
    for (int i = 0; i < 5; ++i) ui::pressKey(welcome, VK_TAB);
    ASSERT_TRUE(ui::waitForIdle(welcome));
    // Welcome still being there means Next was not triggered; the missing confirmation checked
    // below means the same for Cancel.
    EXPECT_TRUE(IsWindowVisible(welcome));
    EXPECT_EQ(ui::findWindow({en("EXIT_SETUP_DIALOG", "Dialog_Title"), "#32770", setup.id()}),
              nullptr);
    leaveWizard(setup, welcome);
    expectExit(setup, 0);
}

namespace {

// A 24-bit bitmap file of one colour (r, g, b).
std::string solidBitmap(int width, int height, BYTE r, BYTE g, BYTE b) {
    // Rows of a bitmap are padded to a multiple of four bytes. A width of 40 needs 120 bytes and
    // stays at 120; a width of 41 needs 123 and is rounded up to 124.
    const int stride = (width * 3 + 3) & ~3;
    const DWORD bitsSize = static_cast<DWORD>(stride * height);
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    // The pixels follow directly after the two headers, 14 and 40 bytes, so they start at 54. A 40
    // by 30 picture adds 3600 bytes and makes a file of 3654.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + bitsSize;
    info.biSize = sizeof info;
    info.biWidth = width;
    // A positive height means the rows are stored from the bottom up, which makes no difference in
    // a picture of one colour.
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = bitsSize;
    std::string out(reinterpret_cast<const char*>(&file), sizeof file);
    out.append(reinterpret_cast<const char*>(&info), sizeof info);
    // Starting from zeros leaves the padding bytes at the end of the row defined.
    std::string row(static_cast<std::size_t>(stride), '\0');
    for (int x = 0; x < width; ++x) {
        // A 24-bit bitmap stores each pixel as blue, green, red.
        row[x * 3] = static_cast<char>(b);
        row[x * 3 + 1] = static_cast<char>(g);
        row[x * 3 + 2] = static_cast<char>(r);
    }
    for (int y = 0; y < height; ++y) out += row;
    return out;
}

}  // namespace

TEST(Wizard, PagePictureFromAFileElseTheBuiltInOne) {
    struct Case {
        const char* file;  // what CustomDialogBitmap_Pathname names
        bool custom;       // the file's magenta shows
    };
    // broken.bmp exists but cannot be read as a picture, and missing.bmp is not written at all;
    // both must fall back to the built-in picture.
    const Case cases[] = {{"custom.bmp", true}, {"broken.bmp", false}, {"missing.bmp", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SetupRun run;
        run.enablePages({"WelcomeDialog"});
        run.writeFile("custom.bmp", solidBitmap(40, 30, 255, 0, 255));
        // Written in each case, not just in its own row, because the splash setting below names
        // this file every time.
        run.writeFile("broken.bmp", "BM but nothing a picture loader can read");
        run.ini()
            .set("DIALOGS", "CustomDialogImage", "Y")
            .set("DIALOGS", "CustomDialogBitmap_Pathname", std::string("%SetupDir%\\") + c.file)
            // A splash that cannot be loaded is skipped: the wizard starts at once.
            .set("DIALOGS", "SplashWindow", "Y")
            .set("SPLASH_WINDOW", "Bitmap_Pathname", "%SetupDir%\\broken.bmp");
        ui::Process setup = run.start();
        HWND welcome = page(setup, "WELCOME_DIALOG");
        ASSERT_NE(welcome, nullptr);
        EXPECT_EQ(ui::findWindow({"", "OrmSetupSplash", setup.id()}), nullptr);
        // The page needs time to paint before its picture is captured.
        ASSERT_TRUE(ui::waitForIdle(welcome));
        const ui::Image picture = ui::capture(ui::requireControl(welcome, IDC_PICTURE));
        ASSERT_FALSE(picture.empty());
        // The file's picture at its natural size from the top-left corner; the built-in
        // picture is dark blue there.
        EXPECT_EQ(picture.at(5, 5) == 0xFF00FF, c.custom) << std::hex << picture.at(5, 5);
        if (c.custom) {
            setuptest::screenshot(welcome, "tagged_custom_picture");
            // The point (45, 35) lies outside the 40 by 30 picture, so magenta there would mean
            // the picture was stretched or repeated.
            EXPECT_NE(picture.at(45, 35), 0xFF00FFu);
        }
        leaveWizard(setup, welcome);
        expectExit(setup, 0);
    }
}

TEST(Wizard, LanguageNextWithNothingSelectedKeepsTheLanguage) {
    SetupRun run;
    run.enablePages({"LanguageDialog", "WelcomeDialog"});
    // The starting language matches no entry of the list, so nothing is selected.
    run.ini()
        .set("SETUP_INFO", "DefaultSetupLanguage", "Klingon")
        .set("SETUP_INFO", "SetupLanguages", "English,German");
    run.writeLanguage("Klingon", setuptest::taggedLanguage("KL"));
    ui::Process setup = run.start();
    HWND language = setuptest::waitForPage(setup, tagged("KL", "LANGUAGE_DIALOG", "Dialog_Title"));
    ASSERT_NE(language, nullptr);
    // -1 is what a list box reports when no entry is selected.
    EXPECT_EQ(ui::listSelection(language, IDC_LIST), -1);
    ui::clickButton(language, IDC_NEXT);
    // Next goes on without a selection, and the title still has the KL tag: neither listed
    // language was loaded in its place.
    HWND welcome = setuptest::waitForPage(setup, tagged("KL", "WELCOME_DIALOG", "Dialog_Title"));
    ASSERT_NE(welcome, nullptr);
    ui::clickButton(welcome, IDCANCEL);
    HWND confirm = setuptest::waitForPage(setup, tagged("KL", "EXIT_SETUP_DIALOG", "Dialog_Title"));
    ASSERT_NE(confirm, nullptr);
    ui::clickButton(confirm, IDC_EXIT_SETUP);
    expectExit(setup, 0);
}

TEST(Wizard, ProgramGroupBackResetsTheFolderToTheDefault) {
    SetupRun run;
    run.enablePages({"WelcomeDialog", "ProgramGroupDialog", "StartDialog"});
    ui::Process setup = run.start();
    HWND welcome = page(setup, "WELCOME_DIALOG");
    ASSERT_NE(welcome, nullptr);
    ui::clickButton(welcome, IDC_NEXT);
    HWND group = page(setup, "PROGRAM_GROUP_DIALOG");
    ASSERT_NE(group, nullptr);
    ui::setEditText(group, IDC_EDIT, "Typed Group");
    ui::clickButton(group, IDC_NEXT);
    HWND start = page(setup, "START_DIALOG");
    ASSERT_NE(start, nullptr);
    EXPECT_NE(ui::controlText(start, IDC_EDIT).find("\r\n  Typed Group"), std::string::npos);
    // Back from Start keeps the choice; Back from the program folder page drops it.
    ui::clickButton(start, IDC_BACK);
    group = page(setup, "PROGRAM_GROUP_DIALOG");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(ui::controlText(group, IDC_EDIT), "Typed Group");
    ui::clickButton(group, IDC_BACK);
    welcome = page(setup, "WELCOME_DIALOG");
    ASSERT_NE(welcome, nullptr);
    ui::clickButton(welcome, IDC_NEXT);
    group = page(setup, "PROGRAM_GROUP_DIALOG");
    ASSERT_NE(group, nullptr);
    // The page was left by Back and entered again by Next, and the field shows the product name,
    // which is the default when Setup.ini is left as SetupRun writes it.
    EXPECT_EQ(ui::controlText(group, IDC_EDIT), run.product().name);
    leaveWizard(setup, group);
    expectExit(setup, 0);
}
