// Setup's command line: the rehearsal switch keeps its place, /S and /D= come beside it.
#include "setup/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* raw;  // the line after the program name, split below at blanks
    bool imitation, silent;
    const char* folder;
};

// The run-time library's split is approximated by splitting at blanks; no case here quotes a
// switch that the split would then need to keep whole, except the /D= ones, which are read from
// the raw line.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text + " ") {
        if (c == ' ') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    return parts;
}

TEST(SetupCommandLine, SwitchesAndTargetFolder) {
    const Case cases[] = {
        {"", false, false, ""},
        {"-i", true, false, ""},
        {"-I /S", true, true, ""},
        {"/S -i", false, true, ""},  // -i counts only as the first argument
        {"/s", false, true, ""},
        {"/SILENT -s /x", false, false, ""},
        {"/S /D=C:\\Program Files\\Pebrix", false, true, "C:\\Program Files\\Pebrix"},
        {"/D=C:\\Games  ", false, false, "C:\\Games"},
        {"/d=D:\\Spiele\\Golf Pro /S", false, false, "D:\\Spiele\\Golf Pro /S"},  // last: all
        {"-i /D=\"C:\\My Games\\Pebrix\"", true, false, "C:\\My Games\\Pebrix"},
        {"\"/D=C:\\My Games\\Pebrix\"", false, false, "C:\\My Games\\Pebrix"},
        {"/D=", false, false, ""},
        {"x/D=C:\\no", false, false, ""},  // not the start of an argument
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        const SetupCommandLine line = parseSetupCommandLine(
            split(c.raw), std::string("\"C:\\Setup Folder\\setup.exe\" ") + c.raw);
        EXPECT_EQ(line.imitation, c.imitation);
        EXPECT_EQ(line.silent, c.silent);
        EXPECT_EQ(line.targetFolder, c.folder);
    }
}

}  // namespace
