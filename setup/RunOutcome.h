// How a run of setup ends: the report of an error, and the exit code.
#pragma once

#include <exception>

// Reports an error that ends the run and returns the exit code. With the wizard: its box (see
// common/ErrorReport.h) and -1. Unattended: no box; the text goes to the run log, and the code is
// exitcode::kFailed when installBegan (something may be installed), else exitcode::kCouldNotStart.
int reportSetupFailure(std::exception_ptr error, bool installBegan);

// The exit code of a run whose message loop ended with loopCode: an error reported inside the
// wizard wins (setup::failureExitCode); otherwise, with the wizard, loopCode, or
// setup::kExitCompletedWithErrors after records that were not carried out; unattended,
// exitcode::unattendedExitCode of the run. Writes what it found to the run log.
int exitCodeOfRun(int loopCode);
