// A test library whose unregistration entry point crashes with an access violation.
#include <windows.h>

extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer() {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return S_OK;
}
