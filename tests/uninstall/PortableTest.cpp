// The uninstaller's command lines, key rules and text placeholders, which need no window.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

#include <string>
#include <vector>

#include "uninstall/Centring.h"
#include "uninstall/CommandLines.h"
#include "uninstall/RegistryKeyLine.h"
#include "uninstall/TextTemplate.h"

namespace {

using namespace uninstall;

#ifdef _WIN32
// How the run-time library splits a command line (the same rules as the shell's splitter).
std::vector<std::string> split(const std::string& line) {
    std::wstring wide(line.begin(), line.end());
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(wide.c_str(), &count);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        std::wstring arg = argv[i];
        out.emplace_back(arg.begin(), arg.end());
    }
    LocalFree(argv);
    return out;
}
#endif

TEST(CommandLines, RelaunchLineQuotesPathsAndGuardsTheFolderBackslash) {
    const std::string line = relaunchCommandLine("C:\\Users\\A B\\Temp\\Del1F.tmp", 1234,
                                                 "C:\\Program Files\\Fairway\\uninstall.exe");
    EXPECT_EQ(
        line,
        "\"C:\\Users\\A B\\Temp\\Del1F.tmp\" 1234 \"C:\\Program Files\\Fairway\\uninstall.exe\" "
        "\"C:\\Program Files\\Fairway\\ \"");
#ifdef _WIN32
    const std::vector<std::string> fields = split(line);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(roleForArgumentCount(static_cast<int>(fields.size())), Role::RelaunchedCopy);
    EXPECT_EQ(fields[0], "C:\\Users\\A B\\Temp\\Del1F.tmp");
    EXPECT_EQ(fields[1], "1234");
    EXPECT_EQ(cutAfterLastBackslash(fields[3]), "C:\\Program Files\\Fairway\\");
#endif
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.size() > 1 ? c.arguments.back() : "no argument");
        const int count = static_cast<int>(c.arguments.size());
        EXPECT_EQ(roleForArguments(count, c.arguments.data()), c.role);
        EXPECT_EQ(silentFirstStart(count, c.arguments.data()), c.silentStart);
        EXPECT_EQ(silentCopy(count, c.arguments.data()), c.silentCopy);
    }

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
    EXPECT_EQ(line, "\"C:\\T\\Del2.tmp\" \"C:\\Program Files\\Fairway\\");
#ifdef _WIN32
    const std::vector<std::string> fields = split(line);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[1], "C:\\Program Files\\Fairway\\");
#endif
}

TEST(CommandLines, RoleAndHandleField) {
    const Role roles[] = {Role::FirstStart, Role::FirstStart,     Role::Unregistration,
                          Role::FirstStart, Role::RelaunchedCopy, Role::RelaunchedCopy};
    for (int count = 0; count <= 5; ++count)
        EXPECT_EQ(roleForArgumentCount(count), roles[count]) << count;

    struct Case {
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
        unsigned long value = 99;
        EXPECT_EQ(parseHandleValue(c.field, value), c.ok);
        if (c.ok) EXPECT_EQ(value, c.value);
    }
}

TEST(RegistryKeyLines, OnlyKeysBelowAParentThatAreNotSoftware) {
    struct Case {
        const char* line;
        bool deletable;
        const char* keyPath;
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
        {"HKCR,.fwy,extra", false, ".fwy"},
        {"HKCR,Fairway.Course\\shell,extra", true, "Fairway.Course\\shell"},
        {"HKLM", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const RegistryKeyLine key = parseRegistryKeyLine(c.line);
        EXPECT_EQ(key.deletable, c.deletable);
        EXPECT_EQ(key.keyPath, c.keyPath);
    }
}

TEST(TextTemplates, OnlyTheFirstPlaceholderIsReplaced) {
    EXPECT_EQ(replaceFirst("Remove '%1'? '%1' goes.", "%1", "Fairway"),
              "Remove 'Fairway'? '%1' goes.");
    EXPECT_EQ(replaceFirst("No placeholder", "%1", "x"), "No placeholder");
    EXPECT_EQ(replaceFirst("%1", "%1", "%1%1"), "%1%1");
    // Both placeholders come from the template; what is inserted is never searched again.
    EXPECT_EQ(sharedFileQuestion("File %1 in %2, %2", "odd%2.dll", "C:\\W%1"),
              "File odd%2.dll in C:\\W%1, %2");
    EXPECT_EQ(sharedFileQuestion("%2 before %1", "a.dll", "C:"), "C: before a.dll");
    EXPECT_EQ(sharedFileQuestion("no placeholders %s %d", "a", "b"), "no placeholders %s %d");
}

TEST(TextTemplates, PathSplitting) {
    struct Case {
        const char* path;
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

TEST(Centring, IntegerMiddleOfTheDesktop) {
    EXPECT_EQ(centredEdge(0, 1024, 481), 271);
    EXPECT_EQ(centredEdge(0, 768, 354), 207);
    EXPECT_EQ(centredEdge(100, 300, 50), 175);
    EXPECT_EQ(centredEdge(0, 100, 301), -100);  // larger than the desktop: C division truncates
}

}  // namespace
