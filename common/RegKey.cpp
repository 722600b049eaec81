// The registry key owner's calls.
#include "common/RegKey.h"

namespace win {

RegKey& RegKey::operator=(RegKey&& other) noexcept {
    if (this != &other) {
        close();
        key_ = other.key_;
        other.key_ = nullptr;
    }
    return *this;
}

LONG RegKey::open(HKEY parent, const std::string& path, REGSAM access) {
    close();
    return ::RegOpenKeyExA(parent, path.c_str(), 0, access, &key_);
}

LONG RegKey::create(HKEY parent, const std::string& path, REGSAM access, DWORD* disposition) {
    close();
    return ::RegCreateKeyExA(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                             nullptr, &key_, disposition);
}

void RegKey::close() {
    // The predefined roots are never held by an owner, so whatever is held was opened here.
    if (key_ != nullptr) ::RegCloseKey(key_);
    key_ = nullptr;
}

LONG RegKey::queryValue(const char* name, DWORD* type, void* data, DWORD* size) const {
    return ::RegQueryValueExA(key_, name, nullptr, type, static_cast<BYTE*>(data), size);
}

LONG RegKey::queryValue(const char* name, DWORD& type, std::vector<char>& data) const {
    for (;;) {
        DWORD size = 0;
        LONG result = ::RegQueryValueExA(key_, name, nullptr, &type, nullptr, &size);
        if (result != ERROR_SUCCESS) return result;
        data.resize(size);
        result = ::RegQueryValueExA(key_, name, nullptr, &type,
                                    reinterpret_cast<BYTE*>(data.data()), &size);
        // The value grew between the two calls: ask again.
        if (result == ERROR_MORE_DATA) continue;
        if (result == ERROR_SUCCESS) data.resize(size);
        return result;
    }
}

LONG RegKey::setValue(const char* name, DWORD type, const void* data, DWORD size) {
    return ::RegSetValueExA(key_, name, 0, type, static_cast<const BYTE*>(data), size);
}

LONG RegKey::deleteValue(const char* name) { return ::RegDeleteValueA(key_, name); }

LONG RegKey::subkeyCount(DWORD& count) const {
    return ::RegQueryInfoKeyA(key_, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr);
}

LONG RegKey::deleteKey(HKEY parent, const std::string& path) {
    return ::RegDeleteKeyA(parent, path.c_str());
}

}  // namespace win
