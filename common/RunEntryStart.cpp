// Starting a run-app entry's program.
#include "common/RunEntry.h"

#include "common/WinHandles.h"

#include <windows.h>

#include <vector>

namespace {

bool isExistingFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

void RunEntry::run() const {
    // An unquoted path with a blank is split at the blank by the system's own search, so
    // "C:\Program.exe" could run in place of "C:\Program Files\...\tool.exe": when the path
    // names a real file, quote it and name it as the application too.
    const bool exact = programNeedsQuoting() && isExistingFile(program);
    const std::string line = commandLine(exact);
    // CreateProcessA may write into its command line: hand it a writable copy.
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(exact ? program.c_str() : nullptr, buffer.data(), nullptr, nullptr, FALSE,
                        0, nullptr, nullptr, &startup, &info)) {
        return;  // a program that cannot be started is skipped without a report
    }
    win::Handle process(info.hProcess);
    win::Handle thread(info.hThread);
    if (waits()) WaitForSingleObject(process.get(), INFINITE);
}
