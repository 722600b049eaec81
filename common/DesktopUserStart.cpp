// Starting a program as the desktop's user (see DesktopUserStart.h).
#include "common/DesktopUserStart.h"

#include <windows.h>

#include <vector>

#include "common/ProcessStart.h"

namespace {

// TOKEN_ELEVATION and its information class, which XP's headers lack.
constexpr int kTokenElevation = 20;
struct Elevation {
    DWORD elevated;
};

// CreateProcessWithTokenW exists from Vista on; it is taken from the already loaded advapi32
// by name, so nothing is searched for and XP still starts the program.
using CreateWithToken = BOOL(WINAPI*)(HANDLE, DWORD, LPCWSTR, LPWSTR, DWORD, LPVOID, LPCWSTR,
                                      LPSTARTUPINFOW, LPPROCESS_INFORMATION);

std::wstring wide(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int size =
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &out[0], size);
    return out;
}

// The primary token of the process that owns the desktop's shell window; empty when none.
win::Handle shellToken() {
    const HWND shell = ::GetShellWindow();
    DWORD processId = 0;
    if (shell == nullptr || ::GetWindowThreadProcessId(shell, &processId) == 0 || processId == 0)
        return win::Handle();
    const win::Handle process(::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
    if (!process) return win::Handle();
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process.get(), TOKEN_DUPLICATE, &token)) return win::Handle();
    const win::Handle shellTokenHandle(token);
    HANDLE primary = nullptr;
    const DWORD access = TOKEN_QUERY | TOKEN_ASSIGN_PRIMARY | TOKEN_DUPLICATE |
                         TOKEN_ADJUST_DEFAULT | TOKEN_ADJUST_SESSIONID;
    if (!::DuplicateTokenEx(shellTokenHandle.get(), access, nullptr, SecurityImpersonation,
                            TokenPrimary, &primary))
        return win::Handle();
    return win::Handle(primary);
}

}  // namespace

bool runsElevated() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    const win::Handle own(token);
    Elevation elevation{};
    DWORD size = 0;
    // Fails on XP, which has no elevation.
    return ::GetTokenInformation(own.get(), static_cast<TOKEN_INFORMATION_CLASS>(kTokenElevation),
                                 &elevation, sizeof elevation, &size) &&
           elevation.elevated != 0;
}

win::Handle startAsDesktopUser(const std::string& applicationName, const std::string& commandLine,
                               const StartOptions& options) {
    const HMODULE advapi = ::GetModuleHandleA("advapi32.dll");
    const auto create = advapi ? reinterpret_cast<CreateWithToken>(reinterpret_cast<void*>(
                                     ::GetProcAddress(advapi, "CreateProcessWithTokenW")))
                               : nullptr;
    if (create == nullptr) return win::Handle();
    const win::Handle token = shellToken();
    if (!token) return win::Handle();

    const std::wstring application = wide(applicationName);
    std::wstring line = wide(commandLine);  // CreateProcessWithTokenW may write into it
    line.push_back(L'\0');
    const std::wstring folder = wide(options.currentFolder);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (options.showCommand >= 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(options.showCommand);
    }
    PROCESS_INFORMATION started{};
    if (!create(token.get(), 0, application.empty() ? nullptr : application.c_str(), &line[0], 0,
                nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &started))
        return win::Handle();
    const win::Handle thread(started.hThread);
    return win::Handle(started.hProcess);
}
