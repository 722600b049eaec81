// unattendedExitCode.
#include "setup/ExitCodes.h"

namespace exitcode {

int unattendedExitCode(bool cancelled, long recordFailures, bool restartNeeded) {
    if (cancelled) return kCancelled;
    if (recordFailures > 0) return kFailed;
    if (restartNeeded) return kRestartNeeded;
    return kSuccess;
}

}  // namespace exitcode
