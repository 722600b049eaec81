// The small parsers of the configuration: font descriptions, the language list, run-app
// entries, and which language keys fill which settings.
#include "common/RunEntry.h"
#include "setup/config/FontDescription.h"
#include "setup/config/IniDocument.h"
#include "setup/config/LanguageTexts.h"
#include "setup/config/SettingsTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each field except the last takes effect only once a comma ends it, so "Tahoma,20" keeps the
// default height -12 while "Tahoma,20," sets 20. A text with no comma at all leaves even the face
// at Arial. The sixth field, strikeOut, needs no comma: the closing 1 of "Tahoma,-30,900,1,1,1"
// counts.
TEST(FontDescriptionTest, FieldsCountOnlyWithTheCommaAfterThem) {
    struct Case {
        const char* text;
        const char* face;
        long height, weight;
        bool italic, underline, strikeOut;
    };
    // An ended field that holds no number becomes 0 and not the default, as ",,,,," shows for
    // height and weight. Flags are true for any non-zero number; 256 would turn false if it were
    // cut to one byte. The 40-character face is cut to 31 characters, and its "1" has no comma
    // after it, so the height stays -12.
    const Case cases[] = {
        {"", "Arial", -12, 400, false, false, false},
        {"Tahoma", "Arial", -12, 400, false, false, false},
        {"Tahoma,20", "Tahoma", -12, 400, false, false, false},
        {"Tahoma,20,", "Tahoma", 20, 400, false, false, false},
        {"Tahoma,20,700", "Tahoma", 20, 400, false, false, false},
        {"Tahoma,20,700,1", "Tahoma", 20, 700, false, false, false},
        {"Tahoma,20,700,1,", "Tahoma", 20, 700, true, false, false},
        {"Tahoma,20,700,0,0,0", "Tahoma", 20, 700, false, false, false},
        {"Tahoma,-30,900,1,1,1", "Tahoma", -30, 900, true, true, true},
        {"Tahoma,20,700,256,2,1,junk", "Tahoma", 20, 700, true, true, true},
        {",,,,,", "", 0, 0, false, false, false},
        {"Times New Roman,x,y,z,u,", "Times New Roman", 0, 0, false, false, false},
        {"0123456789012345678901234567890123456789,1", "0123456789012345678901234567890", -12, 400,
         false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FontDescription font = FontDescription::parse(c.text);
        EXPECT_EQ(font.face, c.face);
        EXPECT_EQ(font.height, c.height);
        EXPECT_EQ(font.weight, c.weight);
        EXPECT_EQ(font.italic, c.italic);
        EXPECT_EQ(font.underline, c.underline);
        EXPECT_EQ(font.strikeOut, c.strikeOut);
    }
}

// Collects entries by rising index until listEntry returns false. That false is the only way out
// of the loop, so listEntry must report the end of the list even when the last entries are empty.
std::vector<std::string> entries(const std::string& list) {
    std::vector<std::string> out;
    std::string entry;
    for (std::size_t i = 0; language::listEntry(list, i, entry); ++i) out.push_back(entry);
    return out;
}

TEST(LanguageListTest, EntriesAreNotTrimmed) {
    struct Case {
        const char* list;
        std::vector<std::string> expected;
    };
    // A comma ends an entry and does not open the next one: "English," has one entry, "," has one
    // empty entry and ",," has two. An empty list still yields one empty entry, so a caller gets
    // at least one. Blanks stay part of the name, as in " German".
    const Case cases[] = {
        {"English,German,French", {"English", "German", "French"}},
        {"English, German", {"English", " German"}},
        {"", {""}},
        {"English", {"English"}},
        {"English,", {"English"}},
        {"English,,German", {"English", "", "German"}},
        {",", {""}},
        {",,", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(entries(c.list), c.expected);
    }
    const std::string longName(5000, 'x');  // no length limit
    EXPECT_EQ(entries("a," + longName), (std::vector<std::string>{"a", longName}));
}

TEST(RunEntryTest, FieldsAndDefaults) {
    struct Case {
        const char* entry;
        const char* program;
        const char* arguments;
        int show;
        long noWait;
        const char* commandLine;
    };
    // By position the fields are program, arguments, third, show command, fifth, noWait and
    // seventh. Without any comma the whole text serves as both program and arguments, which is why
    // the first case repeats the path; a single trailing comma is enough to make the arguments
    // empty. Numeric fields need no comma after them, and text such as "abc" reads as 0.
    const Case cases[] = {
        {"C:\\tool.exe", "C:\\tool.exe", "C:\\tool.exe", 0, 0, "C:\\tool.exe C:\\tool.exe"},
        {"", "", "", 0, 0, " "},
        {"C:\\tool.exe,", "C:\\tool.exe", "", 0, 0, "C:\\tool.exe "},
        {"C:\\tool.exe,-a -b", "C:\\tool.exe", "-a -b", 0, 0, "C:\\tool.exe -a -b"},
        {"p,a,x,1", "p", "a", 1, 0, "p a"},
        {"p,a,x,5,9,1", "p", "a", 5, 1, "p a"},
        {"p,a,x,5,9,1,rest,more", "p", "a", 5, 1, "p a"},
        {"p,a,x,abc,9,xyz", "p", "a", 0, 0, "p a"},
        {"p,,,,,", "p", "", 0, 0, "p "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const RunEntry entry(c.entry);
        EXPECT_EQ(entry.program, c.program);
        EXPECT_EQ(entry.arguments, c.arguments);
        EXPECT_EQ(entry.showCommand, c.show);
        EXPECT_EQ(entry.noWait, c.noWait);
        EXPECT_EQ(entry.waits(), c.noWait == 0);
        // The blank between program and arguments is always there, so an empty entry gives " " and
        // "p,,,,," gives "p ".
        EXPECT_EQ(entry.commandLine(), c.commandLine);
    }
    // Checks the fields that the table above leaves out. The seventh field also stops at a comma,
    // so the "x" after it is dropped.
    const RunEntry full("p,a,third,5,9,1,seventh,x");
    EXPECT_EQ(full.third, "third");
    EXPECT_EQ(full.fifth, 9);
    EXPECT_EQ(full.seventh, "seventh");
}

// The callback runs on each field after the split. If the line were expanded first, the comma in
// AppDir would cut the program to "C:\Games" and push " Puzzles\x.exe" into the arguments.
TEST(RunEntryTest, FieldsAreSplitBeforeTheyAreExpanded) {
    SettingsTable table;
    table.set("AppDir", "C:\\Games, Puzzles");
    table.set("Show", "3");
    // A value that is itself a percent sign leaves a lone % in the arguments and another in the
    // third field. In one joined text these two could be taken for the marks around a setting
    // name.
    table.set("Open", "%");
    const RunEntry entry("%AppDir%\\x.exe,%Open%1,%Open%,%Show%,0,%Open%",
                         [&table](std::string& field) { table.expand(field); });
    EXPECT_EQ(entry.program, "C:\\Games, Puzzles\\x.exe");  // the comma does not shift fields
    EXPECT_EQ(entry.arguments, "%1");                       // a % pair cannot join across fields
    // "%Show%" has to become "3" before the field is converted to a number; unexpanded it would
    // read as 0.
    EXPECT_EQ(entry.showCommand, 3);
    // The sixth field expands to "%", which is no number and so counts as 0.
    EXPECT_EQ(entry.noWait, 0);
}

TEST(RunEntryTest, QuotingIsOnlyOfferedForAnUnquotedPathWithABlank) {
    struct Case {
        const char* program;
        bool needs;
    };
    const Case cases[] = {{"C:\\Program Files\\t.exe", true},
                          {"\"C:\\Program Files\\t.exe\"", false},
                          {"C:\\tools\\t.exe", false},
                          {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // The program is set directly on a default entry, so the check depends on this text alone
        // and not on how an entry is split.
        RunEntry entry;
        entry.program = c.program;
        EXPECT_EQ(entry.programNeedsQuoting(), c.needs);
    }
    RunEntry entry("C:\\Program Files\\t.exe,-x");
    // Only the program gets quotes; the arguments follow as written. Quoting has to be asked for
    // with true, since commandLine() without an argument adds none.
    EXPECT_EQ(entry.commandLine(true), "\"C:\\Program Files\\t.exe\" -x");
}

TEST(LanguageTextsTest, OnlyNonEmptyValuesReplaceTexts) {
    IniDocument english(
        "[WELCOME_DIALOG]\r\nDialog_Title=Welcome\r\nStatic1=One\r\nStatic3=Three\r\n"
        "Next=Next >\r\n");
    IniDocument german(
        "[WELCOME_DIALOG]\r\nDialog_Title=Willkommen\r\nStatic1=Eins\r\nStatic3=\r\n");
    // Both languages are read into this one table, English first. The second read lays German over
    // it, so the order decides which text wins and English remains wherever German has nothing to
    // offer.
    SettingsTable settings;
    language::readGroup(english, language::Group::Welcome, settings);
    EXPECT_EQ(settings.raw("WelcomeTitle"), "Welcome");
    EXPECT_EQ(settings.raw("WelcomeNext"), "Next >");
    // The English file has no Static2, and a missing key creates no setting, not even an empty
    // one.
    EXPECT_FALSE(settings.has("WelcomeText2"));
    language::readGroup(german, language::Group::Welcome, settings);
    EXPECT_EQ(settings.raw("WelcomeTitle"), "Willkommen");
    EXPECT_EQ(settings.raw("WelcomeText1"), "Eins");
    EXPECT_EQ(settings.raw("WelcomeText3"), "Three");  // empty in the new file: kept
    EXPECT_EQ(settings.raw("WelcomeNext"), "Next >");  // missing in the new file: kept
}

TEST(LanguageTextsTest, SectionsMapToTheirSettings) {
    // One key per section with its setting; a wrong section or setting name shows here.
    struct Case {
        language::Group group;
        const char* section;
        const char* key;
        const char* setting;
    };
    using G = language::Group;
    // Setting names cannot be derived from the section and key by one pattern: Dialog_Title of the
    // program group page fills ProgmanTitle, and on the start page Static2 goes to StartSText2 but
    // String1 to StartEText1. A new key therefore needs its own row here.
    const Case cases[] = {
        {G::Reinstall, "REINSTALL_DIALOG", "Static1", "ReinstallDialogText"},
        {G::Reinstall, "REINSTALL_DIALOG", "Error1", "ReinstallDialogError1"},
        {G::Language, "LANGUAGE_DIALOG", "Static1", "LanguageText1"},
        {G::License, "LICENSE_DIALOG", "No", "LicenseNo"},
        {G::Readme, "README_DIALOG", "Static1", "ReadmeText1"},
        {G::UserInfo, "USER_INFO_DIALOG", "Static4", "UserInfoText4"},
        {G::TargetDirectory, "TARGET_DIRECTORY_DIALOG", "Static7", "TargetDirText7"},
        {G::TargetDirectory, "TARGET_DIRECTORY_DIALOG", "Browse", "TargetDirBrowse"},
        {G::ChooseDirectory, "CHOOSE_DIRECTORY_DIALOG", "Static1", "ChooseDirText1"},
        {G::ProgramGroup, "PROGRAM_GROUP_DIALOG", "Dialog_Title", "ProgmanTitle"},
        {G::Start, "START_DIALOG", "Static2", "StartSText2"},
        {G::Start, "START_DIALOG", "String1", "StartEText1"},
        {G::Process, "PROCESS_DIALOG", "Cancel", "ProcessCancel"},
        {G::Finish, "FINISH_DIALOG", "Check2", "FinishCheck2"},
        {G::Finish, "FINISH_DIALOG", "Finish", "FinishFinish"},
        {G::ExitSetup, "EXIT_SETUP_DIALOG", "Resume", "ExitResume"},
        {G::ExitSetup, "EXIT_SETUP_DIALOG", "Static3", "ExitSetupText3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.key);
        // The file holds just this one section and key, and the table is new for each case, so the
        // setting can only have been filled through the mapping under test.
        IniDocument file(std::string("[") + c.section + "]\r\n" + c.key + "=text\r\n");
        SettingsTable settings;
        language::readGroup(file, c.group, settings);
        EXPECT_EQ(settings.raw(c.setting), "text");
    }
    // Static6 of the target folder page is the free-space line, never a text.
    IniDocument file("[TARGET_DIRECTORY_DIALOG]\r\nStatic6=text\r\n");
    SettingsTable settings;
    language::readGroup(file, G::TargetDirectory, settings);
    EXPECT_FALSE(settings.has("TargetDirText6"));
}

TEST(LanguageTextsTest, FinishCaptionsAtStartUpOnlyForShownBoxes) {
    IniDocument file("[FINISH_DIALOG]\r\nStatic1=Done\r\nCheck1=View\r\nCheck2=Run\r\n");
    struct Case {
        bool view, run;
        bool hasCheck1, hasCheck2;
    };
    // All four combinations are run, to show that each box controls its own caption: view decides
    // about Check1 and run about Check2. The trace "10" stands for view without run.
    for (const Case& c : {Case{false, false, false, false}, Case{true, false, true, false},
                          Case{false, true, false, true}, Case{true, true, true, true}}) {
        SCOPED_TRACE(std::to_string(c.view) + std::to_string(c.run));
        SettingsTable settings;
        language::readFinishGroup(file, c.view, c.run, settings);
        // The plain text of the page is read whatever boxes are shown; only the two captions
        // depend on them.
        EXPECT_EQ(settings.raw("FinishText1"), "Done");
        // has() is asked because the caption must be absent, which is a stronger demand than being
        // empty.
        EXPECT_EQ(settings.has("FinishCheck1"), c.hasCheck1);
        EXPECT_EQ(settings.has("FinishCheck2"), c.hasCheck2);
    }
}

}  // namespace
