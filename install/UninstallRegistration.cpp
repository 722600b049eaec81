// The uninstall registration records and the user-data key paths.
#include "install/UninstallRegistration.h"

#include <cstdio>

// Builds the registry records and key paths that an installation leaves for its own removal,
// without touching the registry itself. The two record builders join the same key prefix and
// product name, so their values land under one key, and both return an empty list for an empty
// product name. userDataKeyPaths() gives plain key paths instead, parents before children.
std::vector<RegistryRecord> uninstallRegistrationRecords(const std::string& productName,
                                                         const std::string& description,
                                                         const std::string& appDir) {
    if (productName.empty()) return {};
    const std::string key = std::string(kUninstallKeyPrefix) + productName;
    RegistryRecord created{"key", "HKLM", key, "", "", ""};
    RegistryRecord name{"value", "HKLM", key, "DisplayName", "S", description};
    // Quoted, because the list of installed programs starts it as a command line.
    RegistryRecord command{"value",           "HKLM", key,
                           "UninstallString", "S",    "\"" + appDir + "\\uninstall.exe\""};
    return {created, name, command};
}

std::uint32_t estimatedSizeKB(std::uint64_t bytes) {
    const std::uint64_t kb = (bytes + 1023) / 1024;
    return kb > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(kb);
}

std::vector<RegistryRecord> programListDetailRecords(const std::string& productName,
                                                     const std::string& appDir,
                                                     const ProgramListDetails& details) {
    if (productName.empty()) return {};
    const std::string key = std::string(kUninstallKeyPrefix) + productName;
    char size[16];
    std::snprintf(size, sizeof size, "%lx", static_cast<unsigned long>(details.sizeKB));
    auto value = [&key](const char* name, const char* type, const std::string& data) {
        return RegistryRecord{"value", "HKLM", key, name, type, data};
    };
    // Numbers are written as d records, whose data is hexadecimal.
    return {value("QuietUninstallString", "S", "\"" + appDir + "\\uninstall.exe\" /S"),
            value("DisplayVersion", "S", details.version),
            value("Publisher", "S", details.publisher),
            value("DisplayIcon", "S", details.icon),
            value("InstallLocation", "S", details.installLocation),
            value("EstimatedSize", "d", size),
            value("InstallDate", "S", details.installDate),
            value("URLInfoAbout", "S", details.aboutUrl),
            value("NoModify", "d", "1"),
            value("NoRepair", "d", "1")};
}

std::vector<std::string> userDataKeyPaths(const std::string& companyName,
                                          const std::string& productName,
                                          const std::string& productVersion) {
    std::vector<std::string> paths;
    std::string path = kUserDataKeyPrefix;
    for (const std::string* level : {&companyName, &productName, &productVersion}) {
        if (level->empty()) break;
        // The prefix already ends in a backslash, so only the second and third levels need a
        // separator: the levels "A", "B" and "" give the prefix plus A, then the prefix plus A\B,
        // and stop there.
        if (!paths.empty()) path += '\\';
        path += *level;
        paths.push_back(path);
    }
    return paths;
}
