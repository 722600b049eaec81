// Path arithmetic of the shortcut handler: which folder a shortcut goes into, and which levels of
// that folder are created on the way down.
#pragma once

#include <string>
#include <vector>

// The part of the link path before its last backslash; empty when it has none.
std::string shortcutFolderOf(const std::string& linkPath);

// The levels created from the top down before the whole folder: the prefix before every
// backslash after the drive ("C:\", three characters) or after the first character of any other
// path, except a backslash in the last position.
std::vector<std::string> shortcutFolderLevels(const std::string& folder);
