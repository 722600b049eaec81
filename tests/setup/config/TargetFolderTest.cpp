// The target folder's one spelling: what Windows ignores at its end goes, a root keeps its
// backslash, and "." or ".." are left for the full-path step.
#include "setup/config/TargetFolder.h"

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
