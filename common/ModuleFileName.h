// Full file names of loaded modules and the current folder, of any length.
#pragma once

#include <windows.h>

#include <string>

// The module's full file name; empty when Windows cannot tell.
std::string moduleFileName(HMODULE module);

// The process's current folder; empty when Windows cannot tell.
std::string currentDirectory();
