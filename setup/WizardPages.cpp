// The page table of the controller: show messages and the page behind each.
#include "setup/WizardPages.h"

#include "setup/Commands.h"
#include "setup/config/SetupConfig.h"

namespace {

// Ties a page number to the message that shows it and the function that runs it. All three lookups
// below scan the same rows, so a page added to the table is known to each of them at once.
struct PageEntry {
    int page;
    unsigned showMessage;
    INT_PTR (*run)(HWND, SetupConfig&);
};

const PageEntry kPages[] = {
    {PageLanguage, cmd::CmdShowLanguage, &runLanguagePage},
    {PageWelcome, cmd::CmdShowWelcome, &runWelcomePage},
    {PageLicense, cmd::CmdShowLicense, &runLicensePage},
    {PageReadme, cmd::CmdShowReadme, &runReadmePage},
    {PageUserInfo, cmd::CmdShowUserInfo, &runUserInfoPage},
    {PageTargetDirectory, cmd::CmdShowTargetDirectory, &runTargetDirectoryPage},
    {PageProgramGroup, cmd::CmdShowProgramGroup, &runProgramGroupPage},
    {PageStart, cmd::CmdShowStart, &runStartPage},
    {PageInstall, cmd::CmdShowInstall, &runInstallPage},
    {PageFinish, cmd::CmdShowFinish, &runFinishPage},
};

}  // namespace

INT_PTR runWizardPage(int page, HWND owner, SetupConfig& config) {
    for (const PageEntry& entry : kPages)
        if (entry.page == page) return entry.run(owner, config);
    // PageEnd has no row, so it ends here too and no dialog opens.
    return 0;
}

unsigned showMessageOf(int page) {
    // Answered before the search because the End step has no row; pageOfShowMessage therefore
    // cannot lead back from CmdFinishActions to PageEnd.
    if (page == PageEnd) return cmd::CmdFinishActions;
    for (const PageEntry& entry : kPages)
        if (entry.page == page) return entry.showMessage;
    return 0;
}

int pageOfShowMessage(unsigned message) {
    for (const PageEntry& entry : kPages)
        if (entry.showMessage == message) return entry.page;
    // Not 0, because 0 is itself a page number.
    return -1;
}
