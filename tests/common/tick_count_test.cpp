// The stand-in for GetTickCount64 that lets the shipped programs start on Windows XP: the
// 64-bit extension across the 32-bit wrap, and the import slot the runtime calls through.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>

#include "common/TickCount64.h"

// Declared by hand: the build's headers target XP and leave it out. The call goes through the
// slot `__imp__GetTickCount64@0`, which this test program, like the shipped ones, defines itself.
extern "C" __declspec(dllimport) ULONGLONG WINAPI GetTickCount64();

TEST(TickCountExtension, GoesOnUpwardsAcrossTheWrap) {
    const uint64_t wrap = uint64_t{1} << 32;
    struct Case {
        const char* name;
        uint32_t now;
        uint64_t previous;
        uint64_t expected;
    } cases[] = {
        {"first call", 1234, 0, 1234},
        {"same tick", 1234, 1234, 1234},
        {"later tick", 5000, 1234, 5000},
        {"just before the wrap", 0xFFFFFFFF, 0xFFFFFFF0, 0xFFFFFFFF},
        {"just after the wrap", 3, 0xFFFFFFF0, wrap + 3},
        {"exactly at the wrap", 0, 0xFFFFFFFF, wrap},
        {"after the second wrap", 10, 2 * wrap - 5, 2 * wrap + 10},
        {"within a later round", 700, 3 * wrap + 100, 3 * wrap + 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xp::extendTickCount(c.now, c.previous), c.expected);
    }
}

TEST(TickCountSlot, CallsTheSystemFunctionWhereItExists) {
    // Wine's KERNEL32 has the function, as Vista and later have: the slot must reach it.
    auto real = reinterpret_cast<ULONGLONG(WINAPI*)()>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetTickCount64")));
    ASSERT_NE(real, nullptr);
    for (int i = 0; i < 3; ++i) {  // the first call resolves, later ones go straight through
        const ULONGLONG before = real();
        const ULONGLONG viaSlot = GetTickCount64();
        const ULONGLONG after = real();
        EXPECT_LE(before, viaSlot);
        EXPECT_LE(viaSlot, after);
    }
}

TEST(TickCountSlot, FallbackFollowsGetTickCountAndNeverGoesBack) {
    // What XP gets: the same milliseconds as GetTickCount, in 64 bits.
    uint64_t last = 0;
    for (int i = 0; i < 1000; ++i) {
        const DWORD before = ::GetTickCount();
        const uint64_t count = xp::tickCount64Fallback();
        const DWORD after = ::GetTickCount();
        ASSERT_GE(count, last);
        ASSERT_LE(static_cast<DWORD>(count - before), after - before);
        last = count;
    }
}
