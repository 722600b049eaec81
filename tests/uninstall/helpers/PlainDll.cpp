// A test library without self-registration entry points.
#include <windows.h>

extern "C" __declspec(dllexport) int __stdcall PlainValue() { return 7; }
