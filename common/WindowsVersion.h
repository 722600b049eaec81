// The running Windows version and the eight family/release predicates the programs test.
#pragma once

#include <windows.h>

class WindowsVersion {
public:
    // Asks Windows for the extended record, then for the plain one; throws WinException
    // "Couldn't check Windows version" when both fail.
    WindowsVersion();
    // A given record, for deciding about a system other than the running one.
    WindowsVersion(const OSVERSIONINFOEXA& record, bool extended);

    bool extended() const { return extended_; }
    const OSVERSIONINFOEXA& record() const { return record_; }

    bool isNT() const;
    bool is9x() const;
    bool isNT4() const;  // NT family, major version at most 4 (3.51 too)
    bool is2000() const;
    bool isXP() const;
    bool is95() const;
    bool is98() const;
    bool isME() const;

private:
    bool extended_ = false;
    OSVERSIONINFOEXA record_{};
};
