// Fixtures that leave the Wine prefix as they found it: temporary folders, registry test keys,
// and text snapshots of a folder tree or a registry branch for before/after comparisons.
//
// Paths are Windows paths (ANSI). Failures to set a fixture up throw std::runtime_error, so a
// test never runs against a half-made fixture; clean-up in destructors never throws.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fixture {

// A new, empty, uniquely named folder under the Wine temp folder (GetTempPath), deleted with
// everything in it (read-only files too) when the object goes away. Move-only.
class TempDir {
public:
    // prefix becomes part of the folder name, to tell leftovers apart.
    explicit TempDir(const std::string& prefix = "pebrix");
    ~TempDir();
    TempDir(TempDir&& other) noexcept;
    TempDir& operator=(TempDir&& other) noexcept;
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }  // no trailing backslash
    // path() + "\" + relative ('/' turned into '\').
    std::string file(const std::string& relative) const;
    // Keeps the folder on disk (to look at it after a failure).
    void keep() { keep_ = true; }

private:
    std::string path_;
    bool keep_ = false;
};

// Writes bytes to path, creating missing parent folders; replaces an existing file. Throws
// std::runtime_error when it cannot.
void writeFile(const std::string& path, const std::string& bytes);
// All bytes of the file; std::nullopt when it cannot be opened.
std::optional<std::string> readFile(const std::string& path);
// Gives the file the creation and last-write time 2000-01-01 00:00 UTC, older than anything a
// test writes (an installed copy that a newer member is to replace); throws when it cannot.
void setOldTime(const std::string& path);
bool fileExists(const std::string& path);  // a file, not a folder
bool folderExists(const std::string& path);
// Makes the folder and its missing parents; throws when it cannot.
void makeFolders(const std::string& path);
// Deletes a file or folder tree (clearing read-only first); true when nothing is left.
bool removeTree(const std::string& path);

// A shell folder of the running test's view (CSIDL_PROGRAM_FILES, CSIDL_PROGRAMS, ...); "" when
// the system has none.
std::string specialFolder(int csidl);

// A sorted text of a folder tree: one line per entry, "relative\path/" for folders and
// "relative\path <size>" for files. Empty when the folder is missing.
std::string folderSnapshot(const std::string& folder);

// A registry key made for one test: HKEY_CURRENT_USER\Software\PebrixTests\<unique>, deleted
// with its whole tree (and PebrixTests, when that is left empty) when the object goes away.
class TestRegKey {
public:
    TestRegKey();
    ~TestRegKey();
    TestRegKey(const TestRegKey&) = delete;
    TestRegKey& operator=(const TestRegKey&) = delete;

    HKEY root() const { return HKEY_CURRENT_USER; }
    HKEY key() const { return key_; }                      // borrowed; open with KEY_ALL_ACCESS
    const std::string& subKey() const { return subKey_; }  // "Software\PebrixTests\<unique>"
    std::string fullName() const;  // "HKEY_CURRENT_USER\Software\PebrixTests\<unique>"

private:
    HKEY key_ = nullptr;
    std::string subKey_;
};

// Registry helpers on any root. Writers create missing keys and throw when they cannot.
void setRegString(HKEY root, const std::string& subKey, const std::string& name,
                  const std::string& value);
void setRegDword(HKEY root, const std::string& subKey, const std::string& name, DWORD value);
std::optional<std::string> regString(HKEY root, const std::string& subKey,
                                     const std::string& name);  // REG_SZ / REG_EXPAND_SZ only
std::optional<DWORD> regDword(HKEY root, const std::string& subKey, const std::string& name);
bool regKeyExists(HKEY root, const std::string& subKey);
bool regValueExists(HKEY root, const std::string& subKey, const std::string& name);
// Deletes the key with all its subkeys; true when it is gone (or was never there).
bool deleteRegTree(HKEY root, const std::string& subKey);

// The screen's dots per inch (HKCU\Control Panel\Desktop, LogPixels) for the programs started
// while the object lives; the setting as it was, or its absence, comes back at the end. A
// running program keeps the DPI it started with, the test program too.
class ScreenDpi {
public:
    explicit ScreenDpi(DWORD dotsPerInch);  // throws when the setting cannot be written
    ~ScreenDpi();
    ScreenDpi(const ScreenDpi&) = delete;
    ScreenDpi& operator=(const ScreenDpi&) = delete;

private:
    std::optional<std::pair<DWORD, std::string>> old_;  // type and bytes; none when unset
};

// A sorted text of a registry branch: one line per key ("Sub\Key") and per value
// ("Sub\Key|name=TYPE:data"; data of strings as is, DWORDs in hex, others as hex bytes),
// paths relative to subKey (values of subKey itself start with "|"), the default value named
// "@". Empty when the key is missing.
std::string registrySnapshot(HKEY root, const std::string& subKey);

// Lines present in only one of two snapshots, "-line" (only before) and "+line" (only after),
// in sorted order; empty when they are equal. For readable failure messages.
std::vector<std::string> snapshotDiff(const std::string& before, const std::string& after);

}  // namespace fixture
