// Registry root names of the configuration and log records.
#include "common/RegistryRoot.h"

// Two tables that mirror each other, so a root added to one needs its line in the other. The empty
// text answers only a value outside the four enumerators, such as one made by a cast.
std::optional<RegistryRoot> parseRegistryRoot(std::string_view name) {
    if (name == "HKCR") return RegistryRoot::ClassesRoot;
    if (name == "HKCU") return RegistryRoot::CurrentUser;
    if (name == "HKLM") return RegistryRoot::LocalMachine;
    if (name == "HKU") return RegistryRoot::Users;
    return std::nullopt;
}

const char* registryRootName(RegistryRoot root) {
    switch (root) {
    case RegistryRoot::ClassesRoot: return "HKCR";
    case RegistryRoot::CurrentUser: return "HKCU";
    case RegistryRoot::LocalMachine: return "HKLM";
    case RegistryRoot::Users: return "HKU";
    }
    return "";
}
