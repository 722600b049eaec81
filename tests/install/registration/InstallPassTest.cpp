// The install pass end to end: a Setup.ini and a setup.zip in a private folder, and a recorder of
// what the pass reports standing in for the Install page.
#include "TestSetup.h"

#include "common/FileException.h"
#include "common/WorkerProgress.h"
#include "install/InstallPass.h"
#include "install/log/InstallLog.h"
#include "setup/Commands.h"
#include "setup/ProcessState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace regtest;
using Texts = std::vector<std::string>;

namespace {

// What the pass reported, every call as it came (on the pass's thread).
struct PageRecord : public WorkerProgress {
    // Starts at -1 so that a pass reporting a range of 0 can be told from one that never reported
    // a range.
    long rangeHigh = -1;
    int stepsTaken = 0;
    Texts statusTexts;
    int doneCommands = 0;
    int otherCommands = 0;                    // stage ends: the pass has none
    std::function<void(PageRecord&)> onStep;  // called on the pass's thread after every step
    // Set by runPass() before the thread starts and cleared before the pass is deleted, so onStep
    // may use it during the run but nothing may use it afterwards.
    InstallPass* pass = nullptr;              // the pass being run, for onStep

    void setRange(long total) override { rangeHigh = total; }
    // The count goes up before the hook runs, so a hook that sees stepsTaken == 3 is running
    // inside the third step.
    void advance() override {
        ++stepsTaken;
        if (onStep) onStep(*this);
    }
    void setStatus(const std::string& text) override { statusTexts.push_back(text); }
    void stageDone(unsigned) override { ++otherCommands; }
    void done() override { ++doneCommands; }
};

// Runs one pass as the Install page does: create, start, wait for its end.
struct PassResult {
    // Filled on the pass's thread without a lock. Tests read it after runPass() has seen the
    // thread end.
    PageRecord page;
    std::exception_ptr archiveFailure;
    std::exception_ptr passFailure;
    std::size_t totalRecords = 0;
    // While this is false, the failures and the record count above still hold their initial
    // values, so tests assert it before looking at them.
    bool finished = false;
};

void runPass(SetupConfig& config, PassResult& result) {
    auto pass = std::make_unique<InstallPass>(result.page, config, setup::kSetupVersion);
    // Has to come before start(): a hook on the new thread may reach for the pass as early as the
    // first step.
    result.page.pass = pass.get();
    pass->start();
    result.finished = pass->wait(30000) == WAIT_OBJECT_0;
    if (result.finished) {
        // Everything wanted from the pass is copied out before reset() deletes it. An
        // exception_ptr shares ownership of its exception, so the failures can still be rethrown
        // later.
        result.archiveFailure = pass->archiveFailure();
        result.passFailure = pass->passFailure();
        result.totalRecords = pass->totalRecords();
        result.page.pass = nullptr;
        pass.reset();
    } else {
        ADD_FAILURE() << "the pass did not end within 30 s";
        pass.release();  // its thread may still run: never delete it then
    }
}

// One product under a unique name, with its registry traces removed afterwards.
class InstallPassTest : public ::testing::Test {
protected:
    // Every name that ends up in the registry carries the tag, so keys left by another run cannot
    // satisfy or spoil a check.
    void SetUp() override {
        tag_ = uniqueTag();
        product_ = "PebrixPassTest-" + tag_;
        company_ = "PebrixPassCo-" + tag_;
        regBase_ = "Software\\PebrixTest\\Pass-" + tag_;
        extension_ = ".pbxpass" + tag_;
        programId_ = "PebrixPassTest.Doc-" + tag_;
    }
    // Tests that loop over cases call this themselves after each one, and the framework calls it
    // again at the end. It must therefore cope with setup_ being empty and the keys being gone
    // already.
    void TearDown() override {
        setup_.reset();
        deleteKeyTree(HKEY_LOCAL_MACHINE, uninstallKey());
        deleteKeyTree(HKEY_LOCAL_MACHINE,
                      "SOFTWARE\\Halvane Software\\Dorrik\\UserData\\" + company_);
        deleteEmptyKeys(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halvane Software\\Dorrik\\UserData",
                        "SOFTWARE");
        deleteKeyTree(HKEY_CURRENT_USER, regBase_);
        deleteEmptyKeys(HKEY_CURRENT_USER, "Software\\PebrixTest", "Software");
        deleteKeyTree(HKEY_CLASSES_ROOT, extension_);
        deleteKeyTree(HKEY_CLASSES_ROOT, programId_);
    }

    std::string uninstallKey() const {
        return "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + product_;
    }
    // The last level is the ProductVersion that ini() writes; change the two together.
    std::string userDataKey() const {
        return "SOFTWARE\\Halvane Software\\Dorrik\\UserData\\" + company_ + "\\" + product_ +
               "\\2.0";
    }

    // Setup.ini: the product, then the given sections. AppDir lies inside the setup folder,
    // which the folder's own clean-up removes.
    std::string ini(const Texts& sections, bool enableUninstaller = true) const {
        Texts lines = {"[GENERAL_INFO]",
                       "ProductName=" + product_,
                       "CompanyName=" + company_,
                       "ProductVersion=2.0",
                       "[SETUP_INFO]",
                       std::string("EnableUninstaller=") + (enableUninstaller ? "Yes" : "No"),
                       "AddRemoveProgramsDescription=Pebrix, the golf puzzle",
                       "DefaultInstallationPath=%SetupDir%\\App",
                       "DefaultShortcutFolderName=Pebrix"};
        // The caller's lines follow directly on [SETUP_INFO]. Lines given before the first header
        // of their own therefore still belong to that section, which is how a test adds a
        // DisplayIcon.
        lines.insert(lines.end(), sections.begin(), sections.end());
        return crlf(lines);
    }

    // A null zip sets up a folder without setup.zip. The new TestSetup is built before the
    // assignment destroys the old one, so loops call TearDown() first to keep two from existing at
    // once.
    void load(const std::string& setupIni, const std::string* zip) {
        setup_ = std::make_unique<TestSetup>("pass", setupIni, zip);
    }
    SetupConfig& config() { return setup_->config(); }
    std::string appDir() { return config().appDir(); }

    std::string tag_, product_, company_, regBase_, extension_, programId_;
    std::unique_ptr<TestSetup> setup_;
};

TEST_F(InstallPassTest, WithoutRecordSectionsOnlyTheRegistrationIsWritten) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "EnableUninstaller=Yes" : "EnableUninstaller=No");
        // The archive is needed although no record uses it: without setup.zip the pass ends early
        // and registers nothing, as the missing-archive test shows.
        const std::string zip = storedZip({{"unused.txt", "x"}});
        load(ini({}, enabled), &zip);
        PassResult result;
        runPass(config(), result);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.page.doneCommands, 1);
        EXPECT_EQ(result.page.otherCommands, 0);
        EXPECT_EQ(result.page.rangeHigh, 0);
        EXPECT_EQ(result.page.stepsTaken, 0);
        // The status calls do not depend on there being records: both stage lines and the empty
        // texts around them arrive even when the range is 0.
        EXPECT_EQ(result.page.statusTexts,
                  (Texts{"", "Create registry keys", "Create shortcuts", "", ""}));
        EXPECT_FALSE(result.archiveFailure);

        // The setting governs the uninstall key alone. The user data checked below is written in
        // both rounds.
        EXPECT_EQ(keyExists(HKEY_LOCAL_MACHINE, uninstallKey()), enabled);
        std::string value;
        if (enabled) {
            EXPECT_TRUE(readString(HKEY_LOCAL_MACHINE, uninstallKey(), "DisplayName", value));
            EXPECT_EQ(value, "Pebrix, the golf puzzle");
            EXPECT_TRUE(readString(HKEY_LOCAL_MACHINE, uninstallKey(), "UninstallString", value));
            EXPECT_EQ(value, "\"" + appDir() + "\\uninstall.exe\"");
        }
        EXPECT_TRUE(readString(HKEY_LOCAL_MACHINE, userDataKey(), "AppDir", value));
        EXPECT_EQ(value, appDir());
        EXPECT_TRUE(readString(HKEY_LOCAL_MACHINE, userDataKey(), "AppShortcutFolder", value));
        EXPECT_EQ(value, "Pebrix");

        ASSERT_NE(config().installLog(), nullptr);
        const std::string prefix = "SOFTWARE\\Halvane Software\\Dorrik\\UserData\\" + company_;
        // The log lists each level of the user-data path as an entry of its own, parents before
        // children, with the uninstall key ahead of them when it was made.
        Texts keys = {"HKLM," + prefix, "HKLM," + prefix + "\\" + product_,
                      "HKLM," + userDataKey()};
        if (enabled) keys.insert(keys.begin(), "HKLM," + uninstallKey());
        EXPECT_EQ(config().installLog()->entries(InstallLog::RegEntry), keys);
        // Removes this round's keys. Otherwise the uninstall key from the first round would still
        // be there when the second checks that none was written.
        TearDown();
    }
}

// A configuration with a record of every kind; two registry records fail.
Texts everySection(const std::string& regBase, const std::string& extension,
                   const std::string& programId) {
    // The failing records are the value below "Missing", a key that no record creates, and the key
    // whose root is written "hkcu" in lower case. AfterInstall leaves after.txt in the setup
    // folder, so a test can tell whether it ran.
    return {"[RUNAPPS]",
            "AfterInstall=%WinSysDir%\\cmd.exe,/c echo done>\"%SetupDir%\\after.txt\"",
            "[APPLICATION_FOLDERS]",
            "%AppDir%\\Data",
            "[APPLICATION_FILES]",
            "x,readme.txt,%AppDir%\\readme.txt,0,0",
            "[REGISTRY_ENTRIES]",
            "key,HKCU," + regBase,
            "value,HKCU," + regBase + ",Where,s,%AppDir%",
            "value,HKCU," + regBase + "\\Missing,Name,s,data",
            "key,hkcu," + regBase,
            "[FILE_TYPES]",
            extension + "," + programId + ",Pebrix course,\"%AppDir%\\pebrix.exe\" \"%1\"",
            "[SHORTCUTS]",
            "s,%AppDir%\\Menu\\Pebrix,%AppDir%\\pebrix.exe"};
}

// setup.log as written: its lines by section header, in file order.
std::map<std::string, Texts> logSections(const std::string& text) {
    std::map<std::string, Texts> sections;
    Texts* current = nullptr;
    std::size_t start = 0;
    // Takes only lines that end in CR LF. For "[A]\r\nx\r\n" the start moves from 0 to 5 to 8, the
    // size of the text; an unfinished last line would leave it short of the size and fail the
    // check below.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = text.substr(start, end - start);
        if (!line.empty() && line[0] == '[') {
            // The pointer stays good while further sections are added, because a std::map does not
            // move its elements.
            current = &sections[line];
        } else if (current != nullptr) {
            current->push_back(line);
        }
    }
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return sections;
}

TEST_F(InstallPassTest, EveryKindOfRecordEndsUpInTheLogs) {
    const std::string zip = storedZip({{"readme.txt", "Read me.\r\n"}});
    load(ini(everySection(regBase_, extension_, programId_)), &zip);
    PassResult result;
    runPass(config(), result);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.page.doneCommands, 1);
    // One folder, one file, four registry records, one file type and one shortcut make 8. The
    // [RUNAPPS] line is not counted.
    EXPECT_EQ(result.totalRecords, 8u);
    EXPECT_EQ(result.page.rangeHigh, 8);
    // The two failing records take their step as well, so the bar reaches the end of its range.
    EXPECT_EQ(result.page.stepsTaken, 8);
    EXPECT_FALSE(result.archiveFailure);

    const std::string app = appDir();
    EXPECT_EQ(readFile(app + "\\readme.txt"), "Read me.\r\n");
    EXPECT_TRUE(fileExists(app + "\\Menu\\Pebrix.lnk"));
    std::string value;
    EXPECT_TRUE(readString(HKEY_CURRENT_USER, regBase_, "Where", value));
    EXPECT_EQ(value, app);
    EXPECT_TRUE(fileExists(setup_->folder() / "after.txt"))
        << "AfterInstall ran and was waited for";

    const std::string errorLog = app + "\\error.log";
    // One line for each failing record, in the order of Setup.ini. The first failure does not keep
    // the later records from being carried out.
    EXPECT_EQ(readFile(errorLog), "Cannot create value:key='" + regBase_ +
                                      "\\Missing' value name='Name' value type='s' value='data\r\n"
                                      "Invalid major key:hkcu\r\n");

    ASSERT_NE(config().installLog(), nullptr);
    // The pass collects its entries in memory; this call turns them into the setup.log compared
    // below.
    config().writeInstallLog();
    const std::string prefix = "SOFTWARE\\Halvane Software\\Dorrik\\UserData\\" + company_;
    Texts expected = {"[COMMON]", "Application_Name=" + product_};
    // These 13 texts come from the default language file, where each reads "Text" and its key.
    // With Application_Name they make up the 14 lines of [COMMON].
    for (const char* key : {"1001", "1101", "1102", "1201", "1202", "1203", "1204", "1302", "1400",
                            "1401", "1402", "1403", "1404"}) {
        expected.push_back(std::string(key) + "=Text " + key);
    }
    // Entries stand in the reverse of the order they were made, so an uninstaller reading
    // downwards meets children before their parents: "command" before "open", "shell" and the
    // program id. The registration is written after the records, and so its keys come first in
    // [REGENTRY]. In the same way setup.log, entered first, ends the list of files.
    const Texts rest = {"[SHAREDFILES]",
                        "[STDFILES]",
                        "[APPFILES]",
                        errorLog,
                        app + "\\Menu\\Pebrix.lnk",
                        app + "\\readme.txt",
                        app + "\\setup.log",
                        "[APPFOLDERS]",
                        app + "\\Menu",
                        "[APPDIR]",
                        app + "\\Data",
                        app,
                        "[REGENTRY]",
                        "HKLM," + userDataKey(),
                        "HKLM," + prefix + "\\" + product_,
                        "HKLM," + prefix,
                        "HKLM," + uninstallKey(),
                        "HKCR," + programId_ + "\\shell\\open\\command",
                        "HKCR," + programId_ + "\\shell\\open",
                        "HKCR," + programId_ + "\\shell",
                        "HKCR," + programId_,
                        "HKCR," + extension_,
                        "HKCU," + regBase_,
                        "[REGDLLS]",
                        "[RUNAPPS]"};
    expected.insert(expected.end(), rest.begin(), rest.end());
    // Compares the whole file byte for byte, so a new section, another order or a changed line end
    // shows up here.
    EXPECT_EQ(readFile(app + "\\setup.log"), crlf(expected));
}

// The entry in the list of installed programs carries what the list shows besides the name.
TEST_F(InstallPassTest, ProgramListEntryShowsVersionPublisherIconFolderAndSize) {
    struct Case {
        const char* name;
        Texts setupInfo;        // extra [SETUP_INFO] lines, placed before the record sections
        std::string iconAfter;  // expected DisplayIcon below AppDir
    };
    const Case cases[] = {
        {"icon named by Setup.ini", {"DisplayIcon=%AppDir%\\golf.ico"}, "\\golf.ico"},
        // An Internet shortcut has no program file; the first shell link's target stands in.
        {"first shell link's target", {}, "\\pebrix.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 3000 and 100 bytes placed: 4 KB once rounded up; the shortcut files add a few bytes.
        const std::string zip = storedZip(
            {{"pebrix.exe", std::string(3000, 'x')}, {"golf.ico", std::string(100, 'i')}});
        // These lines go in ahead of the first header and so land in [SETUP_INFO].
        Texts sections = c.setupInfo;
        for (const std::string& line :
             Texts{"[APPLICATION_FILES]", "x,pebrix.exe,%AppDir%\\pebrix.exe,0,0",
                   "x,golf.ico,%AppDir%\\golf.ico,0,0", "[SHORTCUTS]",
                   "i,%AppDir%\\Menu\\Web,http://pebrix.example/",
                   "s,%AppDir%\\Menu\\Pebrix,%AppDir%\\pebrix.exe"})
            sections.push_back(line);
        load(ini(sections), &zip);
        PassResult result;
        runPass(config(), result);
        ASSERT_TRUE(result.finished);

        std::string value;
        const std::pair<const char*, std::string> texts[] = {
            {"DisplayVersion", "2.0"},
            {"Publisher", company_},
            {"DisplayIcon", appDir() + c.iconAfter},
            {"InstallLocation", appDir()}};
        for (const auto& [name, expected] : texts) {
            EXPECT_TRUE(readString(HKEY_LOCAL_MACHINE, uninstallKey(), name, value)) << name;
            EXPECT_EQ(value, expected) << name;
        }
        // Each number is checked against a lowest and a highest value. The size may be 4 or 5
        // because the size of the shortcut files is not fixed; the two flags have equal bounds and
        // must be exactly 1.
        for (const auto& [name, low, high] :
             {std::tuple<const char*, DWORD, DWORD>{"EstimatedSize", 4, 5},
              {"NoModify", 1, 1},
              {"NoRepair", 1, 1}}) {
            DWORD type = 0;
            std::string bytes;
            ASSERT_TRUE(readValue(HKEY_LOCAL_MACHINE, uninstallKey(), name, type, bytes)) << name;
            EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD)) << name;
            // Must be fatal, since the memcpy below reads four bytes from this string.
            ASSERT_EQ(bytes.size(), 4u) << name;
            DWORD number = 0;
            std::memcpy(&number, bytes.data(), 4);
            EXPECT_GE(number, low) << name;
            EXPECT_LE(number, high) << name;
        }
        // Clears the first case's values, so the second cannot pass by reading a DisplayIcon or a
        // size that is left over.
        TearDown();
    }
}

// A language file may translate the pass's two status lines and the uninstaller's fixed texts;
// the latter reach setup.log in a section of their own, so the 13 lines stay as they are.
TEST_F(InstallPassTest, TranslatedStatusLinesAndUninstallerTexts) {
    std::string language = TestSetup::defaultLanguageFile();
    const std::string uninstallHeader = "[UNINSTALL_DIALOG]\r\n";
    // The test adds lines to the uninstaller's section by position, so it first makes sure that
    // the file still begins with that section.
    ASSERT_EQ(language.compare(0, uninstallHeader.size(), uninstallHeader), 0);
    // After the 13 lines: two fixed texts (the title also later than usual), and a key that is
    // none of them, which is not carried.
    const std::string extra = "1205=Stufe eins\r\n1500=Nicht dabei\r\n1300=Datei entfernen?\r\n";
    // Inserted just before [STRINGS], the lines become the end of the section in front of it. If
    // that header were missing, find() would return npos and insert() would throw.
    language.insert(language.find("[STRINGS]"), extra);
    // The umlaut is the single byte FC. The hex escape ends where it should because the letters
    // after it, s and p, are not hex digits.
    language += crlf({"[PROCESS_DIALOG]", "StatusRegistry=Schl\xfcssel anlegen",
                      "StatusShortcuts=Verkn\xfcpfungen anlegen"});
    const std::string zip = storedZip({{"unused.txt", "x"}});
    // Built directly because load() takes no language file. The one folder record creates AppDir,
    // which gives setup.log a place to be written.
    setup_ = std::make_unique<TestSetup>("pass", ini({"[APPLICATION_FOLDERS]", "%AppDir%"}), &zip,
                                         language);
    PassResult result;
    runPass(config(), result);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.page.statusTexts,
              (Texts{"", "Schl\xfcssel anlegen", "Verkn\xfcpfungen anlegen", "", ""}));

    config().writeInstallLog();
    const std::string log = readFile(appDir() + "\\setup.log");
    // Still Application_Name and the 13 texts: the added keys must not appear here, because
    // [COMMON] keeps its fixed set of lines.
    EXPECT_EQ(logSections(log)["[COMMON]"].size(), 14u);
    // Key 1500 stands between the two others in the language file but is left out. The new section
    // comes last, after [RUNAPPS].
    const std::string tail =
        "[RUNAPPS]\r\n[UNINSTALLTEXTS]\r\n1205=Stufe eins\r\n1300=Datei entfernen?\r\n";
    // Guards the subtraction below: with a shorter log it would wrap around and substr() would
    // throw instead of reporting a failed check.
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
}

TEST_F(InstallPassTest, ImitationStepsThroughEverythingAndChangesNothing) {
    const std::string zip = storedZip({{"readme.txt", "Read me."}});
    load(ini(everySection(regBase_, extension_, programId_)), &zip);
    // Switched on after loading and before the pass is created, with the same records as the real
    // run, so the step counts can be compared.
    config().set("Imitation", "Y");
    PassResult result;
    std::vector<DWORD> stepTimes;
    // The times are recorded on the pass's thread and read here after it has ended. The vector is
    // declared outside the hook so that it outlives the run.
    result.page.onStep = [&stepTimes](PageRecord&) { stepTimes.push_back(::GetTickCount()); };
    runPass(config(), result);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.page.doneCommands, 1);
    EXPECT_EQ(result.page.rangeHigh, 8);
    EXPECT_EQ(result.page.stepsTaken, 8) << "every record still costs its step";
    // Each record pauses 50 ms before its step, so the bar can be watched; a tick may be up to
    // 16 ms coarse.
    ASSERT_EQ(stepTimes.size(), 8u);
    // Eight steps have seven gaps between them. Each gap is at least 50 - 16 = 34 ms, so the span
    // must reach 238 ms. The unsigned difference stays right even if the tick count wraps during
    // the run.
    EXPECT_GE(stepTimes.back() - stepTimes.front(), 7u * (50u - 16u)) << "records were not paused";
    EXPECT_EQ(result.page.statusTexts,
              (Texts{"", "Create registry keys", "Create shortcuts", "", ""}));

    EXPECT_FALSE(folderExists(appDir()));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, regBase_));
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, extension_));
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, uninstallKey()));
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, userDataKey()));
    EXPECT_TRUE(fileExists(setup_->folder() / "after.txt")) << "AfterInstall runs in imitation too";
    // Writing the log is asked for as usual, and in imitation it must not produce a file.
    config().writeInstallLog();
    EXPECT_FALSE(fileExists(appDir() + "\\setup.log"));
}

TEST_F(InstallPassTest, MissingArchiveIsReportedAndLeavesAnEarlierLogAlone) {
    load(ini(everySection(regBase_, extension_, programId_)), nullptr);
    ::CreateDirectoryA(appDir().c_str(), nullptr);
    // Stands for the log of a product that is already installed. Overwriting it would lose the
    // list of what that installation placed.
    writeFile(appDir() + "\\setup.log", "earlier installation");
    PassResult result;
    runPass(config(), result);
    ASSERT_TRUE(result.finished);
    // The pass reports its end even though it gave up before the first record, so a page waiting
    // for done() is not left hanging.
    EXPECT_EQ(result.page.doneCommands, 1);
    EXPECT_EQ(result.page.stepsTaken, 0);
    // Must be fatal, because rethrowing a null exception_ptr is undefined.
    ASSERT_TRUE(result.archiveFailure);
    try {
        std::rethrow_exception(result.archiveFailure);
    } catch (const FileException& e) {
        // The report carries the bare archive name, not its full path.
        EXPECT_EQ(e.path(), "setup.zip");
        EXPECT_EQ(e.kind(), FileNotFound);
    } catch (...) {
        ADD_FAILURE() << "not a FileException";
    }
    EXPECT_EQ(config().installLog(), nullptr) << "the log was discarded";
    // With the log discarded there is nothing to write, so this call must leave the existing file
    // as it is.
    config().writeInstallLog();
    EXPECT_EQ(readFile(appDir() + "\\setup.log"), "earlier installation");
    EXPECT_FALSE(folderExists(appDir() + "\\Data"));
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, uninstallKey()));
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, userDataKey()));
    EXPECT_FALSE(fileExists(setup_->folder() / "after.txt"));
}

TEST_F(InstallPassTest, StopSkipsTheRestButRegistersWhatWasPlaced) {
    Texts sections = {"[RUNAPPS]",
                      "AfterInstall=%WinSysDir%\\cmd.exe,/c echo done>\"%SetupDir%\\after.txt\"",
                      "[APPLICATION_FOLDERS]"};
    // F0 to F29 and the registry key make the 31 records of the range checked below.
    for (int i = 0; i < 30; ++i) sections.push_back("%AppDir%\\F" + std::to_string(i));
    sections.push_back("[REGISTRY_ENTRIES]");
    sections.push_back("key,HKCU," + regBase_);
    const std::string zip = storedZip({{"unused.txt", "x"}});
    load(ini(sections), &zip);
    PassResult result;
    result.page.onStep = [](PageRecord& page) {
        // The stop is requested on the pass's own thread, from inside a step. requestStop() may
        // therefore only signal: waiting there for the thread to end would make it wait for
        // itself.
        if (page.stepsTaken == 3) page.pass->requestStop();
    };
    runPass(config(), result);
    ASSERT_TRUE(result.finished) << "a stop must not deadlock";
    EXPECT_EQ(result.page.doneCommands, 1);
    EXPECT_EQ(result.page.rangeHigh, 31);
    EXPECT_EQ(result.page.stepsTaken, 3);

    const std::string app = appDir();
    // A step is reported after its record is done, so a stop during the third step finds F0, F1
    // and F2 made and F3 not begun.
    EXPECT_TRUE(folderExists(app + "\\F2"));
    EXPECT_FALSE(folderExists(app + "\\F3"));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, regBase_));
    EXPECT_FALSE(fileExists(setup_->folder() / "after.txt"))
        << "AfterInstall is skipped after a stop";
    EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, uninstallKey())) << "still registered for removal";
    EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, userDataKey()));

    config().writeInstallLog();
    auto written = logSections(readFile(app + "\\setup.log"));
    // Newest first again. AppDir has no record of its own, but it was created on the way to F0 and
    // is listed last, so it is removed after the folders inside it.
    EXPECT_EQ(written["[APPDIR]"], (Texts{app + "\\F2", app + "\\F1", app + "\\F0", app}));
    EXPECT_EQ(written["[REGENTRY]"].size(), 4u) << "the uninstall key and three user-data levels";
}

TEST_F(InstallPassTest, ErrorLogThatCannotBeWrittenEndsThePassQuietly) {
    // No record makes AppDir, so error.log has no folder to go into.
    const std::string zip = storedZip({{"unused.txt", "x"}});
    // The lower-case root makes the only record fail, which gives the pass a line to write to
    // error.log. The failed record still counts as its one step.
    load(ini({"[REGISTRY_ENTRIES]", "key,hklm,Software\\X"}), &zip);
    PassResult result;
    runPass(config(), result);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.page.doneCommands, 1);
    EXPECT_EQ(result.page.stepsTaken, 1);
    EXPECT_FALSE(result.archiveFailure);
    EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, uninstallKey())) << "registered before error.log";
    ASSERT_NE(config().installLog(), nullptr);
    // setup.log is listed even though no file has been written yet. error.log would be entered
    // only once it exists.
    EXPECT_EQ(config().installLog()->entries(InstallLog::AppFiles), Texts{appDir() + "\\setup.log"})
        << "error.log is not listed when it could not be written";
}

// A folder where error.log must go: the pass's report names the file it could not create, and
// does not blame a full disk.
TEST_F(InstallPassTest, ErrorLogBlockedByAFolderIsReportedAsNotOpened) {
    const std::string zip = storedZip({{"unused.txt", "x"}});
    load(ini({"[REGISTRY_ENTRIES]", "key,hklm,Software\\X"}), &zip);
    const std::string errorLog = appDir() + "\\error.log";
    // AppDir has to exist first, because CreateDirectoryA makes only the last level of a path.
    ASSERT_TRUE(::CreateDirectoryA(appDir().c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA(errorLog.c_str(), nullptr));
    PassResult result;
    runPass(config(), result);
    ASSERT_TRUE(result.finished);
    // Unlike the missing archive, this failure arrives in passFailure.
    ASSERT_TRUE(result.passFailure);
    try {
        std::rethrow_exception(result.passFailure);
    } catch (const FileException& e) {
        EXPECT_EQ(e.kind(), FileCannotOpen);
        EXPECT_STREQ(e.kindText(), "Can not open file");
        // Here the exception names the full path, where a missing setup.zip is reported by its
        // bare name.
        EXPECT_EQ(e.path(), errorLog);
    } catch (...) {
        ADD_FAILURE() << "the pass ended with another error";
    }
    ::RemoveDirectoryA(errorLog.c_str());
}

}  // namespace
