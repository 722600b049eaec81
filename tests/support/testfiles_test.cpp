// The test fixtures must clean up what they make and describe what they see exactly, or every
// test built on them would leak into the prefix or compare the wrong things.
#include <gtest/gtest.h>

#include "TestFiles.h"

namespace {

// Checks the temporary-folder, file, registry and snapshot fixtures against the real disk and
// registry. The cleanup tests keep the path or key name outside an inner scope, let the
// destructors run at its end and then look for leftovers. Snapshots are compared as whole strings,
// so their order, separators and number formats are fixed here too. Tests that touch the disk or
// registry make their own fixture and do not depend on each other's order.
TEST(TempDir, IsFreshAndGoesAwayWithEverythingInIt) {
    std::string path;
    {
        fixture::TempDir dir("fixture");
        path = dir.path();
        ASSERT_TRUE(fixture::folderExists(path));
        EXPECT_EQ(fixture::folderSnapshot(path), "");
        // The explicit length of 3 keeps the byte after the embedded null; from the literal alone
        // the string would end at x.
        fixture::writeFile(dir.file("a/b/deep.bin"), std::string("x\0y", 3));
        fixture::writeFile(dir.file("locked.txt"), "read-only");
        // Windows refuses to delete a read-only file, so cleanup has to clear the attribute first.
        ASSERT_TRUE(SetFileAttributesA(dir.file("locked.txt").c_str(), FILE_ATTRIBUTE_READONLY));
        ASSERT_TRUE(SetFileAttributesA(dir.file("a/b").c_str(), FILE_ATTRIBUTE_READONLY));
        // Made with the same name while the first folder still exists, so the paths must be told
        // apart by something else.
        fixture::TempDir other("fixture");
        EXPECT_NE(other.path(), path);
    }
    EXPECT_FALSE(fixture::folderExists(path));
}

TEST(TempDir, MovingHandsTheFolderOver) {
    fixture::TempDir first("fixture");
    std::string path = first.path();
    // The move must neither make a new folder nor remove the old one; the checks run while both
    // objects still exist.
    fixture::TempDir second = std::move(first);
    EXPECT_EQ(second.path(), path);
    EXPECT_TRUE(fixture::folderExists(path));
}

TEST(Files, WriteReadAndSnapshot) {
    fixture::TempDir dir("fixture");
    // A null, a CR LF pair and 0x1a are bytes that C strings or text-mode files would cut or
    // change, so equality needs binary handling both ways.
    const std::string bytes("\x00\x01\xff\r\n\x1a end", 9);
    fixture::writeFile(dir.file("sub\\data.bin"), bytes);
    EXPECT_EQ(fixture::readFile(dir.file("sub/data.bin")), bytes);
    // Five bytes go over nine: if the file were not truncated, the old tail would follow them.
    fixture::writeFile(dir.file("sub\\data.bin"), "short");
    EXPECT_EQ(fixture::readFile(dir.file("sub\\data.bin")), "short") << "writing replaces";
    fixture::writeFile(dir.file("empty"), "");
    EXPECT_EQ(fixture::readFile(dir.file("empty")), "");
    EXPECT_EQ(fixture::readFile(dir.file("missing")), std::nullopt);
    EXPECT_TRUE(fixture::fileExists(dir.file("empty")));
    EXPECT_FALSE(fixture::fileExists(dir.file("sub")));
    EXPECT_TRUE(fixture::folderExists(dir.file("sub")));
    fixture::makeFolders(dir.file("x/y"));
    // Folders end in a slash, files are followed by their size in bytes, and a folder comes before
    // its contents; the 5 is the length of "short".
    EXPECT_EQ(fixture::folderSnapshot(dir.path()), "empty 0\nsub/\nsub\\data.bin 5\nx/\nx\\y/\n");
    EXPECT_EQ(fixture::folderSnapshot(dir.file("missing")), "");
    // empty is a file, so no folder of that name can be made to hold below.
    EXPECT_THROW(fixture::writeFile(dir.file("empty\\below"), "x"), std::runtime_error);
    EXPECT_TRUE(fixture::removeTree(dir.file("x")));
    EXPECT_FALSE(fixture::folderExists(dir.file("x")));
}

TEST(Snapshots, DiffNamesLinesOnlyOneSideHas) {
    EXPECT_TRUE(fixture::snapshotDiff("a\nb\n", "a\nb\n").empty());
    EXPECT_EQ(fixture::snapshotDiff("a\nb\nc\n", "a\nc\nd\n"),
              (std::vector<std::string>{"-b", "+d"}));
    EXPECT_EQ(fixture::snapshotDiff("", "x\n"), std::vector<std::string>{"+x"});
}

TEST(TestRegKey, IsFreshAndItsTreeGoesAway) {
    std::string sub;
    {
        fixture::TestRegKey key;
        sub = key.subKey();
        // Searching backwards from position 0 can match only there, which makes this a test for
        // the prefix.
        EXPECT_EQ(sub.rfind("Software\\PebrixTests\\", 0), 0u);
        EXPECT_EQ(key.fullName(), "HKEY_CURRENT_USER\\" + sub);
        EXPECT_TRUE(fixture::regKeyExists(HKEY_CURRENT_USER, sub));
        // Several levels deep, so that cleanup has to remove nested keys and not just the top one.
        fixture::setRegString(key.root(), sub + "\\a\\b\\c", "deep", "value");
        fixture::TestRegKey other;
        EXPECT_NE(other.subKey(), sub);
    }
    EXPECT_FALSE(fixture::regKeyExists(HKEY_CURRENT_USER, sub));
}

TEST(Registry, ValuesAndSnapshotOfABranch) {
    fixture::TestRegKey key;
    const std::string sub = key.subKey();
    fixture::setRegString(HKEY_CURRENT_USER, sub, "", "default");
    fixture::setRegString(HKEY_CURRENT_USER, sub + "\\Child", "Name", "text with = and |");
    fixture::setRegDword(HKEY_CURRENT_USER, sub + "\\Child", "Count", 0x2a);
    const BYTE binary[] = {0xde, 0xad, 0x00};
    HKEY child = nullptr;
    ASSERT_EQ(RegOpenKeyExA(key.key(), "Child", 0, KEY_SET_VALUE, &child), ERROR_SUCCESS);
    // EXPECT, not ASSERT, so that a failed write still reaches the RegCloseKey below.
    EXPECT_EQ(RegSetValueExA(child, "Blob", 0, REG_BINARY, binary, sizeof binary), ERROR_SUCCESS);
    RegCloseKey(child);
    fixture::setRegString(HKEY_CURRENT_USER, sub + "\\Child\\Empty", "", "");

    EXPECT_EQ(fixture::regString(HKEY_CURRENT_USER, sub, ""), "default");
    EXPECT_EQ(fixture::regDword(HKEY_CURRENT_USER, sub + "\\Child", "Count"), 0x2au);
    EXPECT_EQ(fixture::regString(HKEY_CURRENT_USER, sub + "\\Child", "Count"), std::nullopt)
        << "wrong type";
    EXPECT_EQ(fixture::regDword(HKEY_CURRENT_USER, sub, "Missing"), std::nullopt);
    EXPECT_TRUE(fixture::regValueExists(HKEY_CURRENT_USER, sub + "\\Child", "Blob"));

    const std::string before = fixture::registrySnapshot(HKEY_CURRENT_USER, sub);
    // The lines are in plain byte order: a backslash sorts before |, so Child\Empty comes before
    // the values of Child, and the branch's own default value, shown as @, comes last.
    EXPECT_EQ(before,
              "Child\n"
              "Child\\Empty\n"
              "Child\\Empty|@=SZ:\n"
              "Child|Blob=BINARY:dead00\n"
              "Child|Count=DWORD:0x0000002a\n"
              "Child|Name=SZ:text with = and |\n"
              "|@=SZ:default\n");
    EXPECT_EQ(fixture::registrySnapshot(HKEY_CURRENT_USER, sub + "\\Missing"), "");

    EXPECT_TRUE(fixture::deleteRegTree(HKEY_CURRENT_USER, sub + "\\Child"));
    EXPECT_TRUE(fixture::deleteRegTree(HKEY_CURRENT_USER, sub + "\\Child"))
        << "already gone counts";
    EXPECT_FALSE(fixture::deleteRegTree(HKEY_CURRENT_USER, ""));
    // Of the seven lines in before, only the default value of the branch is left, so the diff
    // holds six removals.
    EXPECT_EQ(
        fixture::snapshotDiff(before, fixture::registrySnapshot(HKEY_CURRENT_USER, sub)).size(),
        6u);
}

}  // namespace
