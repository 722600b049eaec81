// Deleting files, folders and registry keys for the removal walk.
#include "uninstall/RemovalActions.h"

#include <windows.h>

#include <vector>

#include "common/Registry.h"
#include "common/WinHandles.h"
#include "install/log/LogReader.h"
#include "uninstall/RegistryKeyLine.h"

namespace uninstall {

namespace {

// A file or folder that is not there, or whose folder is not there, is as gone as it can be.
bool isAbsence(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The default value of an open key as text; false when it has none that is a string.
bool readDefaultString(HKEY key, std::string& text) {
    DWORD type = 0, size = 0;
    if (::RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    // The stored string need not end in a NUL: read with room for one more byte.
    std::vector<char> data(size + 1, '\0');
    if (::RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                           &size) != ERROR_SUCCESS)
        return false;
    text = data.data();
    return true;
}

// True when the log's [REGENTRY] records the key directly below HKCR named name.
bool recordsClassesKey(const LogReader& log, const std::string& name) {
    for (std::size_t i = 0; i < log.count("REGENTRY"); ++i) {
        std::string line;
        log.line("REGENTRY", i, false, line);
        const RegistryKeyLine key = parseRegistryKeyLine(line);
        if (key.classesTopLevel && !key.extensionKey && key.keyPath == name) return true;
    }
    return false;
}

}  // namespace

bool deleteApplicationFile(const std::string& path) {
    if (::DeleteFileA(path.c_str())) return true;
    const DWORD error = ::GetLastError();
    if (isAbsence(error)) return true;
    if (error != ERROR_ACCESS_DENIED) return false;
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0)
        return false;
    ::SetFileAttributesA(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    return ::DeleteFileA(path.c_str()) != FALSE;
}

bool removeEmptyFolder(const std::string& path) {
    // A folder the user deleted, or an earlier interrupted removal took, leaves nothing behind.
    return ::RemoveDirectoryA(path.c_str()) != FALSE || isAbsence(::GetLastError());
}

void deleteKey(const std::string& line, const LogReader& log) {
    const RegistryKeyLine key = parseRegistryKeyLine(line);
    if (!key.deletable) return;
    HKEY root = registryRootKey(key.root);
    if (root == nullptr) return;
    // The 95 family deletes whole subtrees, which would take other products' data with it.
    win::RegKey opened;
    if (::RegOpenKeyExA(root, key.keyPath.c_str(), 0, KEY_READ, opened.receive()) != ERROR_SUCCESS)
        return;
    DWORD subkeys = 0;
    if (::RegQueryInfoKeyA(opened.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
        subkeys != 0)
        return;
    if (key.extensionKey) {
        std::string programId;
        if (!readDefaultString(opened.get(), programId) || programId.empty() ||
            !recordsClassesKey(log, programId))
            return;
    }
    opened.reset();
    ::RegDeleteKeyA(root, key.keyPath.c_str());
}

}  // namespace uninstall
