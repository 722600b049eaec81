// Shared-file use counts in the system's SharedDLLs key.
#include "common/SharedDllCounter.h"

#include <windows.h>

#include "common/WinHandles.h"

namespace {

const char kSharedDlls[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

bool openSharedDlls(REGSAM access, win::RegKey& key) {
    return ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, access, key.receive()) ==
           ERROR_SUCCESS;
}

// A count is four bytes of number; a value of another shape (a string, say) is unreadable.
bool readCount(HKEY key, const std::string& path, DWORD& count) {
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    if (::RegQueryValueExA(key, path.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                           &size) != ERROR_SUCCESS ||
        size != sizeof value || (type != REG_DWORD && type != REG_BINARY))
        return false;
    count = value;
    return true;
}

void writeCount(HKEY key, const std::string& path, DWORD count) {
    ::RegSetValueExA(key, path.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count),
                     sizeof count);
}

}  // namespace

long SharedDllCounter::increment(const std::string& path) {
    // A system that never had a shared file lacks the key. Without it the count would not be
    // kept, and another product's removal would then take the file away under this one.
    win::RegKey key;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, key.receive(),
                          nullptr) != ERROR_SUCCESS)
        return -1;
    DWORD count = 0;
    if (readCount(key.get(), path, count))
        ++count;
    else
        count = 1;
    writeCount(key.get(), path, count);
    return static_cast<long>(count);
}

long SharedDllCounter::decrement(const std::string& path) {
    win::RegKey key;
    if (!openSharedDlls(KEY_QUERY_VALUE | KEY_SET_VALUE, key)) return -1;
    DWORD count = 0;
    if (!readCount(key.get(), path, count)) return -1;
    if (count > 0) {
        --count;
        writeCount(key.get(), path, count);
    }
    return static_cast<long>(count);
}

void SharedDllCounter::remove(const std::string& path) {
    win::RegKey key;
    if (!openSharedDlls(KEY_SET_VALUE, key)) return;
    ::RegDeleteValueA(key.get(), path.c_str());
}
