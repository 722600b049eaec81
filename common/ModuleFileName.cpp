// Module file names and the current folder without a fixed-size buffer.
#include "common/ModuleFileName.h"

#include <vector>

std::string moduleFileName(HMODULE module) {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        DWORD n = ::GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return std::string();
        // A full buffer means the name was cut (older systems do not terminate it then).
        if (n < buffer.size()) return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

std::string currentDirectory() {
    DWORD needed = ::GetCurrentDirectoryA(0, nullptr);
    if (needed == 0) return std::string();
    std::vector<char> buffer(needed + 1);
    DWORD n = ::GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    if (n == 0 || n >= buffer.size()) return std::string();
    return std::string(buffer.data(), n);
}

namespace {

// Both folder queries answer an empty buffer with the size they need, terminator included.
std::string systemFolder(UINT(WINAPI* query)(LPSTR, UINT)) {
    UINT needed = query(nullptr, 0);
    if (needed == 0) return std::string();
    std::vector<char> buffer(needed + 1);
    UINT n = query(buffer.data(), static_cast<UINT>(buffer.size()));
    if (n == 0 || n >= buffer.size()) return std::string();
    return std::string(buffer.data(), n);
}

}  // namespace

std::string windowsDirectory() { return systemFolder(&::GetWindowsDirectoryA); }

std::string systemDirectory() { return systemFolder(&::GetSystemDirectoryA); }
