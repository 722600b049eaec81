// Page 8, Install: runs the install pass with its progress bar and status line.
//
// Leaving during the pass asks it to stop and keeps the page's modal loop pumping until its
// completion command arrives (the window's thread never blocks on the pass, see InstallRun).
// Only then does the wizard end, so the installation log is never written while the pass can
// still add to it.
#include "resources/setup/SetupResources.h"
#include "setup/Commands.h"
#include "setup/DialogTexts.h"
#include "setup/ExitCodes.h"
#include "setup/ExitSetupDialog.h"
#include "setup/InstallRun.h"
#include "setup/PageHandler.h"
#include "setup/ProcessState.h"
#include "setup/WizardPages.h"
#include "setup/config/SetupConfig.h"

namespace {

class InstallPage : public PageHandler {
public:
    InstallPage(SetupConfig& config, HWND dialog)
        : PageHandler(config, dialog), run_(config, dialog, item(IDC_PROGRESS), item(IDC_STATUS)) {}

    bool onInitDialog(HWND dialog) override {
        setDialogTexts(dialog, config(), "ProcessTitle", {{IDCANCEL, "ProcessCancel"}});
        if (!run_.start()) {
            // No pass: nothing runs, and only leaving is possible, which nobody does for an
            // unattended run.
            if (setup::unattended()) {
                setup::setFailureExitCode(exitcode::kCouldNotStart);
                end(cmd::CmdFinish);
            }
            return false;
        }
        centreOnDesktop(dialog);
        return true;
    }

    bool onCommand(HWND /*dialog*/, unsigned id, unsigned /*code*/) override {
        if (run_.handleProgress(id)) return true;
        switch (id) {
        case cmd::CmdInstallDone:
            passEnded_ = true;
            if (!confirming_) endAfterPass();
            return true;
        case IDCANCEL: askToLeave(); return true;
        default: return false;
        }
    }

private:
    void askToLeave() {
        if (leaving_ || confirming_) return;
        confirming_ = true;
        const bool leave = confirmExit(window(), config());
        confirming_ = false;
        if (leave) {
            leaving_ = true;
            if (!run_.started() || passEnded_) {
                endAfterPass();
                return;
            }
            run_.requestStop();
            enable(IDCANCEL, false);
        } else if (passEnded_) {
            endAfterPass();
        }
    }

    // The pass has posted its completion (or never ran).
    void endAfterPass() {
        // An error that ended the pass (also one that kept it from opening the archive) has been
        // reported; the Finish page must not say the installation is whole.
        if (!run_.finish()) {
            end(cmd::CmdFinish);
            return;
        }
        end(leaving_ ? cmd::CmdFinish : cmd::CmdNextPage);
    }

    InstallRun run_;
    bool passEnded_ = false;
    bool confirming_ = false;
    bool leaving_ = false;
};

}  // namespace

INT_PTR runInstallPage(HWND owner, SetupConfig& config) {
    DialogFactoryFor<InstallPage, SetupConfig> factory(config);
    return runModalDialog(setup::instance(), IDD_INSTALL, owner, factory);
}
