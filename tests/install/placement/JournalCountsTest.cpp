// The journal of a run ended while it placed a counted shared file: which counts that run left
// unraised, and the replay that raises them exactly once.
#include "install/log/InstallLog.h"
#include "install/log/Journal.h"

#include "PlacementTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kDll = "C:\\Common\\golf.dll";

TEST(JournalCounts, CountsLeftUnraisedByWhereTheRunEnded) {
    const std::string counting = journal::countingLine(kDll);
    const std::string counted = journal::countedLine(kDll);
    const std::string shared = journal::line("SHAREDFILES", kDll);
    const std::vector<std::string> none, one = {kDll};
    const struct {
        const char* ended;
        std::string journal;
        std::vector<std::string> missing;
    } cases[] = {
        {"before the entry: nothing lists the file", counting, none},
        {"between the entry and the count", counting + shared, one},
        {"after the count", counting + shared + counted, none},
        {"listed as a system file", counting + journal::line("STDFILES", kDll), one},
        {"a second record of the file, before its count", counting + shared + counted + counting,
         one},
        {"two records, neither counted", counting + shared + counting, {kDll, kDll}},
        {"a [COMMON] text is no entry", counting + journal::line("COMMON", kDll), none},
        // Safe side: a torn mark may have followed the raise, yet counting twice keeps the file.
        {"while writing the mark", counting + shared + counted.substr(0, 12), one},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.missing, journal::countsNotRaised(c.journal)) << "ended " << c.ended;
}

// The writer's own order: the mark comes before the entry, the second mark after the count, and
// the finished setup.log holds neither.
TEST(JournalCounts, InstallLogMarksAroundTheCount) {
    TempFolder folder;
    InstallLog log(folder.appDir(), false);
    const std::string journalPath = journal::pathFor(log.targetPath());
    log.keepJournal();
    log.setCategory(LogCategory::Shared);
    log.aboutToCount(kDll);
    log.aboutToMake(LogKind::File, kDll);
    EXPECT_EQ(std::vector<std::string>{kDll}, journal::countsNotRaised(readFile(journalPath)));
    log.add(LogKind::File, kDll);
    log.counted(kDll);
    EXPECT_TRUE(journal::countsNotRaised(readFile(journalPath)).empty());

    log.write();
    EXPECT_EQ(std::string::npos, readFile(log.targetPath()).find("COUNT"));
    EXPECT_EQ(std::string::npos, journal::merge("", readFile(journalPath)).find("COUNT"));
}

TEST(JournalCounts, ReplayRaisesEachMissingCountOnce) {
    TempFolder folder;
    const std::string path = folder.path() + kSep + "setup.journal";
    const std::string other = "C:\\Common\\par.dll";
    // Ended inside its last line, which the replay's mark must not run into.
    writeFile(path, journal::countingLine(kDll) + journal::line("SHAREDFILES", kDll) +
                        journal::countingLine(other) + journal::line("SHAREDFILES", other) +
                        journal::countedLine(other) + "APPFILES=C:\\Gam");
    std::vector<std::string> raised;
    const auto raise = [&raised](const std::string& p) { raised.push_back(p); };
    journal::raiseCountsNotRaised(path, raise);
    EXPECT_EQ(std::vector<std::string>{kDll}, raised);

    // A replay ended after it, and started again, raises nothing more.
    journal::raiseCountsNotRaised(path, raise);
    EXPECT_EQ(std::vector<std::string>{kDll}, raised);
    EXPECT_EQ("[COMMON]\r\n[SHAREDFILES]\r\n" + other + "\r\n" + kDll +
                  "\r\n[STDFILES]\r\n[APPFILES]\r\n[APPFOLDERS]\r\n[APPDIR]\r\n[REGENTRY]\r\n"
                  "[REGDLLS]\r\n[RUNAPPS]\r\n",
              journal::merge("", readFile(path)));
}

}  // namespace
