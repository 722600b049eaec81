// Libraries Windows does not protect, loaded from the system folder only.
//
// A DLL that is not one of the system's known DLLs is looked for beside the program first, so
// one planted in a download folder would run inside setup before any of its code, with the
// rights setup was given. The programs therefore import statically only known DLLs (the import
// audit checks it); every other library is loaded here by its full path in the system folder,
// after restrictLibrarySearch() has taken the program's and the current folder out of the
// search the system does for its own loads. Header-only: the game, which links nothing of
// common, uses it too.
#pragma once

#include <windows.h>

#include <string>

namespace win {

// Where the system offers it (Windows 8 and later, 7 and Vista with an update; looked up at
// run time, since XP lacks it), every library the process loads by name from now on comes from
// the system folder; the current folder is taken out of the search everywhere (XP SP1 on).
// Call it first thing in the entry routine.
inline void restrictLibrarySearch() {
    const HMODULE kernel = ::GetModuleHandleA("kernel32.dll");
    if (kernel == nullptr) return;
    using SetDefaultFn = BOOL(WINAPI*)(DWORD);
    using SetDirectoryFn = BOOL(WINAPI*)(LPCSTR);
    constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
    // GetProcAddress returns FARPROC; each function has exactly the signature named here.
    if (auto setDefault = reinterpret_cast<SetDefaultFn>(
            reinterpret_cast<void*>(::GetProcAddress(kernel, "SetDefaultDllDirectories"))))
        setDefault(kSearchSystem32);
    if (auto setDirectory = reinterpret_cast<SetDirectoryFn>(
            reinterpret_cast<void*>(::GetProcAddress(kernel, "SetDllDirectoryA"))))
        setDirectory("");
}

// The library name (e.g. "version.dll") loaded from the system folder by its full path, kept
// for the life of the process; null when it cannot be loaded.
inline HMODULE systemLibrary(const char* name) {
    char folder[MAX_PATH + 1] = {};
    const UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
    // Zero is a failure; a length beyond the buffer is the size it would need.
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::string path = std::string(folder, length) + "\\" + name;
    return ::LoadLibraryA(path.c_str());
}

// A function of a system library, as type F; null when the library or the function is
// missing. Each call site keeps its own library handle, loaded once.
template <typename F>
F systemFunction(HMODULE library, const char* function) {
    if (library == nullptr) return nullptr;
    // GetProcAddress returns FARPROC; the caller names the function's real signature.
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(library, function)));
}

}  // namespace win
