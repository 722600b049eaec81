// Member lookup in setup.zip: every answer, error and current entry matches minizip's own search
// (the behaviour setup has always had), for duplicate names, letter case, long names, a damaged
// directory and an archive of thousands of members.
#include "install/SetupArchive.h"
#include "PlacementTestSupport.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>
#include <unzip.h>

#include <string>
#include <vector>

namespace {

const std::string kLong(251, 'L');  // with ".txt": 255 bytes, the longest name accepted

// What the current entry of the library's own handle holds, or "<fails>".
std::string currentData(unzFile zip) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) return "<fails>";
    char buffer[256];
    const int got = unzReadCurrentFile(zip, buffer, sizeof buffer);
    const int closed = unzCloseCurrentFile(zip);
    return got < 0 || closed != UNZ_OK ? "<fails>" : std::string(buffer, got);
}

// What extracting the archive's current entry gives, or "<fails>".
std::string currentData(SetupArchive& archive, const TempFolder& temp) {
    static int serial = 0;
    const std::string path = temp.path() + "\\out" + std::to_string(serial++);
    return archive.extractCurrent(path) ? readFile(path) : "<fails>";
}

// Runs the lookups in order on a SetupArchive and on a plain minizip handle doing its linear
// search, and compares after each: the result code and what the current entry holds.
void expectSameAsLinearSearch(const std::string& archiveName,
                              const std::vector<std::string>& lookups) {
    TempFolder temp;
    SetupArchive archive;
    archive.open(fixture(archiveName));
    unzFile zip = unzOpen(fixture(archiveName).c_str());
    ASSERT_NE(nullptr, zip);
    for (std::size_t i = 0; i < lookups.size(); ++i) {
        SCOPED_TRACE(archiveName + ", lookup " + std::to_string(i) + " of \"" + lookups[i] + "\"");
        const int expected = unzLocateFile(zip, lookups[i].c_str(), 2);
        EXPECT_EQ(expected == UNZ_OK, archive.locate(lookups[i]));
        EXPECT_EQ(expected, archive.lastError());
        EXPECT_EQ(currentData(zip), currentData(archive, temp));
    }
    unzClose(zip);
}

}  // namespace

TEST(MemberLookup, DuplicateNamesAndLetterCaseFindWhatTheLinearSearchFinds) {
    const std::string embeddedNul("abc\0hidden.txt", 14);
    expectSameAsLinearSearch("duplicates.zip", {
                                                   "readme.txt",
                                                   "README.txt",
                                                   "Readme.txt",  // the first of three: entry 0
                                                   "sound/PUTT.wav",
                                                   "missing.txt",
                                                   "Readme.txt ",  // a miss keeps the entry
                                                   "caf\xc3\xa9.txt",
                                                   "CAF\xc3\xa9.TXT",
                                                   "caf\xc3\x89.txt",  // bytes above ASCII exact
                                                   "tab[1]_{X}@.bin",
                                                   "TAB{1}_[x]@.bin",  // punctuation does not fold
                                                   kLong + ".TXT",
                                                   kLong + ".txtx",
                                                   kLong + ".txtxy",  // 256 bytes: refused
                                                   "abc",
                                                   embeddedNul,
                                                   "abc\xff",  // an entry name cut by NUL
                                                   "",
                                                   "/",
                                               });
}

TEST(MemberLookup, DamagedDirectoryReportsAsTheLinearSearchDoes) {
    // Entry 6 of 11 cannot be read; m2.txt is there twice, before and after it.
    expectSameAsLinearSearch("broken_directory.zip", {"M3.TXT", "m2.txt", "m8.txt", "m2.txt"});
    expectSameAsLinearSearch("broken_directory.zip", {"m5.txt", "absent", "m0.txt"});
    expectSameAsLinearSearch("broken_directory.zip", {"m6.txt", "m1.txt"});
}

TEST(MemberLookup, ThousandsOfMembersAreEachFound) {
    constexpr int kMembers = 3000;
    auto name = [](int i) {
        char text[64];
        std::snprintf(text, sizeof text, "FOLDER%02d/FILE%05d.DAT", i % 40, i);
        return std::string(text);
    };
    TempFolder temp;
    SetupArchive archive;
    archive.open(fixture("many.zip"));
    // Backwards, so no lookup can profit from where the last one ended.
    for (int i = kMembers - 1; i >= 0; --i) {
        ASSERT_TRUE(archive.locate(name(i))) << name(i);
        if (i % 149 == 0 || i == kMembers - 1) {
            EXPECT_EQ("entry " + std::to_string(i), currentData(archive, temp)) << name(i);
        }
    }
    expectSameAsLinearSearch("many.zip", {name(kMembers - 1), "Folder00/File03000.dat", name(0)});
}
