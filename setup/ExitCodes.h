// The exit codes of an unattended run (/S, /VERYSILENT). They are the numbers of the system's own
// installer service, which deployment tools already read: 0 and 3010 count as success there,
// 1602 as a cancel, and everything else as a failure.
//
// A run with the wizard keeps its exit codes 0 (also after a cancel) and -1 (after an error box).
#pragma once

namespace exitcode {

enum : int {
    kSuccess = 0,
    // ERROR_INSTALL_USEREXIT: the user left the wizard (Cancel on the Install page of /S).
    kCancelled = 1602,
    // ERROR_INSTALL_FAILURE: the installation began but did not complete: a record was not
    // carried out (each is listed in error.log), or an error ended the run after the install
    // pass had started.
    kFailed = 1603,
    // ERROR_INSTALL_PACKAGE_OPEN_FAILED: nothing was installed: a file setup needs is missing or
    // unreadable (Setup.ini, the language file, setup.zip in the current folder), the
    // configuration leaves no target folder, or the system refused what setup needs to start.
    kCouldNotStart = 1619,
    // ERROR_SUCCESS_REBOOT_REQUIRED: installed; a file in use is replaced at the next restart,
    // which an unattended run never asks for or starts itself.
    kRestartNeeded = 3010,
};

// The code of an unattended run whose wizard ended without an error reaching the entry: a
// cancel first, then failed records, then a pending restart.
int unattendedExitCode(bool cancelled, long recordFailures, bool restartNeeded);

}  // namespace exitcode
