// The wizard's pages, the Setup.ini switch of each, and which of them a configuration enables.
#pragma once

class SettingsTable;

// Wizard pages and the terminal step, in the order the wizard walks them.
enum PageId : int {
    PageLanguage = 0,
    PageWelcome = 1,
    PageLicense = 2,
    PageReadme = 3,
    PageUserInfo = 4,
    PageTargetDirectory = 5,
    PageProgramGroup = 6,
    PageStart = 7,
    PageInstall = 8,
    PageFinish = 9,
    PageEnd = 10,  // not a page: the finishing actions
    PageCount = 11,
    PageNone = -1,
};

// The setting of a page's DIALOGS switch ("DlgWelcomeDialog"); nullptr for Install and End,
// which have none because they are always enabled.
const char* pageSwitchSetting(int id);

struct PageTable {
    // Silent when SetupType reads as 1 or the caller says so (the command line's /S): only
    // Install and End are enabled, and the first page is Install.
    void fill(const SettingsTable& settings, bool forceSilent);

    bool isEnabled(int id) const { return id >= 0 && id < PageCount && enabled[id]; }
    // The lowest enabled page after current (up to PageEnd), or PageNone.
    int next(int current) const;
    // The highest enabled page before current, or PageNone.
    int previous(int current) const;

    bool silent = false;
    bool enabled[PageCount] = {};
    int first = PageInstall;  // the lowest enabled page from Language to Start, else Install
};
