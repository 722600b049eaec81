// Calling the self-registration entry points of a library.
//
// A fault inside the entry point (or the library's start-up code) is caught: the library is
// freed and the call counts as failed. The entry point's own result is not examined.
#pragma once

#include <string>

// Loads the library and calls DllRegisterServer; false when it cannot be loaded, lacks the
// entry point, or the entry point faults.
bool registerServer(const std::string& path);

// The same with DllUnregisterServer; the current folder is restored afterwards.
bool unregisterServer(const std::string& path);
