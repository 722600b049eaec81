// The controller's numbers: dialog results, private messages to the background window and
// command ids share one number space from 1024 (WM_USER) upward.
#pragma once

namespace cmd {

enum : unsigned {
    CmdResume = 1025,               // Exit Setup dialog: stay on the page
    CmdFinish = 1026,               // end of the wizard: restart question if needed, then close
    CmdStart = 1027,                // the splash is over (or there is none): begin
    CmdNextPage = 1028,             // open the next enabled page
    CmdPrevPage = 1029,             // open the previous enabled page
    CmdShowLanguage = 1030,         // page 0
    CmdShowWelcome = 1031,          // page 1
    CmdShowLicense = 1032,          // page 2
    CmdShowTargetDirectory = 1033,  // page 5
    CmdShowProgramGroup = 1034,     // page 6
    CmdShowStart = 1035,            // page 7
    CmdShowInstall = 1036,          // page 8
    CmdShowReadme = 1037,           // page 3
    CmdShowUserInfo = 1038,         // page 4
    CmdShowFinish = 1039,           // page 9
    CmdFinishActions = 1041,        // step End: view readme, run the application, finish
    ReinstallYes = 1045,            // Reinstall dialog: run the registered uninstaller first
    ReinstallNo = 1046,             // Reinstall dialog: install again where the product is
    ReinstallCancel = 1047,         // Reinstall dialog: leave setup
    CmdInstallDone = 1048,          // posted by the install pass to the Install page as WM_COMMAND
    CmdRunApplication = 1049,       // the readme viewer has ended: run the application, finish
    CmdInstallProgress = 1050,      // posted by the install pass: apply its progress to the page
};

}  // namespace cmd
