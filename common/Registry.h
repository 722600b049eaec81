// Registry roots as keys, and reading one value as text.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "common/RegistryRoot.h"

HKEY registryRootKey(RegistryRoot root);
// The root key of a root name, or nullptr when the name is not one of the four.
HKEY registryRootKey(std::string_view name);
// The name of one of the four root keys, or nullptr for any other key.
const char* registryRootName(HKEY key);

// Reads value valueName of HKLM\Software\<keyPath> (at most 260 bytes) into text:
// REG_SZ / REG_EXPAND_SZ as stored (true), REG_DWORD as "%ld" (true), REG_BINARY as
// "Binary data" (false), other types "Can't convert to string" (false). A key or value that
// cannot be read gives false and leaves text untouched.
bool readRegistryText(const std::string& keyPath, const std::string& valueName, std::string& text);
