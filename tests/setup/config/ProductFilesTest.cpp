// The product's own Setup.ini and language files, converted to CR LF as the package does,
// load with the values the wizard and the log expect.
#include "SetupConfigFixture.h"

#include "install/log/InstallLog.h"
#include "setup/config/SetupConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The source tree as Wine sees it: the Linux root is drive Z.
std::string productFile(const std::string& name) {
    const char* source = std::getenv("PEBRIX_SOURCE_DIR");
    std::string path =
        std::string("Z:") + (source != nullptr ? source : "") + "/resources/product/" + name;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::string withCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

TEST(ProductFilesTest, LoadBothLanguages) {
    ConfigFolder folder;
    for (const char* name : {"Setup.ini", "English.dat", "German.dat"}) {
        const std::string text = readWholeFile(productFile(name));
        ASSERT_FALSE(text.empty()) << productFile(name);
        folder.write(name, withCrLf(text));
    }
    folder.write("setup.zip", "");
    SetupConfig config(folder.path());
    EXPECT_EQ(config.productName(), "Pebrix");
    EXPECT_EQ(config.defaultDirectoryName(), "Pebrix");
    EXPECT_EQ(config.outputProgramGroup(), "Pebrix");
    EXPECT_FALSE(config.silent());
    EXPECT_EQ(config.firstPage(), PageLanguage);
    std::string language;
    ASSERT_TRUE(config.languageEntry(1, language));
    EXPECT_EQ(language, "German");
    EXPECT_TRUE(config.showViewReadme());
    EXPECT_FALSE(config.viewReadmeChecked());
    EXPECT_TRUE(config.runApplicationChecked());
    EXPECT_EQ(config.get("Application_Pathname"), config.appDir() + "\\Pebrix.exe");
    EXPECT_EQ(config.readFont("SWHeadingFont").lfHeight, -48);
    EXPECT_EQ(config.get("SWFooter"), "Copyright 2026 Halvane Software");
    EXPECT_EQ(config.get("WelcomeText2"), "This program installs Pebrix on your computer.");
    EXPECT_GT(config.sectionLineCount("APPLICATION_FILES"), 0u);

    // The uninstaller reads the first 13 UNINSTALL_DIALOG lines: all of its keys must be there.
    for (const char* name : {"English", "German"}) {
        SCOPED_TRACE(name);
        config.switchLanguage(name);
        EXPECT_FALSE(config.get("WelcomeTitle").empty());
        const std::vector<std::string>& common =
            config.openInstallLog(false).entries(InstallLog::Common);
        ASSERT_EQ(common.size(), 14u);
        std::string keys;
        for (std::size_t i = 1; i < common.size(); ++i) keys += common[i].substr(0, 5);
        EXPECT_EQ(keys, "1001=1101=1102=1201=1202=1203=1204=1300=1302=1400=1401=1402=1403=");
        config.discardInstallLog();
    }
}

}  // namespace
