// The ten wizard pages: each runs its template as a modal dialog owned by the background window
// and returns the page's result for the controller (CmdNextPage, CmdPrevPage or CmdFinish).
#pragma once

#include <windows.h>

class SetupConfig;

INT_PTR runLanguagePage(HWND owner, SetupConfig& config);
INT_PTR runWelcomePage(HWND owner, SetupConfig& config);
INT_PTR runLicensePage(HWND owner, SetupConfig& config);
INT_PTR runReadmePage(HWND owner, SetupConfig& config);
INT_PTR runUserInfoPage(HWND owner, SetupConfig& config);
INT_PTR runTargetDirectoryPage(HWND owner, SetupConfig& config);
INT_PTR runProgramGroupPage(HWND owner, SetupConfig& config);
INT_PTR runStartPage(HWND owner, SetupConfig& config);
INT_PTR runInstallPage(HWND owner, SetupConfig& config);
INT_PTR runFinishPage(HWND owner, SetupConfig& config);

// The page of a PageId (0 to 9); 0 for any other number.
INT_PTR runWizardPage(int page, HWND owner, SetupConfig& config);

// The controller's show message of a PageId, CmdFinishActions for the End step; 0 for none.
unsigned showMessageOf(int page);
// The PageId a show message opens; -1 for any other number.
int pageOfShowMessage(unsigned message);
