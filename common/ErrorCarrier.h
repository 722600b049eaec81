// Carries an exception out of a Windows callback to the code that started the loop.
//
// Our unwinder cannot cross the system's own frames, so window and dialog procedures catch
// everything, park it here, end their loop, and the code where the loop returns rethrows it on
// its way to the entry routine's report. Each thread has its own parking place: a modal dialog
// may run on a worker (the uninstaller's shared-file prompt), and its error must come out where
// that worker's loop returns, never in the interface thread's.
#pragma once

#include <exception>

namespace carried {

// Keeps error unless an earlier one of this thread is still waiting: the first failure is the
// one to report.
void store(std::exception_ptr error);
// Stores the exception being handled; call only inside a catch clause.
void storeCurrent();
// True while this thread has an exception waiting.
bool pending();
// Rethrows and clears this thread's waiting exception; nothing when there is none.
void rethrowIfPending();

}  // namespace carried
