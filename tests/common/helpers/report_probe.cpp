// A stand-in for the installer's entry routine: throws what its argument names and reports it
// through the top-level report, returning the report's exit code.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <exception>

#include "common/ErrorReport.h"
#include "common/FileException.h"
#include "common/OutOfMemoryHandler.h"
#include "common/WinException.h"

namespace {

// Kept where the optimiser cannot see it, so the allocation really happens.
char* volatile sink = nullptr;

void fail(const char* what) {
    if (std::strcmp(what, "win") == 0) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        throw WinException("Couldn't initialize COM");
    }
    if (std::strcmp(what, "file") == 0) throw FileException("setup.zip", FileNotFound);
    if (std::strcmp(what, "percent") == 0)
        throw FileException("C:\\100%s%n%x\\Setup.ini", FileCannotOpen);
    if (std::strcmp(what, "memory") == 0) {
        // Far more than a 32-bit process can have.
        volatile std::size_t huge = 0x7FFFFFF0u;
        sink = new char[huge];
    }
    throw 42;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    installOutOfMemoryHandler();
    try {
        fail(__argc > 1 ? __argv[1] : "");
    } catch (...) {
        return reportError(std::current_exception(), kSetupErrorPolicy);
    }
    return 0;
}
