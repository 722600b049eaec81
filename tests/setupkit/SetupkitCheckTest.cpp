// setupkit check on a table of broken packages: each mistake gives its finding (file, line and
// what setup will do) and the exit code; the clean package gives none.
#include "tests/setupkit/FixturePackage.h"
#include "tools/setupkit/Commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

namespace {

using fixture::FixturePackage;

// Runs the check command in-process on small setup packages written to disk, and compares its exit
// code and printed findings with what is expected. A table row holds one change to a clean
// package. The table test builds a new package for each row, applies the change and has
// checkOutput write it to a temporary folder and run the check, then searches the printed text
// with hasFinding and findingCount. Rows share no package, so their order does not matter. Further
// tests cover the clean package, the folder staying untouched, bad arguments, and scrambled input,
// which also goes through the explain command.
struct Case {
    const char* name;
    // Gets a package fresh from clean(), so it may edit, erase or append freely without touching
    // another row.
    std::function<void(FixturePackage&)> change;
    // Must run up to and including the severity, because hasFinding appends ": " and compares from
    // the start of the line. An empty string means that no finding is looked for.
    const char* where;  // "file:line: severity" the finding starts with
    const char* text;   // part of the finding's sentence
    // In this table a row that expects an error has 2, one that expects a warning has 1, and the
    // row that expects no finding has 0.
    int exitCode;
    // Searched for in the whole output, not just in the line that where and text pick out.
    const char* absent = nullptr;  // a text no finding may hold (a misleading one)
    // Any value from 0 up is compared exactly, so a row can also pin that one mistake is not
    // reported twice.
    int findings = -1;             // how many findings in all, when the case says (-1: any)
};

// Returns the printed text and hands the exit code back through the reference. The folder lives
// only as long as this call, so the output is all that is left to examine. Anything written to the
// error stream fails the test, since findings belong on the normal output.
std::string checkOutput(const FixturePackage& package, int& exitCode) {
    fixture::TempFolder folder;
    package.write(folder.path());
    std::ostringstream out, err;
    exitCode = setupkit::runCheck({folder.path()}, out, err);
    EXPECT_EQ(err.str(), "");
    return out.str();
}

// The number of finding lines, the count line after them left out.
int findingCount(const std::string& output) {
    // A line counts once even if it holds both markers, so the result is a number of lines, not of
    // matches.
    int count = 0;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.find(": error: ") != std::string::npos ||
            line.find(": warning: ") != std::string::npos)
            ++count;
    return count;
}

// Both parts must be on the same line, so a right place with a wrong sentence does not pass. The
// place is anchored at column 0 and closed with ": ": "Setup.ini:1: error" does not match a line
// that starts "Setup.ini:10: error".
bool hasFinding(const std::string& output, const std::string& where, const std::string& text) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(where + ": ", 0) == 0 && line.find(text) != std::string::npos) return true;
    return false;
}

const Case kCases[] = {
    // Files setup needs.
    {"no Setup.ini", [](FixturePackage& p) { p.files.erase("Setup.ini"); }, "Setup.ini: error",
     "Can not open file", 2},
    {"no setup.zip", [](FixturePackage& p) { p.writeZip = false; }, "setup.zip: error",
     "File not found", 2},
    {"no start language file", [](FixturePackage& p) { p.files.erase("English.dat"); },
     "English.dat: error", "setup stops at once", 2},
    {"an offered language without its file", [](FixturePackage& p) { p.files.erase("German.dat"); },
     "German.dat: error", "choosing German on the Language page", 2},
    {"no setup.exe", [](FixturePackage& p) { p.rawFiles.erase("setup.exe"); }, "setup.exe: error",
     "nothing to run", 2},
    // Line ends and encoding.
    {"Setup.ini with LF line ends",
     [](FixturePackage& p) {
         // A file in rawFiles is written byte for byte, so its LF ends survive. The copy has to
         // come before the erase, as at() throws once the entry is gone. The whole file has wrong
         // line ends, yet one finding is expected.
         p.rawFiles["Setup.ini"] = p.files.at("Setup.ini");
         p.files.erase("Setup.ini");
     },
     "Setup.ini:1: error", "LF only", 2, nullptr, 1},
    {"a language file with a byte-order mark",
     [](FixturePackage& p) {
         // [REINSTALL_DIALOG] opens the file, so putting the three bytes before it makes them the
         // first bytes on disk.
         p.edit("English.dat", "[REINSTALL_DIALOG]", "\xEF\xBB\xBF[REINSTALL_DIALOG]");
     },
     "English.dat:1: error", "byte-order mark", 2},
    {"a last record line without CR LF",
     [](FixturePackage& p) {
         std::string text = p.files.at("Setup.ini");
         text.pop_back();
         p.files.erase("Setup.ini");
         std::string raw;
         for (char c : text) raw += c == '\n' ? std::string("\r\n") : std::string(1, c);
         p.rawFiles["Setup.ini"] = raw;
     },
     "Setup.ini:39: error", "never reads it as a record of [SHORTCUTS]", 2},
    {"UTF-8 text in a language file",
     [](FixturePackage& p) {
         // The hex escape ends by itself here, because the 'r' after it is not a hex digit.
         p.edit("German.dat", "Dialog_Title=Deutsch 0", "Dialog_Title=f\xC3\xBCr");
     },
     "German.dat:2: warning", "UTF-8", 1},
    {"two UTF-8 lines are one finding that names both",
     [](FixturePackage& p) {
         p.edit("German.dat", "Dialog_Title=Deutsch 0", "Dialog_Title=f\xC3\xBCr");
         // The literal is split before the 'e' because 'e' is a hex digit: written in one piece,
         // the escape would read on as \x9Fe and no longer be a single byte.
         p.edit("German.dat", "Static1=Deutsch 1",
                "Static1=Gr\xC3\xBC\xC3\x9F"
                "e");
     },
     "German.dat:2: warning", "lines 2 and 3 hold UTF-8", 1, nullptr, 1},
    // Records.
    {"a file record of two fields",
     [](FixturePackage& p) {
         // The clean record has five fields; cutting the last three leaves two, one short of the
         // minimum the finding names.
         p.edit("Setup.ini", "notes,docs/notes.txt,%AppDir%\\notes.txt,0,1",
                "notes,docs/notes.txt");
     },
     "Setup.ini:27: error", "fewer than three", 2},
    {"a replace rule that is not a number",
     [](FixturePackage& p) { p.edit("Setup.ini", "notes.txt,0,1", "notes.txt,0,one"); },
     "Setup.ini:27: error", "does not read as a decimal number", 2},
    {"flags below their range",
     [](FixturePackage& p) { p.edit("Setup.ini", "notes.txt,0,1", "notes.txt,-1,1"); },
     "Setup.ini:27: error", "lie outside 0 to 15", 2},
    {"flags past their range",
     [](FixturePackage& p) { p.edit("Setup.ini", "notes.txt,0,1", "notes.txt,16,1"); },
     "Setup.ini:27: error", "lie outside 0 to 15", 2},
    {"a replace rule past its range",
     [](FixturePackage& p) { p.edit("Setup.ini", "notes.txt,0,1", "notes.txt,0,999999"); },
     "Setup.ini:27: warning", "is none of setup's rules", 1},
    {"a destination named as a device",
     [](FixturePackage& p) {
         // The extension does not help: Windows takes nul.txt for the device NUL as well.
         p.edit("Setup.ini", "%AppDir%\\notes.txt,0,1", "%AppDir%\\nul.txt,0,1");
     },
     "Setup.ini:27: error", "\"nul.txt\" is a device name", 2},
    {"a destination file name ending in a dot",
     [](FixturePackage& p) {
         p.edit("Setup.ini", "%AppDir%\\notes.txt,0,1", "%AppDir%\\notes.,0,1");
     },
     "Setup.ini:27: error", "\"notes.\" ends in a dot", 2},
    {"a destination folder named as a device",
     [](FixturePackage& p) {
         // The file name itself is fine here; the row shows that folders inside the path are
         // checked too.
         p.edit("Setup.ini", "%AppDir%\\notes.txt,0,1", "%AppDir%\\aux\\notes.txt,0,1");
     },
     "Setup.ini:27: error", "\"aux\" is a device name", 2},
    {"an unknown registry record type",
     [](FixturePackage& p) {
         // Only the first letter changes, so the row also pins that record types are compared with
         // letter case.
         p.edit("Setup.ini", "key,HKCU,Software\\Sample", "Key,HKCU,Software\\Sample");
     },
     "Setup.ini:34: error", "neither key nor value", 2},
    {"a registry root written out",
     [](FixturePackage& p) {
         p.edit("Setup.ini", "value,HKCU,Software\\Sample,Folder",
                "value,HKEY_CURRENT_USER,Software\\Sample,Folder");
     },
     "Setup.ini:35: error", "Invalid major key", 2},
    {"a number value that is not hexadecimal",
     [](FixturePackage& p) { p.edit("Setup.ini", "Runs,D,1F", "Runs,D,12 times"); },
     "Setup.ini:36: error", "does not read as hexadecimal", 2},
    {"a value record with too few fields",
     [](FixturePackage& p) { p.edit("Setup.ini", ",Runs,D,1F", ",Runs"); }, "Setup.ini:36: error",
     "repeats the last field", 2},
    {"a shortcut type in upper case",
     [](FixturePackage& p) { p.edit("Setup.ini", "s,%AppSCFolder%", "S,%AppSCFolder%"); },
     "Setup.ini:39: error", "Unknown link type", 2},
    {"a member setup.zip lacks",
     [](FixturePackage& p) { p.edit("Setup.ini", "program,sample.exe", "program,sampel.exe"); },
     "Setup.ini:26: error", "is not in setup.zip", 2},
    {"a member named with a backslash",
     [](FixturePackage& p) { p.edit("Setup.ini", "docs/notes.txt", "docs\\notes.txt"); },
     "Setup.ini:27: error", "archive names use '/'", 2},
    // Members are found as setup finds them: ASCII letter case does not count.
    {"a file whose path is too long for Windows",
     [](FixturePackage& p) {
         // The file name is 240 + 4 = 244 characters. The expected 268 leaves 24 for the expanded
         // %AppDir% and its backslash, which is the length of "C:\Program Files\Sample\", so a
         // different default folder changes the number.
         p.edit("Setup.ini", "%AppDir%\\notes.txt", "%AppDir%\\" + std::string(240, 'n') + ".txt");
     },
     "Setup.ini:27: error", "is 268 characters long", 2},
    {"a member whose name is too long for setup's archive reader",
     [](FixturePackage& p) {
         // "docs/" and 259 letters make 264 characters. The member and the record get the same
         // name, so the member does exist; the absent text makes sure the overlong name is not
         // also reported as a missing member. This relies on zip[1] being docs/notes.txt.
         const std::string name = "docs/" + std::string(259, 'n');
         p.zip[1].name = name;
         p.edit("Setup.ini", "docs/notes.txt", name);
     },
     "Setup.ini:27: error", "name is 264 characters long", 2, "is not in setup.zip"},
    {"two members whose names differ only in letter case",
     [](FixturePackage& p) {
         // The second member gets a file record of its own, so neither of the two is left over.
         // The absent text checks that the clash is not also reported as a member that no record
         // installs.
         p.zip.push_back({"DOCS/NOTES.TXT", "Other notes\r\n"});
         p.edit("Setup.ini", "remover,",
                "notes2,DOCS/NOTES.TXT,%AppDir%\\notes2.txt,0,1\nremover,");
     },
     "setup.zip: error", "differ only in letter case", 2, "no file record installs"},
    {"a member named in another letter case",
     [](FixturePackage& p) { p.edit("Setup.ini", "program,sample.exe", "program,SAMPLE.EXE"); }, "",
     "", 0},
    // The archive.
    {"a member whose data does not match its CRC",
     [](FixturePackage& p) { p.zip[0].flipByte = true; }, "setup.zip: error",
     "does not match its CRC", 2},
    {"a member shorter than its recorded size", [](FixturePackage& p) { p.zip[1].extraSize = 100; },
     "setup.zip: error", "ends after 7 of 107 bytes", 2},
    {"setup.zip that is no archive", [](FixturePackage& p) { p.zipBytes = "not a zip at all"; },
     "setup.zip: error", "cannot be read as a zip archive", 2},
    {"a member with a comma",
     [](FixturePackage& p) {
         // Record fields are separated by commas, so a record could not name this member in one
         // field.
         p.zip.push_back({"a,b.txt", "x"});
     },
     "setup.zip: error", "comma in its name", 2},
    // Sections a switched-on page reads.
    {"the licence page without its section",
     [](FixturePackage& p) {
         p.edit("Setup.ini", "FinishDialog=Y", "FinishDialog=Y\nLicenseDialog=Y");
     },
     "Setup.ini:21: error", "no [LICENSE_DIALOG]", 2},
    {"a page's section missing from the language file",
     [](FixturePackage& p) { p.edit("English.dat", "[WELCOME_DIALOG]", "[WELCOME]"); },
     "English.dat: error", "[WELCOME_DIALOG] is missing", 2},
    {"a typo in a record section's name",
     [](FixturePackage& p) { p.edit("Setup.ini", "[APPLICATION_FILES]", "[APPLICATION_FILE]"); },
     "Setup.ini: error", "setup installs no file", 2},
    {"an unknown section is matched to the one it resembles",
     [](FixturePackage& p) { p.edit("Setup.ini", "[SHORTCUTS]", "[SHORTCUT]"); },
     "Setup.ini:38: warning", "did you mean [SHORTCUTS]?", 1},
    {"a target folder with a variable no setting defines",
     [](FixturePackage& p) {
         // One letter is missing from the variable's name. The count of 1 pins that the unknown
         // variable is not reported a second time beside the error about where the files would go.
         p.edit("Setup.ini", "%ProgramFiles%\\Sample", "%ProgramFile%\\Sample");
     },
     "Setup.ini:10: error", "installs into the root of the current drive", 2, nullptr, 1},
    // Setup stores the target folder without a dot at its end; one inside the path stays.
    {"a trailing dot in the target folder's name",
     [](FixturePackage& p) {
         p.edit("Setup.ini", "%ProgramFiles%\\Sample", "%ProgramFiles%\\Sample Inc.\\Sample");
     },
     "Setup.ini:10: warning", "ends in a dot", 1},
    {"a comma in the company name",
     [](FixturePackage& p) {
         p.edit("Setup.ini", "CompanyName=Example Co", "CompanyName=Example, Co");
     },
     "Setup.ini:3: warning", "CompanyName \"Example, Co\" has a comma", 1},
    {"the uninstaller missing is an error: nothing can remove the product",
     [](FixturePackage& p) {
         // Record and member go together; a member left behind would bring a finding of its own.
         // pop_back relies on uninstall.exe being the last entry of the clean zip, so new members
         // have to be placed before it.
         p.edit("Setup.ini", "remover,uninstall.exe,%AppDir%\\uninstall.exe,0,0\n", "");
         p.zip.pop_back();
     },
     "Setup.ini:7: error", "cannot be removed", 2},
    {"an empty target folder",
     [](FixturePackage& p) {
         p.edit("Setup.ini", "DefaultInstallationPath=%ProgramFiles%\\Sample",
                "DefaultInstallationPath=");
     },
     "Setup.ini:10: error", "refuses to install", 2},
    {"a product name hidden by a blank before '='",
     [](FixturePackage& p) { p.edit("Setup.ini", "ProductName=Sample", "ProductName = Sample"); },
     "Setup.ini:2: error", "setup enters no uninstall entry", 2},
    {"a run entry's wait field that is not a number",
     [](FixturePackage& p) {
         // Splitting at the commas gives the path, two empty fields, 1, another empty field and
         // "no", which makes "no" the sixth. Empty fields count, so a comma fewer would change
         // which field is reported.
         p.edit("Setup.ini", "[RUNAPPS]", "[RUNAPPS]\nBeforeInstall=%WinDir%\\notepad.exe,,,1,,no");
     },
     "Setup.ini:16: error", "the no-wait field (field 6) \"no\" does not read", 2},
    // Warnings: the INI lookup rules.
    {"a key found inside a longer key name",
     [](FixturePackage& p) {
         p.edit("Setup.ini", "ProductName=Sample", "OldProductName=Old\nProductName=Sample");
     },
     "Setup.ini:3: warning", "setup reads ProductName from line 2", 1},
    {"a '[' inside a value",
     [](FixturePackage& p) {
         p.edit("Setup.ini", "ProductVersion=1.0", "ProductVersion=1.0 [beta]");
     },
     "Setup.ini:4: warning", "ends section [GENERAL_INFO]", 1},
    {"a blank before '='",
     [](FixturePackage& p) {
         p.edit("Setup.ini", "AddRemoveProgramsDescription=", "AddRemoveProgramsDescription =");
     },
     "Setup.ini:8: warning", "blank before '='", 1},
    {"a second section of the same name",
     [](FixturePackage& p) {
         p.edit("Setup.ini", "[RUNAPPS]", "[GENERAL_INFO]\nProductURL=x\n\n[RUNAPPS]");
     },
     "Setup.ini:15: warning", "setup reads only the first one (line 1)", 1},
    {"a setting read as a number written with a unit",
     [](FixturePackage& p) {
         // The value starts with a digit, but that is not enough: the blank and the unit keep it
         // from reading as a number.
         p.edit("Setup.ini", "SetupType=0", "SetupType=0\nRequiredDiskSpace=2 MB");
     },
     "Setup.ini:10: warning", "RequiredDiskSpace \"2 MB\" does not read as a decimal number", 1},
    // Warnings: expansion.
    {"a variable no setting defines",
     [](FixturePackage& p) {
         p.edit("Setup.ini", "ProductVersion=1.0", "ProductVersion=1.0\nProductURL=%Homepage%/x");
     },
     "Setup.ini:5: warning", "%Homepage% in ProductURL is no setting", 1},
    {"a target folder on no drive",
     [](FixturePackage& p) { p.edit("Setup.ini", "%ProgramFiles%\\Sample", "Sample"); },
     "Setup.ini:10: warning", "names no drive", 1},
    {"a '%' in a setting that other texts use",
     [](FixturePackage& p) {
         // After substitution the English line holds "100% Sample, see %ProductURL%", where the
         // stray '%' pairs with the next one and makes " Sample, see " look like a variable. The
         // finding has to name ProductName as the cause, and the absent text rules out the
         // misleading message about an unknown variable.
         p.edit("Setup.ini", "ProductName=Sample", "ProductName=100% Sample");
         p.edit("English.dat", "Static1=English 1",
                "Static1=Welcome to %ProductName%, see %ProductURL%");
     },
     "English.dat:3: warning", "ProductName \"100% Sample\" holds a '%'", 1, "is no setting"},
    {"a variable in a numbered message, which setup never expands",
     [](FixturePackage& p) {
         p.edit("English.dat", "[STRINGS]\n1=English",
                "[STRINGS]\n1=English\n11=Restart for %ProductName%?");
         // German gets key 11 as well, or the check would also report a key that one language file
         // lacks.
         p.edit("German.dat", "[STRINGS]\n1=Deutsch", "[STRINGS]\n1=Deutsch\n11=Neustart?");
     },
     "English.dat:111: warning", "shows \"%ProductName%\" as it stands", 1},
    {"a font with too few fields",
     [](FixturePackage& p) {
         // The added lines run from 21 to 25: the switch, a blank line, the section header, the
         // title and the font. The font has two fields, and its size is what the finding calls
         // ignored.
         p.edit("Setup.ini", "FinishDialog=Y",
                "FinishDialog=Y\nSetupWindow=Y\n\n[SETUP_WINDOW]\nWindowTitle=Sample\nHeadingFont="
                "Tahoma,20");
     },
     "Setup.ini:25: warning", "ignores \"20\"", 1},
    {"a required disk space below the files' size",
     [](FixturePackage& p) {
         p.edit("Setup.ini", "FinishDialog=Y", "FinishDialog=Y\nTargetDirectoryDialog=Y");
         p.edit("Setup.ini", "SetupType=0", "SetupType=0\nRequiredDiskSpace=1");
     },
     "Setup.ini:10: warning", "the files setup places take 3 KB", 1},
    {"%% in a record field",
     [](FixturePackage& p) { p.edit("Setup.ini", "Folder,S,%AppDir%", "Folder,S,100%% sure"); },
     "Setup.ini:35: warning", "gives nothing", 1},
    {"a value that refers to itself",
     [](FixturePackage& p) {
         // Each substitution puts %ProductURL% back and adds another "/x", so the expansion would
         // never finish by itself; the finding names the limit of 1000 that stops it.
         p.edit("Setup.ini", "ProductVersion=1.0", "ProductVersion=1.0\nProductURL=%ProductURL%/x");
     },
     "Setup.ini:5: warning", "stops expanding it after 1000 substitutions", 1},
    // Warnings: language files.
    {"a key one language file lacks",
     [](FixturePackage& p) {
         p.edit("English.dat", "[STRINGS]\n1=English", "[STRINGS]\n1=English\n2=More");
     },
     "German.dat:109: warning", "[STRINGS] 2 is in English.dat", 1},
    {"a key only another language has: it keeps that language's text",
     [](FixturePackage& p) { p.edit("German.dat", "Next=Deutsch 6\n", ""); },
     "German.dat:15: warning", "the text of the language shown before it stays", 1, "stays blank",
     1},
    {"a key a page reads is missing",
     [](FixturePackage& p) {
         p.edit("English.dat", "Next=English 6\n", "");
         p.edit("German.dat", "Next=Deutsch 6\n", "");
     },
     "English.dat:15: warning", "[WELCOME_DIALOG] has no Next", 1},
    // Warnings: what the package installs and leaves.
    {"a member no record installs",
     [](FixturePackage& p) {
         p.zip.push_back({"extra.dll", "x"});
     },
     "setup.zip: warning", "\"extra.dll\"", 1},
    {"a shortcut to a program no record installs",
     [](FixturePackage& p) {
         // Two letters of the target are swapped, so it matches no destination, while sample.exe
         // itself stays installed and gives no finding.
         p.edit("Setup.ini", "%AppSCFolder%\\Sample,%AppDir%\\sample.exe",
                "%AppSCFolder%\\Sample,%AppDir%\\sampel.exe");
     },
     "Setup.ini:39: warning", "the shortcut opens nothing", 1},
    {"a Finish-page program no record installs",
     [](FixturePackage& p) {
         p.edit("Setup.ini", "[APPLICATION_FOLDERS]",
                "[FINISH_DIALOG]\nShow_RunApplication_CheckBox=yes\nApplication_Pathname=%AppDir%"
                "\\run.exe\n\n[APPLICATION_FOLDERS]");
     },
     "Setup.ini:24: warning", "the Finish page starts nothing", 1},
    {"a program-list icon no record installs",
     [](FixturePackage& p) {
         p.edit("Setup.ini", "SetupType=0", "SetupType=0\nDisplayIcon=%AppDir%\\sample.ico");
     },
     "Setup.ini:10: warning", "shows no icon", 1},
    {"a file type whose program and icon no record installs",
     [](FixturePackage& p) {
         p.edit("Setup.ini", "[SHORTCUTS]",
                "[FILE_TYPES]\n.smp,Sample.Doc,Sample document,\"%AppDir%\\viewer.exe\" "
                "\"%1\",%AppDir%\\sample.exe,0\n.smq,Sample.Other,Other,%AppDir%\\sample.exe "
                "%1,%AppDir%\\doc.ico,0\n\n[SHORTCUTS]");
     },
     "Setup.ini:39: warning", "opens nothing", 1},
    {"a file type's icon no record installs",
     [](FixturePackage& p) {
         p.edit("Setup.ini", "[SHORTCUTS]",
                "[FILE_TYPES]\n.smq,Sample.Other,Other,%AppDir%\\sample.exe "
                "%1,%AppDir%\\doc.ico,0\n\n[SHORTCUTS]");
     },
     "Setup.ini:39: warning", "shows no icon", 1},
    {"user-data keys that stay after removal",
     [](FixturePackage& p) {
         // The record is gone, so the finding can name only the file and no line. The semicolon in
         // the expected text closes the list of keys, so a second key listed after this one would
         // fail the row.
         p.edit("Setup.ini", "key,HKLM,SOFTWARE\\Halvane Software\\Dorrik\n", "");
     },
     "Setup.ini: warning", "stay after removal: SOFTWARE\\Halvane Software\\Dorrik;", 1},
    {"a key directly below a root",
     [](FixturePackage& p) {
         // The short key is added before the normal one rather than in its place, so the value
         // records further down still have their key record and give no finding.
         p.edit("Setup.ini", "key,HKCU,Software\\Sample",
                "key,HKCU,Sample\nkey,HKCU,Software\\Sample");
     },
     "Setup.ini:34: warning", "never deletes a key directly below a root", 1},
    {"a value before its key",
     [](FixturePackage& p) { p.edit("Setup.ini", "key,HKCU,Software\\Sample\n", ""); },
     "Setup.ini:34: warning", "no key record for \"HKCU,Software\\Sample\"", 1},
    {"a program after installing that nothing installs",
     [](FixturePackage& p) {
         p.edit("Setup.ini", "[RUNAPPS]", "[RUNAPPS]\nAfterInstall=%AppDir%\\setup-helper.exe");
     },
     "Setup.ini:16: warning", "which no file record installs", 1},
    {"a program before removal from the setup folder",
     [](FixturePackage& p) {
         // The path expands to the folder setup runs from, not to one it installs into, which is
         // why the finding says the program is gone by the time of removal.
         p.edit("Setup.ini", "[RUNAPPS]", "[RUNAPPS]\nBeforeUninstall=%SetupDir%\\tidy.exe,,,0,,1");
     },
     "Setup.ini:16: warning", "gone when it runs", 1},
};

// The table rests on this: a finding in the clean package would turn up in each row and could
// change exit codes and counts. The output is compared whole, so even an extra line fails.
TEST(SetupkitCheck, TheCleanPackageHasNoFindings) {
    int exitCode = -1;
    const std::string output = checkOutput(FixturePackage::clean(), exitCode);
    EXPECT_EQ(output, "no findings\n");
    EXPECT_EQ(exitCode, 0);
}

// The expectations do not stop the loop, so one run shows each row that fails, with its name from
// the trace and the full output.
TEST(SetupkitCheck, EachMistakeGivesItsFindingAndExitCode) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        FixturePackage package = FixturePackage::clean();
        c.change(package);
        int exitCode = -1;
        const std::string output = checkOutput(package, exitCode);
        // Rows that expect no finding leave where empty; for those the exit code of 0 is the real
        // check.
        if (*c.where) {
            EXPECT_TRUE(hasFinding(output, c.where, c.text)) << output;
        }
        EXPECT_EQ(exitCode, c.exitCode) << output;
        if (c.absent) {
            EXPECT_EQ(output.find(c.absent), std::string::npos) << output;
        }
        if (c.findings >= 0) {
            EXPECT_EQ(findingCount(output), c.findings) << output;
        }
    }
}

// The package is given a mistake on purpose, so the run that must not write goes through reporting
// a finding as well.
TEST(SetupkitCheck, TheFolderIsLeftAsItWas) {
    fixture::TempFolder folder;
    FixturePackage package = FixturePackage::clean();
    package.edit("Setup.ini", "ProductVersion=1.0", "ProductVersion=1.0 [beta]");
    package.write(folder.path());
    // Builds one line per entry from path, size and last write time. A file added, removed or
    // renamed changes the set of lines, and a file rewritten with the same bytes normally still
    // changes its time. Folders are entered with size 0, because file_size has no portable meaning
    // for them. Contents are not compared.
    auto snapshot = [&] {
        std::string s;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder.path()))
            s += e.path().string() + " " + std::to_string(e.is_regular_file() ? e.file_size() : 0) +
                 " " + std::to_string(e.last_write_time().time_since_epoch().count()) + "\n";
        return s;
    };
    const std::string before = snapshot();
    std::ostringstream out, err;
    EXPECT_EQ(setupkit::runCheck({folder.path()}, out, err), 1);
    EXPECT_EQ(snapshot(), before);
}

// The error stream is not examined here, unlike in checkOutput. A folder that does not exist gives
// 3, apart from the 0 to 2 that tell about findings.
TEST(SetupkitCheck, UsageErrors) {
    std::ostringstream out, err;
    EXPECT_EQ(setupkit::runCheck({}, out, err), setupkit::kUsageError);
    EXPECT_EQ(setupkit::runCheck({"/nonexistent/setup/folder"}, out, err), 3);
}

}  // namespace

namespace {

// Text made of the characters the readers treat specially, so every rule meets odd shapes.
std::string scrambled(std::uint32_t& seed, std::size_t length) {
    // Bytes are drawn one by one, so multi-byte sequences mostly come out in pieces, which gives
    // the encoding rules broken input too. sizeof counts the closing zero byte, hence the - 1
    // where it is used.
    static const char kAlphabet[] = "[]=,%\r\n\\ \t.aAzZ09;\xEF\xBB\xBF\xC3\xBC";
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        // Unsigned arithmetic wraps around without undefined behaviour, which this generator
        // needs. The seed is a reference, so each call goes on where the last one stopped and no
        // two files get the same text by design.
        seed = seed * 1103515245u + 12345u;
        // The upper half of the seed is used because the low bits of such a generator repeat after
        // very few steps.
        text += kAlphabet[(seed >> 16) % (sizeof kAlphabet - 1)];
    }
    return text;
}

TEST(SetupkitCheck, ScrambledFilesGiveFindingsNotFaults) {
    // A fixed start makes a failing round come back on the next run, under the round number the
    // trace shows.
    std::uint32_t seed = 20261220;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        FixturePackage package = FixturePackage::clean();
        // Keep a few real lines, so the scrambled text lands inside known sections too.
        package.rawFiles["Setup.ini"] =
            "[SETUP_INFO]\r\nDefaultInstallationPath=" + scrambled(seed, 40) +
            "\r\n[APPLICATION_FILES]\r\n" + scrambled(seed, 300);
        package.files.erase("Setup.ini");
        package.rawFiles["English.dat"] = "[WELCOME_DIALOG]\r\n" + scrambled(seed, 300);
        package.files.erase("English.dat");
        // Rounds 0, 4, 8 and so on up to 36 replace the archive. The four bytes are the signature
        // of a zip's end record, so a reader that looks for it gets past that test and meets
        // nonsense in the fields behind it. The other rounds keep the clean archive, so the text
        // rules run beside readable members.
        if (round % 4 == 0) package.zipBytes = "PK\x05\x06" + scrambled(seed, 30);
        fixture::TempFolder folder;
        package.write(folder.path());
        std::ostringstream out, err;
        const int checked = setupkit::runCheck({folder.path()}, out, err);
        // The input is random, so no certain finding can be expected; the rule is that the check
        // finishes and reports a result for the package, not a usage or folder error.
        EXPECT_TRUE(checked >= 0 && checked <= 2) << checked;
        // Explain has to return 0 however damaged the package is, both in its plain form and with
        // --list.
        EXPECT_EQ(setupkit::runExplain({folder.path()}, out, err), 0);
        EXPECT_EQ(setupkit::runExplain({folder.path(), "--list"}, out, err), 0);
    }
}

}  // namespace
