// Imports VERSION.dll statically: every function it takes is on XP, but the DLL is no known DLL.
#include <windows.h>

int main() {
    // Never run; only its import table is read.
    DWORD ignored = 0;
    return static_cast<int>(GetFileVersionInfoSizeA("x", &ignored));
}
