// A self-registering test library that tells its copies apart: unregistration sets a value
// named after the file it was loaded from, so a test sees which copies were unregistered.
#include <windows.h>

#include <cstring>

namespace {
const char kKey[] = "Software\\PebrixTests\\UnregisteredLibraries";
HMODULE g_module = nullptr;
}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_module = instance;
    return TRUE;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer() { return S_OK; }

extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer() {
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(g_module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return E_FAIL;
    const char* name = std::strrchr(path, '\\');
    name = name ? name + 1 : path;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return E_FAIL;
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>("unregistered"), 13);
    RegCloseKey(key);
    return S_OK;
}
