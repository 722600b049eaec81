// Shared-file use counts in the system's SharedDLLs key.
#include "common/SharedDllCounter.h"

#include <windows.h>

#include "common/RegKey.h"

namespace {

const char kSharedDlls[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

bool openSharedDlls(REGSAM access, win::RegKey& key) {
    return key.open(HKEY_LOCAL_MACHINE, kSharedDlls, access) == ERROR_SUCCESS;
}

// A count is four bytes of number; a value of another shape (a string, say) is unreadable.
bool readCount(const win::RegKey& key, const std::string& path, DWORD& count) {
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    if (key.queryValue(path.c_str(), &type, &value, &size) != ERROR_SUCCESS ||
        size != sizeof value || (type != REG_DWORD && type != REG_BINARY))
        return false;
    count = value;
    return true;
}

void writeCount(win::RegKey& key, const std::string& path, DWORD count) {
    key.setValue(path.c_str(), REG_DWORD, &count, sizeof count);
}

}  // namespace

long SharedDllCounter::increment(const std::string& path) {
    // A system that never had a shared file lacks the key. Without it the count would not be
    // kept, and another product's removal would then take the file away under this one.
    win::RegKey key;
    if (key.create(HKEY_LOCAL_MACHINE, kSharedDlls, KEY_QUERY_VALUE | KEY_SET_VALUE) !=
        ERROR_SUCCESS)
        return -1;
    DWORD count = 0;
    if (readCount(key, path, count))
        ++count;
    else
        count = 1;
    writeCount(key, path, count);
    return static_cast<long>(count);
}

long SharedDllCounter::decrement(const std::string& path) {
    win::RegKey key;
    if (!openSharedDlls(KEY_QUERY_VALUE | KEY_SET_VALUE, key)) return -1;
    DWORD count = 0;
    if (!readCount(key, path, count)) return -1;
    if (count > 0) {
        --count;
        writeCount(key, path, count);
    }
    return static_cast<long>(count);
}

void SharedDllCounter::remove(const std::string& path) {
    win::RegKey key;
    if (!openSharedDlls(KEY_SET_VALUE, key)) return;
    key.deleteValue(path.c_str());
}
