// Temporary files made beside the file they will replace, so a move stays on one volume.
#pragma once

#include "common/WinHandles.h"

#include <string>

// Creates a new, empty file named "~st" + 16 unpredictable hex digits + ".tmp" (TemporaryName.h,
// common/NewFile.h) in path's folder (the current folder when path has no backslash), open for
// writing and not shared, and sets name to its full name. Returns an empty handle (name empty)
// when none could be made.
win::Handle createTemporaryBeside(const std::string& path, std::string& name);

// The same, closed again: only its name is wanted. Empty text when none could be made.
std::string makeTemporaryBeside(const std::string& path);
