// The removal's path comparisons as text, walked by character (common/PathText.h): in a
// double-byte code page a character's second byte can be a backslash's byte, and must neither
// be merged with the separator after it nor taken for one.
#pragma once

#include <cstddef>
#include <string>

namespace uninstall {

// The path as the removal compares it (up to a NUL): runs of separators made one, except a
// network path's leading pair, and the closing separators dropped, except a drive root's
// ("C:\"). The letter case is left to the comparison.
std::string comparablePath(const std::string& path);

// How many bytes at the start of file name folder (its closing separators left out) when a
// separator of its own follows them there, so that file may lie in folder; 0 when it cannot. The
// caller compares the two names.
std::size_t holdingFolderLength(const std::string& file, const std::string& folder);

}  // namespace uninstall
