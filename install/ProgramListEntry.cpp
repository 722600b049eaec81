// Gathering what the list of installed programs shows about the product.
#include "install/ProgramListEntry.h"

#include "install/RegistryFieldReader.h"
#include "install/log/InstallLog.h"
#include "setup/config/SetupConfig.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace {

// The target of the first "s" record of SHORTCUTS, expanded twice as the shortcut handler
// expands it, so it names the file the product's first link starts.
std::string firstShellLinkTarget(const SetupConfig& configuration) {
    for (std::size_t i = 0; i < configuration.sectionLineCount("SHORTCUTS"); ++i) {
        std::string record;
        if (!configuration.sectionLine("SHORTCUTS", i, record)) continue;
        ShortcutFieldReader fields(record);
        std::string type = fields.next();
        configuration.expand(type);
        if (type.empty() || type[0] != 's') continue;
        fields.next();  // the link's own path
        std::string target = fields.next();
        configuration.expand(target);
        configuration.expand(target);
        return target;
    }
    return std::string();
}

// Sizes in bytes of the files that exist; a file recorded but not on disk adds nothing.
std::uint64_t placedBytes(const InstallLog& log) {
    std::uint64_t total = 0;
    for (const InstallLog::Section section :
         {InstallLog::AppFiles, InstallLog::SharedFiles, InstallLog::StdFiles}) {
        for (const std::string& path : log.entries(section)) {
            WIN32_FILE_ATTRIBUTE_DATA data;
            if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            total += (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        }
    }
    return total;
}

}  // namespace

ProgramListDetails gatherProgramListDetails(const SetupConfig& configuration,
                                            const InstallLog& log) {
    ProgramListDetails details;
    details.version = configuration.productVersion();
    details.publisher = configuration.companyName();
    details.installLocation = configuration.appDir();
    details.aboutUrl = configuration.get("ProductURL");
    SYSTEMTIME today{};
    ::GetLocalTime(&today);
    char date[16];
    std::snprintf(date, sizeof date, "%04u%02u%02u", today.wYear, today.wMonth, today.wDay);
    details.installDate = date;
    details.icon = configuration.get("DisplayIcon");
    if (details.icon.empty()) details.icon = firstShellLinkTarget(configuration);
    details.sizeKB = estimatedSizeKB(placedBytes(log));
    return details;
}
