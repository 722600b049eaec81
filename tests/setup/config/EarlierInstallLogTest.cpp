// An earlier setup.log of the same product is carried into the log of a second installation, so
// that a removal after "install again" takes away what the first installation created.
#include "install/log/EarlierInstallLog.h"

#include "install/log/InstallLog.h"

#include <gtest/gtest.h>

namespace {

// What the first installation of a product wrote (newest first in every section).
const char kFirstLog[] =
    "[COMMON]\r\n"
    "Application_Name=Pebrix\r\n"
    "1204=Done.\r\n"
    "[SHAREDFILES]\r\n"
    "C:\\Shared\\lib.dll\r\n"
    "[STDFILES]\r\n"
    "[APPFILES]\r\n"
    "C:\\Games\\Pebrix\\old.txt\r\n"
    "C:\\Games\\Pebrix\\Pebrix.exe\r\n"
    "C:\\Games\\Pebrix\\setup.log\r\n"
    "[APPFOLDERS]\r\n"
    "C:\\Menu\\Pebrix\r\n"
    "[APPDIR]\r\n"
    "C:\\Games\\Pebrix\\SOUND\r\n"
    "C:\\Games\\Pebrix\r\n"
    "[REGENTRY]\r\n"
    "HKCU,Software\\Maker\\Pebrix\r\n"
    "HKCU,Software\\Maker\r\n"
    "[REGDLLS]\r\n"
    "[RUNAPPS]\r\n"
    "BeforeUninstall=C:\\old.exe\r\n";

// A shared file the earlier log lists was counted by that installation: the log tells the
// installation apart from what this run adds, per section.
TEST(EarlierInstallLogTest, KnowsWhichEntriesCameFromTheEarlierLog) {
    InstallLog log("C:\\Games\\Pebrix", false);
    carryOverEarlierLog(log, kFirstLog, "Pebrix");
    log.setCategory(LogCategory::Shared);
    log.add(LogKind::File, "C:\\Shared\\new.dll");
    EXPECT_TRUE(log.carries(LogKind::File, "C:\\Shared\\lib.dll"));
    EXPECT_FALSE(log.carries(LogKind::File, "C:\\Shared\\new.dll"));
    log.setCategory(LogCategory::Application);
    EXPECT_FALSE(log.carries(LogKind::File, "C:\\Shared\\lib.dll"));  // another section
    EXPECT_TRUE(log.carries(LogKind::File, "C:\\Games\\Pebrix\\old.txt"));

    InstallLog other("C:\\Games\\Pebrix", false);
    carryOverEarlierLog(other, kFirstLog, "Another Product");
    other.setCategory(LogCategory::Shared);
    EXPECT_FALSE(other.carries(LogKind::File, "C:\\Shared\\lib.dll"));
}

TEST(EarlierInstallLogTest, SameProductKeepsEarlierEntriesBelowTheNewOnes) {
    InstallLog log("C:\\Games\\Pebrix", false);
    log.addCommon("Application_Name=Pebrix");
    EXPECT_EQ(carryOverEarlierLog(log, kFirstLog, "Pebrix"), 9u);
    // The second run finds the folders and keys present and records only what it adds anew.
    log.add(LogKind::File, "C:\\Games\\Pebrix\\Pebrix.exe");
    log.add(LogKind::File, "C:\\Games\\Pebrix\\new.txt");
    log.add(LogKind::RegistryKey, "HKLM,SOFTWARE\\Uninstall\\Pebrix");

    EXPECT_EQ(log.render(),
              "[COMMON]\r\n"
              "Application_Name=Pebrix\r\n"
              "[SHAREDFILES]\r\n"
              "C:\\Shared\\lib.dll\r\n"
              "[STDFILES]\r\n"
              "[APPFILES]\r\n"
              "C:\\Games\\Pebrix\\new.txt\r\n"
              "C:\\Games\\Pebrix\\old.txt\r\n"
              "C:\\Games\\Pebrix\\Pebrix.exe\r\n"
              "C:\\Games\\Pebrix\\setup.log\r\n"
              "[APPFOLDERS]\r\n"
              "C:\\Menu\\Pebrix\r\n"
              "[APPDIR]\r\n"
              "C:\\Games\\Pebrix\\SOUND\r\n"
              "C:\\Games\\Pebrix\r\n"
              "[REGENTRY]\r\n"
              "HKLM,SOFTWARE\\Uninstall\\Pebrix\r\n"
              "HKCU,Software\\Maker\\Pebrix\r\n"
              "HKCU,Software\\Maker\r\n"
              "[REGDLLS]\r\n"
              "[RUNAPPS]\r\n");
}

TEST(EarlierInstallLogTest, NothingIsCarriedFromAnotherProductOrAnUnreadableText) {
    struct Case {
        const char* name;
        std::string text;
        const char* product;  // the product being installed now
    };
    const Case cases[] = {
        {"another product", std::string(kFirstLog), "Dorrik"},
        {"no [COMMON]", "[APPFILES]\r\nC:\\x.txt\r\n", "Pebrix"},
        {"name only as a prefix",
         "[COMMON]\r\nApplication_Name=Pebrix Deluxe\r\n[APPFILES]\r\nC:\\x.txt\r\n", "Pebrix"},
        {"empty file", "", "Pebrix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallLog log("C:\\Games\\Pebrix", false);
        EXPECT_EQ(carryOverEarlierLog(log, c.text, c.product), 0u);
        ASSERT_EQ(log.entries(InstallLog::AppFiles).size(), 1u);  // only setup.log itself
        EXPECT_TRUE(log.entries(InstallLog::RegEntry).empty());
    }
}

TEST(EarlierInstallLogTest, LineFeedOnlyFilesAndUnknownSectionsAreRead) {
    InstallLog log("C:\\A", false);
    carryOverEarlierLog(log, "[COMMON]\nApplication_Name=P\n[EXTRA]\nC:\\no\n[APPDIR]\nC:\\A\n",
                        "P");
    EXPECT_EQ(log.entries(InstallLog::AppDir), std::vector<std::string>{"C:\\A"});
    EXPECT_EQ(log.entries(InstallLog::AppFiles).size(), 1u);
}

// An edited or damaged earlier log may hold lines that start like a header without being one.
// Carried as entries, the reader would take such a line for the end of its section, or find a
// later section's header inside it; the carry-over drops them and keeps the real entries.
TEST(EarlierInstallLogTest, LinesStartingWithABracketAreNotCarried) {
    const char* const bracketLines[] = {"[APPDIR] edited", "[APPDIR]C:\\elsewhere", "[x", "["};
    for (const char* bracket : bracketLines) {
        SCOPED_TRACE(bracket);
        const std::string earlier = std::string("[COMMON]\r\nApplication_Name=P\r\n") +
                                    "[APPFILES]\r\nC:\\A\\one.txt\r\n" + bracket +
                                    "\r\nC:\\A\\two.txt\r\n[APPDIR]\r\nC:\\A\r\n";
        InstallLog log("C:\\A", false);
        carryOverEarlierLog(log, earlier, "P");
        EXPECT_EQ(
            log.entries(InstallLog::AppFiles),
            (std::vector<std::string>{"C:\\A\\setup.log", "C:\\A\\two.txt", "C:\\A\\one.txt"}));
        EXPECT_EQ(log.entries(InstallLog::AppDir), std::vector<std::string>{"C:\\A"});
        // No entry line of the new log starts like a header.
        const std::string text = log.render();
        std::size_t headers = 0;
        for (std::size_t at = 0; at < text.size();) {
            if (text[at] == '[') ++headers;
            const std::size_t end = text.find("\r\n", at);
            at = end == std::string::npos ? text.size() : end + 2;
        }
        EXPECT_EQ(headers, static_cast<std::size_t>(InstallLog::SectionCount)) << text;
    }
}

}  // namespace
