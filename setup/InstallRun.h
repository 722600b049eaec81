// The install pass as the wizard runs it, for the Install page and for a run with no window at
// all (/VERYSILENT): starts the pass, shows its progress in the window's controls when there are
// any, and when it has ended hands on what the finishing step needs.
//
// The pass reports through SendMessage-free notices that the window's thread applies (see
// common/ProgressControls.h); that thread must never block on the pass while it runs.
#pragma once

#include <windows.h>

#include <memory>

#include "common/ProgressControls.h"

class InstallPass;
class SetupConfig;

class InstallRun {
public:
    // window receives cmd::CmdInstallProgress and cmd::CmdInstallDone as WM_COMMAND; bar and
    // status may be null. All are borrowed and must outlive the run.
    InstallRun(SetupConfig& config, HWND window, HWND bar, HWND status);
    // Stops the pass and waits for it when it still runs (an error elsewhere ended the wizard),
    // since it uses the configuration.
    ~InstallRun();
    InstallRun(const InstallRun&) = delete;
    InstallRun& operator=(const InstallRun&) = delete;

    // Starts the pass; false when its thread cannot be created (nothing runs then).
    bool start();
    // The window's command id: true when it was a progress notice, now shown.
    bool handleProgress(unsigned id);
    // Asks the pass to skip the records still to come; it still ends with its done command.
    void requestStop();
    // Once cmd::CmdInstallDone has arrived: waits for the pass's thread, hands on the restart
    // need and the records not carried out, and frees the pass. False when an error ended the
    // pass (setup.zip could not be opened: nothing was installed; or one part-way, what was placed
    // staying logged): it has been reported as the entry routine reports errors, its exit code
    // kept for the end of the run.
    bool finish();
    bool started() const { return pass_ != nullptr; }

private:
    void handOn();

    SetupConfig& config_;
    ProgressControls progress_;  // outlives the pass, which reports to it
    std::unique_ptr<InstallPass> pass_;
};
