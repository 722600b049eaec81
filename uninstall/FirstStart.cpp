// The first start: the process the system started removes nothing itself, because the removal
// may delete its own program file and folder. A copy in a folder of its own below the temporary
// folder does the work.
#include "uninstall/UninstallRoles.h"

#include <cstdint>

#include "common/ProcessStart.h"
#include "common/WinHandles.h"
#include "uninstall/CommandLines.h"
#include "uninstall/CopyPlace.h"
#include "uninstall/UninstallProcess.h"

namespace uninstall {

int runFirstStart(bool silent) {
    const std::string program = programFilePath();
    const std::string tempFolder = temporaryFolder();
    // Started in its own folder (a script's "cd" there first), this process would hold the
    // application folder as its working folder while the copy removes it.
    ::SetCurrentDirectoryA(tempFolder.c_str());

    // Held until the copy has started: between copying and starting, nothing can be put in
    // its place.
    PlacedCopy placed = placeCopy(program, tempFolder);
    const std::string& copyPath = placed.path;

    win::Handle self(::OpenProcess(SYNCHRONIZE, TRUE, ::GetCurrentProcessId()));
    const auto handleValue =
        static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(self.get()));
    const std::string commandLine = relaunchCommandLine(copyPath, handleValue, program, silent);
    // The copy's own path as the program name, so a blank in the temporary folder cannot make
    // the system run some shorter path in its place.
    StartOptions options;
    options.inheritHandles = true;
    const win::Handle copy =
        copyPath.empty() ? win::Handle() : startProcess(copyPath, commandLine, options);
    placed.file.reset();
    if (!copy) {
        if (!silent) ::MessageBoxA(nullptr, "Cannot create child process", "Error", MB_OK);
        return -1;
    }
    if (!silent) return -1;
    // The caller (a deployment tool, a script) waits for this process, so it waits for the
    // removal and learns its result from this exit code. Meanwhile it must not hold the
    // application folder as its current folder, which the system would then refuse to remove.
    ::SetCurrentDirectoryA(tempFolder.c_str());
    DWORD code = static_cast<DWORD>(-1);
    if (::WaitForSingleObject(copy.get(), INFINITE) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(copy.get(), &code))
        return -1;
    return static_cast<int>(code);
}

}  // namespace uninstall
