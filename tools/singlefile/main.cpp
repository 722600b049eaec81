// The single-file download: a program that carries a whole setup folder. Started, it unpacks
// the folder into a new private temporary folder, runs setup from there with its own command
// line, waits for it, removes the folder and ends with setup's exit code.
#include "common/ErrorText.h"
#include "common/ModuleFileName.h"
#include "common/WinHandles.h"
#include "setup/ExitCodes.h"
#include "tools/singlefile/CommandTail.h"
#include "tools/singlefile/PrivateFolder.h"
#include "tools/singlefile/ProgressWindow.h"
#include "tools/singlefile/Unpacker.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace singlefile;

// The exit code of a run that never reached setup, as setup ends after an error box.
constexpr int kFailed = -1;

// The code of a run that could not unpack or start setup: with a window, setup's after an error
// box; unattended, setup's own "could not start, nothing changed", since a deployment tool reads
// -1 as nothing it knows (the private folder is gone again, so nothing did change).
int couldNotStartCode(bool quiet) { return quiet ? exitcode::kCouldNotStart : kFailed; }

// Libraries that Windows or a system library loads later come from the system folder only,
// never from the download folder or the current folder, where anyone may have put a planted
// copy. SetDefaultDllDirectories exists on Windows 7 and later (and Vista with an update);
// XP removes at least the current folder from the search.
void restrictLibrarySearch() {
    using SetDefault = BOOL(WINAPI*)(DWORD);
    const FARPROC found =
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories");
    if (found) {
        constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
        reinterpret_cast<SetDefault>(reinterpret_cast<void (*)()>(found))(kSearchSystem32);
    } else {
        ::SetDllDirectoryA("");
    }
}

// Starts setup.exe of folder with the tail of our command line, in that folder (setup opens
// setup.zip from the current folder), and waits for it; its exit code.
int runSetup(const std::string& folder, const std::string& tail) {
    const std::string program = folder + "\\setup.exe";
    std::string line = "\"" + program + "\"";
    if (!tail.empty()) line += " " + tail;
    // CreateProcessA may write into its command line: give it a copy of its own.
    std::vector<char> writable(line.begin(), line.end());
    writable.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessA(program.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.c_str(), &startup, &started)) {
        const DWORD error = ::GetLastError();
        throw UnpackError(winErrorText(("Setup cannot start \"" + program + "\"").c_str(), error));
    }
    win::Handle process(started.hProcess);
    win::Handle thread(started.hThread);
    // No window of ours is left that anyone could send a message to while we wait.
    ::WaitForSingleObject(process.get(), INFINITE);
    DWORD code = 0;
    if (!::GetExitCodeProcess(process.get(), &code)) return kFailed;
    return static_cast<int>(code);
}

int run(HINSTANCE instance, const std::string& tail, bool quiet) {
    const std::string self = moduleFileName(nullptr);
    if (self.empty()) {
        const DWORD error = ::GetLastError();
        throw UnpackError(winErrorText("Setup cannot find its own file", error));
    }
    Unpacker unpacker(self);
    PrivateFolder folder;
    {
        std::unique_ptr<ProgressWindow> window;
        if (!quiet) window = std::make_unique<ProgressWindow>(instance, unpacker.title());
        unpacker.unpackInto(folder.path(), [&](std::uint64_t done, std::uint64_t total) {
            if (window) window->show(done, total);
        });
    }
    const int code = runSetup(folder.path(), tail);
    folder.remove();
    return code;
}

void report(const std::string& text, bool quiet) {
    // A run without windows has no one to read a box: it only ends with the code.
    if (!quiet) ::MessageBoxA(nullptr, text.c_str(), "Setup", MB_OK | MB_ICONERROR);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    restrictLibrarySearch();
    const std::string tail = commandTail(::GetCommandLineA());
    const bool quiet = isQuietRun(tail);
    try {
        return run(instance, tail, quiet);
    } catch (const UnpackError& e) {
        report(e.what(), quiet);
    } catch (const std::bad_alloc&) {
        report("Setup has run out of memory while unpacking.", quiet);
    } catch (...) {
        report("Setup could not unpack itself.", quiet);
    }
    return couldNotStartCode(quiet);
}
