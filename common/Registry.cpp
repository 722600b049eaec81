// Registry roots and reading one value as text.
#include "common/Registry.h"

#include <cstdio>
#include <cstring>

#include "common/RegKey.h"

// Translates registry roots between enum, name and key, and reads one machine-wide value as text.
// Looking up a key by name parses the name to the enum first, then uses this switch. Naming a key
// tries the four roots through the same switch, so both directions agree.
HKEY registryRootKey(RegistryRoot root) {
    switch (root) {
    case RegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case RegistryRoot::CurrentUser: return HKEY_CURRENT_USER;
    case RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case RegistryRoot::Users: return HKEY_USERS;
    }
    return nullptr;
}

HKEY registryRootKey(std::string_view name) {
    std::optional<RegistryRoot> root = parseRegistryRoot(name);
    return root ? registryRootKey(*root) : nullptr;
}

const char* registryRootName(HKEY key) {
    for (RegistryRoot root : {RegistryRoot::ClassesRoot, RegistryRoot::CurrentUser,
                              RegistryRoot::LocalMachine, RegistryRoot::Users})
        if (registryRootKey(root) == key) return registryRootName(root);
    return nullptr;
}

bool readRegistryText(const std::string& keyPath, const std::string& valueName, std::string& text) {
    win::RegKey key;
    std::string path = "Software\\" + keyPath;
    if (key.open(HKEY_LOCAL_MACHINE, path, KEY_READ) != ERROR_SUCCESS) return false;
    // The system need not terminate a stored string: one byte more than it may write.
    char data[260 + 1] = {};
    DWORD size = 260;
    DWORD type = 0;
    if (key.queryValue(valueName.c_str(), &type, data, &size) != ERROR_SUCCESS) return false;
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: text.assign(data, ::strnlen(data, size)); return true;
    case REG_DWORD: {
        DWORD number = 0;
        std::memcpy(&number, data, size < sizeof number ? size : sizeof number);
        char digits[16];
        std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(static_cast<LONG>(number)));
        text = digits;
        return true;
    }
    case REG_BINARY: text = "Binary data"; return false;
    default: text = "Can't convert to string"; return false;
    }
}
