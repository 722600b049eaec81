// Reading the Windows version record and its predicates.
#include "common/WindowsVersion.h"

#include "common/WinException.h"

// Takes one snapshot of the system's version record at construction; the predicates afterwards
// only compare its platform, major and minor fields. They test the family first because version
// numbers repeat across families: 4.0 is Windows 95 on the 9x platform and NT 4 on the NT one.
static_assert(sizeof(OSVERSIONINFOEXA) == 156, "extended version record layout");
static_assert(sizeof(OSVERSIONINFOA) == 148, "plain version record layout");

WindowsVersion::WindowsVersion() {
    // Systems before NT 4 SP6 reject the extended size, so ask again with the plain one.
    record_.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    extended_ = ::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&record_)) != FALSE;
    if (!extended_) {
        // The second call fills only the plain 148 bytes, so clearing first leaves the extended
        // fields at zero instead of with leftovers of the failed try.
        record_ = OSVERSIONINFOEXA{};
        record_.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&record_)))
            throw WinException("Couldn't check Windows version");
    }
}

WindowsVersion::WindowsVersion(const OSVERSIONINFOEXA& record, bool extended)
    : extended_(extended), record_(record) {}

bool WindowsVersion::isNT() const { return record_.dwPlatformId == VER_PLATFORM_WIN32_NT; }
bool WindowsVersion::is9x() const { return record_.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS; }
bool WindowsVersion::isNT4() const { return isNT() && record_.dwMajorVersion <= 4; }

bool WindowsVersion::is2000() const {
    return isNT() && record_.dwMajorVersion == 5 && record_.dwMinorVersion == 0;
}
bool WindowsVersion::isXP() const {
    return isNT() && record_.dwMajorVersion == 5 && record_.dwMinorVersion == 1;
}
bool WindowsVersion::is95() const {
    return is9x() && record_.dwMajorVersion == 4 && record_.dwMinorVersion == 0;
}
// The minor number is a decimal value: 98 reports 4.10 and ME 4.90.
bool WindowsVersion::is98() const {
    return is9x() && record_.dwMajorVersion == 4 && record_.dwMinorVersion == 10;
}
bool WindowsVersion::isME() const {
    return is9x() && record_.dwMajorVersion == 4 && record_.dwMinorVersion == 90;
}
