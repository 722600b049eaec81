// Test fixtures of the registration tests.
#include "TestSetup.h"

#include <shlwapi.h>

#include <cstdint>

namespace regtest {

namespace {

// Gives the registration tests a small ZIP writer, a temporary setup folder with a loaded
// configuration, and helpers to read and remove registry keys. storedZip() builds an archive in
// memory from the checksum and byte-order functions. TestSetup writes it next to Setup.ini and the
// language file, makes that folder current and loads the configuration, and its destructor goes
// back to the earlier folder. The registry readers return false and leave it to the test to decide
// what a missing key means.
std::uint32_t crc32(const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) {
        crc ^= byte;
        // The bracket on the right is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // The inversion matches the starting value, so empty data gives 0.
    return ~crc;
}

// Writes the low byte first, as ZIP wants it, and drops bits above the sixteenth.
void put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// The low half goes first: 0x04034b50 becomes 50 4B 03 04, which starts with the letters PK.
void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

}  // namespace

// The process id keeps runs at the same time apart; within one process only the tag does.
TempFolder::TempFolder(const std::string& tag)
    : dir_("pbxreg-" + tag + "-" + std::to_string(::GetCurrentProcessId())) {}

void removeTree(const std::string& path) { fixture::removeTree(path); }

void writeFile(const std::string& path, const std::string& bytes) {
    fixture::writeFile(path, bytes);
}

// A file that cannot be read looks the same as an empty one, so use fileExists() where that
// matters.
std::string readFile(const std::string& path) { return fixture::readFile(path).value_or(""); }

bool fileExists(const std::string& path) { return fixture::fileExists(path); }

bool folderExists(const std::string& path) { return fixture::folderExists(path); }

// Local headers with their data and the central directory grow side by side and are joined at the
// end. An offset into local is therefore also the offset in the finished file.
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& members) {
    const unsigned dosTime = (12u << 11) | (30u << 5);                  // 12:30:00
    const unsigned dosDate = ((2020u - 1980u) << 9) | (6u << 5) | 15u;  // 2020-06-15
    std::string local;
    std::string central;
    for (const auto& [name, data] : members) {
        // Taken before the header is added, as the central entry must point to its start. A member
        // "a" with 3 bytes takes 30 + 1 + 3, so the next one starts at 34.
        const std::uint32_t offset = static_cast<std::uint32_t>(local.size());
        const std::uint32_t crc = crc32(data);
        const auto size = static_cast<std::uint32_t>(data.size());
        put32(local, 0x04034b50);
        put16(local, 10);
        put16(local, 0);
        put16(local, 0);  // stored
        put16(local, dosTime);
        put16(local, dosDate);
        put32(local, crc);
        // Packed and plain size, the same number because the data is stored as it is.
        put32(local, size);
        put32(local, size);
        put16(local, static_cast<unsigned>(name.size()));
        put16(local, 0);
        local += name;
        local += data;

        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 10);
        put16(central, 0);
        put16(central, 0);
        put16(central, dosTime);
        put16(central, dosDate);
        put32(central, crc);
        put32(central, size);
        put32(central, size);
        put16(central, static_cast<unsigned>(name.size()));
        // Four empty 16-bit fields and one of 32 bits stand before the offset; dropping one would
        // shift it.
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += name;
    }
    std::string zip = local + central;
    // Readers look for this end record first. It gives the member count twice, for this disk and
    // in total, then the size of the central directory and its start, which is the length of the
    // local part.
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, static_cast<unsigned>(members.size()));
    put16(zip, static_cast<unsigned>(members.size()));
    put32(zip, static_cast<std::uint32_t>(central.size()));
    put32(zip, static_cast<std::uint32_t>(local.size()));
    put16(zip, 0);
    return zip;
}

// The last line gets its line end too.
std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The order matters: the files are in place and the folder is current before the configuration
// loads from it.
TestSetup::TestSetup(const std::string& tag, const std::string& setupIni, const std::string* zip,
                     const std::string& languageFile)
    : folder_(tag) {
    writeFile(folder_ / "Setup.ini", setupIni);
    writeFile(folder_ / "English.dat", languageFile);
    if (zip != nullptr) writeFile(folder_ / "setup.zip", *zip);
    char current[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, current);
    previousFolder_ = current;
    ::SetCurrentDirectoryA(folder_.path().c_str());
    // setup.zip must exist when the configuration loads; a test of a missing archive removes it
    // afterwards.
    const bool placeholder = zip == nullptr;
    if (placeholder) writeFile(folder_ / "setup.zip", "");
    config_ = std::make_unique<SetupConfig>(folder_.path());
    if (placeholder) ::DeleteFileA((folder_ / "setup.zip").c_str());
}

TestSetup::~TestSetup() {
    // The configuration goes while its folder is still there. The current directory is then put
    // back before folder_ is destroyed, since Windows does not remove a directory that a process
    // stands in.
    config_.reset();
    ::SetCurrentDirectoryA(previousFolder_.c_str());
}

// Each text repeats its key, as in "1001=Text 1001", so a text that turns up in a test shows where
// it came from.
std::string TestSetup::defaultLanguageFile() {
    std::vector<std::string> lines = {"[UNINSTALL_DIALOG]"};
    const char* keys[] = {"1001", "1101", "1102", "1201", "1202", "1203", "1204",
                          "1302", "1400", "1401", "1402", "1403", "1404"};
    for (const char* key : keys) lines.push_back(std::string(key) + "=Text " + key);
    lines.push_back("[STRINGS]");
    lines.push_back("1=One");
    return crlf(lines);
}

// Calls within the same timer tick get the same tag.
std::string uniqueTag() {
    return std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(::GetTickCount());
}

// Takes subkeys along. The result is dropped, so a key that does not exist is no error.
void deleteKeyTree(HKEY root, const std::string& path) { ::SHDeleteKeyA(root, path.c_str()); }

// Climbs from the given key towards stopAt and ends at the first key that will not go, such as one
// with subkeys. Only lengths are compared, so stopAt must be a leading part of path: from
// Software\PebrixTest with Software, one key is deleted and the climb ends.
void deleteEmptyKeys(HKEY root, std::string path, const std::string& stopAt) {
    while (path.size() > stopAt.size() && ::RegDeleteKeyA(root, path.c_str()) == ERROR_SUCCESS) {
        const std::size_t slash = path.rfind('\\');
        if (slash == std::string::npos) break;
        path.erase(slash);
    }
}

// A key that cannot be opened for reading counts as missing, whatever the cause.
bool keyExists(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
}

bool readValue(HKEY root, const std::string& path, const std::string& name, DWORD& type,
               std::string& bytes) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    // The first call asks only for type and size, the second fetches the data. An empty name is
    // passed as null, which means the default value.
    LONG result = ::RegQueryValueExA(key, name.empty() ? nullptr : name.c_str(), nullptr, &type,
                                     nullptr, &size);
    if (result == ERROR_SUCCESS) {
        bytes.assign(size, '\0');
        result = ::RegQueryValueExA(key, name.empty() ? nullptr : name.c_str(), nullptr, &type,
                                    reinterpret_cast<BYTE*>(&bytes[0]), &size);
        // Cut to the length the second call reported.
        bytes.resize(size);
    }
    ::RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

// Accepts REG_SZ alone and leaves out untouched on failure. One closing zero is taken off if
// present, since the registry stores text with or without it.
bool readString(HKEY root, const std::string& path, const std::string& name, std::string& out) {
    DWORD type = 0;
    std::string bytes;
    if (!readValue(root, path, name, type, bytes) || type != REG_SZ) return false;
    if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    out = bytes;
    return true;
}

}  // namespace regtest
