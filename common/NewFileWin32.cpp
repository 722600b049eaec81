// New files, random names and writing through on Windows.
#include "common/NewFile.h"

#include "common/PathText.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <ntsecapi.h>

#include <cstdint>

std::uint64_t unpredictableNumber() {
    std::uint64_t value = 0;
    // RtlGenRandom (SystemFunction036), the system's own source, on every system since XP. Should
    // it ever fail, the name is still made new, so a guess can only make its creation fail.
    if (!RtlGenRandom(&value, sizeof value)) {
        LARGE_INTEGER counter{};
        ::QueryPerformanceCounter(&counter);
        value = static_cast<std::uint64_t>(counter.QuadPart) ^
                (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32) ^ ::GetTickCount();
    }
    return value;
}

std::FILE* createNewFile(const std::string& path) {
    // CREATE_NEW fails on any existing name, a link included, without following it.
    HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (descriptor == -1) {
        ::CloseHandle(handle);
        ::DeleteFileA(path.c_str());
        return nullptr;
    }
    std::FILE* file = ::_fdopen(descriptor, "wb");
    if (!file) {
        ::_close(descriptor);
        ::DeleteFileA(path.c_str());
    }
    return file;
}

void removeTemporaries(const std::string& prefix) {
    // Character by character: a backslash byte can be the second byte of a double-byte one.
    const std::size_t slash = pathtext::lastSeparator(prefix);
    const std::string folder =
        slash == std::string::npos ? std::string() : prefix.substr(0, slash + 1);
    const std::string stem = prefix.substr(folder.size());
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA((prefix + "*.tmp").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        // A link is deleted as itself, never what it points to.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            isTemporaryOf(found.cFileName, stem))
            ::DeleteFileA((folder + found.cFileName).c_str());
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
}

bool flushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
    const intptr_t handle = ::_get_osfhandle(::_fileno(file));
    return handle != -1 && ::FlushFileBuffers(reinterpret_cast<HANDLE>(handle));
}
