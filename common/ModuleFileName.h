// Full file names of loaded modules and the system's folders, of any length.
#pragma once

#include <windows.h>

#include <string>

// The module's full file name; empty when Windows cannot tell.
std::string moduleFileName(HMODULE module);

// The process's current folder; empty when Windows cannot tell.
std::string currentDirectory();

// The Windows folder and the Windows system folder; empty when Windows cannot tell.
std::string windowsDirectory();
std::string systemDirectory();
