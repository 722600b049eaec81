// Asking the file system what a path names. Each question is one attribute query; a path the
// system cannot look at (missing, no access, a bad name) names nothing.
#pragma once

#include <string>

namespace win {

// A file or a folder.
bool pathExists(const std::string& path);
// A file, not a folder.
bool fileExists(const std::string& path);
// A folder.
bool folderExists(const std::string& path);

}  // namespace win
