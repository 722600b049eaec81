// The page table, filled from the DIALOGS switches.
#include "setup/config/PageTable.h"

#include "setup/config/SettingsTable.h"

namespace {

// Each page's switch, in PageId order; Install and End have none.
const char* const kPageSwitch[PageCount] = {
    "DlgLanguageDialog",
    "DlgWelcomeDialog",
    "DlgLicenseDialog",
    "DlgReadmeDialog",
    "DlgUserInfoDialog",
    "DlgTargetDirectoryDialog",
    "DlgProgramGroupDialog",
    "DlgStartDialog",
    nullptr,
    "DlgFinishDialog",
    nullptr,
};

}  // namespace

const char* pageSwitchSetting(int id) {
    return id >= 0 && id < PageCount ? kPageSwitch[id] : nullptr;
}

void PageTable::fill(const SettingsTable& settings, bool forceSilent) {
    silent = forceSilent || settings.getNumber("SetupType", 10) == 1;
    for (int id = 0; id < PageCount; ++id) {
        const char* const name = kPageSwitch[id];
        enabled[id] = name == nullptr || (!silent && settings.getBool(name));
    }
    first = PageInstall;
    for (int id = PageLanguage; id <= PageStart; ++id) {
        if (enabled[id]) {
            first = id;
            break;
        }
    }
}

int PageTable::next(int current) const {
    for (int id = current + 1; id <= PageEnd; ++id) {
        if (id >= 0 && enabled[id]) return id;
    }
    return PageNone;
}

int PageTable::previous(int current) const {
    const int below = current > PageCount ? PageCount : current;
    for (int id = below - 1; id >= 0; --id) {
        if (enabled[id]) return id;
    }
    return PageNone;
}
