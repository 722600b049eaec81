// The target folder's one spelling: what Windows ignores at its end goes, a root keeps its
// backslash, and "." or ".." are left for the full-path step.
#include "setup/config/TargetFolder.h"

#include "common/PathText.h"

#include <gtest/gtest.h>

#include <utility>

TEST(TargetFolder, OneSpellingForTheFolderWindowsCreates) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Some Folder\\", "C:\\Some Folder"},
        {"C:\\Some Folder\\\\\\", "C:\\Some Folder"},
        {"C:\\Games\\Tally Inc.", "C:\\Games\\Tally Inc"},
        {"C:\\Games\\Tally Inc. .\\", "C:\\Games\\Tally Inc"},
        {"C:\\Games\\Tool", "C:\\Games\\Tool"},
        {"C:\\Games\\v1.5", "C:\\Games\\v1.5"},
        {"C:\\", "C:\\"},
        {"C:\\\\", "C:\\"},
        {"\\\\server\\share\\", "\\\\server\\share"},
        {"\\", "\\"},
        {"C:\\Games\\..", "C:\\Games\\.."},
        {"C:\\Games\\.\\", "C:\\Games\\."},
        {"", ""},
    };
    for (const auto& [given, stored] : cases) {
        EXPECT_EQ(normalisedTargetFolder(given), stored) << given;
    }
}

// Code page 932: a last name ending in 表 (95 5C) ends in the backslash's byte but keeps it;
// a dot after such a name still goes. Natively the test sets the code page's lead bytes; under
// Wine it runs where the prefix's code page is 932.
TEST(TargetFolder, KeepsADoubleByteCharacterThatEndsInTheBackslashsByte) {
    pathtext::setLeadByteTest(pathtext::codePage932LeadByte);
    if (!pathtext::isLeadByte(0x95)) GTEST_SKIP() << "not a double-byte code page";
    const std::string hyou = "\x95\x5c";  // 表
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\Games\\" + hyou, "C:\\Games\\" + hyou},
        {"C:\\Games\\" + hyou + "\\", "C:\\Games\\" + hyou},
        {"C:\\Games\\" + hyou + ".", "C:\\Games\\" + hyou},
        {"C:\\" + hyou + "\\..", "C:\\" + hyou + "\\.."},
    };
    for (const auto& [given, stored] : cases) {
        EXPECT_EQ(normalisedTargetFolder(given), stored) << given;
    }
    pathtext::setLeadByteTest(nullptr);
}
