// Calling a library's self-registration entry point.
#include "common/ServerRegistration.h"

#include <windows.h>

#include "common/GuardedCall.h"
#include "common/ModuleFileName.h"
#include "common/WinHandles.h"

namespace {

using EntryPoint = HRESULT(WINAPI*)();

void callEntryPoint(void* entry) { reinterpret_cast<EntryPoint>(entry)(); }

// Loads the library, calls the named entry point without arguments and frees the library.
// Faults in its start-up code, the entry point or its clean-up make the call fail.
bool callRegistrationEntry(const std::string& path, const char* entryName) {
    // A data-only load first: a file that is no library fails here without running anything.
    {
        win::Library data(::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
        if (!data) return false;
    }
    GuardedLibrary library(path);
    if (!library) return false;

    FARPROC entry = ::GetProcAddress(library.get(), entryName);
    bool ok = entry != nullptr && guardedCall(&callEntryPoint, reinterpret_cast<void*>(entry)) == 0;
    if (!library.free()) ok = false;
    return ok;
}

}  // namespace

bool registerServer(const std::string& path) {
    return callRegistrationEntry(path, "DllRegisterServer");
}

bool unregisterServer(const std::string& path) {
    // Some libraries change the current folder while they unregister.
    std::string folder = currentDirectory();
    bool ok = callRegistrationEntry(path, "DllUnregisterServer");
    if (!folder.empty()) ::SetCurrentDirectoryA(folder.c_str());
    return ok;
}
