// Carries an exception out of a Windows callback to the code that started the loop.
//
// Our unwinder cannot cross the system's own frames, so window and dialog procedures catch
// everything, park it here, end their loop, and the code where the loop returns rethrows it on
// its way to the entry routine's report.
#pragma once

#include <exception>

namespace uninstall {
namespace carried {

// Keeps error unless an earlier one is still waiting: the first failure is the one to report.
void store(std::exception_ptr error);
// Stores the exception being handled; call only inside a catch clause.
void storeCurrent();
bool pending();
// Rethrows and clears the waiting exception; nothing when there is none.
void rethrowIfPending();

}  // namespace carried
}  // namespace uninstall
