// reportSetupFailure and exitCodeOfRun.
#include "setup/RunOutcome.h"

#include <string>

#include "common/ErrorReport.h"
#include "common/RunLog.h"
#include "setup/ExitCodes.h"
#include "setup/ProcessState.h"

// Turns the way a run ended into its exit code and leaves a trace in the run log.
// reportSetupFailure serves errors that end the run, and exitCodeOfRun a message loop that came to
// its end; both take the run mode from the process state, so setRunMode must come first.
int reportSetupFailure(std::exception_ptr error, bool installBegan) {
    const std::optional<ErrorBox> box = describeError(error, kSetupErrorPolicy);
    if (box) runlog::write("Error: " + box->text);
    if (!setup::unattended()) return reportError(error, kSetupErrorPolicy);
    return installBegan ? exitcode::kFailed : exitcode::kCouldNotStart;
}

int exitCodeOfRun(int loopCode) {
    if (setup::failureExitCode() != 0) return setup::failureExitCode();
    if (setup::cancelled()) runlog::write("The installation was cancelled.");
    if (setup::recordFailures() > 0)
        runlog::write(std::to_string(setup::recordFailures()) +
                      " record(s) not carried out, listed in error.log.");
    if (setup::restartNeeded()) runlog::write("A restart is needed to complete the installation.");
    if (!setup::unattended()) {
        // A loop code other than 0 is kept: 0 with three failed records gives 2, while -1 stays
        // -1.
        if (loopCode == 0 && setup::recordFailures() > 0) return setup::kExitCompletedWithErrors;
        return loopCode;
    }
    if (loopCode != 0)
        return setup::installStarted() ? exitcode::kFailed : exitcode::kCouldNotStart;
    return exitcode::unattendedExitCode(setup::cancelled(), setup::recordFailures(),
                                        setup::restartNeeded());
}
