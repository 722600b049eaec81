// An installation that was ended part-way left its last entries in the journal beside setup.log
// (install/log/Journal.h): merged into setup.log before the log is read, they are removed too.
#pragma once

#include <string>

namespace uninstall {

// Merges applicationFolder's journal (the folder ends with a backslash) into its setup.log,
// which is replaced whole, and deletes the journal. Without a journal nothing happens; when
// setup.log cannot be written, both stay as they were.
void mergeInstallationJournal(const std::string& applicationFolder);

}  // namespace uninstall
