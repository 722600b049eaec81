// InstallRun: the pass's start, its end, and what it leaves for the finishing step.
#include "setup/InstallRun.h"

#include "common/SentMessageWait.h"
#include "install/InstallPass.h"
#include "setup/Commands.h"
#include "setup/ProcessState.h"
#include "setup/RunOutcome.h"

InstallRun::InstallRun(SetupConfig& config, HWND window, HWND bar, HWND status)
    : config_(config),
      progress_(window, bar, status, cmd::CmdInstallProgress, cmd::CmdInstallDone) {}

InstallRun::~InstallRun() {
    if (!pass_) return;
    pass_->requestStop();
    waitServingSentMessages(pass_->handle());
    handOn();
}

bool InstallRun::start() {
    try {
        pass_ = std::make_unique<InstallPass>(progress_, config_, setup::kSetupVersion);
    } catch (const thread::GenericError&) {
        return false;
    }
    // Nobody watches a run without a window: its records need not wait for the bar.
    pass_->setPaced(!setup::verySilent());
    setup::setInstallStarted();
    pass_->start();
    return true;
}

bool InstallRun::handleProgress(unsigned id) {
    if (id == cmd::CmdInstallDone) {
        progress_.apply();  // the bar and the status line as the pass left them
        return false;
    }
    return progress_.handleCommand(id);
}

void InstallRun::requestStop() {
    if (pass_) pass_->requestStop();
}

bool InstallRun::finish() {
    if (!pass_) return true;
    waitServingSentMessages(pass_->handle());
    const std::exception_ptr archiveFailure = pass_->archiveFailure();
    const std::exception_ptr passFailure = pass_->passFailure();
    handOn();
    // Nothing was installed when the archive could not be opened; something may be after an
    // error part-way.
    if (archiveFailure) {
        setup::setFailureExitCode(reportSetupFailure(archiveFailure, false));
        return false;
    }
    if (passFailure) {
        setup::setFailureExitCode(reportSetupFailure(passFailure, true));
        return false;
    }
    return true;
}

void InstallRun::handOn() {
    if (pass_->restartNeeded()) setup::setRestartNeeded(true);
    setup::addRecordFailures(static_cast<long>(pass_->recordsNotCarriedOut()));
    pass_.reset();
}
