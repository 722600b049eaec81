// Record fields and folder levels: the text handling under the file and folder records.
#include "install/FolderLevels.h"
#include "install/RecordTokenizer.h"

#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

namespace {

// There is one field more than there are commas, so an empty record still has one empty field and
// "a," has two. Quotes and blanks are plain characters: the comma inside "y,z" splits too.
TEST(RecordTokenizer, SplitsLiterallyAtEveryComma) {
    struct Case {
        const char* record;
        std::vector<std::string> fields;
    } cases[] = {
        {"", {""}},        {"a", {"a"}},         {"a,b", {"a", "b"}},
        {"a,", {"a", ""}}, {",,", {"", "", ""}}, {" x , \"y,z\" ", {" x ", " \"y", "z\" "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(c.fields.size(), RecordTokenizer::fieldCount(c.record));
        RecordTokenizer fields(c.record);
        for (const std::string& expected : c.fields) {
            // Must hold before an empty last field as well; atEnd turns true only once that field
            // has been read.
            EXPECT_FALSE(fields.atEnd());
            EXPECT_EQ(expected, fields.next());
        }
        EXPECT_TRUE(fields.atEnd());
        EXPECT_EQ("", fields.next()) << "reading past the last field";
        EXPECT_EQ(0, fields.nextNumber());
    }
}

// Always base ten: "010" is 10, and "0x10" stops at the x and gives 0. Leading blanks and a sign
// are accepted, reading stops at the first other character, and a number too large for long gives
// LONG_MAX.
TEST(RecordTokenizer, NumbersFollowTheCConversion) {
    struct Case {
        const char* field;
        long value;
    } cases[] = {
        {"", 0},       {"7", 7},    {"-1", -1},
        {"  +12", 12}, {"6x", 6},   {"x6", 0},
        {"0x10", 0},   {"010", 10}, {"99999999999999999999", LONG_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(c.value, RecordTokenizer::toNumber(c.field));
    }
}

// The root is not a level itself: "C:" is left out, and so is "\\server\share" with
// ServerAndShare. With Server only "\\server" is left out, so the share becomes the first level. A
// path with nothing below its root, or without a backslash, gives false.
TEST(FolderLevels, LevelsTopDown) {
    using R = NetworkRoot;
    struct Case {
        const char* path;
        R root;
        bool ok;
        std::vector<std::string> levels;
    } cases[] = {
        {"C:\\A\\B\\C", R::ServerAndShare, true, {"C:\\A", "C:\\A\\B", "C:\\A\\B\\C"}},
        {"C:\\A", R::ServerAndShare, true, {"C:\\A"}},
        {"\\A\\B", R::ServerAndShare, true, {"\\A", "\\A\\B"}},
        {"Folder", R::ServerAndShare, false, {}},
        {"Folder", R::Server, false, {}},
        {"\\\\server", R::ServerAndShare, false, {}},
        {"\\\\server\\share", R::ServerAndShare, false, {}},
        {"\\\\server\\share\\A\\B",
         R::ServerAndShare,
         true,
         {"\\\\server\\share\\A", "\\\\server\\share\\A\\B"}},
        {"\\\\server", R::Server, false, {}},
        {"\\\\server\\share", R::Server, true, {"\\\\server\\share"}},
        {"\\\\server\\share\\A", R::Server, true, {"\\\\server\\share", "\\\\server\\share\\A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << (c.root == R::Server ? " (server)" : ""));
        // The old element shows that the list is replaced, and emptied when the result is false.
        std::vector<std::string> levels{"stale"};
        EXPECT_EQ(c.ok, folderLevels(c.path, c.root, levels));
        EXPECT_EQ(c.levels, levels);
    }
    // Takes off one backslash at most, so a path ending in two keeps one.
    EXPECT_EQ("C:\\A", withoutTrailingBackslash("C:\\A\\"));
    EXPECT_EQ("C:\\A\\", withoutTrailingBackslash("C:\\A\\\\"));
    EXPECT_EQ("", withoutTrailingBackslash(""));
}

}  // namespace
