// Temporary files made beside the file they will replace, so a move stays on one volume.
#pragma once

#include "common/WinHandles.h"

#include <windows.h>

#include <string>

// Creates a new, empty file named "~st" + 16 unpredictable hex digits + ".tmp" (TemporaryName.h,
// common/NewFile.h) in path's folder (the current folder when path has no backslash), open for
// writing and not shared, and sets name to its full name. Returns an empty handle (name empty)
// when none could be made.
win::Handle createTemporaryBeside(const std::string& path, std::string& name);

// The same in folder, opened with the right to rename it through the handle as well.
win::Handle createTemporaryIn(const std::string& folder, std::string& name);

// Gives the open file made by createTemporaryIn the name to, on the same volume, unless a file
// of that name exists. Renaming through the handle spares the system a search for the source by
// its name. False when refused, to exists, or the system has no such rename (before Vista):
// the file is then where it was and still open.
bool renameNewThroughHandle(HANDLE file, const std::string& to);

// The same, closed again: only its name is wanted. Empty text when none could be made.
std::string makeTemporaryBeside(const std::string& path);
