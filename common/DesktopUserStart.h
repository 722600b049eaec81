// Starting a program as the user of the desktop rather than as this process. Setup runs
// elevated from Vista on (its manifest asks for an administrator); a program it starts for
// the user afterwards (the Finish page's application) must run with the rights and the profile
// of the user at the desktop, not those of the administrator whose password was typed.
#pragma once

#include <string>

#include "common/WinHandles.h"

struct StartOptions;

// True when this process runs elevated above the desktop's user could (Vista and later).
bool runsElevated();

// Starts the command line (applicationName may be empty, as for startProcess) with the token
// of the desktop's shell: the process handle, empty when there is no shell, its token cannot
// be had, or the start fails (the caller then decides).
win::Handle startAsDesktopUser(const std::string& applicationName, const std::string& commandLine,
                               const StartOptions& options);
