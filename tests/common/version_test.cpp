// Windows version predicates: the decision table on version records, and the running system's
// predicate under each Windows version Wine can pretend to be.
#include <gtest/gtest.h>

#include <windows.h>

#include "TestFiles.h"
#include "UiDriver.h"
#include "common/WindowsVersion.h"

namespace {

// Each predicate has its own bit, so one number holds all the answers: Windows 95 gives 2 + 32 =
// 34. The probe program's exit code is compared with the same values, so a change here must be
// matched there.
enum Bit { NT = 1, W9X = 2, NT4 = 4, W2000 = 8, XP = 16, W95 = 32, W98 = 64, ME = 128 };

// Comparing the whole mask also catches a predicate that holds when it should not.
int predicateBits(const WindowsVersion& v) {
    return (v.isNT() ? NT : 0) | (v.is9x() ? W9X : 0) | (v.isNT4() ? NT4 : 0) |
           (v.is2000() ? W2000 : 0) | (v.isXP() ? XP : 0) | (v.is95() ? W95 : 0) |
           (v.is98() ? W98 : 0) | (v.isME() ? ME : 0);
}

}  // namespace

TEST(WindowsVersion, PredicatesFromVersionNumbers) {
    // Some rows expect only the family bit, such as 9x 4.3 and NT 5.2, and Win32s expects none. NT
    // 3.51 counts as NT4, and minor version 10 means 98 only on the 9x platform.
    struct Case {
        const char* name;
        DWORD platform, major, minor;
        int bits;
    } cases[] = {
        {"95", VER_PLATFORM_WIN32_WINDOWS, 4, 0, W9X | W95},
        {"98", VER_PLATFORM_WIN32_WINDOWS, 4, 10, W9X | W98},
        {"ME", VER_PLATFORM_WIN32_WINDOWS, 4, 90, W9X | ME},
        {"9x 4.3", VER_PLATFORM_WIN32_WINDOWS, 4, 3, W9X},
        {"NT 3.51", VER_PLATFORM_WIN32_NT, 3, 51, NT | NT4},
        {"NT 4.0", VER_PLATFORM_WIN32_NT, 4, 0, NT | NT4},
        {"2000", VER_PLATFORM_WIN32_NT, 5, 0, NT | W2000},
        {"XP", VER_PLATFORM_WIN32_NT, 5, 1, NT | XP},
        {"NT 5.2", VER_PLATFORM_WIN32_NT, 5, 2, NT},
        {"NT 6.1", VER_PLATFORM_WIN32_NT, 6, 1, NT},
        {"NT 4.10 is no 98", VER_PLATFORM_WIN32_NT, 4, 10, NT | NT4},
        {"Win32s", VER_PLATFORM_WIN32s, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from all zeros, so only the platform and the two version numbers differ between
        // the cases.
        OSVERSIONINFOEXA record{};
        record.dwOSVersionInfoSize = sizeof record;
        record.dwPlatformId = c.platform;
        record.dwMajorVersion = c.major;
        record.dwMinorVersion = c.minor;
        EXPECT_EQ(c.bits, predicateBits(WindowsVersion(record, true)));
    }
}

TEST(WindowsVersion, ReadsTheRunningSystem) {
    WindowsVersion v;
    // A separate query to compare with. GetVersionExA needs the structure's size filled in before
    // the call.
    OSVERSIONINFOA plain{};
    plain.dwOSVersionInfoSize = sizeof plain;
    ASSERT_TRUE(::GetVersionExA(&plain));
    EXPECT_TRUE(v.extended());
    // The size shows that the longer structure was filled, not the plain one used for comparison.
    EXPECT_EQ(sizeof(OSVERSIONINFOEXA), v.record().dwOSVersionInfoSize);
    EXPECT_EQ(plain.dwMajorVersion, v.record().dwMajorVersion);
    EXPECT_EQ(plain.dwPlatformId, v.record().dwPlatformId);
}

// Under each emulated system a fresh probe process must see exactly that system's predicate.
// The setting is made for the probe program alone (Wine's per-program defaults), so other
// programs running in the same prefix are not affected.
struct Emulated {
    // This text is both the value of the Wine setting and the name of the generated test.
    const char* wineVersion;
    int bits;
};

class EmulatedVersion : public testing::TestWithParam<Emulated> {
protected:
    // Wine finds these settings by the program's file name, so the last part must match the probe
    // started below.
    static constexpr const char* kKey = "Software\\Wine\\AppDefaults\\common_version_probe.exe";
    // Removes the setting after each version, so that none is left for later runs of the probe.
    void TearDown() override { fixture::deleteRegTree(HKEY_CURRENT_USER, kKey); }
};

TEST_P(EmulatedVersion, RunningSystemPredicateHolds) {
    // Must be written before the probe starts, as the version is settled when its process begins.
    fixture::setRegString(HKEY_CURRENT_USER, kKey, "Version", GetParam().wineVersion);
    ui::Process probe = ui::Process::start(
        ui::quoteArgument(ui::buildPath("tests/common/common_version_probe.exe")));
    // The probe hands back its predicate bits as its exit code.
    std::optional<DWORD> bits = probe.waitForExit();
    ASSERT_TRUE(bits);
    EXPECT_EQ(static_cast<DWORD>(GetParam().bits), *bits);
}

INSTANTIATE_TEST_SUITE_P(Wine, EmulatedVersion,
                         testing::Values(Emulated{"win95", W9X | W95}, Emulated{"win98", W9X | W98},
                                         Emulated{"winme", W9X | ME}, Emulated{"nt40", NT | NT4},
                                         Emulated{"win2k", NT | W2000}, Emulated{"winxp", NT | XP}),
                         [](const testing::TestParamInfo<Emulated>& info) {
                             return std::string(info.param.wineVersion);
                         });
