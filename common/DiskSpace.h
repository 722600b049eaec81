// Free disk space available to the caller.
#pragma once

#include <cstdint>
#include <string>

// Kilobytes free on the volume of path ("X:..." asks about "X:\", anything else is passed as
// it is); 0 when the system cannot tell.
std::uint64_t freeDiskSpaceKB(const std::string& path);

// The path the query uses: "X:\" for a path whose second character is a colon, else path.
std::string diskSpaceQueryPath(const std::string& path);
