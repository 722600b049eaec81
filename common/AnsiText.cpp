// Text from the UTF-16 side taken into the ANSI code page without loss (see AnsiText.h).
#include "common/AnsiText.h"

#include <windows.h>

#include <vector>

#include "common/FileSystem.h"
#include "common/PathText.h"

namespace win {

bool toAnsiExactly(const std::wstring& wide, std::string& out) {
    out.clear();
    if (wide.empty()) return true;
    BOOL lost = FALSE;
    const int size =
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                              static_cast<int>(wide.size()), nullptr, 0, nullptr, &lost);
    if (size <= 0 || lost) return false;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    if (::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                              static_cast<int>(wide.size()), buffer.data(), size, nullptr,
                              &lost) != size ||
        lost)
        return false;
    out.assign(buffer.data(), buffer.size());
    return true;
}

namespace {

std::wstring wideTemporaryFolder() {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD n = ::GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (n == 0) return std::wstring();
        // Too small a buffer returns the size needed, terminator included.
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        buffer.resize(n + 1);
    }
}

std::wstring shortName(const std::wstring& path) {
    const DWORD n = ::GetShortPathNameW(path.c_str(), nullptr, 0);
    if (n == 0) return std::wstring();
    std::vector<wchar_t> buffer(n + 1);
    const DWORD got = ::GetShortPathNameW(path.c_str(), buffer.data(), n + 1);
    return got == 0 || got > n ? std::wstring() : std::wstring(buffer.data(), got);
}

std::string withSeparator(std::string path) {
    if (!path.empty() && !pathtext::endsWithSeparator(path)) path += '\\';
    return path;
}

}  // namespace

std::string temporaryFolder() {
    const std::wstring wide = wideTemporaryFolder();
    std::string ansi;
    if (!wide.empty() && toAnsiExactly(wide, ansi)) return withSeparator(ansi);
    // A profile named in another script (C:\Users\Дмитрий on code page 1252): the short name
    // is made of characters every code page holds, where the volume keeps short names.
    if (!wide.empty() && toAnsiExactly(shortName(wide), ansi) && !ansi.empty())
        return withSeparator(ansi);
    char windows[MAX_PATH + 1] = {};
    const UINT n = ::GetWindowsDirectoryA(windows, MAX_PATH);
    if (n == 0 || n > MAX_PATH) return std::string();
    const std::string folder = withSeparator(std::string(windows, n));
    return folderExists(folder + "Temp") ? folder + "Temp\\" : folder;
}

}  // namespace win
