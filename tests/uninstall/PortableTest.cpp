// The uninstaller's command lines, key rules and text placeholders, which need no window.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "common/DrawnProgress.h"
#include "common/PathText.h"
#include "install/log/LogReader.h"
#include "uninstall/BeforeUninstallEntry.h"
#include "uninstall/CommandLines.h"
#include "uninstall/PathComparison.h"
#include "uninstall/RegisteredLibraries.h"
#include "uninstall/RegistryKeyLine.h"
#include "common/RegistryKeyText.h"
#include "uninstall/TextTemplate.h"

namespace {

using namespace uninstall;

#ifdef _WIN32
// How the run-time library splits a command line (the same rules as the shell's splitter).
std::vector<std::string> split(const std::string& line) {
    // Widens byte by byte, which is right for the plain ASCII lines used here.
    std::wstring wide(line.begin(), line.end());
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(wide.c_str(), &count);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        std::wstring arg = argv[i];
        out.emplace_back(arg.begin(), arg.end());
    }
    // The array and its strings are one block, so a single LocalFree releases them; the arguments
    // have been copied by then.
    LocalFree(argv);
    return out;
}
#endif

TEST(CommandLines, RelaunchLineQuotesPathsAndGuardsTheFolderBackslash) {
    // The last field is the program's folder with a space after its backslash. Without the space
    // the backslash would stand before the closing quote and turn it into a literal one.
    const std::string line = relaunchCommandLine("C:\\Users\\A B\\Temp\\Del1F.tmp", 1234,
                                                 "C:\\Program Files\\Fairway\\uninstall.exe");
    EXPECT_EQ(
        line,
        "\"C:\\Users\\A B\\Temp\\Del1F.tmp\" 1234 \"C:\\Program Files\\Fairway\\uninstall.exe\" "
        "\"C:\\Program Files\\Fairway\\ \"");
#ifdef _WIN32
    const std::vector<std::string> fields = split(line);
    ASSERT_EQ(fields.size(), 4u);
    // The program's own name counts as an argument, so these four fields select the relaunched
    // copy.
    EXPECT_EQ(roleForArgumentCount(static_cast<int>(fields.size())), Role::RelaunchedCopy);
    EXPECT_EQ(fields[0], "C:\\Users\\A B\\Temp\\Del1F.tmp");
    EXPECT_EQ(fields[1], "1234");
    // Cutting after the last backslash removes the guarding space and gives back the real folder.
    EXPECT_EQ(cutAfterLastBackslash(fields[3]), "C:\\Program Files\\Fairway\\");
#endif
}

// The paths the removal compares: separators made one and closing ones dropped by character, so
// that in code page 932 the second byte of ソ (83 5C) neither swallows the separator after it nor
// goes as a closing one.
TEST(PathComparison, ComparablePathAndHoldingFolderWalkByCharacter) {
    const std::string so = "\x83\x5C";  // ソ
    struct Comparable {
        std::string path, expected;
        bool doubleByte;
    };
    const Comparable comparable[] = {
        {"C:\\Games\\\\Pebrix\\", "C:\\Games\\Pebrix", false},
        {"\\\\server\\\\share\\", "\\\\server\\share", false},
        {"C:\\", "C:\\", false},
        {"C:\\\\", "C:\\", false},
        {std::string("C:\\A\0B", 6), "C:\\A", false},
        {"C:\\" + so + "\\a", "C:\\" + so + "\\a", true},
        {"C:\\" + so, "C:\\" + so, true},
        {"C:\\" + so + "\\\\", "C:\\" + so, true},
    };
    struct Holding {
        std::string file, folder;
        std::size_t length;
        bool doubleByte;
    };
    const Holding holding[] = {
        {"C:\\A\\x", "C:\\A", 4, false},
        {"C:\\A\\x", "C:\\A\\", 4, false},
        {"C:\\AB\\x", "C:\\A", 0, false},
        {"C:\\A", "C:\\A", 0, false},
        {"C:\\A\\x", "", 0, false},
        {"C:\\" + so + "\\x", "C:\\" + so, 5, true},
        {"C:\\" + so + "\\x", "C:\\" + so + "\\", 5, true},
        {"C:\\" + so + "b\\x", "C:\\" + so, 0, true},
        {"C:\\" + so, "C:\\" + so, 0, true},
        {"C:\\" + so + "\\x", "C:\\\x83", 0, true},
    };
    pathtext::setLeadByteTest(pathtext::codePage932LeadByte);
    // The Windows build asks the system, whose code page the test run sets.
    const bool doubleByte = pathtext::isLeadByte(0x83);
    for (const Comparable& c : comparable) {
        if (c.doubleByte && !doubleByte) continue;
        SCOPED_TRACE(c.path);
        EXPECT_EQ(comparablePath(c.path), c.expected);
    }
    for (const Holding& c : holding) {
        if (c.doubleByte && !doubleByte) continue;
        SCOPED_TRACE(c.file + " in " + c.folder);
        EXPECT_EQ(holdingFolderLength(c.file, c.folder), c.length);
    }
    pathtext::setLeadByteTest(nullptr);
}

// A silent removal: "/S" at the first start, and as a fifth field that leaves the four alone.
TEST(CommandLines, SilentSwitchAtTheFirstStartAndAfterTheFourFields) {
    struct Case {
        std::vector<const char*> arguments;  // the program name first
        Role role;
        bool silentStart, silentCopy;
    };
    const Case cases[] = {
        {{"uninstall.exe"}, Role::FirstStart, false, false},
        {{"uninstall.exe", "/S"}, Role::FirstStart, true, false},
        {{"uninstall.exe", "/s"}, Role::FirstStart, true, false},
        {{"uninstall.exe", "/SILENT"}, Role::Unregistration, false, false},
        {{"uninstall.exe", "C:\\Fairway\\"}, Role::Unregistration, false, false},
        {{"uninstall.exe", "x", "/S"}, Role::FirstStart, true, false},
        {{"Del1.tmp", "12", "C:\\F\\uninstall.exe", "C:\\F\\ "},
         Role::RelaunchedCopy,
         false,
         false},
        {{"Del1.tmp", "12", "C:\\F\\uninstall.exe", "C:\\F\\ ", "/S"},
         Role::RelaunchedCopy,
         true,
         true},
        // The run log's switch is a switch too, never an unregistration folder.
        {{"uninstall.exe", "/LOG=C:\\r.log"}, Role::FirstStart, false, false},
        {{"uninstall.exe", "/log=r.log", "/S"}, Role::FirstStart, true, false},
        {{"Del1.tmp", "12", "C:\\F\\uninstall.exe", "C:\\F\\ ", "/S", "/LOG=C:\\r.log"},
         Role::RelaunchedCopy,
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.size() > 1 ? c.arguments.back() : "no argument");
        const int count = static_cast<int>(c.arguments.size());
        EXPECT_EQ(roleForArguments(count, c.arguments.data()), c.role);
        EXPECT_EQ(silentFirstStart(count, c.arguments.data()), c.silentStart);
        EXPECT_EQ(silentCopy(count, c.arguments.data()), c.silentCopy);
    }

    EXPECT_EQ(logFileArgument(
                  3, std::vector<const char*>{"u.exe", "/S", "/Log=C:\\A B\\r.log"}.data(), 1),
              "C:\\A B\\r.log");
    EXPECT_EQ(logFileArgument(2, std::vector<const char*>{"u.exe", "/S"}.data(), 1), "");
    const std::string logged =
        relaunchCommandLine("C:\\T\\Del1F.tmp", 7, "C:\\F\\uninstall.exe", true, "C:\\A B\\r.log");
    EXPECT_EQ(
        logged,
        "\"C:\\T\\Del1F.tmp\" 7 \"C:\\F\\uninstall.exe\" \"C:\\F\\ \" /S \"/LOG=C:\\A B\\r.log\"");
#ifdef _WIN32
    {
        const std::vector<std::string> fields = split(logged);
        ASSERT_EQ(fields.size(), 6u);
        std::vector<const char*> argv;
        for (const std::string& field : fields) argv.push_back(field.c_str());
        EXPECT_TRUE(silentCopy(6, argv.data()));
        EXPECT_EQ(logFileArgument(6, argv.data(), 4), "C:\\A B\\r.log");
    }
#endif

    const std::string line = relaunchCommandLine("C:\\Users\\A B\\Temp\\Del1F.tmp", 1234,
                                                 "C:\\Program Files\\Fairway\\uninstall.exe", true);
    EXPECT_EQ(
        line,
        "\"C:\\Users\\A B\\Temp\\Del1F.tmp\" 1234 \"C:\\Program Files\\Fairway\\uninstall.exe\" "
        "\"C:\\Program Files\\Fairway\\ \" /S");
#ifdef _WIN32
    const std::vector<std::string> fields = split(line);
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(cutAfterLastBackslash(fields[3]), "C:\\Program Files\\Fairway\\");
    std::vector<const char*> argv;
    for (const std::string& field : fields) argv.push_back(field.c_str());
    EXPECT_TRUE(silentCopy(5, argv.data()));
    EXPECT_EQ(roleForArguments(5, argv.data()), Role::RelaunchedCopy);
#endif
}

TEST(CommandLines, UnregistrationLineEndsInTheFolderBackslash) {
    const std::string line =
        unregistrationCommandLine("C:\\T\\Del2.tmp", "C:\\Program Files\\Fairway\\");
    // The last quote is left open on purpose: a closing one would be escaped by the backslash
    // before it. The splitter ends a quoted argument at the end of the line, so the folder arrives
    // whole.
    EXPECT_EQ(line, "\"C:\\T\\Del2.tmp\" \"C:\\Program Files\\Fairway\\");
#ifdef _WIN32
    const std::vector<std::string> fields = split(line);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[1], "C:\\Program Files\\Fairway\\");
#endif
}

TEST(CommandLines, RoleAndHandleField) {
    // Indexed by the argument count, 0 to 5. Two select unregistration, four or more the
    // relaunched copy, and the rest, three included, an ordinary first start.
    const Role roles[] = {Role::FirstStart, Role::FirstStart,     Role::Unregistration,
                          Role::FirstStart, Role::RelaunchedCopy, Role::RelaunchedCopy};
    for (int count = 0; count <= 5; ++count)
        EXPECT_EQ(roleForArgumentCount(count), roles[count]) << count;

    struct Case {
        // A field is accepted only if it is all digits and fits in 32 bits: 4294967295 passes and
        // 4294967296 does not, whatever the width of unsigned long. Empty text, a sign or a
        // trailing letter is refused.
        const char* field;
        bool ok;
        unsigned long value;
    };
    const Case cases[] = {
        {"0", true, 0},           {"1234", true, 1234}, {"4294967295", true, 4294967295ul},
        {"4294967296", false, 0}, {"", false, 0},       {"12a", false, 0},
        {"-1", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Starts at a value that no row expects, so a call that reports success without storing a
        // number is noticed even for "0".
        unsigned long value = 99;
        EXPECT_EQ(parseHandleValue(c.field, value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(RegistryKeyLines, OnlyKeysBelowAParentThatAreNotSoftware) {
    using namespace std::string_literals;
    struct Case {
        std::string line;
        bool deletable;
        std::string keyPath;
        bool classesTopLevel = false;
        bool extensionKey = false;
    };
    const Case cases[] = {
        {"HKLM,SOFTWARE", false, "SOFTWARE"},
        {"HKLM,Software\\Fairway", true, "Software\\Fairway"},
        {"HKCU,Software\\Fairway\\software", false, "Software\\Fairway\\software"},
        {"HKCU,TopLevel", false, "TopLevel"},
        {"HKCU,Software\\Fairway\\", false, "Software\\Fairway\\"},
        {"hklm,Software\\Fairway", false, "Software\\Fairway"},
        {"HKEY_LOCAL_MACHINE,Software\\Fairway", false, "Software\\Fairway"},
        {"HKU,.DEFAULT\\Fairway", true, ".DEFAULT\\Fairway"},
        {"HKCR,Fairway.Course\\shell,extra", true, "Fairway.Course\\shell"},
        {"HKLM", false, ""},
        {"", false, ""},
        // Directly below HKCR only file types live: those keys may go, an extension under
        // its own further test. Every other root keeps its top-level keys.
        {"HKCR,.fwy,extra", true, ".fwy", true, true},
        {"HKCR,Fairway.Course", true, "Fairway.Course", true, false},
        {"HKCR,SOFTWARE", false, "SOFTWARE"},
        {"HKCR,\\.fwy", false, "\\.fwy"},
        {"HKU,.DEFAULT", false, ".DEFAULT"},
        // The system call stops at a NUL byte; the rules decide on what it would receive.
        {"HKCU,Software\\Decoy\\Software\0x"s, false, "Software\\Decoy\\Software"},
        {"HKCU,Software\\Decoy\\\0x"s, false, "Software\\Decoy\\"},
        {"HKCU,Software\0\\Decoy"s, false, "Software"},
        {"HKCR,.fwy\0\\shell"s, true, ".fwy", true, true},
        {"HKCU,Software\\Fairway\0junk"s, true, "Software\\Fairway"},
        {"HKCU\0x,Software\\Fairway"s, false, "Software\\Fairway"},
        // A key path with a comma is written in quotes, and read whole.
        {"HKLM,\"Software\\Tally, Inc\\Tool\"", true, "Software\\Tally, Inc\\Tool"},
        {"HKLM,\"Software\\Say \"\"hi\"\", Inc\",extra", true, "Software\\Say \"hi\", Inc"},
        {"HKLM,\"Software\\Tally, Inc\\SOFTWARE\"", false, "Software\\Tally, Inc\\SOFTWARE"},
        {"HKCR,\".a,b\"", true, ".a,b", true, true},
        // Without its closing quote the line reads as lines always did.
        {"HKLM,\"Software\\Open,x", true, "\"Software\\Open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const RegistryKeyLine key = parseRegistryKeyLine(c.line);
        EXPECT_EQ(key.deletable, c.deletable);
        EXPECT_EQ(key.keyPath, c.keyPath);
        EXPECT_EQ(key.classesTopLevel, c.classesTopLevel);
        EXPECT_EQ(key.extensionKey, c.extensionKey);
    }
}

// setup writes key lines the uninstaller reads back whole; a key without a comma keeps the line
// every earlier uninstaller reads.
TEST(RegistryKeyLines, WrittenAsTheyAreReadBack) {
    const std::pair<std::string, std::string> cases[] = {
        {"Software\\Fairway\\Course", "HKLM,Software\\Fairway\\Course"},
        {"Software\\Tally, Inc\\Tally, the counter\\1,5",
         "HKLM,\"Software\\Tally, Inc\\Tally, the counter\\1,5\""},
        {"Software\\Say \"hi\", Inc", "HKLM,\"Software\\Say \"\"hi\"\", Inc\""},
        {"\"Quoted\\Key", "HKLM,\"\"\"Quoted\\Key\""},
        {"Software\\Key \"x\"", "HKLM,Software\\Key \"x\""},
        {"", "HKLM,"},
    };
    for (const auto& [keyPath, line] : cases) {
        SCOPED_TRACE(keyPath);
        EXPECT_EQ(formatRegistryKeyText("HKLM", keyPath), line);
        const RegistryKeyText read = parseRegistryKeyText(line);
        EXPECT_EQ(read.root, "HKLM");
        EXPECT_EQ(read.keyPath, keyPath);
    }
}

TEST(RegisteredLibraries, OnlyTheLogsOwnFilesAndTheArgumentThatNamesOne) {
    using namespace std::string_literals;
    LogReader log;
    // The s suffix covers all adjacent pieces joined with it, so the text keeps its NUL bytes.
    // shared.dll stands among both the shared and the application files, and cut.dll has different
    // bytes after the NUL in its two sections.
    log.load(
        "[SHAREDFILES]\r\nC:\\Common\\shared.dll\r\n[STDFILES]\r\nC:\\Sys\\sys.dll\r\n"
        "[APPFILES]\r\nC:\\App\\app.dll\r\nC:\\Common\\shared.dll\r\nC:\\App\\cut.dll\0a\r\n"s
        "[REGDLLS]\r\nC:\\Windows\\system32\\ole.dll\r\nC:\\App\\app.dll\r\n"
        "C:\\Common\\shared.dll\r\nC:\\Sys\\sys.dll\r\nC:\\App\\cut.dll\0b\r\n"s);
    struct Case {
        std::string library;
        // The wide scope accepts a file from any of the log's file sections. The narrow one
        // accepts application files only and refuses one that is also listed as shared.
        bool anyFile, applicationOnly;
    };
    const Case cases[] = {
        {"C:\\Windows\\system32\\ole.dll", false, false},  // not a file of this log
        {"C:\\App\\app.dll", true, true},
        {"C:\\Common\\shared.dll", true, false},  // also an application file, but shared
        {"C:\\Sys\\sys.dll", true, false},
        {"C:\\APP\\APP.DLL", false, false},    // another text: not what the log lists
        {"C:\\App\\cut.dll\0b"s, true, true},  // the same file for the system
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        EXPECT_EQ(mayUnregister(log, c.library, LibraryScope::AnyFile), c.anyFile);
        EXPECT_EQ(mayUnregister(log, c.library, LibraryScope::ApplicationFileOnly),
                  c.applicationOnly);
    }
    // The index counts the lines of REGDLLS from zero: ole.dll, app.dll, shared.dll, then sys.dll
    // at 3. A library not listed there gives false.
    std::size_t index = 99;
    ASSERT_TRUE(registeredLibraryIndex(log, "C:\\Sys\\sys.dll", index));
    EXPECT_EQ(index, 3u);
    EXPECT_FALSE(registeredLibraryIndex(log, "C:\\App\\other.dll", index));

    struct ArgumentCase {
        const char* argument;
        // What follows the last backslash decides: nothing means all libraries, digits mean the
        // one with that index, and anything else, or a run of ten digits, makes the argument
        // invalid.
        bool valid, oneLibrary;
        std::size_t index;
    };
    const ArgumentCase arguments[] = {
        {"C:\\Program Files\\Fairway\\", true, false, 0},
        {"C:\\Program Files\\Fairway\\3", true, true, 3},
        {"C:\\Program Files\\Fairway\\0", true, true, 0},
        {"C:\\Program Files\\Fairway\\x1", false, false, 0},
        {"C:\\Program Files\\Fairway\\1234567890", false, false, 0},
    };
    for (const ArgumentCase& c : arguments) {
        SCOPED_TRACE(c.argument);
        const UnregistrationArgument parsed = parseUnregistrationArgument(c.argument);
        // The folder is split off even when the rest of the argument is invalid.
        EXPECT_EQ(parsed.folder, "C:\\Program Files\\Fairway\\");
        EXPECT_EQ(parsed.valid, c.valid);
        EXPECT_EQ(parsed.oneLibrary, c.oneLibrary);
        if (c.oneLibrary) {
            EXPECT_EQ(parsed.index, c.index);
        }
    }
#ifdef _WIN32
    // Full circle: index 12 is appended to the open-quoted folder, survives the splitting and is
    // read back as the same folder and number.
    const std::vector<std::string> fields =
        split(unregistrationCommandLine("C:\\T\\Del2.tmp", "C:\\Program Files\\Fairway\\", 12));
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(roleForArgumentCount(2), Role::Unregistration);
    const UnregistrationArgument parsed = parseUnregistrationArgument(fields[1]);
    EXPECT_EQ(parsed.folder, "C:\\Program Files\\Fairway\\");
    EXPECT_TRUE(parsed.oneLibrary);
    EXPECT_EQ(parsed.index, 12u);
#endif
}

TEST(BeforeUninstallEntries, ProgramIsTheLongestLeadingRunThatNamesAFile) {
    // Stands in for the disk, so the rules are tested without real files. "C:\Acme" is in the set
    // to tempt the search into stopping at the first comma of "C:\Acme, Tools".
    const std::set<std::string> files = {"C:\\Acme, Tools\\Widget\\clean.exe",
                                         "C:\\Acme, Tools\\Widget\\clean.exe,x",
                                         "C:\\A,B,C\\run.exe", "C:\\Acme"};
    const auto exists = [&files](const std::string& path) { return files.count(path) != 0; };
    struct Case {
        // Leading fields are rejoined with their commas, and the longest run that exists is the
        // program. The fields after it count from there: the first holds the arguments, the third
        // the show command, the fifth the no-wait flag. A missing number is 0.
        const char* entry;
        const char* program;
        // A comma after the program makes the arguments empty; without one they repeat the program
        // path.
        const char* arguments;
        int show;
        long noWait;
    };
    const Case cases[] = {
        {"C:\\Acme, Tools\\Widget\\clean.exe,/quiet,,1,0,1", "C:\\Acme, Tools\\Widget\\clean.exe",
         "/quiet", 1, 1},
        // The longest run wins, even over a shorter one that also names a file.
        {"C:\\Acme, Tools\\Widget\\clean.exe,x,/q", "C:\\Acme, Tools\\Widget\\clean.exe,x", "/q", 0,
         0},
        {"C:\\A,B,C\\run.exe,,,5", "C:\\A,B,C\\run.exe", "", 5, 0},
        {"C:\\A,B,C\\run.exe,", "C:\\A,B,C\\run.exe", "", 0, 0},
        // The whole entry as program reads like a bare program path.
        {"C:\\A,B,C\\run.exe", "C:\\A,B,C\\run.exe", "C:\\A,B,C\\run.exe", 0, 0},
        // No run of fields names a file: read as any run entry.
        {"C:\\Missing, Folder\\x.exe,/q", "C:\\Missing", " Folder\\x.exe", 0, 0},
        {"C:\\Acme,/q,,3", "C:\\Acme", "/q", 3, 0},
        {"C:\\plain.exe", "C:\\plain.exe", "C:\\plain.exe", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const RunEntry entry = beforeUninstallEntry(c.entry, exists);
        EXPECT_EQ(entry.program, c.program);
        EXPECT_EQ(entry.arguments, c.arguments);
        EXPECT_EQ(entry.showCommand, c.show);
        EXPECT_EQ(entry.noWait, c.noWait);
    }
}

TEST(TextTemplates, OnlyTheFirstPlaceholderIsReplaced) {
    EXPECT_EQ(replaceFirst("Remove '%1'? '%1' goes.", "%1", "Fairway"),
              "Remove 'Fairway'? '%1' goes.");
    EXPECT_EQ(replaceFirst("No placeholder", "%1", "x"), "No placeholder");
    // The inserted text holds the placeholder itself. Searching the result again would expand it
    // once more.
    EXPECT_EQ(replaceFirst("%1", "%1", "%1%1"), "%1%1");
    // Both placeholders come from the template; what is inserted is never searched again.
    EXPECT_EQ(sharedFileQuestion("File %1 in %2, %2", "odd%2.dll", "C:\\W%1"),
              "File odd%2.dll in C:\\W%1, %2");
    // The placeholders are matched by name, not by position, so a translated text may swap them.
    EXPECT_EQ(sharedFileQuestion("%2 before %1", "a.dll", "C:"), "C: before a.dll");
    // The text is not used as a printf format: %s and %d stay as they are.
    EXPECT_EQ(sharedFileQuestion("no placeholders %s %d", "a", "b"), "no placeholders %s %d");
}

TEST(TextTemplates, PathSplitting) {
    struct Case {
        const char* path;
        // The folder comes without the backslash and the cut text with it, so "C:\x.dll" gives
        // "C:" and "C:\". Without any backslash both are empty and the whole path is the name.
        const char* folder;
        const char* name;
        const char* cut;
    };
    const Case cases[] = {
        {"C:\\Windows\\System\\x.dll", "C:\\Windows\\System", "x.dll", "C:\\Windows\\System\\"},
        {"C:\\x.dll", "C:", "x.dll", "C:\\"},
        {"x.dll", "", "x.dll", ""},
        {"C:\\Program Files\\Fairway\\ ", "C:\\Program Files\\Fairway", " ",
         "C:\\Program Files\\Fairway\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const PathParts parts = splitAtLastBackslash(c.path);
        EXPECT_EQ(parts.folder, c.folder);
        EXPECT_EQ(parts.name, c.name);
        EXPECT_EQ(cutAfterLastBackslash(c.path), c.cut);
    }
}

// The bar hears only of steps that move its drawn end, yet after every line it draws what a
// bar told every step would draw, and it ends exactly full.
TEST(DrawnProgress, BarDrawsAfterEveryLineWhatEveryStepWouldDraw) {
    struct Case {
        // The totals lie below, at and just above the bar's length as well as far beyond it, and
        // the lengths include 1, 0 and a negative one.
        long total, length;
    };
    const Case cases[] = {{0, 256},   {1, 256},    {7, 256},     {256, 256},
                          {257, 256}, {2000, 256}, {20037, 256}, {2000, 3},
                          {2000, 1},  {50, 0},     {50, -2},     {100000, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("total " + std::to_string(c.total) + ", length " + std::to_string(c.length));
        // The control scales with MulDiv, which rounds to nearest.
        auto drawn = [&](long position) {
            // Without a usable length there is nothing to scale. Comparing bare positions then
            // demands that the bar is told of each step that moves the position.
            if (c.length <= 0) return static_cast<double>(position);
            // Keeps the division below from dividing by zero.
            if (c.total == 0) return 0.0;
            return std::floor(static_cast<double>(position) * c.length / c.total + 0.5);
        };
        DrawnProgress progress(c.total, c.length);
        long told = 0;
        for (long line = 0; line < c.total + 3; ++line) {  // a few lines more than counted
            // step advances the position and answers whether the bar needs telling; told then
            // records that position as the last one passed on. The order matters, as told refers
            // to the step just made.
            if (progress.step()) {
                progress.told();
                ++told;
            }
            // The three extra lines must not push the position beyond the total.
            ASSERT_EQ(progress.position(), std::min(line + 1, c.total));
            ASSERT_EQ(drawn(progress.lastTold()), drawn(progress.position())) << "line " << line;
        }
        // Holds even if the last lines did not move the drawn end, so the bar's own value finishes
        // at the total.
        EXPECT_EQ(progress.lastTold(), c.total);
        if (c.length > 0) {
            // A bar of this length has length + 1 distinct states, from empty to full. For 100000
            // lines and a length of 1000 that allows at most 1001 messages.
            EXPECT_LE(told, c.length + 1) << "told more often than the bar changes";
        }
    }
}

}  // namespace
