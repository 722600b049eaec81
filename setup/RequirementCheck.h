// The system requirement check at the start of the wizard.
#pragma once

#include <windows.h>

class SetupConfig;

// When Setup.ini does not list the running Windows as supported, shows one box: with
// SysReqAbortInstallation an error, after which CmdFinish is sent to background and the result
// is false; otherwise a warning, and the wizard goes on (true).
bool requirementCheck(SetupConfig& config, HWND background);
