// The folders to create, top down, when a folder path cannot be created in one step.
#pragma once

#include <string>
#include <vector>

// Where the levels of a network path (\\server\share\...) begin.
enum class NetworkRoot {
    ServerAndShare,  // folder records: the share is never created
    Server,          // a file's folder chain: only the server part is skipped
};

// Fills levels with every prefix of path that ends before a backslash, after the path's root
// (a drive such as "C:", or the network root), and finally the whole path. False, with levels
// empty, when nothing may be created: a local path without a backslash, or a network path
// without the backslash after its server (or, for ServerAndShare, after its share).
bool folderLevels(const std::string& path, NetworkRoot root, std::vector<std::string>& levels);

// path without one trailing backslash, if it has one.
std::string withoutTrailingBackslash(const std::string& path);
