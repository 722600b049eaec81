// Registry test keys, value helpers and branch snapshots for tests.
#include "TestFiles.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace fixture {
namespace {

// Parent key shared by the test keys of all running test programs, so each fixture creates and
// deletes its own child below it.
constexpr const char* kTestsRoot = "Software\\PebrixTests";

// Takes the status as an argument because registry functions return their error code directly
// instead of setting GetLastError.
std::runtime_error regError(const std::string& what, LONG status) {
    return std::runtime_error(what + " failed, error " + std::to_string(status));
}

// An open key, closed at the end of the scope.
struct OpenKey {
    // Must stay declared before status: members are initialised in declaration order, and the
    // initialiser of status writes the opened handle into key. The other way round, the nullptr
    // default would overwrite that handle.
    HKEY key = nullptr;
    LONG status;
    OpenKey(HKEY root, const std::string& sub, REGSAM access)
        : status(RegOpenKeyExA(root, sub.c_str(), 0, access, &key)) {}
    ~OpenKey() {
        if (key) RegCloseKey(key);
    }
    // A copy would close the same handle a second time.
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    bool ok() const { return status == ERROR_SUCCESS; }
};

// Opens the key when it already exists, and creates missing parents on the way. The caller owns
// the returned handle and must close it.
HKEY createKey(HKEY root, const std::string& sub) {
    HKEY key = nullptr;
    LONG status = RegCreateKeyExA(root, sub.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) throw regError("RegCreateKeyEx(" + sub + ")", status);
    return key;
}

// Shared by the string and DWORD writers and by ScreenDpi, which writes back raw bytes of whatever
// type it saved. An empty name addresses the key's default value.
void setValue(HKEY root, const std::string& sub, const std::string& name, DWORD type,
              const void* data, DWORD size) {
    HKEY key = createKey(root, sub);
    LONG status = RegSetValueExA(key, name.empty() ? nullptr : name.c_str(), 0, type,
                                 static_cast<const BYTE*>(data), size);
    // The key is closed before the status is checked, so the throw below cannot leak the handle.
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) throw regError("RegSetValueEx(" + sub + "|" + name + ")", status);
}

// The raw value; std::nullopt when it is missing.
std::optional<std::pair<DWORD, std::string>> rawValue(HKEY root, const std::string& sub,
                                                      const std::string& name) {
    OpenKey k(root, sub, KEY_QUERY_VALUE);
    if (!k.ok()) return std::nullopt;
    const char* valueName = name.empty() ? nullptr : name.c_str();
    DWORD type = 0, size = 0;
    // The first call passes no buffer and only asks for the size; the second one fetches the
    // bytes. A value that grows in between makes the second call fail and is reported as missing.
    if (RegQueryValueExA(k.key, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::string data(size, '\0');
    if (RegQueryValueExA(k.key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                         &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The second call stores the number of bytes it really wrote in size, which may be smaller
    // than the first answer.
    data.resize(size);
    return std::make_pair(type, data);
}

const char* typeName(DWORD type) {
    switch (type) {
    case REG_NONE: return "NONE";
    case REG_SZ: return "SZ";
    case REG_EXPAND_SZ: return "EXPAND_SZ";
    case REG_BINARY: return "BINARY";
    case REG_DWORD: return "DWORD";
    case REG_MULTI_SZ: return "MULTI_SZ";
    case REG_QWORD: return "QWORD";
    // Types not listed share this name; their data still shows up as hex bytes.
    default: return "TYPE";
    }
}

std::string hexBytes(const std::string& data) {
    std::string out;
    char byte[4];
    // Unsigned, because a negative char would be sign-extended and print as ffffffff instead of
    // ff.
    for (unsigned char c : data) {
        std::snprintf(byte, sizeof byte, "%02x", c);
        out += byte;
    }
    return out;
}

// Takes data by value so that it can trim its own copy. A DWORD value of 96 gives 0x00000060; one
// whose size is not 4 bytes falls through to the hex dump, as do binary and multi-string values.
std::string valueText(DWORD type, std::string data) {
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // The stored size may or may not count the terminator.
        while (!data.empty() && data.back() == '\0') data.pop_back();
        return data;
    }
    if (type == REG_DWORD && data.size() == 4) {
        DWORD v;
        std::memcpy(&v, data.data(), 4);
        char text[16];
        std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(v));
        return text;
    }
    return hexBytes(data);
}

// Appends the values of key, then each subkey followed by its own content, depth first and
// unsorted; registrySnapshot sorts at the end. The path is empty for the starting key, so its
// values begin with "|" and its children carry no leading backslash. An entry that cannot be read
// is skipped.
void snapshotKey(HKEY key, const std::string& path, std::vector<std::string>& lines) {
    DWORD subKeys = 0, maxSubKey = 0, values = 0, maxName = 0, maxData = 0;
    if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values,
                         &maxName, &maxData, nullptr, nullptr) != ERROR_SUCCESS)
        return;
    for (DWORD i = 0; i < values; ++i) {
        // The reported maximum name length leaves out the terminator, but the enumeration call
        // needs room for it.
        std::string name(maxName + 1, '\0');
        std::string data(maxData + 1, '\0');
        DWORD nameSize = static_cast<DWORD>(name.size()),
              dataSize = static_cast<DWORD>(data.size()), type = 0;
        if (RegEnumValueA(key, i, name.data(), &nameSize, nullptr, &type,
                          reinterpret_cast<BYTE*>(data.data()), &dataSize) != ERROR_SUCCESS)
            continue;
        // On return nameSize excludes the terminator, so this cuts the buffer to the bare name.
        // The default value comes back with an empty name and is written as "@".
        name.resize(nameSize);
        data.resize(dataSize);
        lines.push_back(path + "|" + (name.empty() ? "@" : name) + "=" + typeName(type) + ":" +
                        valueText(type, data));
    }
    for (DWORD i = 0; i < subKeys; ++i) {
        std::string name(maxSubKey + 1, '\0');
        DWORD nameSize = static_cast<DWORD>(name.size());
        if (RegEnumKeyExA(key, i, name.data(), &nameSize, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            continue;
        name.resize(nameSize);
        std::string childPath = path.empty() ? name : path + "\\" + name;
        // The key gets its line before it is opened, so it is listed even when its content cannot
        // be read.
        lines.push_back(childPath);
        OpenKey child(key, name, KEY_READ);
        if (child.ok()) snapshotKey(child.key, childPath, lines);
    }
}

}  // namespace

TestRegKey::TestRegKey() {
    // Process id, counter and tick count together form the name: process 1234, first key, tick
    // count 5678901 gives "1234-0-78901". The counter separates keys within one process and also
    // gives each retry a new name.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100 && !key_; ++attempt) {
        std::string candidate =
            std::string(kTestsRoot) + "\\" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(counter++) + "-" + std::to_string(GetTickCount() % 100000);
        DWORD disposition = 0;
        HKEY key = nullptr;
        LONG status =
            RegCreateKeyExA(HKEY_CURRENT_USER, candidate.c_str(), 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition);
        // Only a name already taken leads to another attempt; a real error ends the constructor at
        // once.
        if (status != ERROR_SUCCESS) throw regError("RegCreateKeyEx(" + candidate + ")", status);
        // A key left by another test is not ours to use or delete.
        if (disposition == REG_OPENED_EXISTING_KEY) {
            RegCloseKey(key);
            continue;
        }
        key_ = key;
        subKey_ = candidate;
    }
    if (!key_)
        throw std::runtime_error("TestRegKey: no free key name under HKCU\\" +
                                 std::string(kTestsRoot));
}

TestRegKey::~TestRegKey() {
    // Closed first, because a deleted key lingers until its last handle is closed and would keep
    // the parent from being removed.
    if (key_) RegCloseKey(key_);
    deleteRegTree(HKEY_CURRENT_USER, subKey_);
    // RegDeleteKey removes a key only when it has no subkeys: others' keys stay.
    RegDeleteKeyA(HKEY_CURRENT_USER, kTestsRoot);
}

std::string TestRegKey::fullName() const { return "HKEY_CURRENT_USER\\" + subKey_; }

void setRegString(HKEY root, const std::string& subKey, const std::string& name,
                  const std::string& value) {
    // The size counts the terminating null, as REG_SZ expects: "abc" is stored as 4 bytes.
    setValue(root, subKey, name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

void setRegDword(HKEY root, const std::string& subKey, const std::string& name, DWORD value) {
    setValue(root, subKey, name, REG_DWORD, &value, sizeof value);
}

// Environment variables in a REG_EXPAND_SZ value come back as stored, not expanded.
std::optional<std::string> regString(HKEY root, const std::string& subKey,
                                     const std::string& name) {
    auto raw = rawValue(root, subKey, name);
    if (!raw || (raw->first != REG_SZ && raw->first != REG_EXPAND_SZ)) return std::nullopt;
    return valueText(raw->first, raw->second);
}

std::optional<DWORD> regDword(HKEY root, const std::string& subKey, const std::string& name) {
    auto raw = rawValue(root, subKey, name);
    // The size check keeps the memcpy below from reading past the data of a malformed value.
    if (!raw || raw->first != REG_DWORD || raw->second.size() != 4) return std::nullopt;
    DWORD v;
    std::memcpy(&v, raw->second.data(), 4);
    return v;
}

bool regKeyExists(HKEY root, const std::string& subKey) {
    return OpenKey(root, subKey, KEY_READ).ok();
}

bool regValueExists(HKEY root, const std::string& subKey, const std::string& name) {
    return rawValue(root, subKey, name).has_value();
}

// Works depth first, since RegDeleteKey refuses a key that still has subkeys. Values need no step
// of their own; they go with their key.
bool deleteRegTree(HKEY root, const std::string& subKey) {
    // An empty name would mean the root itself.
    if (subKey.empty()) return false;
    {
        OpenKey k(root, subKey, KEY_READ | KEY_WRITE);
        // Only a key that does not exist counts as already gone; one that cannot be opened for
        // another reason is a failure.
        if (!k.ok()) return k.status == ERROR_FILE_NOT_FOUND;
        // Deleting while enumerating shifts the indexes: always take the first child.
        char name[256];
        for (;;) {
            // Reset on each turn, because the call replaces it with the length of the name it
            // returned.
            DWORD size = sizeof name;
            if (RegEnumKeyExA(k.key, 0, name, &size, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            // Giving up here also ends the loop: a child that cannot be deleted would stay at
            // index 0 and be found again forever.
            if (!deleteRegTree(k.key, name)) return false;
        }
    }
    // The inner block has closed the handle by now, so the deletion takes effect at once.
    return RegDeleteKeyA(root, subKey.c_str()) == ERROR_SUCCESS;
}

namespace {
constexpr const char* kDesktop = "Control Panel\\Desktop";
}

// The old value is read in the initialiser list, before the body overwrites it. Type and bytes are
// kept raw, so the destructor can restore a value that is not a DWORD too.
ScreenDpi::ScreenDpi(DWORD dotsPerInch) : old_(rawValue(HKEY_CURRENT_USER, kDesktop, "LogPixels")) {
    setRegDword(HKEY_CURRENT_USER, kDesktop, "LogPixels", dotsPerInch);
}

ScreenDpi::~ScreenDpi() {
    try {
        if (old_) {
            setValue(HKEY_CURRENT_USER, kDesktop, "LogPixels", old_->first, old_->second.data(),
                     static_cast<DWORD>(old_->second.size()));
        } else {
            // Opens rather than creates the key, asking only for the right that deleting a value
            // needs.
            OpenKey desktop(HKEY_CURRENT_USER, kDesktop, KEY_SET_VALUE);
            if (desktop.ok()) RegDeleteValueA(desktop.key, "LogPixels");
        }
    } catch (const std::exception&) {
        // Nothing may leave a destructor; the next test that sets the DPI sets it anew.
    }
}

// Sorting makes the text independent of enumeration order, so two snapshots can be compared as
// plain strings. An existing key without values and subkeys gives an empty text as well.
std::string registrySnapshot(HKEY root, const std::string& subKey) {
    OpenKey k(root, subKey, KEY_READ);
    if (!k.ok()) return "";
    std::vector<std::string> lines;
    snapshotKey(k.key, "", lines);
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

}  // namespace fixture
