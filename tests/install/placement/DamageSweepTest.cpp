// Damage a small archive in every way of a sweep and place its members each time: every byte in
// turn, and each member's recorded size lengthened so its data ends short. Whatever minizip makes
// of the damage, every file the log lists holds exactly the member's bytes, every file it does
// not list is as it was before, and a member with short data is never listed.
#include "install/FileRecordHandler.h"
#include "install/log/InstallLog.h"

#include "common/FileException.h"

#include "PlacementTestSupport.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

unsigned readLe(const std::string& bytes, std::size_t at, int width) {
    unsigned value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

void writeLe32(std::string& bytes, std::size_t at, unsigned value) {
    for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>(value >> (8 * i));
}

// The archive with the member's uncompressed size raised by extra in its central directory entry
// and its local header alike, as damage to a stream's end can make it: the headers agree, but the
// data ends early.
std::string withLongerRecordedSize(std::string zip, const std::string& member, unsigned extra) {
    const std::size_t end = zip.rfind("PK\x05\x06");
    std::size_t entry = readLe(zip, end + 16, 4);
    for (unsigned left = readLe(zip, end + 10, 2); left > 0; --left) {
        const unsigned nameLength = readLe(zip, entry + 28, 2);
        if (zip.compare(entry + 46, nameLength, member) == 0) {
            const std::size_t local = readLe(zip, entry + 42, 4);
            writeLe32(zip, entry + 24, readLe(zip, entry + 24, 4) + extra);
            writeLe32(zip, local + 22, readLe(zip, local + 22, 4) + extra);
            return zip;
        }
        entry += 46 + nameLength + readLe(zip, entry + 30, 2) + readLe(zip, entry + 32, 2);
    }
    ADD_FAILURE() << member << " is not in the archive";
    return zip;
}

TEST(DamageSweep, LogAndDiskAgreeForEveryDamage) {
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

    struct Damage {
        std::string what;
        std::string archive;
        const char* shortMember;  // the member whose data now ends short, or null
    };
    std::vector<Damage> damages;
    for (std::size_t offset = 0; offset < pristine.size(); ++offset) {
        std::string damaged = pristine;
        damaged[offset] = static_cast<char>(damaged[offset] ^ 0x41);
        damages.push_back({"byte " + std::to_string(offset) + " damaged", damaged, nullptr});
    }
    for (const Member& m : members)
        for (unsigned extra : {1u, 1000u, 0x10000u})
            damages.push_back(
                {std::string(m.name) + " recorded " + std::to_string(extra) + " bytes longer",
                 withLongerRecordedSize(pristine, m.name, extra), m.name});

    TempFolder temp;
    const std::string archive = temp.path() + "\\damaged.zip";
    const std::string dir = temp.path() + "\\app";
    int placedSomething = 0, refusedSomething = 0, unopenable = 0;
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        writeFile(archive, damage.archive);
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
                ASSERT_FALSE(damage.shortMember && std::string(damage.shortMember) == m.name)
                    << m.name << " was logged although its data ends short";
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
