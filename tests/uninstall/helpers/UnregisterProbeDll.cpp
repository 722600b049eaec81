// A self-registering test library: registration makes a registry key, unregistration removes
// it, so a test sees from the registry whether its entry point ran.
#include <windows.h>

namespace {
const char kProbeKey[] = "Software\\PebrixTests\\UninstallRegistrationProbe";
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kProbeKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) == ERROR_SUCCESS)
        RegCloseKey(key);
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer() {
    RegDeleteKeyA(HKEY_CURRENT_USER, kProbeKey);
    return S_OK;
}
