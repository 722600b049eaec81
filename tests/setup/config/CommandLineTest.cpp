// Setup's command line: the rehearsal switch keeps its place, /S and /D= come beside it, and
// the unattended switches beside those.
#include "setup/CommandLine.h"
#include "setup/ExitCodes.h"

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

// What an administrator's script passes: the switches other installers know, and the log. The
// folder after /D= is the rest of the line, so a switch after it is part of the folder.
TEST(SetupCommandLine, UnattendedSwitchesAndTheLog) {
    struct Unattended {
        std::vector<std::string> arguments;  // as the run-time library splits them
        bool silent, verySilent, noRestart, unattended;
        const char* log;
    } cases[] = {
        {{}, false, false, false, false, ""},
        {{"/VERYSILENT"}, false, true, false, true, ""},
        {{"/verysilent", "/norestart"}, false, true, true, true, ""},
        {{"/S", "/NORESTART"}, true, false, true, true, ""},
        {{"/NORESTART"}, false, false, true, false, ""},  // accepted; alone it only leaves out the
                                                          // question
        {{"/S", "/LOG=C:\\Logs\\setup run.log"},
         true,
         false,
         false,
         true,
         "C:\\Logs\\setup run.log"},
        {{"/log=x.log", "/S"}, true, false, false, true, "x.log"},
        {{"/LOG="}, false, false, false, false, ""},
        {{"/LOGFILE=x"}, false, false, false, false, ""},
        {{"/D=C:\\Games", "/VERYSILENT"}, false, false, false, false, ""},
    };
    for (const Unattended& c : cases) {
        std::string raw = "setup.exe";
        for (const std::string& argument : c.arguments) raw += " " + argument;
        SCOPED_TRACE(raw);
        const SetupCommandLine line = parseSetupCommandLine(c.arguments, raw);
        EXPECT_EQ(line.silent, c.silent);
        EXPECT_EQ(line.verySilent, c.verySilent);
        EXPECT_EQ(line.noRestart, c.noRestart);
        EXPECT_EQ(line.unattended(), c.unattended);
        EXPECT_EQ(line.logFile, c.log);
    }
}

// What a deployment tool reads: one code per outcome, the first that applies of cancel, failed
// records and a pending restart.
TEST(UnattendedExitCode, CancelThenFailuresThenRestart) {
    struct Outcome {
        bool cancelled;
        long failures;
        bool restart;
        int code;
    } cases[] = {
        {false, 0, false, 0},   {false, 0, true, 3010}, {false, 1, false, 1603},
        {false, 3, true, 1603}, {true, 0, false, 1602}, {true, 2, true, 1602},
    };
    for (const Outcome& c : cases) {
        SCOPED_TRACE(std::to_string(c.cancelled) + " " + std::to_string(c.failures) + " " +
                     std::to_string(c.restart));
        EXPECT_EQ(exitcode::unattendedExitCode(c.cancelled, c.failures, c.restart), c.code);
    }
}

}  // namespace
