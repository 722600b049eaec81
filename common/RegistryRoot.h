// The four registry roots by their names in configuration and log records. Portable: the
// record parsers check root names without Windows.
#pragma once

#include <optional>
#include <string_view>

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

// "HKCR", "HKCU", "HKLM", "HKU", exactly and case-sensitively; anything else is no root.
std::optional<RegistryRoot> parseRegistryRoot(std::string_view name);
const char* registryRootName(RegistryRoot root);
