// Waiting on this thread for a worker that may still send to this thread's windows.
#pragma once

#include <windows.h>

// Returns when handle is signalled, answering every message sent to this thread's windows
// meanwhile, or both threads would wait for each other. Posted messages stay queued, so
// nothing else runs meanwhile.
void waitServingSentMessages(HANDLE handle);
