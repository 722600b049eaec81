// A program the import audit must reject: it imports GetTickCount64, which XP's KERNEL32 lacks.
#include <windows.h>

// Declared by hand: the build's headers target XP and leave it out.
extern "C" __declspec(dllimport) ULONGLONG WINAPI GetTickCount64();

int main() { return GetTickCount64() == 0 ? 1 : 0; }
