// The load sequence over real files: settings, the page table, run entries, errors and the
// installation log's first lines.
#include "SetupConfigFixture.h"

#include "common/FileException.h"
#include "common/WinHandles.h"
#include "common/WindowsVersion.h"
#include "install/log/InstallLog.h"
#include "setup/config/SetupConfig.h"

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The program folder the load sequence is expected to find on the system the tests run on, read
// here without the code under test. C:\Program Files stays when the key cannot be opened or the
// value cannot be read as REG_SZ.
std::string registryProgramFiles() {
    HKEY key = nullptr;
    std::string value = "C:\\Program Files";
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", 0,
                      KEY_READ, &key) == ERROR_SUCCESS) {
        char data[MAX_PATH + 1] = {};
        DWORD size = MAX_PATH;  // one byte spare: the stored text need not be terminated
        DWORD type = 0;
        if (RegQueryValueExA(key, "ProgramFilesDir", nullptr, &type, reinterpret_cast<BYTE*>(data),
                             &size) == ERROR_SUCCESS &&
            type == REG_SZ) {
            value = data;
        }
        RegCloseKey(key);
    }
    return value;
}

// FALSE asks for the path without creating the folder. A folder the system cannot supply gives an
// empty string, so a comparison against it proves something only when the result is known not to
// be empty.
std::string specialFolder(int id) {
    char path[MAX_PATH] = {};
    return SHGetSpecialFolderPathA(nullptr, path, id, FALSE) ? path : "";
}

// Asks for each id on its own, in ascending order, and does not use nextPage(); PageTables can
// therefore check the walk and the table separately.
std::vector<int> enabledPages(const SetupConfig& config) {
    std::vector<int> pages;
    for (int id = 0; id < PageCount; ++id) {
        if (config.pageEnabled(id)) pages.push_back(id);
    }
    return pages;
}

// Nine pages are switched on here. The Install page and the end page need no switch, which gives
// the 11 enabled pages the first test expects. The last line has no CR LF because the whole string
// is passed to writeSetup as one line.
const std::string kAllDialogs =
    "[DIALOGS]\r\nLanguageDialog=Y\r\nWelcomeDialog=Y\r\nLicenseDialog=Y\r\nReadmeDialog=Y\r\n"
    "UserInfoDialog=Y\r\nTargetDirectoryDialog=Y\r\nProgramGroupDialog=Y\r\nStartDialog=Y\r\n"
    "FinishDialog=Y";

TEST(SetupConfigLoadTest, SetupTypeReadAsANumberDecidesSilent) {
    struct Case {
        const char* value;
        bool silent;
    };
    // The leading number counts, so 01, 1x and a blank before the 1 all read as 1, while 11 is
    // eleven and x1 holds no number at its start. Silent needs exactly 1; 2 does not give it.
    const Case cases[] = {{"1", true}, {"01", true}, {"1x", true},  {" 1", true}, {"0", false},
                          {"", false}, {"2", false}, {"11", false}, {"x1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("SetupType=") + c.value);
        ConfigFolder folder;
        folder.writeSetup({"[SETUP_INFO]", std::string("SetupType=") + c.value, kAllDialogs});
        SetupConfig config(folder.path());
        EXPECT_EQ(config.silent(), c.silent);
        if (c.silent) {
            EXPECT_EQ(enabledPages(config), (std::vector<int>{PageInstall, PageEnd}));
            EXPECT_EQ(config.firstPage(), PageInstall);
        } else {
            EXPECT_EQ(config.firstPage(), PageLanguage);
            EXPECT_EQ(enabledPages(config).size(), 11u);
        }
    }
}

TEST(SetupConfigLoadTest, PageTables) {
    struct Case {
        const char* name;
        std::string dialogs;
        int first;
        std::vector<int> enabled;
    };
    // These switches accept yes and 1 as well as Y and y, but not true, so in the fourth row
    // Welcome stays off and Start comes first. FinishFlags below covers flags with another rule,
    // where true counts and Y does not.
    const Case cases[] = {
        {"empty DIALOGS", "[DIALOGS]", PageInstall, {PageInstall, PageEnd}},
        {"no DIALOGS section", "", PageInstall, {PageInstall, PageEnd}},
        {"welcome, licence, finish",
         "[DIALOGS]\r\nWelcomeDialog=Y\r\nLicenseDialog=yes\r\nFinishDialog=1",
         PageWelcome,
         {PageWelcome, PageLicense, PageInstall, PageFinish, PageEnd}},
        {"switch flags use Y/y/1 only",
         "[DIALOGS]\r\nWelcomeDialog=true\r\nStartDialog=y\r\nFinishDialog=N",
         PageStart,
         {PageStart, PageInstall, PageEnd}},
        {"only finish",
         "[DIALOGS]\r\nFinishDialog=Y",
         PageInstall,
         {PageInstall, PageFinish, PageEnd}},
        {"target folder and program folder",
         "[DIALOGS]\r\nTargetDirectoryDialog=Y\r\nProgramGroupDialog=Y",
         PageTargetDirectory,
         {PageTargetDirectory, PageProgramGroup, PageInstall, PageEnd}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigFolder folder;
        folder.writeSetup({"[SETUP_INFO]", "SetupType=0", c.dialogs});
        SetupConfig config(folder.path());
        EXPECT_EQ(config.firstPage(), c.first);
        EXPECT_EQ(enabledPages(config), c.enabled);
        // Walking forward from the first page visits exactly the enabled pages, and back again.
        std::vector<int> forward{config.firstPage()};
        // nextPage() works from the current page, so that is set first and moved on in each round.
        // The loop leaves the current page at PageEnd, where the backward walk starts.
        for (config.setCurrentPage(config.firstPage()); config.nextPage() != PageNone;) {
            config.setCurrentPage(config.nextPage());
            forward.push_back(config.currentPage());
        }
        std::vector<int> expectedForward;
        for (int id : c.enabled) {
            if (id >= c.first) expectedForward.push_back(id);
        }
        EXPECT_EQ(forward, expectedForward);
        EXPECT_EQ(config.currentPage(), PageEnd);
        std::vector<int> backward;
        for (int id = config.previousPage(); id != PageNone; id = config.previousPage()) {
            backward.push_back(id);
            config.setCurrentPage(id);
        }
        // The start page is not recorded on the way back, hence rbegin() + 1. For Start, Install
        // and End the walk gives Install, then Start.
        EXPECT_EQ(backward, std::vector<int>(c.enabled.rbegin() + 1, c.enabled.rend()));
    }
}

TEST(SetupConfigLoadTest, InstallationPathAndProgramFolder) {
    struct Case {
        const char* path;
        std::string appDir;
        const char* directoryName;
    };
    const std::string programFiles = registryProgramFiles();
    const Case cases[] = {
        {"%ProgramFiles%\\Tool", programFiles + "\\Tool", "Tool"},
        {"Tool", "Tool", ""},
        {"C:\\Games\\%ProductName%", "C:\\Games\\Pebrix", "Pebrix"},
        // Stored as Windows creates the folder: without a backslash or dot at its end.
        {"C:\\Games\\", "C:\\Games", "Games"},
        {"C:\\Games\\Tally Inc.", "C:\\Games\\Tally Inc", "Tally Inc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ConfigFolder folder;
        folder.writeSetup({"[GENERAL_INFO]", "ProductName=Pebrix", "[SETUP_INFO]",
                           std::string("DefaultInstallationPath=") + c.path,
                           "DefaultShortcutFolderName=%ProductName% Games"});
        SetupConfig config(folder.path());
        EXPECT_EQ(config.appDir(), c.appDir);
        EXPECT_EQ(config.defaultInstallationPath(), c.appDir);
        EXPECT_EQ(config.defaultDirectoryName(), c.directoryName);
        EXPECT_EQ(config.outputProgramGroup(), "Pebrix Games");
        EXPECT_EQ(config.defaultShortcutFolderName(), "Pebrix Games");
        // Expanded at load: a later change of a variable does not move the default folder.
        config.set("ProductName", "Other");
        EXPECT_EQ(config.defaultInstallationPath(), c.appDir);
    }
}

TEST(SetupConfigLoadTest, FolderVariables) {
    ConfigFolder folder;
    folder.writeSetup({"[SETUP_INFO]", "DefaultShortcutFolderName=Pebrix"});
    SetupConfig config(folder.path());
    const std::string programs = specialFolder(CSIDL_PROGRAMS);
    ASSERT_FALSE(programs.empty());
    EXPECT_EQ(config.get("SetupDir"), folder.path());
    EXPECT_EQ(config.get("ProgramFiles"), registryProgramFiles());
    EXPECT_FALSE(config.get("CommonFiles").empty());
    EXPECT_EQ(config.get("StartMenuPrograms"), programs);
    EXPECT_EQ(config.get("AppSCFolder"), programs + "\\Pebrix");
    // Stored unexpanded: it follows the program folder the user picks.
    config.setOutputProgramGroup("Games\\Golf");
    EXPECT_EQ(config.get("AppSCFolder"), programs + "\\Games\\Golf");
    // Wine reports the NT family: the Common folders are the all-users ones.
    const std::string commonPrograms = specialFolder(CSIDL_COMMON_PROGRAMS);
    // If both folders were the same, the checks below could not tell the all-users folder from the
    // user's own.
    ASSERT_NE(commonPrograms, programs);
    EXPECT_EQ(config.get("CommonStartMenuPrograms"), commonPrograms);
    EXPECT_EQ(config.get("CommonAppSCFolder"), commonPrograms + "\\Games\\Golf");
    EXPECT_EQ(config.get("CommonDesktop"), specialFolder(CSIDL_COMMON_DESKTOPDIRECTORY));
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    EXPECT_EQ(config.get("WinDir"), windows);
}

// Runs in a copy of this program that Wine presents as Windows 98 (see the test below); skipped
// in a normal run.
TEST(SetupConfigOn95FamilyChild, CommonFoldersAreTheUsersOwn) {
    char folder[MAX_PATH] = {};
    // The parent test sets this variable while it starts its copy; a return of 0 means it is not
    // set, as in a normal run.
    if (GetEnvironmentVariableA("PEBRIX_CONFIG_CHILD_FOLDER", folder, MAX_PATH) == 0) {
        GTEST_SKIP() << "only run by CommonFoldersFollowTheWindowsFamily";
    }
    // Checks that the Wine setting took effect. With the NT family the comparisons below would
    // fail for a reason that has nothing to do with the folders.
    ASSERT_TRUE(WindowsVersion().is9x());
    SetupConfig config(folder);
    EXPECT_EQ(config.get("CommonStartMenuPrograms"), config.get("StartMenuPrograms"));
    EXPECT_EQ(config.get("CommonDesktop"), config.get("Desktop"));
    EXPECT_EQ(config.get("CommonStartUp"), config.get("StartUp"));
    EXPECT_EQ(config.get("CommonStartMenu"), config.get("StartMenu"));
    EXPECT_EQ(config.get("CommonAppSCFolder"), config.get("StartMenuPrograms") + "\\Golf");
    EXPECT_NE(config.get("CommonStartMenuPrograms"), specialFolder(CSIDL_COMMON_PROGRAMS));
    // Tells the parent that this test ran rather than skipped.
    win::Handle marker(CreateFileA((std::string(folder) + "\\child-ran").c_str(), GENERIC_WRITE, 0,
                                   nullptr, CREATE_ALWAYS, 0, nullptr));
}

// Copies the running test program into the setup folder, gives the copy's name a win98 entry in
// the Wine registry settings, and starts it with a filter for the child test above. The result
// comes back as an exit code and a marker file.
TEST(SetupConfigLoadTest, CommonFoldersFollowTheWindowsFamily) {
    // Wine's per-program version setting touches only a copy with its own name, so test
    // programs running at the same time in this prefix keep seeing the NT family.
    ConfigFolder folder;
    folder.writeSetup({"[SETUP_INFO]", "DefaultShortcutFolderName=Golf"});
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    // The process id keeps two runs in the same prefix from sharing a registry key.
    const std::string copyName =
        "config_test_win98_" + std::to_string(GetCurrentProcessId()) + ".exe";
    const std::string copy = folder.file(copyName);
    ASSERT_TRUE(CopyFileA(self, copy.c_str(), FALSE));
    folder.track(copyName);
    const char* const parent = "Software\\Wine\\AppDefaults";
    HKEY key = nullptr;
    // RegCreateKeyExA below also creates a missing parent, so whether it was there is noted first;
    // the clean-up removes it only when it was absent before.
    const bool parentExisted =
        RegOpenKeyExA(HKEY_CURRENT_USER, parent, 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (parentExisted) RegCloseKey(key);
    const std::string defaults = std::string(parent) + "\\" + copyName;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, defaults.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // Six bytes: the five characters of win98 and the terminating null.
    RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>("win98"), 6);
    RegCloseKey(key);

    // The child inherits the environment as it is at CreateProcessA, so the variable is set just
    // before and cleared just after. Left in place, it would make the child test run instead of
    // skip in this process.
    SetEnvironmentVariableA("PEBRIX_CONFIG_CHILD_FOLDER", folder.path().c_str());
    std::string line = "\"" + copy + "\" --gtest_filter=SetupConfigOn95FamilyChild.*";
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // The copy starts with the setup folder as its current folder, because setup.zip is looked up
    // there.
    const BOOL started = CreateProcessA(copy.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, folder.path().c_str(), &startup, &info);
    SetEnvironmentVariableA("PEBRIX_CONFIG_CHILD_FOLDER", nullptr);
    DWORD exitCode = 1;
    if (started) {
        win::Handle process(info.hProcess);
        win::Handle thread(info.hThread);
        if (WaitForSingleObject(process.get(), 60000) == WAIT_OBJECT_0) {
            GetExitCodeProcess(process.get(), &exitCode);
        } else {
            TerminateProcess(process.get(), 1);  // never leave the copy running in the prefix
            // Gives the ended process time to go away, since Windows does not delete a program
            // file that is still running.
            WaitForSingleObject(process.get(), 5000);
        }
    }
    // The registry is put back before the assertions, because a failed ASSERT leaves the test at
    // once. The copy's key goes first: a key that still has sub-keys is not deleted, which also
    // keeps the parent while another run uses it.
    RegDeleteKeyA(HKEY_CURRENT_USER, defaults.c_str());
    if (!parentExisted) RegDeleteKeyA(HKEY_CURRENT_USER, parent);
    folder.track("child-ran");
    ASSERT_TRUE(started);
    EXPECT_EQ(exitCode, 0u) << "the Windows 98 run failed; run it by hand for details";
    // An exit code of 0 is not enough, as a skipped test gives it too; the marker shows that the
    // child got to its end.
    EXPECT_NE(GetFileAttributesA(folder.file("child-ran").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(SetupConfigLoadTest, BackgroundWindowKeys) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* setting;
        const char* expected;
    };
    // A key is found by searching the section for its name followed directly by =, even inside
    // another key's value, and the first hit counts. Hence WindowTitle=Setup Heading=Welcome gives
    // the heading Welcome although a Heading line follows, and Footer =F gives nothing.
    const Case cases[] = {
        {"title value holding Heading= is read as the heading",
         {"WindowTitle=Setup Heading=Welcome", "Heading=Ignored"},
         "SWHeading",
         "Welcome"},
        {"[ in a value ends the section for later keys",
         {"Heading=Pebrix [beta]", "Subheading=Sub"},
         "SWSubheading",
         ""},
        {"blank before = hides a key", {"Footer =F"}, "SWFooter", ""},
        {"indented key is found", {"   Footer=F"}, "SWFooter", "F"},
        {"values are not trimmed", {"Footer= F "}, "SWFooter", " F "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigFolder folder;
        std::string window = "[SETUP_WINDOW]\r\n";
        for (const std::string& line : c.lines) window += line + "\r\n";
        folder.writeSetup({"[DIALOGS]", "SetupWindow=Y", window});
        SetupConfig config(folder.path());
        EXPECT_EQ(config.get(c.setting), c.expected);
    }
}

TEST(SetupConfigLoadTest, ColoursAndConditionalSections) {
    ConfigFolder folder;
    // The splash section has a value, but SplashWindow=N keeps it from being read; the second
    // folder below has no SetupWindow line, and its colour is not read either.
    folder.writeSetup({"[DIALOGS]", "SetupWindow=Y", "SplashWindow=N", "[SPLASH_WINDOW]",
                       "Bitmap_Pathname=splash.bmp", "[SETUP_WINDOW]", "ColorFrom=FF0000",
                       "ColorTo=", "GradientFill=Y", "HeadingColor=0x00FF00"});
    SetupConfig config(folder.path());
    EXPECT_EQ(config.getNumber("SWColorFrom", 16), 0xFF0000u);  // blue: red is the low byte
    EXPECT_EQ(config.getNumber("SWColorTo", 16), 0u);
    EXPECT_EQ(config.getNumber("SWHeadingColor", 16), 0x00FF00u);
    EXPECT_TRUE(config.getBool("SWGradientFill"));
    EXPECT_EQ(config.get("SplWBitmap_Pathname"), "");  // its switch is off

    ConfigFolder off;
    off.writeSetup({"[DIALOGS]", "[SETUP_WINDOW]", "ColorFrom=FF0000"});
    EXPECT_EQ(SetupConfig(off.path()).get("SWColorFrom"), "");
}

TEST(SetupConfigLoadTest, FinishFlags) {
    struct Case {
        const char* name;
        std::vector<std::string> finish;
        bool dialog, showView, viewChecked, showRun, runChecked;
        const char* readme;
        const char* application;
    };
    // On these flags yes, TRUE, true and 1 count as on, and Y and y do not. In the third row the
    // run box is therefore shown but not checked, since its Checked flag is y.
    const Case cases[] = {
        {"all on",
         {"Show_ViewReadme_CheckBox=yes", "Show_ViewReadme_Checked=TRUE",
          "Readme_Pathname=%AppDir%\\readme.txt", "Show_RunApplication_CheckBox=1",
          "Show_RunApplication_Checked=1", "Application_Pathname=%AppDir%\\Pebrix.exe"},
         true,
         true,
         true,
         true,
         true,
         "C:\\Games\\readme.txt",
         "C:\\Games\\Pebrix.exe"},
        {"Checked is read only when its box is shown",
         {"Show_ViewReadme_CheckBox=no", "Show_ViewReadme_Checked=yes", "Readme_Pathname=r.txt",
          "Show_RunApplication_Checked=yes"},
         true,
         false,
         false,
         false,
         false,
         "",
         ""},
        {"the IniDocument flag rule, not Y/y",
         {"Show_ViewReadme_CheckBox=Y", "Show_RunApplication_CheckBox=true",
          "Show_RunApplication_Checked=y"},
         true,
         false,
         false,
         true,
         false,
         "",
         ""},
        {"nothing without the Finish page",
         {"Show_ViewReadme_CheckBox=yes", "Show_ViewReadme_Checked=yes"},
         false,
         false,
         false,
         false,
         false,
         "",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigFolder folder;
        std::string finish = "[FINISH_DIALOG]\r\n";
        for (const std::string& line : c.finish) finish += line + "\r\n";
        folder.writeSetup({"[SETUP_INFO]", "DefaultInstallationPath=C:\\Games", "[DIALOGS]",
                           c.dialog ? "FinishDialog=Y" : "FinishDialog=N", finish});
        SetupConfig config(folder.path());
        EXPECT_EQ(config.showViewReadme(), c.showView);
        EXPECT_EQ(config.viewReadmeChecked(), c.viewChecked);
        EXPECT_EQ(config.showRunApplication(), c.showRun);
        EXPECT_EQ(config.runApplicationChecked(), c.runChecked);
        // The pathname is read together with its box: the second row has a Readme_Pathname, but
        // the box is off and the setting stays empty. In the first row %AppDir% expands to
        // C:\Games.
        EXPECT_EQ(config.get("FinalReadmePathname"), c.readme);
        EXPECT_EQ(config.get("Application_Pathname"), c.application);
        EXPECT_EQ(config.get("FinishCheck1"), c.showView ? "View readme" : "");
        EXPECT_EQ(config.get("FinishCheck2"), c.showRun ? "Run it" : "");
        // Checked is how a box starts, chosen is a separate state: loading leaves it false even in
        // the first row, where both boxes start checked.
        EXPECT_FALSE(config.viewReadmeChosen());
        EXPECT_FALSE(config.runApplicationChosen());
    }
}

TEST(SetupConfigLoadTest, RunEntries) {
    ConfigFolder folder;
    // The comma in the installation path tests the order of work. Expanded first, the entry would
    // split inside the path and the program would end at C:\Games.
    folder.writeSetup({"[SETUP_INFO]", "DefaultInstallationPath=C:\\Games, Puzzles", "[RUNAPPS]",
                       "BeforeInstall=%AppDir%\\pre.exe,%1,x,3,0,1",
                       "AfterInstall=%AppDir%\\post.exe", "BeforeUninstall=%AppDir%\\un.exe,-q"});
    SetupConfig config(folder.path());
    const RunEntry& before = config.beforeInstall();
    EXPECT_EQ(before.program, "C:\\Games, Puzzles\\pre.exe");  // split first, then expanded
    EXPECT_EQ(before.arguments, "%1");
    EXPECT_EQ(before.showCommand, 3);
    EXPECT_FALSE(before.waits());
    EXPECT_TRUE(config.hasAfterInstall());
    // Kept with its variable for now; openInstallLog puts the expanded text into the log.
    EXPECT_EQ(config.beforeUninstallText(), "%AppDir%\\un.exe,-q");

    ConfigFolder empty;
    empty.writeSetup({"[RUNAPPS]", "AfterInstall=", "[X]"});
    SetupConfig none(empty.path());
    // An entry without arguments is started as path, blank, path. With an empty path the blank is
    // what remains.
    EXPECT_EQ(none.beforeInstall().commandLine(), " ");
    EXPECT_FALSE(none.hasAfterInstall());
    EXPECT_EQ(none.beforeUninstallText(), "");
}

TEST(SetupConfigLoadTest, ReadFont) {
    ConfigFolder folder;
    // A height counts when a comma follows it: -9 and the 20 before 700 are used, while the 20
    // that ends HeadingFont is not, and the height is -12. The strike-out flag at the end of
    // SubheadingFont needs no comma. The face name of 40 letters is cut to 31, as lfFaceName holds
    // 32 characters with the terminating null.
    folder.writeSetup({"[DIALOGS]", "SetupWindow=Y", "[SETUP_WINDOW]", "HeadingFont=Tahoma,20",
                       "SubheadingFont=Tahoma,20,700,1,0,1",
                       "FooterFont=" + std::string(40, 'F') + ",-9,"});
    SetupConfig config(folder.path());
    const LOGFONTA heading = config.readFont("SWHeadingFont");
    EXPECT_STREQ(heading.lfFaceName, "Tahoma");
    EXPECT_EQ(heading.lfHeight, -12);
    EXPECT_EQ(heading.lfWeight, 400);
    EXPECT_EQ(heading.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(heading.lfQuality, PROOF_QUALITY);
    const LOGFONTA sub = config.readFont("SWSubheadingFont");
    EXPECT_EQ(sub.lfHeight, 20);
    EXPECT_EQ(sub.lfWeight, 700);
    EXPECT_TRUE(sub.lfItalic);
    EXPECT_FALSE(sub.lfUnderline);
    EXPECT_TRUE(sub.lfStrikeOut);
    const LOGFONTA footer = config.readFont("SWFooterFont");
    EXPECT_EQ(std::string(footer.lfFaceName), std::string(31, 'F'));
    EXPECT_EQ(footer.lfHeight, -9);
    EXPECT_STREQ(config.readFont("Missing").lfFaceName, "Arial");
}

TEST(SetupConfigLoadTest, MissingFilesThrowTheirFileException) {
    struct Case {
        const char* name;
        const char* removed;
        const char* language;
        const char* path;
        int kind;
        const char* text;
    };
    // Setup.ini and the language files give kind 2, setup.zip gives kind 1, and the path is the
    // bare name without the folder. The German row removes nothing: English.dat is there but is
    // not used in place of the missing file.
    const Case cases[] = {
        {"no Setup.ini", "Setup.ini", "", "Setup.ini", 2, "Can not open file"},
        {"no English.dat", "English.dat", "", "English.dat", 2, "Can not open file"},
        {"no German.dat", nullptr, "German", "German.dat", 2, "Can not open file"},
        {"no setup.zip", "setup.zip", "", "setup.zip", 1, "File not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigFolder folder;
        folder.writeSetup({"[SETUP_INFO]", std::string("DefaultSetupLanguage=") + c.language});
        if (c.removed != nullptr) folder.remove(c.removed);
        try {
            SetupConfig config(folder.path());
            ADD_FAILURE() << "no exception";
        } catch (const FileException& e) {
            EXPECT_EQ(e.path(), c.path);
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_STREQ(e.kindText(), c.text);
        }
    }
}

TEST(SetupConfigLoadTest, SetupZipIsLookedUpInTheCurrentFolder) {
    ConfigFolder setupFolder;
    // writeSetup also puts a setup.zip into this folder, so the exception below shows that the
    // current folder decides, not the folder passed in.
    setupFolder.writeSetup({"[SETUP_INFO]"});
    ConfigFolder elsewhere;  // now the current folder, without setup.zip
    EXPECT_THROW(SetupConfig{setupFolder.path()}, FileException);
    elsewhere.write("setup.zip", "");
    EXPECT_NO_THROW(SetupConfig{setupFolder.path()});
}

TEST(SetupConfigLoadTest, InstallLogStartsWithNameTextsAndBeforeUninstall) {
    ConfigFolder folder;
    const std::string appDir = folder.makeFolder("app");
    folder.writeSetup({"[GENERAL_INFO]", "ProductName=Pebrix", "[SETUP_INFO]",
                       "DefaultInstallationPath=" + appDir, "[RUNAPPS]",
                       "BeforeUninstall=%AppDir%\\un.exe,-q"});
    SetupConfig config(folder.path());
    InstallLog& log = config.openInstallLog(false);
    const std::vector<std::string>& common = log.entries(InstallLog::Common);
    // One line for the product name and 13 from UNINSTALL_DIALOG make 14.
    ASSERT_EQ(common.size(), 14u);
    EXPECT_EQ(common[0], "Application_Name=Pebrix");
    EXPECT_EQ(common[1], "1001=Uninstall");
    EXPECT_EQ(common[13], "1500=Thirteenth");  // 13 lines, the fourteenth is not copied
    EXPECT_EQ(log.entries(InstallLog::RunApps),
              std::vector<std::string>{"BeforeUninstall=" + appDir + "\\un.exe,-q"});
    EXPECT_EQ(config.installLog(), &log);

    // Writing closes the log, and installLog() is null from then on. log and common refer to the
    // open log, so they are read before this line.
    config.writeInstallLog();
    EXPECT_EQ(config.installLog(), nullptr);
    const std::string written = readWholeFile(appDir + "\\setup.log");
    EXPECT_EQ(written.rfind("[COMMON]\r\nApplication_Name=Pebrix\r\n1001=Uninstall\r\n", 0), 0u);
    EXPECT_NE(written.find("[RUNAPPS]\r\nBeforeUninstall="), std::string::npos);
    folder.track("app\\setup.log");

    // A log discarded leaves the file on disk as it was.
    folder.write("app\\setup.log", "earlier");
    // Opening does not touch the file on disk; that is left to writeInstallLog, which is not
    // called for this log.
    config.openInstallLog(false);
    config.discardInstallLog();
    EXPECT_EQ(readWholeFile(appDir + "\\setup.log"), "earlier");
}

TEST(SetupConfigLoadTest, ShortUninstallSectionGivesEmptyLinesAndImitationWritesNothing) {
    ConfigFolder folder;
    const std::string appDir = folder.makeFolder("app");
    folder.writeSetup({"[SETUP_INFO]", "DefaultInstallationPath=" + appDir});
    folder.write("English.dat", "[UNINSTALL_DIALOG]\r\n1001=Only\r\n");
    SetupConfig config(folder.path());
    const std::vector<std::string>& common =
        config.openInstallLog(false).entries(InstallLog::Common);
    ASSERT_EQ(common.size(), 14u);
    EXPECT_EQ(common[0], "Application_Name=");
    EXPECT_EQ(common[1], "1001=Only");
    // 13 text lines are entered even when the section is shorter: entry 1 is its one line and the
    // other 12 are empty, so the number of entries stays the same.
    for (std::size_t i = 2; i < 14; ++i) EXPECT_EQ(common[i], "") << i;
    EXPECT_TRUE(config.installLog()->entries(InstallLog::RunApps).empty());

    // Opening again writes the earlier log first; an imitated one then writes nothing.
    config.openInstallLog(true);
    // common refers to the first log and is not used after the second openInstallLog, which has
    // written and replaced that log.
    folder.track("app\\setup.log");
    const std::string first = readWholeFile(appDir + "\\setup.log");
    EXPECT_EQ(first.rfind("[COMMON]\r\nApplication_Name=\r\n1001=Only\r\n", 0), 0u);
    config.writeInstallLog();
    EXPECT_EQ(readWholeFile(appDir + "\\setup.log"), first);
}

}  // namespace
