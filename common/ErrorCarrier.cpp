// The per-thread parking place for exceptions caught at callback boundaries.
#include "common/ErrorCarrier.h"

namespace carried {
namespace {
thread_local std::exception_ptr t_pending;
}

void store(std::exception_ptr error) {
    if (!t_pending) t_pending = std::move(error);
}

void storeCurrent() { store(std::current_exception()); }

bool pending() { return static_cast<bool>(t_pending); }

void rethrowIfPending() {
    if (!t_pending) return;
    std::exception_ptr error = t_pending;
    t_pending = nullptr;
    std::rethrow_exception(error);
}

}  // namespace carried
