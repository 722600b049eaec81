// Starting programs, and a run entry's program.
#include "common/ProcessStart.h"

#include <windows.h>

#include <vector>

#include "common/DesktopUserStart.h"
#include "common/ProgramQuoting.h"
#include "common/RunEntry.h"

win::Handle startProcess(const std::string& applicationName, const std::string& commandLine,
                         const StartOptions& options) {
    if (options.asDesktopUser && runsElevated()) {
        win::Handle process = startAsDesktopUser(applicationName, commandLine, options);
        if (process) return process;
    }
    // CreateProcessA may write into its command line: hand it a writable copy.
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (options.showCommand >= 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(options.showCommand);
    }
    PROCESS_INFORMATION started{};
    if (!::CreateProcessA(applicationName.empty() ? nullptr : applicationName.c_str(),
                          writable.data(), nullptr, nullptr, options.inheritHandles ? TRUE : FALSE,
                          0, nullptr,
                          options.currentFolder.empty() ? nullptr : options.currentFolder.c_str(),
                          &startup, &started))
        return win::Handle();
    const win::Handle thread(started.hThread);
    return win::Handle(started.hProcess);
}

win::Handle startProgram(const std::string& program, const std::string& tail,
                         const StartOptions& options) {
    // Named whether or not the file exists: a missing one then fails to start, where the
    // search would have tried the path cut at each blank.
    if (programNeedsQuoting(program))
        return startProcess(program, "\"" + program + "\"" + tail, options);
    return startProcess(std::string(), program + tail, options);
}

void RunEntry::run() const {
    StartOptions options;
    options.showCommand = showCommand;
    // A program that cannot be started is skipped without a report.
    const win::Handle process = startProgram(program, " " + arguments, options);
    if (process && waits()) ::WaitForSingleObject(process.get(), INFINITE);
}
