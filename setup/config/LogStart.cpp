// [COMMON] and [RUNAPPS] of setup.log from the configuration.
#include "setup/config/LogStart.h"

#include "install/log/InstallLog.h"
#include "install/log/UninstallTexts.h"
#include "setup/config/LoadSequence.h"

#include <string>

namespace {

// The UNINSTALL_DIALOG lines after those [COMMON] carries that translate the uninstaller's fixed
// texts, copied verbatim into their own section: a line is taken when its key is one of those
// numbers.
void copyUninstallerFixedTexts(const IniDocument& language, InstallLog& log) {
    const std::size_t lines = language.sectionLineCount("UNINSTALL_DIALOG");
    for (std::size_t i = kCommonUninstallLines; i < lines; ++i) {
        std::string line;
        if (!language.sectionLine("UNINSTALL_DIALOG", i, line)) continue;
        for (const int number : uninstall_texts::kAll) {
            const std::string key = std::to_string(number) + "=";
            if (line.compare(0, key.size(), key) == 0) {
                log.addUninstallText(line);
                break;
            }
        }
    }
}

}  // namespace

void startInstallLog(const LoadedConfig& config, InstallLog& log) {
    log.addCommon("Application_Name=" + config.settings.get("ProductName"));
    for (std::size_t i = 0; i < kCommonUninstallLines; ++i) {
        std::string line;
        config.language.sectionLine("UNINSTALL_DIALOG", i, line);  // a missing line stays empty
        log.addCommon(line);
    }
    copyUninstallerFixedTexts(config.language, log);
    if (!config.beforeUninstall.empty()) {
        // One expanded text: setup.log keeps the entry as a single line.
        std::string entry = config.beforeUninstall;
        config.settings.expand(entry);
        log.add(LogKind::RunApp, "BeforeUninstall=" + entry);
    }
}
