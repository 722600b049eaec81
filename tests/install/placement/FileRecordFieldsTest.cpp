// File records as the installer, explain and pack read and write them.
#include "install/FileRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FileRecordFields, ParseSplitsFirstAndExpandsEachFieldButTheLabel) {
    // An expanded value with a comma in it stays inside its field.
    const FieldExpander expand = [](std::string& field) {
        const std::string name = "%Dir%";
        for (std::size_t at = field.find(name); at != std::string::npos; at = field.find(name))
            field.replace(at, name.size(), "C:\\A,B");
    };
    struct Case {
        const char* text;
        bool read;
        const char *label, *member, *destination;
        long flags, rule;
    } cases[] = {
        {"%Dir%,a.dll,%Dir%\\a.dll,6,2", true, "%Dir%", "a.dll", "C:\\A,B\\a.dll", 6, 2},
        {"x,data.bin,C:\\data.bin", true, "x", "data.bin", "C:\\data.bin", 0, 0},
        {"x,m,d,shared,9", true, "x", "m", "d", 0, 9},       // not a number: 0
        {"x,m,d, 12abc,  -1", true, "x", "m", "d", 12, -1},  // as the C library reads them
        {"x,m", false, "", "", "", 0, 0},
        {"", false, "", "", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FileRecord record;
        ASSERT_EQ(FileRecord::parse(c.text, record, expand), c.read);
        EXPECT_EQ(record.label, c.label);
        EXPECT_EQ(record.member, c.member);
        EXPECT_EQ(record.destination, c.destination);
        EXPECT_EQ(record.flags, c.flags);
        EXPECT_EQ(record.rule.code(), c.rule);
    }
}

TEST(FileRecordFields, FormatIsReadBackAsWritten) {
    FileRecord record;
    record.label = "file";
    record.member = "bin/Pebrix.exe";
    record.destination = "%AppDir%\\bin\\Pebrix.exe";
    record.flags = FileRecord::CountShared | FileRecord::RegisterLibrary;
    record.rule = ReplaceRule(5);
    const std::string text = record.format();
    EXPECT_EQ(text, "file,bin/Pebrix.exe,%AppDir%\\bin\\Pebrix.exe,6,5");
    FileRecord back;
    ASSERT_TRUE(FileRecord::parse(text, back));
    EXPECT_EQ(back.format(), text);
    EXPECT_TRUE(back.has(FileRecord::CountShared));
    EXPECT_TRUE(back.has(FileRecord::RegisterLibrary));
    EXPECT_FALSE(back.has(FileRecord::NotLogged));
}

}  // namespace
