// Reports the running system's version predicates as bits of its exit code, so a test can
// run it under each emulated Windows version (a new process sees a new setting).
#include <cstdio>

#include "common/WinException.h"
#include "common/WindowsVersion.h"

int main() {
    try {
        WindowsVersion v;
        int bits = 0;
        const bool predicates[] = {v.isNT(), v.is9x(), v.isNT4(), v.is2000(),
                                   v.isXP(), v.is95(), v.is98(),  v.isME()};
        for (int i = 0; i < 8; ++i)
            if (predicates[i]) bits |= 1 << i;
        std::printf("%lu.%lu platform %lu\n", v.record().dwMajorVersion, v.record().dwMinorVersion,
                    v.record().dwPlatformId);
        return bits;
    } catch (const WinException&) {
        return 0x100;
    }
}
