// One registry key or value record split into its six fields.
#pragma once

#include <string>

// Reads beyond the record's last field repeat that field (RegistryFieldReader), so a key record
// "key,HKCU,Software\X" has the value name, type and data "Software\X"; a key record never looks
// at them.
struct RegistryRecord {
    std::string type;     // "key" or "value", compared exactly
    std::string root;     // "HKCR", "HKCU", "HKLM" or "HKU", compared exactly
    std::string keyPath;  // below the root, without a leading backslash
    std::string valueName;
    std::string valueType;  // first letter s, d or b in either case
    std::string data;

    // The fields as they stand in the record, %NAME% references not yet replaced.
    static RegistryRecord read(const std::string& record);
};
