// Record fields, registry data, the uninstall registration records and the shortcut folder
// levels: the parts of the registration that need no Windows call.
#include "install/RegistryData.h"
#include "install/RegistryFieldReader.h"
#include "install/RegistryRecord.h"
#include "install/ShortcutFolder.h"
#include "install/UninstallRegistration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the part of the registration that is plain string work: splitting comma records, parsing
// numbers and bytes, and building key paths and folder levels. Two helpers read a record a given
// number of times through a new reader, so the tables can show what comes back once the fields run
// out. The two readers differ there: the registry one repeats its last field, the shortcut one
// turns empty. The tables put their row into the failure trace before comparing.
std::vector<std::string> readRegistry(const std::string& record, int reads) {
    RegistryFieldReader reader(record);
    std::vector<std::string> fields;
    for (int i = 0; i < reads; ++i) fields.push_back(reader.next());
    return fields;
}

// The caller gives the number of reads, since next() returns a plain string with no sign of the
// end.
std::vector<std::string> readShortcut(const std::string& record, int reads) {
    ShortcutFieldReader reader(record);
    std::vector<std::string> fields;
    for (int i = 0; i < reads; ++i) fields.push_back(reader.next());
    return fields;
}

using Fields = std::vector<std::string>;

// The length of the expected list sets the number of reads, so its surplus entries are the reads
// past the last field. In "a,,b" the empty middle field counts and b answers the fourth read; in
// "a,b," the last field is the empty one after the comma, so that is what repeats. Blanks stay
// part of a field.
TEST(RegistryFieldReader, RepeatsTheLastFieldForEveryLaterRead) {
    const struct {
        const char* record;
        Fields expected;
    } cases[] = {
        {"key,HKCU,Software\\X", {"key", "HKCU", "Software\\X", "Software\\X", "Software\\X"}},
        {"lonely", {"lonely", "lonely", "lonely"}},
        {"", {"", "", ""}},
        {"a,,b", {"a", "", "b", "b"}},
        {"a,b,", {"a", "b", "", ""}},
        {" a , b", {" a ", " b", " b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(readRegistry(c.record, static_cast<int>(c.expected.size())), c.expected);
    }
}

// Data is an ordinary sixth field here, so "one,two" gives "one" and the rest is dropped.
TEST(RegistryRecord, ValueDataStopsAtTheNextComma) {
    const RegistryRecord r = RegistryRecord::read("value,HKLM,Software\\A,Name,s,one,two");
    EXPECT_EQ(r.type, "value");
    EXPECT_EQ(r.root, "HKLM");
    EXPECT_EQ(r.keyPath, "Software\\A");
    EXPECT_EQ(r.valueName, "Name");
    EXPECT_EQ(r.valueType, "s");
    EXPECT_EQ(r.data, "one");

    // A value record cut short repeats its key path into the missing fields.
    const RegistryRecord shortRecord = RegistryRecord::read("value,HKLM,Software\\A");
    EXPECT_EQ(shortRecord.valueName, "Software\\A");
    EXPECT_EQ(shortRecord.valueType, "Software\\A");
    EXPECT_EQ(shortRecord.data, "Software\\A");
}

// With no comma the first two reads both return the whole record, so a lone word is link type and
// link path at once. One comma is enough to end that: "s," gives an empty second field.
TEST(ShortcutFieldReader, EmptyAfterTheLastFieldButTheWholeRecordTwiceWithoutComma) {
    const struct {
        const char* record;
        Fields expected;
    } cases[] = {
        {"s,C:\\L\\x,C:\\t.exe", {"s", "C:\\L\\x", "C:\\t.exe", "", ""}},
        {"shortcut", {"shortcut", "shortcut", "", ""}},
        {"s,", {"s", "", ""}},
        {"s,a,,,,,,dir", {"s", "a", "", "", "", "", "", "dir", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(readShortcut(c.record, static_cast<int>(c.expected.size())), c.expected);
    }
}

// Text is read as base 16 up to the first character that does not fit, so "12g4" gives 0x12 and
// "zz" gives 0 without an error. Values above 32 bits stop at 0xFFFFFFFF, and a minus sign wraps:
// "-10" is 0 - 0x10, or 0xFFFFFFF0.
TEST(RegistryData, NumbersAreHexWithTheStrtoulRules) {
    const struct {
        const char* text;
        std::uint32_t expected;
    } cases[] = {
        {"ff", 255},
        {"0x10", 16},
        {"zz", 0},
        {"", 0},
        {"  1A", 0x1A},
        {"12g4", 0x12},
        {"FFFFFFFF", 0xFFFFFFFFu},
        {"100000000", 0xFFFFFFFFu},
        {"-1", 0xFFFFFFFFu},
        {"-10", 0xFFFFFFF0u},
        {"0x", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseRegistryNumber(c.text), c.expected);
    }
}

// A token is cut to its low byte, so 1FF gives 0xFF, and a token without hex digits still adds a
// zero byte. Runs of separators add nothing.
TEST(RegistryData, BinaryTokensAreSplitAtBlanksTabsAndLineEnds) {
    using Bytes = std::vector<unsigned char>;
    const struct {
        const char* text;
        Bytes expected;
    } cases[] = {
        {"0A 0B", {0x0A, 0x0B}},
        {"01 0a FF", {0x01, 0x0A, 0xFF}},
        {"1\t2\r\n3", {1, 2, 3}},
        {"  7  ", {7}},
        {"1FF zz", {0xFF, 0x00}},
        {"", {}},
        {" \t ", {}},
        {"1,2", {1}},  // a comma is no separator: the token reads as 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseRegistryBinary(c.text), c.expected);
    }
}

// The records are built field by field and not split from text, so commas in the name, description
// or folder do no harm. The key record comes first because a value record does not create its key.
TEST(UninstallRegistration, RecordsCarryTheValuesAsWholeFields) {
    const auto records = uninstallRegistrationRecords("Game, Deluxe", "Game %1, the best",
                                                      "C:\\Games, Puzzles\\Game");
    ASSERT_EQ(records.size(), 3u);
    const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Game, Deluxe";
    EXPECT_EQ(records[0].type, "key");
    EXPECT_EQ(records[0].root, "HKLM");
    EXPECT_EQ(records[0].keyPath, key);
    EXPECT_EQ(records[1].type, "value");
    EXPECT_EQ(records[1].keyPath, key);
    EXPECT_EQ(records[1].valueName, "DisplayName");
    EXPECT_EQ(records[1].valueType, "S");
    EXPECT_EQ(records[1].data, "Game %1, the best");
    EXPECT_EQ(records[2].valueName, "UninstallString");
    // The quotes keep a path with blanks together as one program name when the string is run.
    EXPECT_EQ(records[2].data, "\"C:\\Games, Puzzles\\Game\\uninstall.exe\"");

    // Without a product name the path would end at the Uninstall key that programs share, so no
    // record is made.
    EXPECT_TRUE(uninstallRegistrationRecords("", "Description", "C:\\App").empty());
}

// Each path extends the one before it, and an empty part ends the list even when later parts are
// set: Co, no product and 1.0 give the Co path alone.
TEST(UninstallRegistration, UserDataLevelsStopAtTheFirstEmptyOne) {
    const std::string prefix = "SOFTWARE\\Halvane Software\\Dorrik\\UserData\\";
    const struct {
        const char* company;
        const char* product;
        const char* version;
        Fields expected;
    } cases[] = {
        {"Co", "Game", "1.0", {prefix + "Co", prefix + "Co\\Game", prefix + "Co\\Game\\1.0"}},
        {"Co", "Game", "", {prefix + "Co", prefix + "Co\\Game"}},
        {"Co", "", "1.0", {prefix + "Co"}},
        {"", "Game", "1.0", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.company) + "|" + c.product + "|" + c.version);
        EXPECT_EQ(userDataKeyPaths(c.company, c.product, c.version), c.expected);
    }
}

// The folder is the text before the last backslash, so a name with no backslash and one with it at
// the front both give an empty folder.
TEST(ShortcutFolder, FolderAndLevels) {
    EXPECT_EQ(shortcutFolderOf("C:\\Menu\\Game\\Play"), "C:\\Menu\\Game");
    EXPECT_EQ(shortcutFolderOf("Play"), "");
    EXPECT_EQ(shortcutFolderOf("\\Play"), "");

    // Levels are the parents a folder needs, outermost first, without the drive and without the
    // folder itself. A server path gets no special split: the text before its second backslash, a
    // lone backslash, counts as a level.
    const struct {
        const char* folder;
        Fields expected;
    } cases[] = {
        {"C:\\A\\B\\C", {"C:\\A", "C:\\A\\B"}},
        {"C:\\A", {}},
        {"C:\\A\\B\\", {"C:\\A"}},  // the last backslash is no level
        {"\\\\server\\share\\dir", {"\\", "\\\\server", "\\\\server\\share"}},
        {"rel\\sub", {"rel"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(shortcutFolderLevels(c.folder), c.expected);
    }
}

}  // namespace
