// The target folder's text rules: what Windows cannot hold is refused before setup changes
// anything, and double-byte names whose second byte is 0x5C stay whole.
#include "setup/TargetFolderRules.h"

#include "common/PathText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using target::Problem;

struct Case {
    const char* what;
    std::string folder;
    Problem expected;
    std::string name;  // the part named at fault ("" when any)
};

TEST(TargetFolderRules, RefusesWhatWindowsCannotHold) {
    const std::string longName(240, 'a');
    const Case cases[] = {
        {"a plain folder", "C:\\Program Files\\Pebrix", Problem::None, ""},
        {"a share", "\\\\server\\share\\Pebrix", Problem::None, ""},
        {"a trailing backslash", "C:\\Games\\", Problem::None, ""},
        {"a relative folder", "Games\\Pebrix", Problem::NotAFullPath, ""},
        {"a drive without a root", "C:Games", Problem::NotAFullPath, ""},
        {"a share without its name", "\\\\server", Problem::NotAFullPath, ""},
        {"two /D= run together", "C:\\Games /D=C:\\Other", Problem::BadCharacter, "Games /D=C:"},
        {"a question mark", "C:\\Games?\\Pebrix", Problem::BadCharacter, "Games?"},
        {"a device", "C:\\CON\\Pebrix", Problem::DeviceName, "CON"},
        {"a device with an extension", "C:\\Games\\nul.txt", Problem::DeviceName, "nul.txt"},
        {"a port in lower case", "C:\\com1", Problem::DeviceName, "com1"},
        {"not a port", "C:\\COM10\\CONSOLE", Problem::None, ""},
        {"a name ending in a dot", "C:\\Games.\\Pebrix", Problem::BadNameEnd, "Games."},
        {"a name ending in a blank", "C:\\Games \\Pebrix", Problem::BadNameEnd, "Games "},
        {"a folder too long", "C:\\" + longName + "\\" + std::string(10, 'b'),
         Problem::FolderTooLong, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const target::Verdict v = target::checkFolderText(c.folder, "", "");
        EXPECT_EQ(v.problem, c.expected);
        if (!c.name.empty()) {
            EXPECT_EQ(v.name, c.name);
        }
    }
}

// The limits count the package's own longest folder and file in the folder: 247 characters
// for a folder path, 259 for a file path.
TEST(TargetFolderRules, CountsThePackagesLongestFolderAndFile) {
    const std::string file = "SOUND\\GOLFBALLHIT.WAV";  // 21 characters
    const std::string atFileLimit = "C:\\" + std::string(259 - 3 - 1 - file.size(), 'x');
    EXPECT_EQ(target::checkFolderText(atFileLimit, "SOUND", file).problem, Problem::None);
    EXPECT_EQ(target::checkFolderText(atFileLimit + "y", "SOUND", file).problem,
              Problem::FileTooLong);
    const std::string atFolderLimit = "C:\\" + std::string(247 - 3 - 1 - 5, 'x');
    EXPECT_EQ(target::checkFolderText(atFolderLimit, "SOUND", "").problem, Problem::None);
    EXPECT_EQ(target::checkFolderText(atFolderLimit + "y", "SOUND", "").problem,
              Problem::FolderTooLong);
}

// Code page 932: the second bytes of ソ (83 5C) and 表 (95 5C) are the backslash's byte, and
// the second byte of a character may also be 0x7C ('|'); none of them splits or spoils a name.
// Natively the test sets the code page's lead bytes; under Wine it runs when the prefix's code
// page is 932 (the test bed's).
TEST(TargetFolderRules, WalksDoubleByteNamesWhole) {
    pathtext::setLeadByteTest(pathtext::codePage932LeadByte);
    if (!pathtext::isLeadByte(0x83)) GTEST_SKIP() << "not a double-byte code page";
    const std::string sofuto = "\x83\x5c\x83\x74\x83\x67";  // ソフト
    const std::string hyouji = "\x95\x5c\x8e\xa6";          // 表示
    const std::string bar = "\x83\x7c";                     // ポ
    const std::string folder = "C:\\" + sofuto + "\\" + hyouji + "\\Pebrix" + bar;
    EXPECT_EQ(target::checkFolderText(folder, "", "").problem, Problem::None);
    // A trailing 0x5C that is a trail byte is part of the name, not a separator to drop.
    EXPECT_EQ(target::withoutTrailingSeparator("C:\\" + sofuto.substr(0, 2)),
              "C:\\" + sofuto.substr(0, 2));
    EXPECT_EQ(target::withoutTrailingSeparator("C:\\Games\\"), "C:\\Games");
    EXPECT_EQ(target::withoutTrailingSeparator("C:\\"), "C:\\");
    EXPECT_EQ(pathtext::lastSeparator("C:\\" + sofuto), 2u);
    EXPECT_EQ(pathtext::findSeparator("C:\\" + hyouji + "\\x", 3), 7u);
    pathtext::setLeadByteTest(nullptr);
    // Read byte by byte, the same text has a name ending in "\x83" and a '|'.
    if (!pathtext::isLeadByte(0x83)) {
        EXPECT_NE(target::checkFolderText(folder, "", "").problem, Problem::None);
    }
}

}  // namespace
