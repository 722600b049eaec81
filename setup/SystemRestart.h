// Asking the system to restart after an installation that replaces files at the next start.
#pragma once

// A plain, unforced reboot request; on the NT family the process first enables its shutdown
// privilege, without which the request is refused. Failure is ignored.
void requestRestart();
