// The removal under faults and edited logs: a removal ended part-way and run again, folders that
// are already gone, NUL bytes in key lines, file types below HKCR, libraries that other programs
// still use, and a program before removal whose folder holds a comma.
#include <gtest/gtest.h>

#include "tests/uninstall/UninstallTestSupport.h"
#include "uninstall/UninstallIds.h"

namespace {

using namespace untest;
using namespace std::string_literals;

const char kUnregisteredKey[] = "Software\\PebrixTests\\UnregisteredLibraries";

class RemovalUnderFaults : public ::testing::Test {
protected:
    RemovalUnderFaults() : root_("unfault") {
        app_ = root_.path() + "\\Fault App\\";
        fixture::makeFolders(app_);
    }

    std::string file(const std::string& path) {
        fixture::writeFile(path, "content of " + path);
        return path;
    }
    std::string key(const std::string& below) { return reg_.subKey() + "\\" + below; }
    std::string appFolder() const { return app_.substr(0, app_.size() - 1); }

    // Runs the uninstaller on the application folder to its end and clicks OK; the closing
    // text, or "<no end>" when the walk did not end.
    std::string removeAll(bool* detailsEnabled = nullptr, const std::string& screenshot = "") {
        CopyRun run(app_);
        HWND removal = confirmAndWaitForRemoval(run.process());
        if (removal == nullptr || !waitForRemovalEnd(removal)) {
            ADD_FAILURE() << ui::describeWindows(run.process().id());
            return "<no end>";
        }
        if (!screenshot.empty()) ui::saveScreenshot(removal, screenshot);
        const std::string closing = ui::controlText(removal, IDC_UN_CLOSING_TEXT);
        if (detailsEnabled) *detailsEnabled = ui::isEnabled(removal, IDC_UN_DETAILS);
        EXPECT_EQ(finishRemoval(run, removal), 0u);
        return closing;
    }

    fixture::TempDir root_;
    std::string app_;
    fixture::TestRegKey reg_;
};

// Ended by force after a chosen stage, the removal leaves its log and its program in place, so
// a second run removes what the first one did not reach: the folders and every key, the
// product's entry in the list of installed programs among them.
TEST_F(RemovalUnderFaults, RemovalEndedPartWayCanBeRunAgainToTheEnd) {
    struct Case {
        const char* name;
        int checkMark;  // the stage whose check mark ends the first run
    };
    const Case cases[] = {{"after the application files", IDC_UN_CHECK3},
                          {"after the application folders", IDC_UN_CHECK5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string game = file(app_ + "game.exe");
        const std::string deep = file(app_ + "Data\\deep.dat");
        const std::string program = file(app_ + "uninstall.exe");
        LogFixture log;
        log.appFiles = {deep, game, program, app_ + "setup.log"};
        log.appDirs = {app_ + "Data", appFolder()};
        // Enough keys that the walk is still deleting them when the first run is ended.
        for (int i = 0; i < 15; ++i) {
            fixture::setRegString(HKEY_CURRENT_USER, key("K" + std::to_string(i)), "v", "x");
            log.regEntries.push_back("HKCU," + key("K" + std::to_string(i)));
        }
        fixture::setRegString(HKEY_CURRENT_USER, key("Entry"), "DisplayName", "Fairway Test");
        log.regEntries.push_back("HKCU," + key("Entry"));
        log.write(app_);

        {
            CopyRun run(app_);
            HWND removal = confirmAndWaitForRemoval(run.process());
            ASSERT_NE(removal, nullptr) << ui::describeWindows(run.process().id());
            ASSERT_TRUE(ui::waitForVisible(removal, c.checkMark, true));
            run.process().kill();
        }
        ASSERT_TRUE(fixture::regKeyExists(HKEY_CURRENT_USER, key("Entry")))
            << "the first run was to end before the registry stage did";
        EXPECT_FALSE(fixture::fileExists(game));
        EXPECT_TRUE(fixture::fileExists(app_ + "setup.log"));
        EXPECT_TRUE(fixture::fileExists(program));

        EXPECT_EQ(removeAll(nullptr, "uninstall-removal-run-again"), kAllRemoved);
        EXPECT_FALSE(fixture::folderExists(appFolder()));
        EXPECT_FALSE(fixture::regKeyExists(HKEY_CURRENT_USER, key("Entry")));
        EXPECT_FALSE(fixture::regKeyExists(HKEY_CURRENT_USER, key("K0")));
        fixture::makeFolders(app_);
    }
}

TEST_F(RemovalUnderFaults, FoldersAlreadyGoneCountAsRemoved) {
    LogFixture log;
    log.appFiles = {app_ + "setup.log"};
    log.appFolders = {root_.path() + "\\Menu\\Deleted By The User"};
    log.appDirs = {app_ + "Gone\\Sub", app_ + "Gone", appFolder()};
    log.write(app_);
    bool details = true;
    EXPECT_EQ(removeAll(&details), kAllRemoved);
    EXPECT_FALSE(details) << "nothing is listed";
    EXPECT_FALSE(fixture::folderExists(appFolder()));
}

// An edited log with a NUL byte in a key line: the guards see the key the system would delete.
TEST_F(RemovalUnderFaults, KeyGuardsDecideOnTheTextTheSystemReceives) {
    for (const char* below : {"Decoy\\Software", "Kept", "Gone"})
        fixture::setRegString(HKEY_CURRENT_USER, key(below), "v", "x");
    LogFixture log;
    log.appFiles = {app_ + "setup.log"};
    log.regEntries = {"HKCU," + key("Decoy\\Software") + "\0x"s, "HKCU," + key("Kept\\") + "\0x"s,
                      "HKCU," + key("Gone") + "\0junk"s};
    log.write(app_);
    EXPECT_EQ(removeAll(), kAllRemoved);
    EXPECT_TRUE(fixture::regKeyExists(HKEY_CURRENT_USER, key("Decoy\\Software")));
    EXPECT_TRUE(fixture::regKeyExists(HKEY_CURRENT_USER, key("Kept")));
    EXPECT_FALSE(fixture::regKeyExists(HKEY_CURRENT_USER, key("Gone")))
        << "the key the system receives is an ordinary one";
}

// The keys of file types, as setup records them. Extension and program keys directly below
// HKCR go when nothing else lives below them; an extension only while it still names a program
// identifier of the same log.
TEST_F(RemovalUnderFaults, FileTypeKeysBelowTheClassesRoot) {
    const std::string tag = std::to_string(GetCurrentProcessId());
    struct Type {
        std::string extension, programId, extensionValue;
        bool recordProgramId;
        bool extensionStays;
        const char* why;
    };
    const Type types[] = {
        {".fwa" + tag, "Fairway.A" + tag, "Fairway.A" + tag, true, false, "its own"},
        {".fwb" + tag, "Fairway.B" + tag, "Other.Program", true, true, "taken by another"},
        {".fwc" + tag, "Fairway.C" + tag, "Fairway.C" + tag, true, true, "has a subkey"},
        {".fwd" + tag, "Fairway.D" + tag, "Fairway.D" + tag, false, true, "not the log's"},
    };
    struct Cleanup {
        const Type* begin;
        const Type* end;
        ~Cleanup() {
            for (const Type* t = begin; t != end; ++t) {
                fixture::deleteRegTree(HKEY_CLASSES_ROOT, t->extension);
                fixture::deleteRegTree(HKEY_CLASSES_ROOT, t->programId);
            }
        }
    } cleanup{std::begin(types), std::end(types)};

    LogFixture log;
    log.appFiles = {app_ + "setup.log"};
    for (const Type& t : types) {
        const std::string command = t.programId + "\\shell\\open\\command";
        fixture::setRegString(HKEY_CLASSES_ROOT, t.extension, "", t.extensionValue);
        fixture::setRegString(HKEY_CLASSES_ROOT, t.programId, "", "Fairway course");
        fixture::setRegString(HKEY_CLASSES_ROOT, command, "", "\"game.exe\" \"%1\"");
        fixture::setRegString(HKEY_CLASSES_ROOT, t.programId + "\\DefaultIcon", "", "game.ico");
        // Newest first, as setup writes them.
        for (const std::string& made : {t.programId + "\\DefaultIcon", command,
                                        t.programId + "\\shell\\open", t.programId + "\\shell"})
            log.regEntries.push_back("HKCR," + made);
        if (t.recordProgramId) log.regEntries.push_back("HKCR," + t.programId);
        log.regEntries.push_back("HKCR," + t.extension);
    }
    fixture::setRegString(HKEY_CLASSES_ROOT, types[2].extension + "\\OpenWithProgids", "x", "");
    log.write(app_);

    EXPECT_EQ(removeAll(), kAllRemoved);
    for (const Type& t : types) {
        SCOPED_TRACE(t.why);
        EXPECT_EQ(fixture::regKeyExists(HKEY_CLASSES_ROOT, t.extension), t.extensionStays);
        EXPECT_FALSE(fixture::regKeyExists(HKEY_CLASSES_ROOT, t.programId + "\\shell"));
        EXPECT_EQ(fixture::regKeyExists(HKEY_CLASSES_ROOT, t.programId), !t.recordProgramId);
    }
}

// ProdA and ProdB share a registered library: removing ProdA must leave ProdB's registration.
// A shared library is unregistered only when this removal deletes it, just before it does, and
// a library the log does not list as one of its files never.
TEST_F(RemovalUnderFaults, LibrariesAreUnregisteredOnlyWhenThisRemovalDeletesThem) {
    fixture::deleteRegTree(HKEY_CURRENT_USER, kUnregisteredKey);
    SharedDllsKey shared;
    const std::string common = root_.path() + "\\Common";
    auto probe = [](const std::string& folder, const std::string& name) {
        return copyBuildFile("tests/uninstall/uninstall_named_probe.dll", folder, name);
    };
    const std::string own = probe(appFolder(), "own.dll");
    const std::string stillUsed = probe(common, "stillused.dll");
    const std::string answeredYes = probe(common, "answeredyes.dll");
    const std::string answeredNo = probe(common, "answeredno.dll");
    const std::string uncounted = probe(common, "uncounted.dll");
    const std::string foreign = probe(root_.path() + "\\System", "foreign.dll");
    shared.setCount(stillUsed, 2);
    shared.setCount(answeredYes, 1);
    shared.setCount(answeredNo, 1);
    auto unregistered = [](const char* name) {
        return fixture::regValueExists(HKEY_CURRENT_USER, kUnregisteredKey, name);
    };

    LogFixture log;
    log.sharedFiles = {stillUsed, answeredYes, answeredNo, uncounted};
    log.appFiles = {own, app_ + "setup.log"};
    log.regDlls = {foreign, own, stillUsed, answeredYes, answeredNo, uncounted};
    log.write(app_);

    CopyRun run(app_);
    HWND removal = confirmAndWaitForRemoval(run.process());
    ASSERT_NE(removal, nullptr);
    HWND prompt = ui::waitForDialog(kSharedTitle, run.process().id());
    ASSERT_NE(prompt, nullptr) << ui::describeWindows(run.process().id());
    EXPECT_TRUE(unregistered("own.dll")) << "an application library goes before the files";
    EXPECT_FALSE(unregistered("stillused.dll"));
    EXPECT_FALSE(unregistered("answeredyes.dll")) << "not before the answer";
    ui::clickButton(prompt, IDC_UN_YES);
    ASSERT_TRUE(ui::waitForWindowGone(prompt));
    prompt = ui::waitForDialog(kSharedTitle, run.process().id());
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(unregistered("answeredyes.dll")) << "at the point of its removal";
    ui::clickButton(prompt, IDC_UN_NO);
    ASSERT_TRUE(waitForRemovalEnd(removal));
    EXPECT_EQ(finishRemoval(run, removal), 0u);

    EXPECT_TRUE(unregistered("uncounted.dll")) << "deleted without a count, so unregistered";
    for (const char* kept : {"stillused.dll", "answeredno.dll", "foreign.dll"})
        EXPECT_FALSE(unregistered(kept)) << kept;
    EXPECT_TRUE(fixture::fileExists(stillUsed));
    EXPECT_TRUE(fixture::fileExists(answeredNo));
    EXPECT_TRUE(fixture::fileExists(foreign));
    EXPECT_FALSE(fixture::fileExists(answeredYes));
    EXPECT_FALSE(fixture::fileExists(uncounted));
    fixture::deleteRegTree(HKEY_CURRENT_USER, kUnregisteredKey);
}

// setup.log stores the program line expanded: a comma the user typed into the folder is part
// of the program path, and the program still runs, with its path quoted for the blank.
TEST_F(RemovalUnderFaults, ProgramBeforeRemovalInAFolderWithAComma) {
    const std::string probe = copyBuildFile("tests/uninstall/uninstall_command_probe.exe",
                                            root_.path() + "\\Acme, Tools\\Widget", "probe.exe");
    const std::string output = root_.path() + "\\before.txt";
    LogFixture log;
    log.appFiles = {app_ + "setup.log"};
    log.beforeUninstall = probe + "," + output + ",,0,0,0";
    log.write(app_);
    EXPECT_EQ(removeAll(), kAllRemoved);
    EXPECT_EQ(fixture::readFile(output).value_or("<not run>"), "\"" + probe + "\" " + output);
}

}  // namespace
