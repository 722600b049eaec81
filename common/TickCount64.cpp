// Stands in for KERNEL32's GetTickCount64 import so the shipped programs start on Windows XP.
//
// The posix thread-model runtime that std::mutex needs is linked in statically (winpthreads),
// and it calls GetTickCount64 through its import slot `__imp__GetTickCount64@0`. That function
// came with Vista: an import of it stops the loader on XP before the program's first line runs.
// This file defines that slot itself. Linked as an object into a program, it satisfies the
// runtime's reference, so the linker never takes the import from libkernel32.a and the program's
// import table does not name GetTickCount64. The slot starts at a resolver that asks KERNEL32 at
// run time (Vista and later have the real function) and otherwise falls back to GetTickCount
// extended to 64 bits. The import audit (tests/audit) checks the result on the built programs.
#include "common/TickCount64.h"

#include <windows.h>

#include <atomic>

namespace {

using TickCount64Function = ULONGLONG(WINAPI*)();

ULONGLONG WINAPI resolveTickCount64();

}  // namespace

// The import slot, under the name the i686 runtime's stdcall-decorated reference uses. The
// runtime calls through it (`call *slot`), so it must stay a plain pointer variable.
extern "C" TickCount64Function pebrixTickCount64Slot __asm__("__imp__GetTickCount64@0");
TickCount64Function pebrixTickCount64Slot = resolveTickCount64;

namespace {

ULONGLONG WINAPI fallbackTickCount64() { return xp::tickCount64Fallback(); }

ULONGLONG WINAPI resolveTickCount64() {
    TickCount64Function chosen = fallbackTickCount64;
    if (HMODULE kernel = ::GetModuleHandleA("kernel32.dll")) {
        // GetProcAddress returns FARPROC; the real function has exactly the slot's signature.
        if (FARPROC real = ::GetProcAddress(kernel, "GetTickCount64")) {
            chosen = reinterpret_cast<TickCount64Function>(reinterpret_cast<void*>(real));
        }
    }
    // Threads racing here all store the same choice; an aligned pointer store is atomic.
    __atomic_store_n(&pebrixTickCount64Slot, chosen, __ATOMIC_RELEASE);
    return chosen();
}

}  // namespace

namespace xp {

uint64_t tickCount64Fallback() {
    // Both halves of the last count change together, so one small spin lock guards them
    // (std::atomic<uint64_t> would need a library call on i686, the lock needs none; XP has no
    // 64-bit interlocked function in KERNEL32).
    static std::atomic_flag busy = ATOMIC_FLAG_INIT;
    static uint64_t last = 0;
    while (busy.test_and_set(std::memory_order_acquire)) {
        ::SwitchToThread();
    }
    last = extendTickCount(::GetTickCount(), last);
    const uint64_t count = last;
    busy.clear(std::memory_order_release);
    return count;
}

}  // namespace xp
