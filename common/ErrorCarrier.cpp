// The per-thread parking place for exceptions caught at callback boundaries.
#include "common/ErrorCarrier.h"

namespace carried {
namespace {

// Only a plain pointer per thread, the parked exception on the heap while one waits. A
// thread-local object with a destructor would put every thread that ends through the runtime's
// thread-exit destructors, and with this toolchain's emulated thread-local storage those run
// after the storage has been freed: a destructor then reads whatever another thread has put
// into the freed block meanwhile and follows it. That corrupted the heap, or faulted inside the
// system's thread-exit callback, which swallows the fault but leaves the threads library's key
// lock held, so the program later hung in its exit. A pointer needs no destructor.
thread_local std::exception_ptr* t_pending = nullptr;

}  // namespace

void store(std::exception_ptr error) {
    if (t_pending || !error) return;
    t_pending = new std::exception_ptr(std::move(error));
}

void storeCurrent() { store(std::current_exception()); }

bool pending() { return t_pending != nullptr; }

void rethrowIfPending() {
    if (!t_pending) return;
    const std::exception_ptr error = std::move(*t_pending);
    delete t_pending;
    t_pending = nullptr;
    std::rethrow_exception(error);
}

}  // namespace carried
