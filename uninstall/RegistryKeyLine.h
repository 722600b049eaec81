// Which [REGENTRY] lines of setup.log name a key the uninstaller may delete.
#pragma once

#include <string>

namespace uninstall {

// One [REGENTRY] line: root, comma, key path (anything after a further comma is ignored).
struct RegistryKeyLine {
    std::string root;        // "HKCR", "HKCU", "HKLM" or "HKU" when deletable
    std::string keyPath;     // below the root
    bool deletable = false;  // false: leave the key alone whatever the system would allow
};

// Parses the line and decides: the root must be one of the four exact names, the key must have
// a parent (top-level keys stay), its last name must not be empty (a path ending in a backslash
// would otherwise name its parent) and must not be SOFTWARE in any letter case.
RegistryKeyLine parseRegistryKeyLine(const std::string& line);

}  // namespace uninstall
