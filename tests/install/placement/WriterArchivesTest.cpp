// Archives as the common zip writers make them (fixtures/make_writer_archives.py): every member is
// either installed byte for byte with its DOS date-time, or, when its method cannot be decoded or
// it is encrypted, not installed at all: nothing placed, logged or counted, and an installed file
// of that name left exactly as it was.
#include "install/FileRecordHandler.h"
#include "install/log/InstallLog.h"

#include "common/SharedDllCounter.h"

#include "PlacementTestSupport.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One tab-separated row of cases.txt. source names the fixture file whose bytes a placed member
// must equal.
struct WriterCase {
    std::string archive, member, source;
    bool placed;
    int year, month, day, hour, minute, second;  // the member's DOS date-time
};

// Reads the rows in file order. A list that cannot be opened gives an empty vector, since the
// first getline fails; the test's size check turns that into a failure.
std::vector<WriterCase> writerCases() {
    std::vector<WriterCase> cases;
    std::ifstream list(fixture("writers\\cases.txt"));
    for (std::string line; std::getline(list, line);) {
        std::istringstream fields(line);
        WriterCase c;
        std::string expectation;
        // The four texts end at a tab, so an archive or member name may contain spaces; the six
        // numbers after them are split at white space.
        std::getline(fields, c.archive, '\t');
        std::getline(fields, c.member, '\t');
        std::getline(fields, expectation, '\t');
        std::getline(fields, c.source, '\t');
        fields >> c.year >> c.month >> c.day >> c.hour >> c.minute >> c.second;
        c.placed = expectation == "placed";
        cases.push_back(c);
    }
    return cases;
}

// Compares whole strings, case included, so a path logged with another spelling does not count as
// found.
bool isLogged(const InstallLog& log, const std::string& path) {
    const auto& files = log.entries(InstallLog::AppFiles);
    return std::find(files.begin(), files.end(), path) != files.end();
}

// The key of the shared counts, made for the test when the prefix has none and removed again.
class SharedCountsKey {
public:
    SharedCountsKey() {
        // Opens the key when it exists and creates it otherwise. disposition_ records which, and
        // the destructor deletes the key only in the second case, so counts that were there before
        // stay.
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, kPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                        &disposition_);
    }
    ~SharedCountsKey() {
        if (key_) RegCloseKey(key_);
        if (disposition_ == REG_CREATED_NEW_KEY) RegDeleteKeyA(HKEY_LOCAL_MACHINE, kPath);
    }
    SharedCountsKey(const SharedCountsKey&) = delete;
    SharedCountsKey& operator=(const SharedCountsKey&) = delete;
    bool open() const { return key_ != nullptr; }

private:
    static constexpr const char* kPath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
    HKEY key_ = nullptr;
    DWORD disposition_ = 0;
};

TEST(WriterArchives, EachMemberExactOrAbsent) {
    SharedCountsKey counts;
    ASSERT_TRUE(counts.open());
    const std::vector<WriterCase> cases = writerCases();
    ASSERT_GE(cases.size(), 20u) << "the case list of the writer archives is missing";
    int placed = 0, absent = 0;
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.archive + " member " + c.member);
        // An empty expectation would also match an empty output file, so it is refused before
        // anything is installed.
        const std::string expected = readFile(fixture("writers\\" + c.source));
        ASSERT_FALSE(expected.empty());
        const unsigned long long dosTime =
            dosTimeAsUtc(c.year, c.month, c.day, c.hour, c.minute, c.second);

        TempFolder temp;
        const std::string fresh = temp.path() + "\\fresh.out";
        const std::string installed = temp.path() + "\\installed.out";
        writeFile(installed, "installed before");
        const unsigned long long installedTime = lastWriteTime(installed);
        // Read-only serves both outcomes: a placed member has to replace a read-only file, and an
        // absent one has to leave the attribute set.
        SetFileAttributesA(installed.c_str(), FILE_ATTRIBUTE_READONLY);

        InstallLog log(temp.path(), false);
        {
            // The block ends the handler's life before the checks, so they see the folder, log and
            // counts after its destructor has run.
            FileRecordHandler files(log, nullptr, FieldExpander(),
                                    fixture("writers\\" + c.archive));
            files.process("x," + c.member + "," + fresh + ",4,0");
            files.process("x," + c.member + "," + installed + ",4,0");
        }
        // A placed member was counted once (the decrement finds 1); the counts go again at once.
        const long freshCount = SharedDllCounter::decrement(fresh);
        // decrement gives 0 for a count of 1 and -1 where there was no count, which is how the
        // branches below tell the outcomes apart.
        const long installedCount = SharedDllCounter::decrement(installed);
        SharedDllCounter::remove(fresh);
        SharedDllCounter::remove(installed);
        // Read before the next line clears it. The attribute is cleared because Windows refuses to
        // delete a read-only file, and the folder is to be removed at the end of the round.
        const DWORD attributes = GetFileAttributesA(installed.c_str());
        SetFileAttributesA(installed.c_str(), FILE_ATTRIBUTE_NORMAL);

        // The listing order is not relied on, so the names are sorted. Comparing the whole list
        // also reveals an extra file left in the folder.
        std::vector<std::string> present = filesIn(temp.path());
        std::sort(present.begin(), present.end());
        if (c.placed) {
            ++placed;
            for (const std::string& path : {fresh, installed}) {
                SCOPED_TRACE(path);
                EXPECT_EQ(expected, readFile(path));
                EXPECT_EQ(dosTime, lastWriteTime(path)) << "not the member's DOS date-time";
                EXPECT_EQ(dosTime, creationTime(path));
                EXPECT_TRUE(isLogged(log, path));
            }
            EXPECT_EQ(0, freshCount);
            EXPECT_EQ(0, installedCount);
            EXPECT_EQ((std::vector<std::string>{"fresh.out", "installed.out"}), present);
        } else {
            ++absent;
            EXPECT_FALSE(fileExists(fresh)) << "an undecodable member was placed";
            EXPECT_EQ("installed before", readFile(installed));
            EXPECT_EQ(installedTime, lastWriteTime(installed));
            EXPECT_TRUE(attributes & FILE_ATTRIBUTE_READONLY) << "the installed file was touched";
            EXPECT_FALSE(isLogged(log, fresh));
            EXPECT_FALSE(isLogged(log, installed));
            EXPECT_EQ(-1, freshCount) << "a member not placed was counted";
            EXPECT_EQ(-1, installedCount) << "a member not placed was counted";
            EXPECT_EQ(std::vector<std::string>{"installed.out"}, present);
        }
    }
    EXPECT_GT(placed, 0);
    EXPECT_GT(absent, 0);
}

}  // namespace
