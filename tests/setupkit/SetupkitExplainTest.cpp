// setupkit explain --list on the fixture package: what removal leaves, for the record shapes
// whose leftovers follow from setup's log rules (the product's own package leaves nothing, so
// its test under Wine cannot show these).
#include "tests/setupkit/FixturePackage.h"
#include "tools/setupkit/Commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using fixture::FixturePackage;

// Writes the package into a fresh temporary folder, runs the command in-process with --list and
// returns only what went to out. The exit code is an EXPECT, so on failure the text gathered so
// far is still returned and the err text appears in the message.
std::string explainList(const FixturePackage& package) {
    fixture::TempFolder folder;
    package.write(folder.path());
    std::ostringstream out, err;
    EXPECT_EQ(setupkit::runExplain({folder.path(), "--list"}, out, err), 0) << err.str();
    return out.str();
}

// Matches whole lines only. The newline put before the text lets its first line match too. Without
// these borders "file C:\Program Files\Sample\notes.txt" would also be found inside "stays file
// C:\Program Files\Sample\notes.txt", which means the opposite. A last line without a newline does
// not match.
bool hasLine(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// One change to the clean package and one line to look for in the resulting list.
struct Case {
    const char* name;
    std::function<void(FixturePackage&)> change;
    // The bare word "stays" is a special value: the test then requires that "stays " occurs
    // nowhere in the list and does not look at present.
    const char* line;  // expected in the list
    bool present;
};

// Cases with an empty change check the clean package itself. The others edit Setup.ini text, so
// their search strings depend on the exact wording of the fixture's Setup.ini.
const Case kCases[] = {
    {"the clean package's files, shortcut and keys", [](FixturePackage&) {},
     "file C:\\Program Files\\Sample\\notes.txt", true},
    {"setup.log goes with the files", [](FixturePackage&) {},
     "file C:\\Program Files\\Sample\\setup.log", true},
    {"the shortcut gets .lnk", [](FixturePackage&) {},
     "shortcut C:\\Documents and Settings\\User\\Start Menu\\Programs\\Sample\\Sample.lnk", true},
    {"the uninstall entry", [](FixturePackage&) {},
     "value HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample|UninstallString",
     true},
    {"the clean package leaves nothing", [](FixturePackage&) {}, "stays", false},
    {"a key's parent setup made on the way is not recorded and stays",
     [](FixturePackage& p) {
         // The key and both of its values move together. Software\Example then occurs only as a
         // parent on the way to the key and has no key line of its own, which is what makes it
         // stay.
         p.edit("Setup.ini", "key,HKCU,Software\\Sample\n", "key,HKCU,Software\\Example\\Sample\n");
         p.edit("Setup.ini", "value,HKCU,Software\\Sample,Folder",
                "value,HKCU,Software\\Example\\Sample,Folder");
         p.edit("Setup.ini", "value,HKCU,Software\\Sample,Runs",
                "value,HKCU,Software\\Example\\Sample,Runs");
     },
     "stays key HKCU\\Software\\Example", true},
    {"a file with flag 8 is not recorded and stays, and so does its folder",
     [](FixturePackage& p) { p.edit("Setup.ini", "notes.txt,0,1", "notes.txt,8,1"); },
     "stays file C:\\Program Files\\Sample\\notes.txt", true},
    {"folders a file's chain makes above its own are not recorded and stay",
     [](FixturePackage& p) {
         // Without its line in the section, %AppDir% is no longer a listed folder, and the file
         // now sits two levels below it. The expected line names docs, the level above the file's
         // own folder en.
         p.edit("Setup.ini", "[APPLICATION_FOLDERS]\n%AppDir%\n", "[APPLICATION_FOLDERS]\n");
         p.edit("Setup.ini", "%AppDir%\\notes.txt", "%AppDir%\\docs\\en\\notes.txt");
     },
     "stays folder C:\\Program Files\\Sample\\docs", true},
    {"a member setup.zip lacks places nothing",
     [](FixturePackage& p) { p.edit("Setup.ini", "notes,docs/notes.txt", "notes,docs/none.txt"); },
     "file C:\\Program Files\\Sample\\notes.txt", false},
    {"a key directly below a root stays",
     [](FixturePackage& p) {
         // Adds a second key line and keeps the first, so the values below Software\Sample still
         // have their key.
         p.edit("Setup.ini", "key,HKCU,Software\\Sample\n",
                "key,HKCU,Sample\nkey,HKCU,Software\\Sample\n");
     },
     "stays key HKCU\\Sample", true},
    {"a file type's keys are all recorded and removed",
     [](FixturePackage& p) {
         // Puts a whole new section in front of [SHORTCUTS]. The expected line is the deepest key
         // of the open command, below the type's own key Sample.Doc.
         p.edit("Setup.ini", "[SHORTCUTS]",
                "[FILE_TYPES]\n.smp,Sample.Doc,Sample document,\"%AppDir%\\sample.exe\" "
                "\"%1\"\n\n[SHORTCUTS]");
     },
     "key HKCR\\Sample.Doc\\shell\\open\\command", true},
};

// Every case starts from a new clean package, so no edit carries over into the next case.
TEST(SetupkitExplain, ListsWhatSetupMakesAndWhatRemovalLeaves) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        FixturePackage package = FixturePackage::clean();
        c.change(package);
        const std::string list = explainList(package);
        // c.line is a plain pointer, so it is made a string to compare the characters and not the
        // addresses.
        if (std::string(c.line) == "stays")
            EXPECT_EQ(list.find("stays "), std::string::npos) << list;
        else
            EXPECT_EQ(hasLine(list, c.line), c.present) << list;
    }
}

// Like explainList but without --list, so it returns the prose description.
std::string explainText(const FixturePackage& package) {
    fixture::TempFolder folder;
    package.write(folder.path());
    std::ostringstream out, err;
    EXPECT_EQ(setupkit::runExplain({folder.path()}, out, err), 0) << err.str();
    return out.str();
}

// What setup really writes and what removal really keeps, in the text.
struct TextCase {
    const char* name;
    std::function<void(FixturePackage&)> change;
    // Looked for anywhere in the output, not as a whole line, so it may be the start or middle of
    // a sentence.
    const char* text;    // a part of the text
    const char* absent;  // a text that must not be there, or null
};

// In the first case zip[0] gets 1024 - 7 - 10 = 1007 bytes, which brings the files to 1024. Any
// byte of setup.log then pushes the total past 1 KB, so the rounded size is 2. In the second, 1F
// is hexadecimal: 1 * 16 + 15 = 31. The absent texts there are the values as they would look
// without setup's conversion.
const TextCase kTextCases[] = {
    // The files make exactly 1 KB; setup.log, on disk when setup adds up the size, makes it 2.
    {"EstimatedSize counts setup.log and shows the number setup writes",
     [](FixturePackage& p) { p.zip[0].data = std::string(1024 - 7 - 10, 'x'); },
     "EstimatedSize = 0x00000002 (2, number: KB", "EstimatedSize = 1 "},
    {"a number value as setup stores it", [](FixturePackage&) {}, "Runs = 0x0000001f (31, number)",
     "Runs = 1F"},
    {"a counted shared library: removal asks, and keeps it on No",
     [](FixturePackage& p) {
         // The library needs both the archive member and the Setup.ini line, since a member that
         // setup.zip lacks places nothing.
         p.zip.push_back({"shared.dll", "MZ shared"});
         p.edit("Setup.ini", "[REGISTRY_ENTRIES]",
                "[SHARED_FILES]\nlib,shared.dll,%WinSysDir%\\shared.dll,4,0\n\n"
                "[REGISTRY_ENTRIES]");
     },
     "a shared file it asks about stays when you answer No", "leaves nothing that setup made"},
    {"a shared file without a count goes without a question",
     [](FixturePackage& p) {
         // Differs from the case before only in the first number after the path, 0 in place of 4.
         // That alone turns the question into a plain removal.
         p.zip.push_back({"shared.dll", "MZ shared"});
         p.edit("Setup.ini", "[REGISTRY_ENTRIES]",
                "[SHARED_FILES]\nlib,shared.dll,%WinSysDir%\\shared.dll,0,0\n\n"
                "[REGISTRY_ENTRIES]");
     },
     "removes file C:\\WINDOWS\\system32\\shared.dll", "asks about file"},
};

TEST(SetupkitExplain, TheTextSaysWhatSetupWritesAndWhatRemovalKeeps) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.name);
        FixturePackage package = FixturePackage::clean();
        c.change(package);
        const std::string text = explainText(package);
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        // Searching a string for a null pointer is undefined, so a case without an absent text
        // skips this check.
        if (c.absent) {
            EXPECT_EQ(text.find(c.absent), std::string::npos) << text;
        }
    }
}

TEST(SetupkitExplain, TheTextNamesPagesRulesAndTheUninstallEntry) {
    FixturePackage package = FixturePackage::clean();
    std::ostringstream out, err;
    fixture::TempFolder folder;
    package.write(folder.path());
    // Calls the command directly because explainText passes no options. It is an ASSERT because
    // the checks below would mean nothing on the output of a failed run.
    ASSERT_EQ(setupkit::runExplain({folder.path(), "--lang", "German"}, out, err), 0);
    const std::string text = out.str();
    EXPECT_NE(text.find("in German.dat"), std::string::npos) << text;
    EXPECT_NE(text.find("1. Language page \"Deutsch 0\""), std::string::npos) << text;
    EXPECT_NE(text.find("docs/notes.txt -> C:\\Program Files\\Sample\\notes.txt (7 bytes; replaces "
                        "an existing file when its version is the same or newer)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("enters \"Sample tool\" in the list of installed programs"),
              std::string::npos)
        << text;
    // The prose counterpart of the list case in which the clean package has no "stays" line.
    EXPECT_NE(text.find("and leaves nothing that setup made."), std::string::npos) << text;
}

}  // namespace
