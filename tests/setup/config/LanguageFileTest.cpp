// Language files over real files: the offered list, numbered messages, switching languages.
#include "SetupConfigFixture.h"

#include "common/FileException.h"
#include "install/log/InstallLog.h"
#include "resources/setup/SetupResources.h"
#include "setup/config/SetupConfig.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> languages(const SetupConfig& config) {
    std::vector<std::string> out;
    std::string entry;
    for (std::size_t i = 0; config.languageEntry(i, entry); ++i) out.push_back(entry);
    return out;
}

const std::string kWizard =
    "[DIALOGS]\r\nLanguageDialog=Y\r\nWelcomeDialog=Y\r\nTargetDirectoryDialog=Y\r\n"
    "FinishDialog=Y\r\n[FINISH_DIALOG]\r\nShow_ViewReadme_CheckBox=yes";

TEST(LanguageFileTest, OfferedLanguages) {
    struct Case {
        const char* line;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"SetupLanguages=English,German,French", {"English", "German", "French"}},
        {"SetupLanguages=English, German", {"English", " German"}},
        {"SetupLanguages=", {""}},
        {"", {""}},
        {"SetupLanguages=%Default%,German", {"English", "German"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ConfigFolder folder;
        folder.writeSetup({"[GENERAL_INFO]", "ProductName=x", "[SETUP_INFO]", c.line});
        SetupConfig config(folder.path());
        config.set("Default", "English");
        EXPECT_EQ(languages(config), c.expected);
    }
}

TEST(LanguageFileTest, StartUpLanguageAndTexts) {
    ConfigFolder folder;
    folder.writeSetup({"[GENERAL_INFO]", "ProductName=Pebrix", kWizard});
    SetupConfig config(folder.path());
    EXPECT_EQ(config.get("DefaultSetupLanguage"), "");           // absent: English.dat, no setting
    EXPECT_EQ(config.get("WelcomeTitle"), "Welcome to Pebrix");  // texts expand when read
    EXPECT_EQ(config.get("ReinstallDialogText"), "Already there");
    EXPECT_EQ(config.get("LanguageText1"), "Pick one");
    EXPECT_EQ(config.get("TargetDirText7"), "Free");
    EXPECT_EQ(config.get("ChooseDirTitle"), "Choose");
    EXPECT_EQ(config.get("ProcessTitle"), "Installing");
    EXPECT_EQ(config.get("ExitSetupTitle"), "Exit?");
    EXPECT_EQ(config.get("LicenseTitle"), "");  // its page is off

    // The name is expanded before ".dat" is appended; English.dat is then not read.
    ConfigFolder german;
    german.writeSetup({"[GENERAL_INFO]", "ProductName=German", "[SETUP_INFO]",
                       "DefaultSetupLanguage=%ProductName%", kWizard});
    german.write("German.dat", germanDat());
    german.write("English.dat", "");
    SetupConfig fromGerman(german.path());
    EXPECT_EQ(fromGerman.get("WelcomeTitle"), "Willkommen");
    EXPECT_EQ(fromGerman.get("DefaultSetupLanguage"), "German");
}

// The Install page's Cancel asks through the Exit Setup box, also when no other page is on.
TEST(LanguageFileTest, WithoutAnyWizardPageTheExitTextsAreStillRead) {
    ConfigFolder folder;
    folder.writeSetup({"[DIALOGS]", "SetupWindow=Y"});
    SetupConfig config(folder.path());
    EXPECT_EQ(config.get("ExitSetupTitle"), "Exit?");
    EXPECT_EQ(config.get("ProcessTitle"), "Installing");  // the Install page is always there
}

TEST(LanguageFileTest, NumberedMessages) {
    ConfigFolder folder;
    folder.writeSetup({"[GENERAL_INFO]", "ProductName=Pebrix"});
    SetupConfig config(folder.path());
    EXPECT_EQ(config.message(MSG_RESTART_CAPTION), "Restart");
    EXPECT_EQ(config.message(MSG_RESTART_QUESTION),
              "Restart now for %ProductName%?");  // never expanded
    EXPECT_EQ(config.message(MSG_SYSTEM_NOT_SUPPORTED), "Not on %1");
    EXPECT_EQ(config.message(MSG_SETUP_CAPTION), "System requirements");
    EXPECT_EQ(config.message(MSG_SYSTEM_NOT_TESTED), "");
}

TEST(LanguageFileTest, SwitchingKeepsTextsTheNewFileLacks) {
    ConfigFolder folder;
    folder.writeSetup({"[GENERAL_INFO]", "ProductName=Pebrix", kWizard});
    folder.write("German.dat", germanDat());
    SetupConfig config(folder.path());
    EXPECT_EQ(config.get("FinishCheck2"), "");  // its box is not shown
    config.switchLanguage("German");
    EXPECT_EQ(config.get("DefaultSetupLanguage"), "German");
    EXPECT_EQ(config.get("WelcomeTitle"), "Willkommen");
    EXPECT_EQ(config.get("WelcomeText1"), "Zeile eins");
    EXPECT_EQ(config.get("WelcomeText2"), "Line two");    // empty in German.dat
    EXPECT_EQ(config.get("WelcomeText3"), "Line three");  // missing from German.dat
    EXPECT_EQ(config.get("ProcessTitle"), "Installiere");
    EXPECT_EQ(config.get("ExitSetupTitle"), "Beenden?");
    EXPECT_EQ(config.get("FinishCheck1"), "Liesmich");
    // Its box is not shown, so start-up skipped it; a switch reads both captions.
    EXPECT_EQ(config.get("FinishCheck2"), "Starten");
    EXPECT_EQ(config.get("LanguageTitle"), "Language");  // the Language page is not re-read
    EXPECT_EQ(config.message(MSG_RESTART_CAPTION), "Neustart");
    EXPECT_EQ(config.message(MSG_RESTART_QUESTION), "");  // messages come from the new file only

    // The uninstaller's texts in the log come from the language in use.
    folder.makeFolder("app");
    config.setAppDir(folder.file("app"));
    const std::vector<std::string>& common =
        config.openInstallLog(false).entries(InstallLog::Common);
    ASSERT_EQ(common.size(), 14u);
    EXPECT_EQ(common[1], "1001=Deinstallation");
    EXPECT_EQ(common[3], "");
    config.discardInstallLog();
}

TEST(LanguageFileTest, MissingPickedLanguageThrows) {
    ConfigFolder folder;
    folder.writeSetup({kWizard});
    SetupConfig config(folder.path());
    try {
        config.switchLanguage("French");
        ADD_FAILURE() << "no exception";
    } catch (const FileException& e) {
        EXPECT_EQ(e.path(), "French.dat");
        EXPECT_EQ(e.kind(), 2);
        EXPECT_STREQ(e.kindText(), "Can not open file");
    }
    // A name with a leading blank is a different file.
    folder.write("German.dat", germanDat());
    EXPECT_THROW(config.switchLanguage(" German"), FileException);
}

}  // namespace
