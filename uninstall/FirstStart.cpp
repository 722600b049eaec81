// The first start: the process the system started removes nothing itself, because the removal
// may delete its own program file and folder. A copy in the temporary folder does the work.
#include "uninstall/UninstallRoles.h"

#include <cstdint>
#include <vector>

#include "common/WinHandles.h"
#include "uninstall/CommandLines.h"
#include "uninstall/UninstallProcess.h"

namespace uninstall {

namespace {

std::string temporaryFolder() {
    std::vector<char> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD n = ::GetTempPathA(static_cast<DWORD>(buffer.size()), buffer.data());
        // Too small a buffer returns the size needed, terminator included.
        if (n < buffer.size()) return std::string(buffer.data(), n);
        buffer.resize(n + 1);
    }
}

}  // namespace

int runFirstStart() {
    const std::string program = programFilePath();
    const std::string tempFolder = temporaryFolder();

    char copyPath[MAX_PATH + 1] = {};  // GetTempFileName writes at most MAX_PATH characters
    ::GetTempFileNameA(tempFolder.c_str(), "Del", 0, copyPath);
    ::CopyFileA(program.c_str(), copyPath, FALSE);

    win::Handle self(::OpenProcess(SYNCHRONIZE, TRUE, ::GetCurrentProcessId()));
    const auto handleValue =
        static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(self.get()));
    const std::string commandLine = relaunchCommandLine(copyPath, handleValue, program);
    // The copy's own path as the program name, so a blank in the temporary folder cannot make
    // the system run some shorter path in its place.
    if (!startProgram(copyPath, commandLine, true))
        ::MessageBoxA(nullptr, "Cannot create child process", "Error", MB_OK);
    return -1;
}

}  // namespace uninstall
