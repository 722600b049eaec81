// Which path the free-space query asks about.
#include "common/DiskSpace.h"

std::string diskSpaceQueryPath(const std::string& path) {
    // "D:\Games\Pebrix" asks about "D:\"; a network path ("\\server\share\...") goes as it is.
    if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2) + "\\";
    return path;
}
