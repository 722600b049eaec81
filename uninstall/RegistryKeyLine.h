// Which [REGENTRY] lines of setup.log name a key the uninstaller may delete.
#pragma once

#include <string>

namespace uninstall {

// One [REGENTRY] line: root, comma, key path (quoted when it holds a comma; anything after a
// further comma is ignored, see common/RegistryKeyText.h).
struct RegistryKeyLine {
    std::string root;  // "HKCR", "HKCU", "HKLM" or "HKU" when deletable
    // Below the root, as the system call receives it: a NUL byte in the line ends the path there,
    // so every rule below decides on the key that would really be deleted.
    std::string keyPath;
    bool deletable = false;  // false: leave the key alone whatever the system would allow
    // A key directly below HKCR, which only file types put there. Deletable like the others,
    // but an extension key (a name starting with '.') only while it still points at a program
    // identifier of the same log: another program may have taken the extension since.
    bool classesTopLevel = false;
    bool extensionKey = false;
};

// Parses the line and decides: the root must be one of the four exact names, the key must have
// a parent (top-level keys stay, except those directly below HKCR), its last name must not be
// empty (a path ending in a backslash would otherwise name its parent) and must not be SOFTWARE
// in any letter case.
RegistryKeyLine parseRegistryKeyLine(const std::string& line);

}  // namespace uninstall
