// The uninstaller's end of setup.log: the load filter, section lookup, lines, keys and escapes.
#include "install/log/LogReader.h"

#include "common/FileException.h"

#include "PlacementTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// A line survives with three or more characters before its CR LF and no semicolon in its first
// column. "ab" is dropped and "abc" stays, while " x;" stays because its semicolon is not first.
// In the lone LF case "[A]\nb" counts as one line of five characters and is kept whole, and "c" is
// dropped as too short.
TEST(LogReader, LoadFilterDropsShortAndCommentLines) {
    struct Case {
        const char* name;
        std::string file;
        std::string loaded;
    } cases[] = {
        {"blank and short lines", "[A]\r\n\r\nab\r\nabc\r\n", "[A]\r\nabc\r\n"},
        {"comment lines", "[A]\r\n;comment\r\n x;\r\n", "[A]\r\n x;\r\n"},
        {"tail without CR LF is kept untested", "[A]\r\nab", "[A]\r\nab"},
        {"a lone LF does not end a line", "[A]\nb\r\nc\r\n", "[A]\nb\r\n"},
        {"NUL is data", "[A]\r\na\0b\r\n"s, "[A]\r\na\0b\r\n"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader per case, so no text from the previous load can make a wrong result look
        // right.
        LogReader reader;
        reader.load(c.file);
        EXPECT_EQ(c.loaded, reader.text());
    }
}

// For single-byte text the first LF decides: with no CR before it the shape is LineFeedsOnly, even
// when later lines end in CR LF. Once the first line ends in CR LF, a bare LF further on changes
// nothing, and text without any LF is still Readable.
TEST(LogReader, ShapesThatCannotBeASetupLog) {
    using Shape = LogReader::Shape;
    struct Case {
        const char* name;
        // Cases with NUL bytes need the s suffix on their literal. Converted from a plain char
        // pointer, the UTF-16 case without a mark would stop at its first NUL and shrink to "[".
        std::string bytes;
        Shape shape;
    } cases[] = {
        {"the installer's layout", "[COMMON]\r\nApplication_Name=P\r\n[APPFILES]\r\n",
         Shape::Readable},
        {"one line without its end", "[COMMON]", Shape::Readable},
        {"a lone LF inside a later line", "[COMMON]\r\na\nb\r\n", Shape::Readable},
        {"nothing", "", Shape::Empty},
        {"UTF-16 LE with its mark", "\xFF\xFE[\0A\0]\0\r\0\n\0"s, Shape::Utf16},
        {"UTF-16 BE with its mark", "\xFE\xFF\0[\0A\0]"s, Shape::Utf16},
        {"UTF-16 LE without a mark", "[\0A\0]\0\r\0\n\0"s, Shape::Utf16},
        {"LF line ends", "[COMMON]\nApplication_Name=P\n", Shape::LineFeedsOnly},
        {"a first line ending in LF", "[COMMON]\n[APPFILES]\r\nC:\\x\r\n", Shape::LineFeedsOnly},
        {"a bare LF first", "\n[COMMON]\r\n", Shape::LineFeedsOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.shape, LogReader::shapeOf(c.bytes));
        LogReader reader;
        reader.load(c.bytes);
        // The shape kept by load() must be that of the bytes as given, not of the text left after
        // the short and comment lines are dropped.
        EXPECT_EQ(c.shape, reader.shape());
    }
}

TEST(LogReader, CountAndLines) {
    LogReader reader;
    reader.load(
        "[COMMON]\r\nApplication_Name=Pebrix\r\n"
        "[SHAREDFILES]\r\n[STDFILES]\r\n"
        "[APPFILES]\r\nC:\\P\\a.txt\r\nxy\r\nC:\\P\\setup.log\r\n"
        "[APPDIR]\r\nC:\\P\\tab\\rest");
    // APPFILES holds three lines in the input but counts two, since "xy" falls to the load filter.
    // Names match exactly: "appfiles" differs in case and "APP" is only the start of a header. A
    // missing section counts 0, just like one that is present but empty.
    struct Case {
        const char* section;
        std::size_t count;
    } counts[] = {{"COMMON", 1}, {"SHAREDFILES", 0}, {"STDFILES", 0}, {"APPFILES", 2},
                  {"APPDIR", 1}, {"REGDLLS", 0},     {"appfiles", 0}, {"APP", 0}};
    for (const Case& c : counts) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(c.count, reader.count(c.section));
    }

    // Filled beforehand to show that a found line replaces the old content. The failing call with
    // index 2 must then clear what the successful call left behind.
    std::string out = "stale";
    EXPECT_TRUE(reader.line("APPFILES", 1, false, out));
    EXPECT_EQ("C:\\P\\setup.log", out);
    EXPECT_FALSE(reader.line("APPFILES", 2, false, out));
    EXPECT_EQ("", out);
    EXPECT_FALSE(reader.line("REGDLLS", 0, false, out));
    // The last line runs to the end of the text; expansion is asked for per call.
    EXPECT_EQ("C:\\P\\tab\\rest", reader.line("APPDIR", 0, false));
    // Expansion does not know paths from texts: "\P" stays, "\t" becomes a tab in front of "ab",
    // and "\r" becomes LF CR in front of "est". Callers that want a usable path must pass false.
    EXPECT_EQ("C:\\P\tab\n\rest", reader.line("APPDIR", 0, true));
}

// A header is recognised at the start of the text or right after a line end. Lines that merely
// contain "[APPDIR]" neither open nor close a section, and line() returns them whole.
TEST(LogReader, AHeaderCountsOnlyAtTheStartOfALine) {
    struct Case {
        const char* name;
        std::string log;
        std::vector<std::string> appDir;
    } cases[] = {
        {"a folder whose name holds the header",
         "[APPFILES]\r\nC:\\Games [APPDIR] x\\a.txt\r\n[APPDIR]\r\nC:\\Games [APPDIR] x\r\n",
         {"C:\\Games [APPDIR] x"}},
        {"a text holding the header before the section",
         "[COMMON]\r\n1001=see [APPDIR] below\r\nC:\\first\r\n[APPDIR]\r\nC:\\second\r\n",
         {"C:\\second"}},
        {"the header as the text's first line", "[APPDIR]\r\nC:\\only\r\n", {"C:\\only"}},
        {"the header only inside lines", "[APPFILES]\r\nC:\\x [APPDIR]\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogReader reader;
        reader.load(c.log);
        // Must be fatal: the loop below takes its indexes from the expected list and relies on
        // that many lines being there.
        ASSERT_EQ(c.appDir.size(), reader.count("APPDIR"));
        for (std::size_t i = 0; i < c.appDir.size(); ++i)
            EXPECT_EQ(c.appDir[i], reader.line("APPDIR", i, false));
    }
}

// Unlike line(), which returns a line with brackets whole, value() ends its section at the first
// '[' wherever it stands. So the text of 1201 hides key 1202 after it. The last key has no CR LF,
// and its value runs to the end of the text.
TEST(LogReader, Values) {
    LogReader reader;
    reader.load(
        "[COMMON]\r\n"
        "Application_Name=Pebrix Golf\r\n"
        "11101=wrong\r\n"
        "1101=Confirm\r\n"
        "1102=Remove %1?\\rReally\\tnow\r\n"
        "1201=Title [beta]\r\n"
        "1202=after the bracket\r\n"
        "[RUNAPPS]\r\n"
        "BeforeUninstall=C:\\tools\\run.exe,x\r\n"
        "[LAST]\r\n"
        "key=to the end");
    struct Case {
        const char* section;
        const char* key;
        std::string value;
    } cases[] = {
        {"COMMON", "Application_Name", "Pebrix Golf"},
        {"COMMON", "1101", "Confirm"},  // anchored after CR LF: not inside "11101="
        {"COMMON", "1102", "Remove %1?\n\rReally\tnow"},
        {"COMMON", "1201", "Title "},    // the section ends at its first '['
        {"COMMON", "1202", "fallback"},  // ... so later keys read as the fallback
        {"COMMON", "1001", "fallback"},
        {"COMMON", "application_name", "fallback"},
        // Values are always expanded, paths included.
        {"RUNAPPS", "BeforeUninstall", "C:\tools\n\run.exe,x"},
        {"LAST", "key", "to the end"},
        {"MISSING", "key", "fallback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(c.value, reader.value(c.section, c.key, "fallback"));
    }
}

// Only \r and \t are expanded, \r into LF followed by CR; \n stays as two characters. A backslash
// does not protect the next one: of two backslashes and an r, the first is kept and the second
// still forms \r. A single backslash at the end is kept.
TEST(LogReader, EscapeExpansion) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\\rb", "a\n\rb"}, {"a\\tb", "a\tb"}, {"\\r\\t\\n", "\n\r\t\\n"},
        {"\\\\r", "\\\n\r"}, {"\\", "\\"},      {"no escapes", "no escapes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(c.out, LogReader::expandEscapes(c.in));
    }
}

TEST(LogReader, OpenJoinsFolderAndReportsTheBareName) {
    TempFolder folder;
    writeFile(folder.appDir() + "\\setup.log", "[APPFILES]\r\nC:\\x.txt\r\n");

    LogReader reader;
    reader.open(folder.appDir(), "setup.log");
    EXPECT_EQ(1u, reader.count("APPFILES"));
#ifdef _WIN32
    // On Windows appDir() and path() are the same folder, so this opens the same log again with a
    // backslash already at the folder's end.
    reader.open(folder.path() + "\\", "setup.log");
    EXPECT_EQ(1u, reader.count("APPFILES"));
#endif

    // The empty folder name is tried as well: both must fail alike, and the exception carries the
    // name passed to open(), not the joined path.
    for (const std::string& dir : {folder.path(), std::string()}) {
        SCOPED_TRACE(dir);
        try {
            reader.open(dir, "missing.log");
            FAIL() << "a missing log was opened";
        } catch (const FileException& e) {
            EXPECT_EQ("missing.log", e.path());
            EXPECT_EQ(2, e.kind());
        }
    }
}

TEST(LogReader, ReadsTheInstallersLayout) {
    // The layout the installer writes, with a [COMMON] line left empty by a short language file.
    LogReader reader;
    reader.load(
        "[COMMON]\r\nApplication_Name=Pebrix\r\n1102=Remove %1?\\rAll of it.\r\n\r\n"
        "[SHAREDFILES]\r\n[STDFILES]\r\n"
        "[APPFILES]\r\nC:\\P\\Q\\x.txt\r\nC:\\P\\setup.log\r\n"
        "[APPFOLDERS]\r\n[APPDIR]\r\nC:\\P\\Q\r\nC:\\P\r\n"
        "[REGENTRY]\r\n[REGDLLS]\r\n[RUNAPPS]\r\n");
    // The blank line left by the language file is gone after loading, so it does not count and
    // does not shift the index of later lines.
    EXPECT_EQ(2u, reader.count("COMMON"));
    EXPECT_EQ("Pebrix", reader.value("COMMON", "Application_Name", "?"));
    EXPECT_EQ("Remove %1?\n\rAll of it.", reader.value("COMMON", "1102"));
    // Without a fallback argument a missing key reads as an empty string.
    EXPECT_EQ("", reader.value("COMMON", "1001"));
    ASSERT_EQ(2u, reader.count("APPDIR"));
    EXPECT_EQ("C:\\P\\Q", reader.line("APPDIR", 0));
    EXPECT_EQ("C:\\P", reader.line("APPDIR", 1));
    ASSERT_EQ(2u, reader.count("APPFILES"));
    EXPECT_EQ("C:\\P\\setup.log", reader.line("APPFILES", 1));
    for (const char* empty :
         {"SHAREDFILES", "STDFILES", "APPFOLDERS", "REGENTRY", "REGDLLS", "RUNAPPS"}) {
        SCOPED_TRACE(empty);
        EXPECT_EQ(0u, reader.count(empty));
    }
}

}  // namespace
