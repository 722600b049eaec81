// Damage every byte of a small archive in turn and place its members each time: whatever
// minizip makes of the damage, every file the log lists holds exactly the member's bytes, and
// every file it does not list is as it was before.
#include "install/FileRecordHandler.h"
#include "install/log/InstallLog.h"

#include "common/FileException.h"

#include "PlacementTestSupport.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(DamageSweep, LogAndDiskAgreeForEveryDamagedByte) {
    struct Member {
        const char* name;
        std::string bytes;
        bool existing;  // a file of that name is installed already
    };
    std::string two;
    for (int i = 0; i < 12; ++i) two += "two: compressed ";
    std::string three;
    for (int i = 0; i < 40; ++i) three += static_cast<char>(i);
    const Member members[] = {
        {"one.txt", "one: stored, not compressed", true},
        {"two.txt", two, false},
        {"three.txt", three, true},
    };
    const std::string pristine = readFile(fixture("small.zip"));
    ASSERT_GT(pristine.size(), 200u);

    TempFolder temp;
    const std::string archive = temp.path() + "\\damaged.zip";
    const std::string dir = temp.path() + "\\app";
    int placedSomething = 0, refusedSomething = 0, unopenable = 0;
    for (std::size_t offset = 0; offset < pristine.size(); ++offset) {
        SCOPED_TRACE(testing::Message() << "byte " << offset << " damaged");
        std::string damaged = pristine;
        damaged[offset] = static_cast<char>(damaged[offset] ^ 0x41);
        writeFile(archive, damaged);
        CreateDirectoryA(dir.c_str(), nullptr);
        for (const Member& m : members) {
            const std::string path = dir + "\\" + m.name;
            DeleteFileA(path.c_str());
            if (m.existing) writeFile(path, "installed before");
        }

        InstallLog log(dir, false);
        try {
            FileRecordHandler files(log, nullptr, FieldExpander(), archive);
            for (const Member& m : members)
                files.process(std::string("x,") + m.name + "," + dir + "\\" + m.name);
        } catch (const FileException&) {
            ++unopenable;
        }

        const auto& logged = log.entries(InstallLog::AppFiles);
        for (const Member& m : members) {
            const std::string path = dir + "\\" + m.name;
            if (std::find(logged.begin(), logged.end(), path) != logged.end()) {
                ++placedSomething;
                ASSERT_EQ(m.bytes, readFile(path)) << m.name << " was logged with other bytes";
            } else {
                ++refusedSomething;
                if (m.existing)
                    ASSERT_EQ("installed before", readFile(path)) << m.name << " was damaged";
                else
                    ASSERT_FALSE(fileExists(path)) << m.name << " was left although not logged";
            }
        }
        std::vector<std::string> present = filesIn(dir);
        ASSERT_LE(present.size(), 3u) << "a temporary copy was left behind";
    }
    // The sweep must have seen both outcomes, or it tested nothing.
    EXPECT_GT(placedSomething, 0);
    EXPECT_GT(refusedSomething, 0);
    EXPECT_GT(unopenable, 0);
}

}  // namespace
