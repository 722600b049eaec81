// The per-thread parking place for exceptions caught at callback boundaries.
#include "common/ErrorCarrier.h"

#include <new>

namespace carried {
namespace {

// Raw storage and a flag per thread, the parked exception built into the storage while one
// waits. A thread-local object with a destructor would put every thread that ends through the
// runtime's thread-exit destructors, and with this toolchain's emulated thread-local storage
// those run after the storage has been freed: a destructor then reads whatever another thread
// has put into the freed block meanwhile and follows it. That corrupted the heap, or faulted
// inside the system's thread-exit callback, which swallows the fault but leaves the threads
// library's key lock held, so the program later hung in its exit. Raw storage needs no
// destructor and parking needs no allocation, so it cannot fail inside a catch clause. A thread
// that ends with an error still parked leaves that error object unfreed.
alignas(std::exception_ptr) thread_local unsigned char t_storage[sizeof(std::exception_ptr)];
thread_local bool t_parked = false;

std::exception_ptr& parked() {
    return *std::launder(reinterpret_cast<std::exception_ptr*>(t_storage));
}

}  // namespace

void store(std::exception_ptr error) {
    if (t_parked || !error) return;
    new (t_storage) std::exception_ptr(std::move(error));
    t_parked = true;
}

void storeCurrent() { store(std::current_exception()); }

bool pending() { return t_parked; }

void rethrowIfPending() {
    if (!t_parked) return;
    const std::exception_ptr error = std::move(parked());
    parked().~exception_ptr();
    t_parked = false;
    std::rethrow_exception(error);
}

}  // namespace carried
