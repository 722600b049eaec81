// Free disk space, with the call early Windows 95 lacks looked up at run time.
#include "common/DiskSpace.h"

#include <windows.h>

// Looks up the extended query in kernel32 at each call and falls back to the cluster-based one
// when it is not exported. A failure of either gives 0, the same answer as a full volume.
std::uint64_t freeDiskSpaceKB(const std::string& path) {
    std::string query = diskSpaceQueryPath(path);
    using FreeSpaceEx = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    HMODULE kernel = ::GetModuleHandleA("kernel32.dll");
    auto freeSpaceEx = kernel ? reinterpret_cast<FreeSpaceEx>(reinterpret_cast<void*>(
                                    ::GetProcAddress(kernel, "GetDiskFreeSpaceExA")))
                              : nullptr;
    if (freeSpaceEx) {
        ULARGE_INTEGER available{}, total{}, free{};
        if (!freeSpaceEx(query.c_str(), &available, &total, &free)) return 0;
        return available.QuadPart >> 10;
    }
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (!::GetDiskFreeSpaceA(query.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                             &clusters))
        return 0;
    // The cast makes the whole product 64-bit: 64 * 512 * 131072 is 4294967296 bytes, which would
    // wrap to 0 in 32 bits, and gives 4194304.
    return (std::uint64_t(sectorsPerCluster) * bytesPerSector * freeClusters) >> 10;
}
