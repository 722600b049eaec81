// Page 8, Install: runs the install pass with its progress bar and status line.
//
// The pass reports to the page's ProgressControls, which post their notices to this page, so
// this thread must never block on the pass while it runs: leaving during the pass asks it to stop
// and keeps the page's modal loop pumping until its completion command arrives. Only then does the
// wizard end, so the installation log is never written while the pass can still add to it.
#include "common/ErrorReport.h"
#include "common/ProgressControls.h"
#include "common/SentMessageWait.h"
#include "install/InstallPass.h"
#include "resources/setup/SetupResources.h"
#include "setup/Commands.h"
#include "setup/DialogTexts.h"
#include "setup/ExitSetupDialog.h"
#include "setup/PageHandler.h"
#include "setup/ProcessState.h"
#include "setup/WizardPages.h"
#include "setup/config/SetupConfig.h"

#include <memory>

namespace {

class InstallPage : public PageHandler {
public:
    InstallPage(SetupConfig& config, HWND dialog)
        : PageHandler(config, dialog),
          progress_(dialog, item(IDC_PROGRESS), item(IDC_STATUS), cmd::CmdInstallProgress,
                    cmd::CmdInstallDone) {}

    ~InstallPage() override { stopPass(); }

    bool onInitDialog(HWND dialog) override {
        setDialogTexts(dialog, config(), "ProcessTitle", {{IDCANCEL, "ProcessCancel"}});
        try {
            pass_ = std::make_unique<InstallPass>(progress_, config(), setup::kSetupVersion);
        } catch (const thread::GenericError&) {
            return false;  // no pass: nothing runs, only leaving is possible
        }
        pass_->start();
        centreOnDesktop(dialog);
        return true;
    }

    bool onCommand(HWND /*dialog*/, unsigned id, unsigned /*code*/) override {
        if (progress_.handleCommand(id)) return true;
        switch (id) {
        case cmd::CmdInstallDone:
            progress_.apply();  // the bar and the status line as the pass left them
            passEnded_ = true;
            if (!confirming_) endAfterPass();
            return true;
        case IDCANCEL: askToLeave(); return true;
        default: return false;
        }
    }

    void onDestroy(HWND dialog) override {
        stopPass();
        PageHandler::onDestroy(dialog);
    }

private:
    void askToLeave() {
        if (leaving_ || confirming_) return;
        confirming_ = true;
        const bool leave = confirmExit(window(), config());
        confirming_ = false;
        if (leave) {
            leaving_ = true;
            if (!pass_ || passEnded_) {
                endAfterPass();
                return;
            }
            pass_->requestStop();
            enable(IDCANCEL, false);
        } else if (passEnded_) {
            endAfterPass();
        }
    }

    // The pass has posted its completion (or never ran).
    void endAfterPass() {
        if (pass_) {
            waitServingSentMessages(pass_->handle());
            keepRestartNeed();
            std::exception_ptr failure = pass_->archiveFailure();
            // An error that ended the pass part-way: what was placed stays and is logged, but
            // the installation is not whole, and the Finish page must not say it is.
            if (!failure) failure = pass_->passFailure();
            if (pass_->recordsNotCarriedOut() > 0)
                setup::setFailureExitCode(setup::kExitCompletedWithErrors);
            pass_.reset();
            if (failure) {
                // Show what the entry routine would show, and end the run with its exit code.
                setup::setFailureExitCode(reportError(failure, kSetupErrorPolicy));
                end(cmd::CmdFinish);
                return;
            }
        }
        end(leaving_ ? cmd::CmdFinish : cmd::CmdNextPage);
    }

    // A page destroyed while its pass still runs (an error elsewhere ended the wizard): stop
    // the pass and wait for it, since it uses the page's controls and the configuration.
    void stopPass() {
        if (!pass_) return;
        pass_->requestStop();
        waitServingSentMessages(pass_->handle());
        keepRestartNeed();
        pass_.reset();
    }

    // The finishing step asks about a restart when a file could only be replaced then.
    void keepRestartNeed() {
        if (pass_->restartNeeded()) setup::setRestartNeeded(true);
    }

    ProgressControls progress_;  // outlives the pass, which reports to it
    std::unique_ptr<InstallPass> pass_;
    bool passEnded_ = false;
    bool confirming_ = false;
    bool leaving_ = false;
};

}  // namespace

INT_PTR runInstallPage(HWND owner, SetupConfig& config) {
    DialogFactoryFor<InstallPage, SetupConfig> factory(config);
    return runModalDialog(setup::instance(), IDD_INSTALL, owner, factory);
}
