// What the wizard pages share: the configuration, the left picture, the standard page buttons,
// ending the page with a result for the controller, and reading a text file into a control.
#pragma once

#include <windows.h>

#include <string>

#include "common/DialogHandler.h"
#include "setup/PictureStatic.h"

class SetupConfig;

class PageHandler : public DialogHandler {
public:
    PageHandler(SetupConfig& config, HWND dialog) : DialogHandler(dialog), config_(config) {}

    void onDestroy(HWND dialog) override;

protected:
    SetupConfig& config() const { return config_; }
    // Shows the configured picture (CustomDlgBitmap_Pathname) in IDC_PICTURE.
    void attachPicture();
    // Next ends with CmdNextPage, Back with CmdPrevPage, Cancel (IDCANCEL: also Esc and the
    // close box) asks confirmExit and ends with CmdFinish when the user leaves. False for
    // any other id.
    bool standardCommand(unsigned id);
    // Runs confirmExit; ends the page with CmdFinish when the user leaves.
    void cancelPage();

private:
    SetupConfig& config_;
    PictureStatic picture_;
};

// The file's bytes, unchanged and in binary; empty when path is empty or the file cannot be
// opened (a licence or readme that is missing simply shows nothing).
std::string readTextFile(const std::string& path);
