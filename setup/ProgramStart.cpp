// startProgram: CreateProcessA with the quoting of unquoted paths that contain blanks.
#include "setup/ProgramStart.h"

#include <windows.h>

#include <vector>

#include "common/WinHandles.h"
#include "setup/WizardRules.h"

namespace {

bool isExistingFile(const std::string& path) {
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool startProgram(const std::string& command, const std::string& currentDir) {
    std::string commandLine = command;
    const char* applicationName = nullptr;
    if (wizard::mayNeedQuoting(command) && isExistingFile(command)) {
        commandLine = "\"" + command + "\"";
        applicationName = command.c_str();
    }
    // CreateProcessA may write into its command line: give it a copy of its own.
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(applicationName, writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          currentDir.empty() ? nullptr : currentDir.c_str(), &startup, &process))
        return false;
    win::Handle processHandle(process.hProcess);
    win::Handle threadHandle(process.hThread);
    return true;
}
