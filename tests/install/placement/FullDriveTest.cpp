// What a full disk does to the files setup writes: on the small drive, filled to leave less
// room than the next write needs, an earlier file must stay exactly as it was or be replaced
// whole, and what the log says must match what is on disk.
#include "install/FileRecordHandler.h"
#include "install/log/InstallLog.h"

#include "common/FileException.h"

#include "PlacementTestSupport.h"
#include "SmallDrive.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

#define REQUIRE_SMALL_DRIVE(drive) \
    if (!(drive).available()) GTEST_SKIP() << (drive).whyNot()

void addFiles(InstallLog& log, const std::string& folder, int count) {
    log.addCommon("Application_Name=Full Drive");
    for (int i = 0; i < count; ++i) log.add(LogKind::File, folder + "\\file-" + std::to_string(i));
}

// The reinstall's log is longer than the first one and the drive has room for neither whole
// copy: the first log must survive untouched, with no temporary left, and the removal it
// drives would still take away everything it lists.
TEST(FullDrive, SetupLogIsReplacedWholeOrNotAtAll) {
    SmallDrive drive;
    REQUIRE_SMALL_DRIVE(drive);
    const std::string folder = drive.folder();
    const std::string path = folder + "\\setup.log";
    {
        InstallLog earlier(folder, false);
        addFiles(earlier, folder, 1000);
        earlier.write();
    }
    const std::string first = readFile(path);
    ASSERT_GT(first.size(), 20000u);

    InstallLog second(folder, false);
    addFiles(second, folder, 2000);
    ASSERT_TRUE(drive.fillLeaving(first.size() / 2));
    try {
        second.write();
        ADD_FAILURE() << "the write on a full drive reported success";
    } catch (const FileException& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_EQ(e.kind(), 5);
    }
    EXPECT_EQ(readFile(path), first) << "the earlier log was changed";
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"setup.log"});

    drive.emptyFiller();
    second.write();
    EXPECT_EQ(readFile(path), second.render());
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"setup.log"});
}

// An installed file that the rule replaces (rule 3: the archive's copy is later). With room for
// one copy of the member the complete temporary takes the file's place; with less the record is
// skipped and the installed file stays as it was. Never a cut-off file that the log calls placed.
TEST(FullDrive, ReplacedFileIsTheOldOrTheNewOneAndTheLogAgrees) {
    SmallDrive drive;
    REQUIRE_SMALL_DRIVE(drive);
    std::string member;
    {
        TempFolder elsewhere;
        InstallLog log(elsewhere.path(), false);
        FileRecordHandler files(log, nullptr, FieldExpander(), fixture("placement.zip"));
        files.process("x,big.bin," + elsewhere.path() + "\\big.bin");
        member = readFile(elsewhere.path() + "\\big.bin");
    }
    ASSERT_GT(member.size(), 300000u);
    const std::string installed(1024, 'o');

    struct Case {
        const char* name;
        unsigned long long room;
        bool replaced;
    };
    const Case cases[] = {
        {"room for one copy", member.size() * 3 / 2, true},
        {"room for half a copy", member.size() / 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = drive.folder() + "\\" + std::to_string(c.room);
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        const std::string destination = folder + "\\big.bin";
        writeFile(destination, installed);
        setLastWriteTime(destination, dosTimeAsUtc(2000, 1, 1, 0, 0, 0));
        InstallLog log(folder, false);
        {
            FileRecordHandler files(log, nullptr, FieldExpander(), fixture("placement.zip"));
            ASSERT_TRUE(drive.fillLeaving(c.room));
            files.process("x,big.bin," + destination + ",0,3");
            drive.emptyFiller();
        }
        const std::string now = readFile(destination);
        EXPECT_TRUE(now == (c.replaced ? member : installed))
            << "the installed file holds " << now.size() << " bytes";
        const std::vector<std::string>& logged = log.entries(InstallLog::AppFiles);
        EXPECT_EQ(std::find(logged.begin(), logged.end(), destination) != logged.end(), c.replaced);
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{"big.bin"}) << "temporaries left";
    }
}

}  // namespace
