// A file's version number as the two 32-bit halves of its version resource.
#pragma once

#include <cstdint>

struct FileVersion {
    std::uint32_t ms = 0;  // major << 16 | minor
    std::uint32_t ls = 0;  // release << 16 | build
};

// Most-significant half first, least-significant second, both unsigned.
inline int compareFileVersions(FileVersion a, FileVersion b) {
    if (a.ms != b.ms) return a.ms < b.ms ? -1 : 1;
    if (a.ls != b.ls) return a.ls < b.ls ? -1 : 1;
    return 0;
}
