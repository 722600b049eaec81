// WinException: the last-error value is read first, before anything can change it.
#include "common/WinException.h"

#include <windows.h>

WinException::WinException(const char* message) : code_(::GetLastError()), message_(message) {}
