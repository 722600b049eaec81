// What an installation may leave in its folders besides what setup.log lists, and what the
// removal does with it: setup's own temporaries from an ended run, a journal of an ended run,
// and files that are in use while the uninstaller runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "install/log/InstallLog.h"
#include "tests/uninstall/UninstallTestSupport.h"

namespace {

using namespace untest;

class LeftBehind : public ::testing::Test {
protected:
    LeftBehind() : root_("unleft"), temp_("unlefttemp") {
        app_ = root_.path() + "\\Left App\\";
        fixture::makeFolders(app_ + "Data");
        program_ = copyBuildFile("uninstall/uninstall.exe", appFolder(), "uninstall.exe");
    }
    ~LeftBehind() override {
        for (const std::string& path : pendingDeletions())
            if (path.compare(0, root_.path().size(), root_.path()) == 0 ||
                path.compare(0, temp_.path().size(), temp_.path()) == 0)
                forgetPendingRename(path);
    }

    std::string appFolder() const { return app_.substr(0, app_.size() - 1); }
    std::string file(const std::string& path, const std::string& bytes = "data") {
        fixture::writeFile(path, bytes);
        return path;
    }
    // The log of an application folder with Data below it, listing files and the two folders.
    void writeLog(std::vector<std::string> files) {
        LogFixture log;
        files.push_back(program_);
        files.push_back(app_ + "setup.log");
        log.appFiles = files;
        log.appDirs = {app_ + "Data", appFolder()};
        log.write(app_);
    }
    // The silent removal as a deployment tool runs it; its exit code, and the details it wrote.
    DWORD removeSilently(std::string& details) {
        ui::Process removal = ui::Process::start(ui::quoteArgument(program_) + " /S", "",
                                                 {{"TMP", temp_.path()}, {"TEMP", temp_.path()}});
        const std::optional<DWORD> code = removal.waitForExit(ui::Ms(60000));
        EXPECT_TRUE(code.has_value()) << "the uninstaller still runs";
        details = fixture::readFile(temp_.file("uninstall-details.txt")).value_or("");
        return code.value_or(0xFFFF);
    }
    bool pending(const std::string& path) {
        const std::vector<std::string> all = pendingDeletions();
        return std::find_if(all.begin(), all.end(), [&](const std::string& p) {
                   return lstrcmpiA(p.c_str(), path.c_str()) == 0;
               }) != all.end();
    }

    fixture::TempDir root_, temp_;
    std::string app_, program_;
};

// An ended run of setup leaves its temporaries (~st....tmp) in the folders it wrote to; they are
// part of the installation and go with the folders. A user's file that only looks similar stays.
TEST_F(LeftBehind, SetupTemporariesGoWithTheirFolders) {
    const std::string game = file(app_ + "game.exe");
    const std::string member = file(app_ + "Data\\~st4F2A.tmp", std::string(100000, 'x'));
    const std::string logTemporary = file(app_ + "~stsetup.log.tmp");
    writeLog({game});

    std::string details;
    EXPECT_EQ(removeSilently(details), 0u) << details;
    EXPECT_FALSE(fixture::fileExists(member));
    EXPECT_FALSE(fixture::fileExists(logTemporary));
    EXPECT_FALSE(fixture::folderExists(app_ + "Data"));
    EXPECT_FALSE(fixture::folderExists(appFolder()));

    // The same with a file of the user's beside them: it and its folder stay.
    fixture::makeFolders(app_ + "Data");
    program_ = copyBuildFile("uninstall/uninstall.exe", appFolder(), "uninstall.exe");
    const std::string leftover = file(app_ + "Data\\~st77.tmp");
    const std::string mine = file(app_ + "Data\\~stamps.txt");
    writeLog({});
    EXPECT_EQ(removeSilently(details), 1u);
    EXPECT_FALSE(fixture::fileExists(leftover));
    EXPECT_TRUE(fixture::fileExists(mine));
    EXPECT_NE(details.find("\"" + app_ + "Data\""), std::string::npos) << details;
}

// A file in use cannot be deleted now: it is deleted at the next restart, with the folders that
// hold nothing else, and the details say so. A folder that also holds a file of the user's is
// listed as before and stays.
TEST_F(LeftBehind, FileInUseGoesAtTheRestartWithItsFolder) {
    const std::string held = file(app_ + "Data\\running.exe");
    const std::string game = file(app_ + "game.exe");
    fixture::makeFolders(app_ + "Logs");
    const std::string mine = file(app_ + "Logs\\mine.txt");
    const std::string heldToo = file(app_ + "Logs\\today.log");
    LogFixture log;
    log.appFiles = {held, heldToo, game, program_, app_ + "setup.log"};
    log.appDirs = {app_ + "Logs", app_ + "Data", appFolder()};
    log.write(app_);

    std::string details;
    {
        HeldFile holding(held);
        HeldFile holdingToo(heldToo);
        EXPECT_EQ(removeSilently(details), 1u);
    }
    const std::string atRestart = " (deleted at the next restart)";
    for (const std::string& path : {held, heldToo}) {
        EXPECT_TRUE(pending(path)) << path;
        EXPECT_NE(details.find(std::string(kFileNotDeleted) + " \"" + path + "\"" + atRestart),
                  std::string::npos)
            << details;
    }
    EXPECT_TRUE(pending(app_ + "Data"));
    EXPECT_NE(details.find(std::string(kFolderNotRemoved) + " \"" + app_ + "Data\"" + atRestart),
              std::string::npos)
        << details;
    // Logs holds the user's file, and so the application folder holds it too.
    EXPECT_FALSE(pending(app_ + "Logs"));
    EXPECT_FALSE(pending(appFolder()));
    EXPECT_NE(details.find(std::string(kFolderNotRemoved) + " \"" + app_ + "Logs\"\r\n"),
              std::string::npos)
        << details;
    EXPECT_FALSE(fixture::fileExists(game));
    EXPECT_TRUE(fixture::fileExists(mine));
}

// Setup ended after it listed a shared file in its journal and before it raised the file's count,
// which another product's count of 1 holds: the removal must leave that count and the file.
// Merged as it stands, the journal would lower the other product's count to 0 and offer the
// file for deletion. A run ended after the count takes back only its own.
TEST_F(LeftBehind, SharedCountAnEndedSetupDidNotRaiseIsNotLowered) {
    for (const bool raised : {false, true}) {
        SCOPED_TRACE(raised ? "ended after the count" : "ended before the count");
        const std::string dll = file(app_ + "Data\\golf.dll");
        writeLog({});
        SharedDllsKey shared;
        shared.setCount(dll, raised ? 2 : 1);
        {
            // The journal exactly as setup's log writes it; the log is never written.
            InstallLog journaled(appFolder(), false);
            journaled.keepJournal();
            journaled.setCategory(LogCategory::Shared);
            journaled.aboutToCount(dll);
            journaled.aboutToMake(LogKind::File, dll);
            journaled.add(LogKind::File, dll);
            if (raised) journaled.counted(dll);
        }
        ASSERT_TRUE(fixture::fileExists(app_ + "setup.journal"));

        std::string details;
        removeSilently(details);
        EXPECT_EQ(shared.count(dll), 1) << details;
        EXPECT_TRUE(fixture::fileExists(dll));
        EXPECT_FALSE(fixture::fileExists(app_ + "setup.journal"));
        // The next round starts from an installed folder again.
        fixture::makeFolders(app_ + "Data");
        program_ = copyBuildFile("uninstall/uninstall.exe", appFolder(), "uninstall.exe");
    }
}

// An application file counted as shared is listed with the shared files too: the removal lowers
// its count and keeps it while another program still counts it, and the application files' stage
// leaves that decision alone.
TEST_F(LeftBehind, ApplicationFileCountedAsSharedGoesByItsCount) {
    const struct {
        const char* counted;
        long before;  // -1: no count kept
        bool kept;
        long after;
    } cases[] = {
        {"also by another program", 2, true, 1},
        {"nowhere", -1, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counted);
        const std::string dll = file(app_ + "golf.dll");
        LogFixture log;
        log.sharedFiles = {dll};
        log.appFiles = {dll, program_, app_ + "setup.log"};
        log.appDirs = {app_ + "Data", appFolder()};
        log.write(app_);
        SharedDllsKey shared;
        if (c.before >= 0) shared.setCount(dll, static_cast<DWORD>(c.before));

        std::string details;
        removeSilently(details);
        EXPECT_EQ(c.kept, fixture::fileExists(dll)) << details;
        EXPECT_EQ(c.after, shared.count(dll));
        EXPECT_FALSE(fixture::fileExists(app_ + "setup.log"));
        fixture::makeFolders(app_ + "Data");
        program_ = copyBuildFile("uninstall/uninstall.exe", appFolder(), "uninstall.exe");
    }
}

}  // namespace
