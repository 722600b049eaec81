// A registry key: the one door of setup and uninstall to the registry.
//
// Starts empty; open() and create() close any old key first; the destructor closes. Every call
// returns the system's result (ERROR_SUCCESS or an error code) and shows nothing. Value names
// are passed as the system takes them: null or "" is the key's default value.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace win {

class RegKey {
public:
    RegKey() = default;
    ~RegKey() { close(); }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    RegKey(RegKey&& other) noexcept : key_(other.key_) { other.key_ = nullptr; }
    RegKey& operator=(RegKey&& other) noexcept;

    HKEY get() const { return key_; }
    bool valid() const { return key_ != nullptr; }
    explicit operator bool() const { return valid(); }

    LONG open(HKEY parent, const std::string& path, REGSAM access);
    // Opens the key, creating it (non-volatile, no class) when it is missing. disposition, when
    // given, receives REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY.
    LONG create(HKEY parent, const std::string& path, REGSAM access, DWORD* disposition = nullptr);
    void close();

    // RegQueryValueEx as it is: data may be null to ask for the type and size only. A stored
    // string need not end in a terminator: callers reading text keep one byte spare.
    LONG queryValue(const char* name, DWORD* type, void* data, DWORD* size) const;
    // The whole value, however long, into data (resized to the value's size) and its type.
    LONG queryValue(const char* name, DWORD& type, std::vector<char>& data) const;
    LONG setValue(const char* name, DWORD type, const void* data, DWORD size);
    LONG deleteValue(const char* name);
    // The number of keys directly below this one.
    LONG subkeyCount(DWORD& count) const;

    // Deletes the key path below parent, which must have no keys of its own on the NT family
    // (the 95 family deletes a whole subtree: check subkeyCount first).
    static LONG deleteKey(HKEY parent, const std::string& path);

private:
    HKEY key_ = nullptr;
};

}  // namespace win
