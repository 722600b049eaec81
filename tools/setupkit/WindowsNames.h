// File names Windows refuses or changes: the device names and names ending in a dot or a blank.
// A file staged or recorded under such a name would be created as something else, or not at all.
#pragma once

#include <string>

namespace setupkit {

// Why Windows cannot hold a file or folder of this name (one part of a path, in Windows-1252 or
// ASCII), or empty when it can: a device name (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9,
// with any extension and in any letter case), or a name ending in a dot or a blank, which
// Windows cuts off.
std::string forbiddenNameProblem(const std::string& name);

// The same for every part of a path with '/' or '\' between its parts; names the part.
std::string forbiddenPathProblem(const std::string& path);

// For a file's full path as a record names it: a device name anywhere, and a dot or a blank at
// the end of the file's own name. (A folder level ending in a dot is made without it, and the
// records that name it reach it all the same.)
std::string forbiddenDestinationProblem(const std::string& path);

}  // namespace setupkit
