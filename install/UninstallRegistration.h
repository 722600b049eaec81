// What the install pass registers for the product's removal: the entry in the list of installed
// programs and the installer's user-data key.
#pragma once

#include "install/RegistryRecord.h"

#include <cstdint>
#include <string>
#include <vector>

// The key under HKLM that lists the product among the installed programs.
inline constexpr const char* kUninstallKeyPrefix =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// The installer's own data about an installation, under HKLM.
inline constexpr const char* kUserDataKeyPrefix = "SOFTWARE\\Halvane Software\\Dorrik\\UserData\\";
// The installer's own version, which the user data records as InstallerVersion.
inline constexpr const char* kInstallerVersion = "1.4.1";

// The three uninstall registration records (the key, DisplayName, the quoted UninstallString),
// built from the values already expanded, so a comma inside one of them stays inside its field.
// None when productName is empty: the key would be the Uninstall key itself, and removing the
// product would then remove every other product's entry with it.
std::vector<RegistryRecord> uninstallRegistrationRecords(const std::string& productName,
                                                         const std::string& description,
                                                         const std::string& appDir);

// What the list of installed programs shows about the product besides its name, all expanded.
struct ProgramListDetails {
    std::string version;          // DisplayVersion: ProductVersion
    std::string publisher;        // Publisher: CompanyName
    std::string icon;             // DisplayIcon: a file whose first icon stands for the product
    std::string installLocation;  // InstallLocation: AppDir
    std::uint32_t sizeKB = 0;     // EstimatedSize: what the installation placed, in KB
    std::string installDate;      // InstallDate: the day of the installation, YYYYMMDD
    std::string aboutUrl;         // URLInfoAbout: ProductURL
};

// EstimatedSize of bytes placed: in KB rounded up, so a product of a few bytes does not show as
// nothing, and capped at what the 32-bit value holds.
std::uint32_t estimatedSizeKB(std::uint64_t bytes);

// The value records that carry the details under the product's uninstall key, after the three
// registration records: among them QuietUninstallString, the removal a deployment tool starts
// ("...\uninstall.exe" /S, from appDir as UninstallString is). Empty texts give records the
// registry handler skips, as it skips every value without data. The product cannot be changed or
// repaired from the list (NoModify and NoRepair are 1): setup offers nothing but installing again.
// None when productName is empty.
std::vector<RegistryRecord> programListDetailRecords(const std::string& productName,
                                                     const std::string& appDir,
                                                     const ProgramListDetails& details);

// The user-data keys to create and record, from the company level down to the version level.
// An empty level ends the list there: its key path would end in a backslash, which names the
// parent key and would have the uninstaller remove it.
std::vector<std::string> userDataKeyPaths(const std::string& companyName,
                                          const std::string& productName,
                                          const std::string& productVersion);
