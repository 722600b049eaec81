// The program to run before removal, read from the one text setup.log stores for it.
#pragma once

#include <functional>
#include <string>

#include "common/RunEntry.h"

namespace uninstall {

// setup.log keeps the entry as one text with its variables already replaced, so a comma the
// user typed into the application folder ("C:\Acme, Tools") sits inside the program path. The
// program is therefore the longest run of leading fields, joined by their commas, that names an
// existing file; the fields after it are read as a run entry's arguments, show command and so
// on. When no such run names a file, the entry is read as any run entry. A program that takes
// the whole entry is read as a bare program path (its own path as arguments).
RunEntry beforeUninstallEntry(const std::string& text,
                              const std::function<bool(const std::string&)>& isExistingFile);

}  // namespace uninstall
