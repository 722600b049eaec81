// IniDocument's lookup rules, the loose ones included: files written for them rely on them.
#include "setup/config/IniDocument.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// A literal with its embedded NUL bytes kept.
template <std::size_t N>
std::string bytesOf(const char (&literal)[N]) {
    // N includes the terminating NUL, which is left off here. The explicit length keeps the inner
    // ones: "a\0b" has N = 4 and gives 3 bytes, where a plain conversion would stop after "a".
    return std::string(literal, N - 1);
}

// A null expected value marks the one case whose result contains a NUL byte, which a C string
// cannot express. The text is a std::string for the same reason.
struct StringCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    const char* expected;
};

TEST(IniDocumentTest, StringLookupFollowsTheFileRules) {
    // Lookup is a plain text search. A section runs from the first "[A]" anywhere to the next "[",
    // the key is the first "Key=" inside it, and the value ends at a CR or with the section. So
    // "MyKey=long" answers for Key, and "Pebrix [beta]" is cut to "Pebrix " and hides the
    // Subheading after it.
    const StringCase cases[] = {
        {"plain key", "[A]\r\nKey=v\r\n", "A", "Key", "v"},
        {"key inside a longer name", "[A]\r\nMyKey=long\r\nKey=short\r\n", "A", "Key", "long"},
        {"key inside an earlier value",
         "[SETUP_WINDOW]\r\nWindowTitle=Setup Heading=Welcome\r\n"
         "Heading=Ignored\r\n",
         "SETUP_WINDOW", "Heading", "Welcome"},
        {"[ in a value ends the section", "[S]\r\nHeading=Pebrix [beta]\r\nSubheading=Sub\r\n", "S",
         "Subheading", ""},
        {"text before the [ still reads", "[S]\r\nHeading=Pebrix [beta]\r\n", "S", "Heading",
         "Pebrix "},
        {"blank before = hides the key", "[A]\r\nKey =v\r\n", "A", "Key", ""},
        {"indented key is found", "[A]\r\n   Key=v\r\n", "A", "Key", "v"},
        {"value up to CR, untrimmed", "[A]\r\nKey=  a b  \r\nNext=x\r\n", "A", "Key", "  a b  "},
        {"value with LF only runs to the section end", "[A]\nKey=a\nB=c\n", "A", "Key", "a\nB=c\n"},
        {"value at the end of the text", "[A]\r\nKey=last", "A", "Key", "last"},
        {"empty value", "[A]\r\nKey=\r\n", "A", "Key", ""},
        {"no escapes", "[A]\r\nKey=a\\tb%X%\r\n", "A", "Key", "a\\tb%X%"},
        {"section names are case-sensitive", "[a]\r\nKey=v\r\n", "A", "Key", ""},
        {"key names are case-sensitive", "[A]\r\nkey=v\r\n", "A", "Key", ""},
        {"first occurrence of the header", "[A]\r\nKey=1\r\n[A]\r\nKey=2\r\n", "A", "Key", "1"},
        {"key of a later section is not found", "[A]\r\nX=1\r\n[B]\r\nKey=2\r\n", "A", "Key", ""},
        {"header text inside a value starts a section",
         "[B]\r\nNote=see [A]\r\nKey=inner\r\n[A]\r\nKey=outer\r\n", "A", "Key", "inner"},
        {"missing section", "[B]\r\nKey=v\r\n", "A", "Key", ""},
        {"NUL byte is data", bytesOf("[A]\r\nKey=a\0b\r\n"), "A", "Key", nullptr},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.name);
        IniDocument doc(c.text);
        const std::string expected =
            c.expected != nullptr ? std::string(c.expected) : std::string("a\0b", 3);
        EXPECT_EQ(doc.getString(c.section, c.key), expected);
    }
}

// The table above cannot tell a missing key from an empty value, since both give "" there. Here a
// default makes the difference visible.
TEST(IniDocumentTest, MissingSectionOrKeyGivesTheCallersDefault) {
    IniDocument doc("[A]\r\nEmpty=\r\nText=x\r\n");
    EXPECT_EQ(doc.getString("B", "Text", "dflt"), "dflt");
    EXPECT_EQ(doc.getString("A", "Nope", "dflt"), "dflt");
    EXPECT_EQ(doc.getString("A", "Empty", "dflt"), "");  // found: an empty value is a value
    // Numbers and flags treat an empty value like a missing one and return the default, unlike
    // getString.
    EXPECT_EQ(doc.getInt("A", "Empty", 7), 7);
    EXPECT_EQ(doc.getInt("B", "Text", 7), 7);
    EXPECT_TRUE(doc.getFlag("A", "Empty", true));
    EXPECT_FALSE(IniDocument().getFlag("A", "Text", false));
}

TEST(IniDocumentTest, FlagAndIntegerRules) {
    struct Case {
        const char* value;
        bool flag;
        int number;
    };
    // A flag is true for "yes" or "true" in any case, matched whole, or for a value whose first
    // character is 1; hence "1abc" is true but "yes " and " 1" are not. Integers skip leading
    // blanks, accept a sign and stop at the first non-digit, so "-12x" gives -12, and too large a
    // number is held at 2147483647.
    const Case cases[] = {
        {"yes", true, 0},     {"YES", true, 0},
        {"True", true, 0},    {"1", true, 1},
        {"10", true, 10},     {"1abc", true, 1},
        {"yes ", false, 0},   {"y", false, 0},
        {"Y", false, 0},      {"no", false, 0},
        {"0", false, 0},      {" 1", false, 1},
        {"-12x", false, -12}, {"+7", false, 7},
        {"truely", false, 0}, {"19999999999", true, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        IniDocument doc(std::string("[A]\r\nK=") + c.value + "\r\n");
        // The default is the opposite of the expected flag, so falling back to it fails the case.
        EXPECT_EQ(doc.getFlag("A", "K", !c.flag), c.flag);
        // No case expects 555. Text without digits, such as "no", must give 0 and not the default.
        EXPECT_EQ(doc.getInt("A", "K", 555), c.number);
    }
}

// Reads records until sectionLine returns false and checks that sectionLineCount agrees, so every
// case in the table below tests both methods.
std::vector<std::string> allLines(const IniDocument& doc, const std::string& section) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; doc.sectionLine(section, i, line); ++i) lines.push_back(line);
    EXPECT_EQ(lines.size(), doc.sectionLineCount(section));
    return lines;
}

TEST(IniDocumentTest, RecordLines) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> expected;
    };
    // Records follow stricter rules than string lookup: only a "[" in the first column ends the
    // section, so "a[1]" and " [x]" are records. A record must be closed by CR LF; in
    // "a\nb\r\nc\n" the first two lines form one record and "c" is lost.
    const Case cases[] = {
        {"plain records", "[R]\r\na,1\r\nb,2\r\n", {"a,1", "b,2"}},
        {"blank and empty lines are skipped", "[R]\r\n\r\na\r\n   \r\n\t\r\nb\r\n\r\n", {"a", "b"}},
        {"a [ line ends the section", "[R]\r\na\r\n[NEXT]\r\nb\r\n", {"a"}},
        {"an indented [ does not end it", "[R]\r\na\r\n [x]\r\nb\r\n", {"a", " [x]", "b"}},
        {"a [ inside a record does not end it", "[R]\r\na[1]\r\nb\r\n", {"a[1]", "b"}},
        {"last line without CR LF is never returned", "[R]\r\na\r\nlast", {"a"}},
        {"LF-only lines are one line up to the CR LF", "[R]\r\na\nb\r\nc\n", {"a\nb"}},
        {"records are not trimmed", "[R]\r\n  a , b  \r\n", {"  a , b  "}},
        {"text on the header line is not a record", "[R] note\r\na\r\n", {"a"}},
        {"header at the very end", "[R]", {}},
        {"missing section", "[S]\r\na\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniDocument doc(c.text);
        EXPECT_EQ(allLines(doc, "R"), c.expected);
    }
}

TEST(IniDocumentTest, PastTheLastRecordGivesFalseAndEmptyText) {
    IniDocument doc("[R]\r\na\r\n");
    // The old content shows that a failed read clears the caller's string and does not leave the
    // previous record in it.
    std::string line = "stale";
    EXPECT_FALSE(doc.sectionLine("R", 1, line));
    EXPECT_EQ(line, "");
    EXPECT_FALSE(IniDocument().sectionLine("R", 0, line));
    EXPECT_EQ(IniDocument().sectionLineCount("R"), 0u);
}

TEST(IniDocumentTest, RecordLinesReadFromTwoThreadsAgree) {
    std::string text = "[R]\r\n";
    for (int i = 0; i < 2000; ++i) text += "line" + std::to_string(i) + "\r\n";
    const IniDocument doc(text);
    // Both threads walk the same const document from the first record to the last. Anything
    // sectionLine remembered between calls inside the document would be shared by them, and a
    // wrong record or an early false would show up here.
    auto reader = [&doc](bool* ok) {
        std::string line;
        for (std::size_t i = 0; i < 2000; ++i) {
            if (!doc.sectionLine("R", i, line) || line != "line" + std::to_string(i)) *ok = false;
        }
    };
    // Each thread writes only its own flag, so the test itself adds no shared writes.
    bool first = true, second = true;
    std::thread worker(reader, &first);
    reader(&second);
    // The join must come before the flags are read, and before doc and first go out of scope while
    // the worker still uses them.
    worker.join();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}

TEST(IniDocumentTest, ReadFileKeepsEveryByteAndReportsAMissingFile) {
    const std::string path = ::testing::TempDir() + "ini_document_test.ini";
    // Holds bytes above 127, a NUL and CR LF, the contents that a text-mode or C-string read could
    // change or cut short.
    const std::string bytes = bytesOf("[A]\r\nK=\xE4\xF6\0z\r\n");
    {
        // Binary mode keeps Windows from turning each LF into CR LF, which would make the file
        // differ from bytes.
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        // Closing writes out the buffered bytes; readFile below could otherwise find an empty
        // file.
        std::fclose(f);
    }
    IniDocument doc;
    ASSERT_TRUE(IniDocument::readFile(path, doc));
    EXPECT_EQ(doc.text(), bytes);
    // Deleting the file just read gives a path that is certain to be missing, and doc still holds
    // the earlier text for the last check.
    std::remove(path.c_str());
    EXPECT_FALSE(IniDocument::readFile(path, doc));
    EXPECT_EQ(doc.text(), bytes);  // untouched after a failure
}

}  // namespace
