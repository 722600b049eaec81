// The load sequence against a system and a setup folder of the test's making, so the family
// branch, the registry fallbacks and unreadable files are seen in both builds, natively under the
// sanitizers too.
#include "setup/config/LoadSequence.h"
#include "setup/config/SystemFolders.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Answers the loader's questions about Windows from plain members, so a test case sets the family,
// the folders and the registry values before it calls loadSetupFolder. What is missing from a map
// is answered as something the system cannot supply.
class FakeSystem : public SystemFolders {
public:
    bool nt = true;
    std::map<ShellFolder, std::string> folders;  // a folder not listed cannot be supplied
    std::map<std::string, std::string> currentVersion;

    bool isNT() const override { return nt; }
    std::string shellFolder(ShellFolder id) const override {
        const auto it = folders.find(id);
        return it == folders.end() ? std::string() : it->second;
    }
    std::string windowsFolder() const override { return "C:\\WIN"; }
    std::string systemFolder() const override { return "C:\\WIN\\SYS"; }
    // A missing name returns false and leaves text as it was, which lets the loader tell an absent
    // registry value from an empty one and fall back to its own default.
    bool currentVersionText(const std::string& name, std::string& text) const override {
        const auto it = currentVersion.find(name);
        if (it == currentVersion.end()) return false;
        text = it->second;
        return true;
    }
};

// Per-user folders begin with U and all-users folders with A, so an expected value shows at once
// which of the two a variable was taken from. Each case gets its own copy and may change it.
FakeSystem typicalSystem() {
    FakeSystem system;
    system.folders = {
        {ShellFolder::Desktop, "U\\Desktop"},       {ShellFolder::Programs, "U\\Programs"},
        {ShellFolder::StartUp, "U\\StartUp"},       {ShellFolder::StartMenu, "U\\Menu"},
        {ShellFolder::CommonDesktop, "A\\Desktop"}, {ShellFolder::CommonPrograms, "A\\Programs"},
        {ShellFolder::CommonStartUp, "A\\StartUp"}, {ShellFolder::CommonStartMenu, "A\\Menu"},
    };
    return system;
}

class MemoryFiles : public SetupFiles {
public:
    std::map<std::string, std::string> files;
    std::vector<std::string> opened;

    std::string windowsPath() const override { return "E:\\kit"; }
    bool open(const std::string& name, IniDocument& out) override {
        // Recorded before the lookup, so a file that could not be opened is in the list too. The
        // rows with a missing Setup.ini or German.dat depend on this, and on the order of the
        // names.
        opened.push_back(name);
        const auto it = files.find(name);
        if (it == files.end()) return false;
        out = IniDocument(it->second);
        return true;
    }
};

std::string crlf(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Static3 is here but not in kGerman: WelcomeText3 is the text that has to survive the change of
// language. The Reinstall titles differ, so re-reading that one would show.
const std::string kEnglish = crlf({
    "[REINSTALL_DIALOG]",
    "Dialog_Title=Reinstall",
    "[WELCOME_DIALOG]",
    "Dialog_Title=Welcome",
    "Static3=Third",
    "[FINISH_DIALOG]",
    "Dialog_Title=Done",
    "Check1=View",
    "Check2=Run",
    "[EXIT_SETUP_DIALOG]",
    "Dialog_Title=Exit?",
    "[PROCESS_DIALOG]",
    "Dialog_Title=Installing",
});
const std::string kGerman = crlf({
    "[REINSTALL_DIALOG]",
    "Dialog_Title=Neu",
    "[WELCOME_DIALOG]",
    "Dialog_Title=Willkommen",
    "[FINISH_DIALOG]",
    "Dialog_Title=Fertig",
    "Check1=Lesen",
    "Check2=Starten",
    "[EXIT_SETUP_DIALOG]",
    "Dialog_Title=Beenden?",
});

TEST(LoadSequenceTest, FolderVariablesFollowTheFamilyAndTheRegistry) {
    struct Case {
        const char* name;
        bool nt;
        bool registry;
        const char* commonPrograms;
        const char* commonDesktop;
        const char* programFiles;
        const char* commonFiles;
    };
    // The two rows differ in family and registry at once. On NT the Common variables give the A
    // folders and the registry supplies the program folders; on the 95 family they give the user's
    // own U folders, and C:\Program Files is the fallback.
    const Case cases[] = {
        {"NT with its registry", true, true, "A\\Programs", "A\\Desktop", "P:\\Progs",
         "P:\\Progs\\Shared"},
        {"95 family without the values", false, false, "U\\Programs", "U\\Desktop",
         "C:\\Program Files", "C:\\Program Files\\Common Files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystem system = typicalSystem();
        system.nt = c.nt;
        if (c.registry) {
            system.currentVersion = {{"ProgramFilesDir", "P:\\Progs"},
                                     {"CommonFilesDir", "P:\\Progs\\Shared"}};
        }
        system.folders.erase(ShellFolder::StartUp);  // one the system cannot supply
        MemoryFiles files;
        files.files = {{"Setup.ini", crlf({"[SETUP_INFO]", "DefaultShortcutFolderName=Golf",
                                           "DefaultInstallationPath=%CommonFiles%\\Pebrix"})},
                       {"English.dat", kEnglish}};
        LoadedConfig config;
        ASSERT_TRUE(loadSetupFolder(system, files, config));
        const SettingsTable& s = config.settings;
        EXPECT_EQ(s.get("SetupDir"), "E:\\kit");
        EXPECT_EQ(s.get("WinDir"), "C:\\WIN");
        EXPECT_EQ(s.get("WinSysDir"), "C:\\WIN\\SYS");
        EXPECT_EQ(s.get("ProgramFiles"), c.programFiles);
        EXPECT_EQ(s.get("CommonFiles"), c.commonFiles);
        // CommonFiles is stored before DefaultInstallationPath, which may refer to it.
        EXPECT_EQ(s.get("AppDir"), std::string(c.commonFiles) + "\\Pebrix");
        EXPECT_EQ(s.get("StartMenuPrograms"), "U\\Programs");
        EXPECT_EQ(s.get("CommonStartMenuPrograms"), c.commonPrograms);
        EXPECT_EQ(s.get("CommonDesktop"), c.commonDesktop);
        EXPECT_TRUE(s.has("StartUp"));
        EXPECT_EQ(s.get("StartUp"), "");  // empty, never an earlier lookup's result
        // On the 95 family this is the user's own StartUp, which was erased above, so it is empty
        // as well; NT still has its all-users folder.
        EXPECT_EQ(s.get("CommonStartUp"), c.nt ? "A\\StartUp" : "");
        // raw() gives the text as stored, with the variable still in it, so a program group picked
        // later changes the folder. get() expands it: in the NT row CommonAppSCFolder becomes
        // A\Programs\Golf, with Golf from DefaultShortcutFolderName.
        EXPECT_EQ(s.raw("AppSCFolder"), "U\\Programs\\%OutputProgramGroup%");
        EXPECT_EQ(s.get("CommonAppSCFolder"), std::string(c.commonPrograms) + "\\Golf");
    }
}

TEST(LoadSequenceTest, FilesTheFolderCannotGive) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        const char* choice;
        bool loaded;
        std::vector<std::string> opened;
        const char* welcome;
    };
    // Nothing sets Lang, so %Lang% expands to an empty name, which stands for English.dat.
    const std::string ini =
        crlf({"[SETUP_INFO]", "DefaultSetupLanguage=%Lang%", "[DIALOGS]", "WelcomeDialog=Y"});
    const std::string german =
        crlf({"[SETUP_INFO]", "DefaultSetupLanguage=German", "[DIALOGS]", "WelcomeDialog=Y"});
    // A missing Setup.ini ends the load after one attempt, while a missing language file still
    // counts as loaded. In the last row opened stops at German.dat: English.dat is not tried in
    // its place.
    const Case cases[] = {
        {"no Setup.ini", {{"English.dat", kEnglish}}, "", false, {"Setup.ini"}, ""},
        {"an unknown variable names English.dat",
         {{"Setup.ini", ini}, {"English.dat", kEnglish}},
         "",
         true,
         {"Setup.ini", "English.dat"},
         "Welcome"},
        {"German.dat",
         {{"Setup.ini", german}, {"German.dat", kGerman}},
         "",
         true,
         {"Setup.ini", "German.dat"},
         "Willkommen"},
        {"the choice wins over DefaultSetupLanguage",
         {{"Setup.ini", german}, {"English.dat", kEnglish}},
         "English",
         true,
         {"Setup.ini", "English.dat"},
         "Welcome"},
        {"no language file: no texts, the rest loaded",
         {{"Setup.ini", german}},
         "",
         true,
         {"Setup.ini", "German.dat"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFiles files;
        files.files = c.files;
        LoadedConfig config;
        EXPECT_EQ(loadSetupFolder(typicalSystem(), files, config, c.choice), c.loaded);
        EXPECT_EQ(files.opened, c.opened);
        EXPECT_EQ(config.settings.get("WelcomeTitle"), c.welcome);
        EXPECT_EQ(config.settings.get("SetupDir"), "E:\\kit");  // stored before Setup.ini
        EXPECT_EQ(config.pages.isEnabled(PageWelcome), c.loaded);
        if (c.loaded) {
            // The name is kept even when the file could not be opened: the last row expects
            // German.dat here.
            EXPECT_EQ(config.languageFileName, c.opened.back());
        }
    }
}

TEST(LoadSequenceTest, LanguageTextsAtLoadAndAfterAChange) {
    MemoryFiles files;
    files.files = {{"Setup.ini", crlf({"[SETUP_INFO]", "SetupType=1", "[DIALOGS]",
                                       "WelcomeDialog=Y", "FinishDialog=Y", "[FINISH_DIALOG]",
                                       "Show_RunApplication_CheckBox=yes"})},
                   {"English.dat", kEnglish}};
    LoadedConfig config;
    ASSERT_TRUE(loadSetupFolder(typicalSystem(), files, config));
    const SettingsTable& s = config.settings;
    // Silent still reads the texts of the switched-on pages, and the Exit Setup texts.
    EXPECT_TRUE(config.pages.silent);
    // WelcomeDialog=Y does not enable the page in a silent setup, yet the switch still decides
    // that its texts are read.
    EXPECT_FALSE(config.pages.isEnabled(PageWelcome));
    EXPECT_EQ(s.get("WelcomeTitle"), "Welcome");
    EXPECT_EQ(s.get("ExitSetupTitle"), "Exit?");
    // At start only the caption of the box that is shown.
    EXPECT_EQ(s.get("FinishCheck1"), "");
    EXPECT_EQ(s.get("FinishCheck2"), "Run");

    // Replacing the document changes no setting by itself; rereadLanguageTexts copies the texts
    // over. s is a reference to config.settings, so it sees the new values.
    config.language = IniDocument(kGerman);
    rereadLanguageTexts(config);
    EXPECT_EQ(s.get("WelcomeTitle"), "Willkommen");
    EXPECT_EQ(s.get("WelcomeText3"), "Third");  // the new file lacks it: the old text stays
    EXPECT_EQ(s.get("FinishCheck1"), "Lesen");  // every Finish key after a change
    EXPECT_EQ(s.get("ExitSetupTitle"), "Beenden?");
    EXPECT_EQ(s.get("ReinstallDialogTitle"), "Reinstall");  // read at start only
}

// The table is filled from two settings alone, so the enabled pages are Welcome, Install, Finish
// and End, and the pages between them must be skipped in both directions.
TEST(LoadSequenceTest, PageTableWalk) {
    SettingsTable settings;
    settings.set("DlgWelcomeDialog", "Y");
    settings.set("DlgFinishDialog", "Y");
    PageTable pages;
    pages.fill(settings, false);
    EXPECT_EQ(pages.first, PageWelcome);
    struct Case {
        int current;
        int next;
        int previous;
    };
    // PageNone stands before the first page, so next() from it gives Welcome. An id beyond the
    // table, such as PageCount + 5, has no next page, and its previous one is PageEnd.
    const Case cases[] = {
        {PageNone, PageWelcome, PageNone},      {PageWelcome, PageInstall, PageNone},
        {PageInstall, PageFinish, PageWelcome}, {PageEnd, PageNone, PageFinish},
        {PageCount + 5, PageNone, PageEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(pages.next(c.current), c.next);
        EXPECT_EQ(pages.previous(c.current), c.previous);
    }
    // The same table is filled again, so the Welcome entry from the first fill has to be cleared;
    // the settings still hold DlgWelcomeDialog=Y.
    pages.fill(settings, true);  // the command line's silent switch
    EXPECT_TRUE(pages.silent);
    EXPECT_EQ(pages.first, PageInstall);
    EXPECT_FALSE(pages.isEnabled(PageWelcome));
    EXPECT_TRUE(pages.isEnabled(PageEnd));
    EXPECT_FALSE(pages.isEnabled(PageCount));
}

}  // namespace
