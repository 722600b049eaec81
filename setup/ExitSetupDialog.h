// The Exit Setup confirmation every page's Cancel runs.
#pragma once

#include <windows.h>

class SetupConfig;

// Runs the Exit Setup dialog (template 129) owned by owner; true when the user chose to leave
// (Exit Setup, Esc or the close box), false for Resume.
bool confirmExit(HWND owner, SetupConfig& config);
