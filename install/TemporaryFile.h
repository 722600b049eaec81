// Temporary files made beside the file they will replace, so a move stays on one volume.
#pragma once

#include <string>

// Creates a new, empty file named "~st....tmp" (TemporaryName.h) in path's folder (the current
// folder when path has no backslash) and returns its full name; empty text when none could be
// made.
std::string makeTemporaryBeside(const std::string& path);
