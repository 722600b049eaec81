// requestRestart: the shutdown privilege on NT, then ExitWindowsEx.
#include "setup/SystemRestart.h"

#include <windows.h>

#include "common/WinHandles.h"
#include "common/WindowsVersion.h"

namespace {

void enableShutdownPrivilege() {
    win::Handle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                            token.receive()))
        return;
    TOKEN_PRIVILEGES privileges{};
    if (!::LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) return;
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    ::AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
}

}  // namespace

void requestRestart() {
    try {
        if (WindowsVersion().isNT()) enableShutdownPrivilege();
    } catch (...) {
        // The version could not be read: ask anyway; a refusal is ignored like any other.
    }
    ::ExitWindowsEx(EWX_REBOOT, 0);
}
