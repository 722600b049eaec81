// The one parking place for exceptions caught at callback boundaries (interface thread only).
#include "uninstall/ErrorCarrier.h"

namespace uninstall {
namespace carried {
namespace {
std::exception_ptr g_pending;
}

void store(std::exception_ptr error) {
    if (!g_pending) g_pending = error;
}

void storeCurrent() { store(std::current_exception()); }

bool pending() { return static_cast<bool>(g_pending); }

void rethrowIfPending() {
    if (!g_pending) return;
    std::exception_ptr error = g_pending;
    g_pending = nullptr;
    std::rethrow_exception(error);
}

}  // namespace carried
}  // namespace uninstall
