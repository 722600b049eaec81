// Free disk space, registry text, registry roots and the program folder on the real system.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>

#include "TestFiles.h"
#include "common/DiskSpace.h"
#include "common/ModulePath.h"
#include "common/Registry.h"

namespace {

// Takes the figure available to the calling user, which quotas can make smaller than the total
// free space. Shifting by 10 divides by 1024, so 5242880 bytes give 5120 KB. A failed query gives
// 0, which expectAbout rejects.
std::uint64_t availableKB(const char* root) {
    ULARGE_INTEGER available{}, total{}, free{};
    if (!GetDiskFreeSpaceExA(root, &available, &total, &free)) return 0;
    return available.QuadPart >> 10;
}

// Other programs write to the disk meanwhile: equal within 64 MB.
void expectAbout(std::uint64_t expected, std::uint64_t actual) {
    // Two failed queries would both give 0 and agree with each other, so a zero expectation is
    // refused.
    EXPECT_GT(expected, 0u);
    // The values are unsigned, so the smaller is taken from the larger: 5 - 7 would wrap round to
    // a huge number.
    std::uint64_t difference = expected > actual ? expected - actual : actual - expected;
    EXPECT_LE(difference, 64u * 1024) << expected << " KB vs " << actual << " KB";
}

}  // namespace

TEST(FreeDiskSpaceKB, DrivePathsAskTheDriveRoot) {
    char windows[MAX_PATH];
    ASSERT_TRUE(GetWindowsDirectoryA(windows, MAX_PATH));
    std::string drive = std::string(windows, 2);  // "C:"
    // The backslash matters: "C:" alone means the current folder of that drive, not its root.
    std::uint64_t root = availableKB((drive + "\\").c_str());
    expectAbout(root, freeDiskSpaceKB(drive));
    expectAbout(root, freeDiskSpaceKB(windows));
    // A folder that does not exist still gets its drive's figure: only the root is asked.
    expectAbout(root, freeDiskSpaceKB(drive + "\\no such folder\\deeper"));
}

TEST(FreeDiskSpaceKB, OtherPathsAreAskedAsTheyAreAndUnknownGivesZero) {
    TCHAR temp[MAX_PATH];
    ASSERT_TRUE(GetTempPathA(MAX_PATH, temp));
    EXPECT_GT(freeDiskSpaceKB(temp), 0u);
    EXPECT_EQ(0u, freeDiskSpaceKB("no such relative folder\\x"));
    // Bit 0 stands for A, bit 2 for C and so on.
    DWORD drives = GetLogicalDrives();
    char unused = 0;
    // Searches downwards from Y to D and stops at the first letter without a drive, so the path
    // below names a drive that isn't there.
    for (char letter = 'Y'; letter >= 'D' && !unused; --letter)
        if (!(drives & (1u << (letter - 'A')))) unused = letter;
    ASSERT_NE(0, unused);
    EXPECT_EQ(0u, freeDiskSpaceKB(std::string(1, unused) + ":\\Games"));
}

class ReadRegistryText : public testing::Test {
protected:
    void SetUp() override {
        // The path is kept without "Software\\", because readRegistryText takes it that way.
        // Direct registry calls need fullKey(), which puts it in front.
        keyPath_ = "PebrixTests\\common." + std::to_string(GetCurrentProcessId());
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, fullKey().c_str(), 0, nullptr,
                                                 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr));
    }
    // The handle is closed before its key is deleted. The shared parent goes last, and
    // RegDeleteKeyA refuses it while the key of another run is still below it.
    void TearDown() override {
        RegCloseKey(key_);
        fixture::deleteRegTree(HKEY_LOCAL_MACHINE, fullKey());
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\PebrixTests");  // only when left empty
    }
    std::string fullKey() const { return "Software\\" + keyPath_; }
    // The size is stored as given, so the caller decides whether the terminating null belongs to
    // the data: 17 covers the 16 characters of "C:\\Program Files" and the null, while 3 for "abc"
    // leaves it out.
    void set(const char* name, DWORD type, const void* data, DWORD size) {
        ASSERT_EQ(ERROR_SUCCESS,
                  RegSetValueExA(key_, name, 0, type, static_cast<const BYTE*>(data), size));
    }
    std::string keyPath_;
    HKEY key_ = nullptr;
};

TEST_F(ReadRegistryText, ConvertsByValueType) {
    // With the null these take 260 and 301 bytes, one that still fits and one that is too long.
    std::string long259(259, 'a');
    std::string long300(300, 'b');
    DWORD answer = 42, minusOne = 0xFFFFFFFFu;
    BYTE bytes[] = {1, 2, 3};
    set("sz", REG_SZ, "C:\\Program Files", 17);
    set("unterminated", REG_SZ, "abc", 3);
    set("expand", REG_EXPAND_SZ, "%SystemRoot%\\x", 15);
    set("dword", REG_DWORD, &answer, 4);
    set("negative", REG_DWORD, &minusOne, 4);
    set("binary", REG_BINARY, bytes, 3);
    set("multi", REG_MULTI_SZ, "a\0b\0", 5);
    set("fits", REG_SZ, long259.c_str(), 260);
    set("toolong", REG_SZ, long300.c_str(), 301);
    // There are three outcomes: a converted value, an unsupported type that fails but puts a
    // description into the text, and a missing or overlong value that fails and leaves the text
    // alone.
    struct Case {
        const char* value;
        bool ok;
        std::string text;
    } cases[] = {
        {"sz", true, "C:\\Program Files"},
        {"unterminated", true, "abc"},
        {"expand", true, "%SystemRoot%\\x"},  // not expanded
        {"dword", true, "42"},
        {"negative", true, "-1"},
        {"binary", false, "Binary data"},
        {"multi", false, "Can't convert to string"},
        {"fits", true, long259},
        {"toolong", false, "untouched"},
        {"missing", false, "untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Set afresh for each case, so that text left by the previous one can't pass for a result.
        std::string text = "untouched";
        EXPECT_EQ(c.ok, readRegistryText(keyPath_, c.value, text));
        EXPECT_EQ(c.text, text);
    }
    std::string text = "untouched";
    EXPECT_FALSE(readRegistryText(keyPath_ + "\\missing key", "sz", text));
    EXPECT_EQ("untouched", text);
}

TEST(ReadRegistryTextOfTheSystem, ProgramFilesFolder) {
    std::string text;
    ASSERT_TRUE(readRegistryText("Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", text));
    // Drive and folder differ between systems, so only the colon after the drive letter is
    // checked. The question mark makes a text that is too short fail.
    EXPECT_EQ(':', text.size() > 1 ? text[1] : '?') << text;
}

TEST(RegistryRootKeys, NamesAndKeysBothWays) {
    struct Case {
        const char* name;
        HKEY key;
    } cases[] = {
        {"HKCR", HKEY_CLASSES_ROOT},
        {"HKCU", HKEY_CURRENT_USER},
        {"HKLM", HKEY_LOCAL_MACHINE},
        {"HKU", HKEY_USERS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.key, registryRootKey(std::string_view(c.name)));
        EXPECT_STREQ(c.name, registryRootName(c.key));
    }
    // Names are matched by exact letter case, and a name or key outside the table gives null.
    EXPECT_EQ(nullptr, registryRootKey(std::string_view("hkcu")));
    EXPECT_EQ(nullptr, registryRootName(HKEY_CURRENT_CONFIG));
}

TEST(ModulePath, FolderOfTheRunningProgram) {
    char exe[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, exe, MAX_PATH), 0u);
    std::string expected = exe;
    // Cuts at the last backslash and takes it away as well, so "C:\\x\\t.exe" becomes "C:\\x".
    expected.erase(expected.rfind('\\'));
    EXPECT_EQ(expected, modulePath());
}
