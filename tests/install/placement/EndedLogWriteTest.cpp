// setup.log written by a process that is ended part-way: the earlier log stays whole until the
// new one is complete, and the next write leaves nothing of the ended one behind.
#include "PlacementTestSupport.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

unsigned long long sizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

TEST(EndedLogWrite, EarlierLogStaysWholeUntilTheNewOneIsComplete) {
    TempFolder temp;
    const std::string path = temp.path() + "\\setup.log";
    const std::string earlier =
        "[COMMON]\r\nApplication_Name=Earlier\r\n[APPFILES]\r\n" + path + "\r\n";
    writeFile(path, earlier);
    const std::string writer =
        "\"" + programFolder() + "\\placement_log_writer.exe\" \"" + temp.path() + "\" 200000";

    // Ended once the new log is well under way: the earlier one changed (written in place), or
    // a megabyte of the new one is out.
    std::vector<char> commandLine(writer.begin(), writer.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    CloseHandle(process.hThread);
    bool ended = false;
    std::vector<std::string> seen;
    while (WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT) {
        unsigned long long written = 0;
        for (const std::string& name : filesIn(temp.path()))
            if (name != "setup.log") written += sizeOf(temp.path() + "\\" + name);
        if (sizeOf(path) != earlier.size() || written >= (1u << 20)) {
            seen = filesIn(temp.path());
            TerminateProcess(process.hProcess, 9);
            WaitForSingleObject(process.hProcess, 10000);
            ended = true;
            break;
        }
    }
    CloseHandle(process.hProcess);
    ASSERT_TRUE(ended) << "the log was written before the test could end the writer";
    EXPECT_EQ(readFile(path), earlier)
        << "the earlier log was changed before the new one was whole";
    EXPECT_EQ(seen.size(), 2u) << "the new log is written beside the earlier one";

    EXPECT_EQ(0, runAndWait(writer, 120000));
    const std::string written = readFile(path);
    const std::string lastLine = "[RUNAPPS]\r\n";
    ASSERT_GE(written.size(), lastLine.size());
    EXPECT_EQ(written.substr(written.size() - lastLine.size()), lastLine);
    EXPECT_EQ(filesIn(temp.path()), std::vector<std::string>{"setup.log"});
}
