// The 64-bit millisecond count since start-up on systems whose KERNEL32 has no GetTickCount64.
#pragma once

#include <cstdint>

namespace xp {

// Returns the 64-bit count whose low half is `now` (GetTickCount's 32-bit value) and which is
// the first such count not below `previous` (the last 64-bit count handed out): the count after
// `now` has wrapped round to zero, once every 49.7 days, goes on upwards. Calls further apart
// than one whole wrap would miss it; the threads library that asks for the count asks for it at
// every timed wait, far more often than that.
inline uint64_t extendTickCount(uint32_t now, uint64_t previous) {
    uint64_t count = (previous & ~uint64_t{0xFFFFFFFF}) | now;
    if (count < previous) {
        count += uint64_t{1} << 32;
    }
    return count;
}

// GetTickCount extended to 64 bits as above; safe to call from any thread.
uint64_t tickCount64Fallback();

}  // namespace xp
