// Proves the target folder usable before setup changes anything (before any folder, file, key,
// shortcut or program-list entry): a path Windows can hold with the package's longest file in
// it, a place that can be reached and written, and no other product's installation there.
// Without this a target Windows cannot use is found out only after the product is registered
// for removal, leaving entries nothing can remove.
#pragma once

#include <string>

class SetupConfig;

// Why config.appDir() cannot be installed into, as the text to show the user (from the
// language file when it translates it); empty when the folder is usable. Writes nothing that
// stays: the write test's file is deleted as it is closed.
std::string targetFolderRefusal(const SetupConfig& config);
