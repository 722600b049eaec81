// The stacks of a program that does not end, from the system's debugger, for failure messages.
#include "DriverDetail.h"

#include <tlhelp32.h>

#include <vector>

namespace ui {
namespace {

// Owns one handle; closed on every way out.
struct OwnedHandle {
    HANDLE h = nullptr;
    explicit OwnedHandle(HANDLE value) : h(value == INVALID_HANDLE_VALUE ? nullptr : value) {}
    ~OwnedHandle() {
        if (h) CloseHandle(h);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
};

std::string systemFolder() {
    char folder[MAX_PATH + 1] = {};
    const UINT length = GetSystemDirectoryA(folder, sizeof folder);
    return length > 0 && length < sizeof folder ? std::string(folder, length) : std::string();
}

// A new file of our own for the debugger's output, inherited by it as its standard output.
// Deleted when the last handle goes.
HANDLE newOutputFile() {
    char folder[MAX_PATH + 1] = {};
    char name[MAX_PATH + 1] = {};
    if (GetTempPathA(sizeof folder, folder) == 0 || GetTempFileNameA(folder, "stk", 0, name) == 0)
        return INVALID_HANDLE_VALUE;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // GetTempFileName made it; it is opened again as that file, never through a link put there.
    return CreateFileA(
        name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
        TRUNCATE_EXISTING,
        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT,
        nullptr);
}

// The ids of the process's threads right now.
std::vector<DWORD> threadIds(DWORD processId) {
    std::vector<DWORD> ids;
    OwnedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot.h) return ids;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot.h, &entry); more;
         more = Thread32Next(snapshot.h, &entry))
        if (entry.th32OwnerProcessID == processId) ids.push_back(entry.th32ThreadID);
    return ids;
}

// The debugger's commands: one backtrace per thread, then let the process go. Written to a new
// file of our own; its path, or "" when it could not be written.
std::string commandFile(const std::vector<DWORD>& threads) {
    char folder[MAX_PATH + 1] = {};
    char name[MAX_PATH + 1] = {};
    if (GetTempPathA(sizeof folder, folder) == 0 || GetTempFileNameA(folder, "stk", 0, name) == 0)
        return std::string();
    std::string commands;
    for (DWORD id : threads) commands += "bt " + std::to_string(id) + "\n";
    commands += "detach\n";
    OwnedHandle file(CreateFileA(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                 FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    DWORD written = 0;
    if (!file.h ||
        !WriteFile(file.h, commands.data(), static_cast<DWORD>(commands.size()), &written,
                   nullptr) ||
        written != commands.size()) {
        DeleteFileA(name);
        return std::string();
    }
    return name;
}

std::string readFrom(HANDLE file) {
    std::string text;
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return text;
    char block[4096];
    DWORD got = 0;
    while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) text.append(block, got);
    return text;
}

}  // namespace

std::string threadStacks(DWORD processId, Ms timeout) {
    const std::string debugger = systemFolder() + "\\winedbg.exe";
    if (GetFileAttributesA(debugger.c_str()) == INVALID_FILE_ATTRIBUTES)
        return "(no debugger on this system to show the stacks of process " +
               std::to_string(processId) + ")\n";
    const std::vector<DWORD> threads = threadIds(processId);
    if (threads.empty()) return "(process " + std::to_string(processId) + " has no threads)\n";
    const std::string commands = commandFile(threads);
    if (commands.empty()) return "(no file for the debugger's commands)\n";
    OwnedHandle output(newOutputFile());
    if (!output.h) {
        DeleteFileA(commands.c_str());
        return "(no file for the debugger's output)\n";
    }

    // The process's own threads only: "bt all" would attach to every process of the system.
    const std::string line =
        "\"" + debugger + "\" --file \"" + commands + "\" " + std::to_string(processId);
    std::vector<char> command(line.begin(), line.end());
    command.push_back('\0');
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nullptr;
    si.hStdOutput = output.h;
    si.hStdError = output.h;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &si, &pi)) {
        const DWORD error = GetLastError();
        DeleteFileA(commands.c_str());
        return "(" + detail::lastErrorText("starting the debugger", error) + ")\n";
    }
    OwnedHandle process(pi.hProcess);
    OwnedHandle thread(pi.hThread);
    std::string note;
    if (WaitForSingleObject(process.h, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
        // A debugger stuck on a process that cannot take its break-in is ended; what it printed
        // until then is still shown.
        TerminateProcess(process.h, 1);
        WaitForSingleObject(process.h, 5000);
        note = "(the debugger did not finish within " + std::to_string(timeout.count()) +
               " ms and was ended)\n";
    }
    DeleteFileA(commands.c_str());
    // Frames in our programs come as module and offset; the symbols beside them in the build
    // name those (i686-w64-mingw32-nm -C <program>.debug).
    return "stacks of the " + std::to_string(threads.size()) + " threads of process " +
           std::to_string(processId) + ":\n" + readFrom(output.h) + note;
}

}  // namespace ui
